/*
 * Builds the Edit menu from a table and carries each command to the view it applies to. A
 * triggered item calls run, which reads the shown views, lets targets choose among them and passes
 * the command to onDesign, onProject or onEditor. Changes of the design sheet end in a snapshot
 * for Undo, or through finishChange in a restarted history when the number of fields changed; for
 * that, fieldCount must be taken before the change. The window's strCopyNameField carries a copied
 * field's name from Copy to a later Paste or Paste Special.
 */
#include "EditCommands.h"

#include "DesignSheetEditing.h"
#include "DesignSheetSelection.h"
#include "FormatPainter.h"
#include "clsTemplate.h"

#include "mainwindow/MenuSetup.h"
#include "mainwindow/frmMain.h"

#include "core/FailureText.h"
#include "core/MenuStep.h"
#include "core/UnmodifiedScope.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "data/clsSQLEditor.h"
#include "editor/clsEditor.h"
#include "project/ActiveForm.h"
#include "project/FieldSelection.h"
#include "project/Fields.h"
#include "core/Settings.h"

#include "codeedit/CodeEditControl.h"
#include "codeedit/EditorCommand.h"
#include "sheet/F1Book.h"
#include "sheet/SheetClipboard.h"
#include "ui/PromptService.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

using automation::Variant;
using modCommonFunctions::skipOnError;
using Command = EditCommands::Command;
using Target = EditCommands::Target;

