#pragma once

#include <QString>

class QObject;
class frmMain;

// The main window's handlers of the code editor's debugger keys (F9 and its
// variants), Ctrl+B, the watch pick of a stopped script and the nodes of the
// project explorer and the database browser dragged into the code. Errors
// stay inside each handler.
class CodePaneEvents {
public:
    // Gives the project explorer's watch list its way to add a watch.
    static void connect(frmMain &window);
    // Connects the handlers to the window's code editor, once it is built.
    static void connectEditor(frmMain &window);

    static void KeyDown(int keyCode, int shift);
    static void DragOver(QObject *source, double x, double y);
    static void DragDrop(QObject *source, double x, double y);
    static void WatchPick();

    // The text a dropped project-explorer node puts into the code: its key
    // without the owner's name, in quotation marks.
    static QString projectNodeText(const QString &key);
    // The text a dropped database-browser node puts in: the current table, a
    // full stop and the node's text before its first ":".
    static QString browserNodeText();
    // Clipboard text as a script string expression, or SQL back from one.
    static QString takeClipboardText();
};
