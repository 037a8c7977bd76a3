#pragma once

#include <QList>
#include <QString>

#include <functional>

class frmMain;

// The design-mode Edit menu: sixteen commands that act on whichever editing
// view is shown (design sheet, code editor, SQL query pane, project sheet).
// On the design sheet every command that may change the form ends with an
// undo snapshot, and Copy/Paste of a field marker makes a copy of the field.
// The same handlers serve the menu, the main toolbar's buttons, the format
// toolbar and the design sheet's right-click menu.
class EditCommands {
public:
    enum class Command {
        Undo, Redo, Cut, Copy, Paste, PasteSpecial, CopyCellFormat, ClearAll, ClearFormats, ClearContents,
        Insert, Delete, Sort, Find, Replace, Goto
    };
    enum class Target { Design, Code, Sql, Project };
    // Which views are shown when a command runs.
    struct Views {
        bool design = false;
        bool code = false;
        bool sql = false;
        bool project = false;
    };

    // Adds the items to the Edit menu (each named after its item), connects
    // them and the toolbar's handlers, and lets the design sheet put copied
    // cells on the user's clipboard.
    static void build(frmMain &window);

    // The views a command acts on, in its test order: one at most, except
    // Undo and Redo, which act on every one of theirs that is shown.
    static QList<Target> targets(Command command, const Views &views);
    // The undo caption a command takes on the design sheet ("" for none).
    static QString caption(Command command);
    static Views shownViews();

    // Runs a command on the views shown now.
    static void run(frmMain &window, Command command);
    // Opening the menu: Undo and Redo follow the shown views' histories.
    static void mnpEdit_Click(frmMain &window);

    // Runs a handler the design leaves without error handling: a failure is
    // shown (critical, "Velmora") and the program goes on.
    static void reportingErrors(const std::function<void()> &handler);
    // The design sheet's closing step after a change: the snapshot, or, when
    // the set of fields changed (fieldsBefore differs from the count now), a
    // restarted history and a rebuilt project explorer.
    static void finishChange(const QString &caption, int fieldsBefore);
    // The current form's field count; -1 when it cannot be read.
    static int fieldCount();
};