namespace {

// One row of the Edit menu. In a separator row the command is only a filler, since build moves on
// to the next row before reading it.
struct Item {
    const char *name;
    const char *caption; // nullptr: a separator
    const char *shortcut;
    Command command;
};

// The rows stand in menu order. mnpEdit_Click asks for the Undo and Redo items by the same name
// strings, so a renamed row must be renamed there too. The captions are those of the menu; the
// undo steps take theirs from EditCommands::caption.
const Item items[] = {
    {"mnpEditUndo", "Undo", "Ctrl+Z", Command::Undo},
    {"mnpEditRedo", "Redo", nullptr, Command::Redo},
    {"mnpEditBar01", nullptr, nullptr, Command::Undo},
    {"mnpEditCut", "&Cut", "Ctrl+X", Command::Cut},
    {"mnpEditCopy", "Co&py", "Ctrl+C", Command::Copy},
    {"mnpEditPaste", "&Paste", "Ctrl+V", Command::Paste},
    {"mnpEditPasteSpecial", "Paste &Special...", nullptr, Command::PasteSpecial},
    {"mnpEditCopyCellFormat", "Copy Cell Format", nullptr, Command::CopyCellFormat},
    {"mnpEditBar1", nullptr, nullptr, Command::Undo},
    {"mnpEditClearAll", "Clear &All", nullptr, Command::ClearAll},
    {"mnpEditClearFormats", "Clear &Formats", nullptr, Command::ClearFormats},
    {"mnpEditClearContents", "Clear Co&ntents", nullptr, Command::ClearContents},
    {"mnpEditBar2", nullptr, nullptr, Command::Undo},
    {"mnpEditInsert", "Insert...", nullptr, Command::Insert},
    {"mnpEditDelete", "Delete...", nullptr, Command::Delete},
    {"mnpEditBar21", nullptr, nullptr, Command::Undo},
    {"mnpEditSort", "&Sort...", nullptr, Command::Sort},
    {"mnpEditBar3", nullptr, nullptr, Command::Undo},
    {"mnpEditFind", "&Find...", "Ctrl+F", Command::Find},
    {"mnpEditReplace", "&Replace...", "Ctrl+R", Command::Replace},
    {"mnpEditGoto", "&Goto...", nullptr, Command::Goto},
};

// The commands the main toolbar's buttons share with their items.
MenuHandlers::Handler MenuHandlers::*toolbarHandler(Command command)
{
    // The result points to a member of MenuHandlers, not to a function; null tells build that the
    // command has no shared handler and is to be connected to its item directly.
    switch (command) {
    case Command::Undo: return &MenuHandlers::mnpEditUndo;
    case Command::Redo: return &MenuHandlers::mnpEditRedo;
    case Command::Cut: return &MenuHandlers::mnpEditCut;
    case Command::Copy: return &MenuHandlers::mnpEditCopy;
    case Command::Paste: return &MenuHandlers::mnpEditPaste;
    default: return nullptr;
    }
}

ActiveForm &form()
{
    return Globals::ActiveForm();
}

void snap(const QString &caption)
{
    skipOnError([&] { form().SnapSave(caption); });
}

void refreshExplorer()
{
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
}

// An empty result means that no field is selected or that the question failed; the paste commands
// treat both alike.
QString selectedField()
{
    QString name;
    skipOnError([&] { name = form().Fields()->Selected(); });
    return name;
}

void conflict(const QString &name)
{
    ui::PromptService::msgBox(QStringLiteral("Name '") + name + QStringLiteral("' conflicts with existing field"),
                              ui::vbCritical, QStringLiteral("Velmora"));
}

// The copy's name and whether it may be made at the active cell; a refusal
// has been told.
bool copyName(const sheet::F1Book &design, const QString &from, QString &name)
{
    // A copy of Total is proposed as "Total?". No number is counted up, so a further copy is
    // refused while "Total?" exists.
    name = from + QStringLiteral("?");
    bool taken = false;
    skipOnError([&] { taken = form().Fields()->Has(Variant(name)); });
    // Bracketed text in the active cell also counts as taken, which keeps a copy from landing on
    // another marker. The message names the proposed copy in this case too.
    skipOnError([&] { taken = taken || modCommonFunctions::HasBrackets(design.Text()); });
    if (taken)
        conflict(name);
    return !taken;
}

bool makeCopy(sheet::F1Book &design, const QString &name, const QString &from, bool placeMarker)
{
    // Stays false when the copy throws, so callers see a failure and a refusal alike. Paste passes
    // placeMarker as false because it writes the marker itself after pasting the cell; Paste
    // Special passes true.
    bool made = false;
    skipOnError([&] {
        const QString range = modCommonFunctions::CellRef(design.Row(), design.Col());
        made = bool(form().Fields()->Copy(name, range, from, placeMarker));
    });
    return made;
}

sheet::F1Book *projectSheet()
{
    return Globals::App().Grid();
}

void clearSelection(sheet::F1Book &sheet, int kind)
{
    // The kind is 1 for everything, 2 for formats and 3 for contents, as the Clear commands pass
    // it.
    sheet.ClearRange(sheet.SelStartRow(), sheet.SelStartCol(), sheet.SelEndRow(), sheet.SelEndCol(), kind);
}

bool selectionIsRange(const sheet::F1Book &sheet)
{
    // A selection text such as "B2:C5" is a range, "B2" alone is not.
    return sheet.Selection().contains(QLatin1Char(':'));
}

// ---- the design sheet's share ------------------------------------------------

void designCopy(frmMain &window)
{
    sheet::F1Book &design = *window.ctrTemplate;
    skipOnError([&] {
        // Copying an ordinary cell empties the name, so that a later Paste does not make a field
        // from an earlier copy.
        window.strCopyNameField =
            FieldSelection::isMarkerCell(design) ? modCommonFunctions::RemoveBrackets(design.Text()) : QString();
    });
    skipOnError([&] { design.EditCopy(); });
    snap(QStringLiteral("Copy"));
}

void designPaste(frmMain &window)
{
    sheet::F1Book &design = *window.ctrTemplate;
    const int before = EditCommands::fieldCount();
    // A selected field comes before a remembered name here: the special paste runs and no field is
    // made. designPasteSpecial asks in the opposite order.
    if (!selectedField().isEmpty()) {
        skipOnError([&] { design.EditPasteSpecial(3, 0); });
        snap(QStringLiteral("Paste"));
        return;
    }
    if (window.strCopyNameField.isEmpty()) {
        skipOnError([&] { design.EditPaste(); });
        snap(QStringLiteral("Paste"));
        return;
    }
    QString name;
    // The && keeps the order: the name is checked and a refusal told before any field is made, and
    // the cell is pasted only once its field exists.
    if (copyName(design, window.strCopyNameField, name) && makeCopy(design, name, window.strCopyNameField, false)) {
        skipOnError([&] { design.EditPaste(); });
        skipOnError([&] { design.AfterEditRefresh(); });
        // The pasted cell still bears the source's marker. With Total copied it is overwritten by
        // the marker of "Total?", so the cell names the new field.
        skipOnError([&] { design.setText(modCommonFunctions::AddBrackets(name)); });
        // One copy makes one field: with the name gone and the sheet's clipboard cleared below,
        // the next Paste does not repeat it.
        window.strCopyNameField.clear();
        skipOnError([&] { design.AfterEditRefresh(); });
        // Only the program's own copy goes: the user's system clipboard stays.
        sheet::SheetClipboard::instance().clear();
        EditCommands::finishChange(QStringLiteral("Paste"), before);
        return;
    }
    // Reached when the copy was refused or failed. There is no snapshot, and the remembered name
    // stays, so Paste can be tried again at another cell.
    refreshExplorer();
}

void designPasteSpecial(frmMain &window)
{
    sheet::F1Book &design = *window.ctrTemplate;
    if (!window.strCopyNameField.isEmpty()) {
        const int before = EditCommands::fieldCount();
        QString name;
        if (copyName(design, window.strCopyNameField, name) && makeCopy(design, name, window.strCopyNameField, true)) {
            skipOnError([&] { design.AfterEditRefresh(); });
            EditCommands::finishChange(QStringLiteral("PasteSpecial"), before);
        }
        // Unlike in designPaste, the name is dropped after a refusal as well, so the next Paste
        // Special goes on to the ordinary branches below.
        window.strCopyNameField.clear();
        refreshExplorer();
        return;
    }
    if (!selectedField().isEmpty())
        skipOnError([&] { design.EditPasteSpecial(3, 0); });
    else
        skipOnError([&] { design.PasteSpecialDlg(); });
    snap(QStringLiteral("PasteSpecial"));
}

// Cut copies before anything is deleted: selected objects and ordinary cells
// reach the clipboard whole; a range goes after its fields' marker cells were
// emptied, so a later Paste writes no marker without its field.
void designCut(frmMain &window)
{
    sheet::F1Book &design = *window.ctrTemplate;
    const int before = EditCommands::fieldCount();
    bool objects = false;
    bool range = false;
    bool fieldMarker = false;
    // All three questions are asked before anything is deleted, because DeleteSelected changes the
    // very cells and objects they look at. One that fails leaves its flag false.
    skipOnError([&] { objects = design.ObjGetSelectionCount() > 0; });
    skipOnError([&] { range = selectionIsRange(design); });
    skipOnError([&] {
        // Bracketed text that names no field of the form does not count as a marker here and is
        // cut like an ordinary cell.
        fieldMarker = FieldSelection::isMarkerCell(design)
                      && form().HasField(modCommonFunctions::RemoveBrackets(design.Text()));
    });
    if (objects) {
        skipOnError([&] { design.EditCopy(); });
        skipOnError([] { form().DeleteSelected(); });
        skipOnError([&] { design.AfterEditRefresh(); });
    } else if (range) {
        skipOnError([] { form().DeleteSelected(); });
        skipOnError([&] { design.EditCut(); });
    } else if (fieldMarker) {
        // A single marker cell is only deleted together with its field; this branch puts nothing
        // on the clipboard.
        skipOnError([] { form().DeleteSelected(); });
        skipOnError([&] { design.AfterEditRefresh(); });
    } else {
        skipOnError([&] { design.EditCut(); });
    }
    EditCommands::finishChange(QStringLiteral("Cut"), before);
}

void designClear(frmMain &window, int kind, const QString &caption)
{
    sheet::F1Book &design = *window.ctrTemplate;
    const int before = EditCommands::fieldCount();
    // The fields go while their markers still stand in the selection; only then are the cells
    // cleared. The count taken above lets finishChange notice the lost fields.
    skipOnError([] { form().DeleteSelected(); });
    skipOnError([&] { clearSelection(design, kind); });
    EditCommands::finishChange(caption, before);
}

void designUndo(frmMain &window, bool undo)
{
    sheet::F1Book &design = *window.ctrTemplate;
    skipOnError([undo] { undo ? form().DoUndo() : form().DoRedo(); });
    skipOnError([&] { design.setSheetOption(110, 1); });
    if (undo)
        skipOnError([&] { design.setSheet(1); });
    refreshExplorer();
    if (undo)
        skipOnError([&] {
            bool ok = false;
            // The setting is text: "255" passes, while an empty or non-numeric one leaves ok
            // false. A negative number such as -1 leaves the sheet's colour alone.
            const double color = form().Settings()->text(QStringLiteral("BackColor")).toDouble(&ok);
            if (ok && color > -1) {
                // The form's setting shown again, as activating it shows it:
                // no change of the workbook, which may stand at its save point.
                const UnmodifiedScope viewOnly(design);
                design.setBackColor(int32_t(color));
            }
        });
    // The selection stays where it was while its format changed back: no
    // selection change tells the format toolbar.
    DesignSheetSelection::showFormat(window, design);
}

void onDesign(frmMain &window, Command command)
{
    sheet::F1Book &design = *window.ctrTemplate;
    const QString caption = EditCommands::caption(command);
    // Shows a dialog and then saves a snapshot in any case: a failing dialog is skipped over, and
    // whether it changed anything is not asked.
    const auto dialog = [&](void (sheet::F1Book::*show)()) {
        skipOnError([&] { (design.*show)(); });
        snap(caption);
    };
    switch (command) {
    case Command::Undo: designUndo(window, true); return;
    case Command::Redo: designUndo(window, false); return;
    case Command::Cut: designCut(window); return;
    case Command::Copy: designCopy(window); return;
    case Command::Paste: designPaste(window); return;
    case Command::PasteSpecial: designPasteSpecial(window); return;
    case Command::CopyCellFormat:
        skipOnError([&] {
            // build creates the painter. If none is found, the sheet's own painting mode is
            // switched on instead.
            if (auto *painter = window.findChild<FormatPainter *>())
                painter->start();
            else
                design.setFormatPainting(true);
        });
        snap(caption);
        return;
    // ClearAll and ClearContents may take markers away and so go through designClear, which
    // deletes the fields too. ClearFormats leaves the cell texts, hence the fields, and needs just
    // a snapshot.
    case Command::ClearAll: designClear(window, 1, caption); return;
    case Command::ClearContents: designClear(window, 3, caption); return;
    case Command::ClearFormats:
        skipOnError([&] { clearSelection(design, 2); });
        snap(caption);
        return;
    case Command::Insert:
    case Command::Delete:
        // No error handling of their own: a failing dialog is told and no snapshot follows.
        EditCommands::reportingErrors([&] {
            command == Command::Insert ? design.EditInsertDlg() : design.EditDeleteDlg();
            snap(caption);
        });
        return;
    case Command::Sort: dialog(&sheet::F1Book::SortDlg); return;
    // Find and Replace take no snapshot here, and caption has no text for them.
    case Command::Find: skipOnError([&] { design.FindDlg(); }); return;
    case Command::Replace: skipOnError([&] { DesignSheetEditing::replace(design); }); return;
    case Command::Goto: dialog(&sheet::F1Book::GotoDlg); return;
    }
}

// The same commands on the project's sheet, with neither snapshots nor field handling. Undo, Redo,
// Insert and Delete are not listed because targets does not choose this view for them.
void onProject(Command command)
{
    sheet::F1Book *sheet = projectSheet();
    if (!sheet)
        return;
    skipOnError([&] {
        switch (command) {
        case Command::Cut: sheet->EditCut(); break;
        case Command::Copy: sheet->EditCopy(); break;
        case Command::Paste: sheet->EditPaste(); break;
        case Command::PasteSpecial: sheet->PasteSpecialDlg(); break;
        case Command::CopyCellFormat: sheet->setFormatPainting(true); break;
        case Command::ClearAll: clearSelection(*sheet, 1); break;
        case Command::ClearContents: clearSelection(*sheet, 3); break;
        case Command::ClearFormats: clearSelection(*sheet, 2); break;
        case Command::Sort: sheet->SortDlg(); break;
        case Command::Find: sheet->FindDlg(); break;
        case Command::Replace: sheet->ReplaceDlg(); break;
        case Command::Goto: sheet->GotoDlg(); break;
        default: break;
        }
    });
}

void onEditor(codeedit::CodeEditControl *control, Command command, bool codeView)
{
    if (!control)
        return;
    skipOnError([&] {
        switch (command) {
        case Command::Undo: control->ExecuteCmd(codeedit::CmdUndo, 0); break;
        case Command::Redo: control->ExecuteCmd(codeedit::CmdRedo, 0); break;
        case Command::Cut: control->ExecuteCmd(codeedit::CmdCut, 0); break;
        // The code view copies and pastes through the control's own methods, the SQL view through
        // editor commands. The cast to void gives both branches of the conditional the same type.
        case Command::Copy: codeView ? control->Copy() : void(control->ExecuteCmd(codeedit::CmdCopy, 0)); break;
        case Command::Paste: codeView ? control->Paste() : void(control->ExecuteCmd(codeedit::CmdPaste, 0)); break;
        case Command::Find: control->ExecuteCmd(codeedit::CmdFindDialog, 0); break;
        case Command::Replace: control->ExecuteCmd(codeedit::CmdReplaceDialog, 0); break;
        case Command::ClearAll:
            // Clearing goes to the editor object that owns the view, not to the control passed in.
            if (codeView)
                Globals::ScriptEditor().Clear();
            else
                Globals::SQLEditor().Clear();
            break;
        default: break;
        }
    });
}

} // namespace

