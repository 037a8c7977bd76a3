#pragma once

#include <QIcon>
#include <QList>

class QObject;
class frmMain;

namespace codeedit {
class CodeMemberList;
}

// The main window's handlers of the SQL pane's editor (the control "Query"):
// lists of the open database's tables after a blank and of a table's fields
// after "table.", inserting the chosen entry, narrowing the list as letters
// are typed, Enter (procedure dividers), Ctrl+B (a script string back to
// SQL), the display settings saved when changed, and database-browser nodes
// dropped into the text. The open list is the window's one CompletionState.
class SqlPaneEvents {
public:
    // Connects the handlers once to the SQL pane's editor.
    static void attach(frmMain &window);

    static bool CodeList(codeedit::CodeMemberList *list);
    static void CodeListSelMade(codeedit::CodeMemberList *list);
    static void KeyDown(int keyCode, int shift);
    static void KeyPress(int charCode);
    static void PropsChange();
    static void DragOver(QObject *source, double x, double y);
    static void DragDrop(QObject *source, double x, double y);

    // ImageListSqlEditor: entry 1 a field, 5 a table.
    static QList<QIcon> imageListSqlEditor();
    enum Image { ImageField = 1, ImageTable = 5 };
    // The part of a name after its last "." (an owner prefix cut).
    static QString lastPart(const QString &name);
};