// Picks the views a command acts on, by walking an order of preference that differs per command.
// Normally the first shown view wins: Cut with Sql and Code shown gives Sql alone. Undo and Redo
// take each shown view, so Design and Code both act. With none shown, Cut gives an empty list.
QList<Target> EditCommands::targets(Command command, const Views &views)
{
    using T = Target;
    QList<T> order;
    bool every = false;
    bool untested = false; // the last view is taken without a look at its flag
    switch (command) {
    case Command::Undo:
    case Command::Redo: order = {T::Design, T::Code, T::Sql}; every = true; break;
    case Command::Cut:
    case Command::Paste: order = {T::Design, T::Project, T::Sql, T::Code}; break;
    case Command::Copy: order = {T::Design, T::Sql, T::Code, T::Project}; break;
    case Command::ClearAll: order = {T::Design, T::Sql, T::Code, T::Project}; break;
    case Command::Find:
    case Command::Replace: order = {T::Sql, T::Code, T::Design, T::Project}; break;
    case Command::Insert:
    // Returned without a look at the flags: these two exist for the design sheet only.
    case Command::Delete: return {T::Design};
    // For the remaining commands, such as Sort or Goto, the project sheet is the fallback: with no
    // view shown the result is still Project, and onProject copes with a missing sheet.
    default: order = {T::Design, T::Project}; untested = true; break;
    }
    const auto shown = [&views](T t) {
        switch (t) {
        case T::Design: return views.design;
        case T::Code: return views.code;
        case T::Sql: return views.sql;
        case T::Project: return views.project;
        }
        return false;
    };
    QList<T> chosen;
    for (int i = 0; i < order.size(); ++i) {
        const bool last = i == order.size() - 1;
        if (shown(order[i]) || (untested && last)) {
            chosen.append(order[i]);
            // Only Undo and Redo go on past the first match.
            if (!every)
                break;
        }
    }
    return chosen;
}

// The names under which undo steps are saved. Undo, Redo, Find and Replace get an empty one, as
// onDesign saves no snapshot for them.
QString EditCommands::caption(Command command)
{
    switch (command) {
    case Command::Cut: return QStringLiteral("Cut");
    case Command::Copy: return QStringLiteral("Copy");
    case Command::Paste: return QStringLiteral("Paste");
    case Command::PasteSpecial: return QStringLiteral("PasteSpecial");
    case Command::CopyCellFormat: return QStringLiteral("Paint mode");
    case Command::ClearAll: return QStringLiteral("Clear range");
    case Command::ClearContents: return QStringLiteral("Clear contents");
    case Command::ClearFormats: return QStringLiteral("Clear formats");
    case Command::Insert: return QStringLiteral("Insert");
    case Command::Delete: return QStringLiteral("Delete");
    case Command::Sort: return QStringLiteral("Sort");
    case Command::Goto: return QStringLiteral("Goto");
    default: return QString();
    }
}

EditCommands::Views EditCommands::shownViews()
{
    Views v;
    skipOnError([&] { v.design = Globals::FormEditor().Active(); });
    skipOnError([&] {
        // Asks only for an editor that already exists; a null one means that the code view is not
        // shown.
        const clsEditor *editor = Globals::ScriptEditorIfCreated();
        v.code = editor && editor->Active();
    });
    skipOnError([&] { v.sql = Globals::SQLEditor().Active(); });
    skipOnError([&] { v.project = Globals::App().Active(); });
    return v;
}

void EditCommands::run(frmMain &window, Command command)
{
    // The views are read once, before the first target acts, so a command that changes what is
    // shown does not change where it goes.
    for (Target target : targets(command, shownViews())) {
        switch (target) {
        case Target::Design: onDesign(window, command); break;
        case Target::Project: onProject(command); break;
        // ScriptEditor() can be asked for directly, since Code is chosen only after shownViews
        // found an existing, active editor.
        case Target::Code: onEditor(Globals::ScriptEditor().Script, command, true); break;
        case Target::Sql: onEditor(Globals::SQLEditor().Query(), command, false); break;
        }
    }
}

// Runs each time the Edit menu is about to open and sets whether Undo and Redo can be chosen. With
// no design, code or SQL view shown, both keep their former state.
void EditCommands::mnpEdit_Click(frmMain &window)
{
    QAction *undo = window.menuItem(QStringLiteral("mnpEditUndo"));
    QAction *redo = window.menuItem(QStringLiteral("mnpEditRedo"));
    if (!undo || !redo)
        return;
    reportingErrors([&] {
        const Views views = shownViews();
        if (views.design) {
            // An empty snapshot name means that there is no step to go to in that direction.
            undo->setEnabled(!form().GetSnapNameUndo().isEmpty());
            redo->setEnabled(!form().GetSnapNameRedo().isEmpty());
        }
        const auto fromControl = [&](const codeedit::CodeEditControl *control) {
            if (!control)
                return;
            undo->setEnabled(control->CanUndo());
            redo->setEnabled(control->CanRedo());
        };
        // The views are asked in turn and a later one overwrites an earlier one: with both the
        // code and the SQL view shown, the SQL control decides.
        if (views.code)
            fromControl(Globals::ScriptEditor().Script);
        if (views.sql)
            fromControl(Globals::SQLEditor().Query());
    });
}

void EditCommands::reportingErrors(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        // current_exception() holds the error only while it is being handled, so the reason is
        // fetched inside the catch block.
        QString reason = FailureText::reasonOf(std::current_exception());
        if (reason.isEmpty())
            reason = QStringLiteral("The command failed.");
        ui::PromptService::msgBox(reason, ui::vbCritical, QStringLiteral("Velmora"));
    }
}

// -1 stands for a field set that is missing or cannot be read. Two such results compare equal in
// finishChange, which then saves an ordinary snapshot.
int EditCommands::fieldCount()
{
    try {
        auto fields = Globals::ActiveForm().Fields();
        return fields ? fields->Count() : -1;
    } catch (...) {
        return -1;
    }
}

void EditCommands::finishChange(const QString &caption, int fieldsBefore)
{
    // A snapshot holds the workbook only: after a change of the set of fields
    // the history restarts, so Undo never brings back markers without fields.
    if (fieldCount() != fieldsBefore) {
        skipOnError([] { Globals::ActiveForm().SnapReset(); });
        refreshExplorer();
        return;
    }
    snap(caption);
}

void EditCommands::build(frmMain &window)
{
    QMenu *edit = MenuSetup::menu(window, QStringLiteral("mnpEdit"));
    if (!edit)
        return;
    for (const Item &item : items) {
        // The menu is the parent and owns the action, so nothing else has to delete it.
        auto *action = new QAction(item.caption ? QString::fromLatin1(item.caption) : QString(), edit);
        action->setObjectName(QString::fromLatin1(item.name));
        edit->addAction(action);
        if (!item.caption) {
            action->setSeparator(true);
            continue;
        }
        if (item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        // The value is copied out of the row so that the lambdas can hold it by value; the window
        // is held by reference and must outlive them.
        const Command command = item.command;
        if (MenuHandlers::Handler MenuHandlers::*handler = toolbarHandler(command)) {
            // The handler is stored in the window's Handlers, so the toolbar button and the menu
            // item run the same function. It is set before the item is tied to it.
            window.Handlers.*handler = [&window, command] { run(window, command); };
            MenuHandlers::callOnTrigger(action, window.Handlers, handler);
        } else {
            MenuStep::onTrigger(action, [&window, command] { run(window, command); });
        }
    }
    // The signal also comes when the design sheet's right click pops up this same menu, so Undo
    // and Redo are right there too.
    QObject::connect(edit, &QMenu::aboutToShow, &window, [&window] { mnpEdit_Click(window); });
    // Called after the loop, when the items and their shortcuts are in place.
    MenuSetup::shortcutsFollowMenu(edit);

    // The design sheet acts for the user: copied cells reach the system
    // clipboard as text too.
    window.ctrTemplate->setUserClipboard(true);
    new FormatPainter(*window.ctrTemplate, &window);
}
