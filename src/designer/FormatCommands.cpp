/*
 * Fills the design mode's Format menu and carries out its commands on the sheet behind
 * window.ctrTemplate. A typical command changes the sheet first and then takes an undo snapshot,
 * so the snapshot holds the changed state. Inserting and deleting rows or columns takes a longer
 * way: the field count is read first, the sheet is changed, the fields' ranges are refreshed, and
 * EditCommands::finishChange then decides between a snapshot and a restarted history. Errors are
 * handled per command: some skip the failing step and go on, some stop silently, and some show the
 * failure through EditCommands::reportingErrors.
 */
#include "FormatCommands.h"

#include "EditCommands.h"
#include "ObjectCommands.h"

#include "mainwindow/MenuSetup.h"
#include "mainwindow/frmMain.h"

#include "core/AppSetting.h"
#include "core/AppSettings.h"
#include "core/MenuStep.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/frmCell3D.h"

#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbColor.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {

// Passed as the last argument of EditInsert and DeleteRange: the row commands hand over 3 and the
// column commands 4.
constexpr int WholeRows = 3;
constexpr int WholeColumns = 4;

// A failing snapshot is swallowed, so the sheet's change stands even when no undo step could be
// recorded for it.
void snap(const QString &caption)
{
    skipOnError([&] { Globals::ActiveForm().SnapSave(caption); });
}

// Dereferenced without a check: the design sheet must exist before a command runs.
sheet::F1Book &design(frmMain &window)
{
    return *window.ctrTemplate;
}

// A null caption makes a separator, which still gets its object name; without a shortcut the
// item's key sequence is left unset.
QAction *addItem(QMenu *menu, const char *name, const char *caption, const char *shortcut = nullptr)
{
    QAction *item = caption ? menu->addAction(QString::fromLatin1(caption)) : menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return item;
}

// The name goes on the submenu and on its action alike, because mnpFormat_Click asks for
// "mnpFormatObject" as a QAction, not as a QMenu.
QMenu *addMenu(QMenu *menu, const char *name, const char *caption)
{
    QMenu *sub = menu->addMenu(QString::fromLatin1(caption));
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// Inserted or deleted rows and columns move markers away from their fields:
// the fields follow their markers before the snapshot, and a field that went
// with its marker restarts the history instead.
void resyncAndFinish(const QString &caption, int fieldsBefore)
{
    // Must come before finishChange, which compares the present field count with fieldsBefore.
    // With 5 fields before and one lost with its row, the count is now 4 and the history restarts;
    // with 5 still there, a snapshot is taken.
    Globals::ActiveForm().RefreshFieldsRange();
    EditCommands::finishChange(caption, fieldsBefore);
}

// Hides or shows rows or columns first..last in one change; one by one only
// where the sheet refuses the span, a refused line not stopping the rest.
void hideSpan(sheet::F1Book &sheet, int first, int last, bool hidden, void (sheet::F1Book::*span)(int, int, bool),
              void (sheet::F1Book::*one)(int, bool))
{
    // The two member pointers let rows and columns share this code: span takes first and last
    // together, one takes a single line.
    try {
        (sheet.*span)(first, last, hidden);
    } catch (...) {
        // Both ends are included, so 4 to 6 makes three calls. Lines the failed span may already
        // have changed are simply set to the same state again.
        for (int n = first; n <= last; ++n)
            skipOnError([&] { (sheet.*one)(n, hidden); });
    }
}

} // namespace

void FormatCommands::build(frmMain &window)
{
    // Without the menu nothing is built, and the Object submenu is not filled either.
    QMenu *format = MenuSetup::menu(window, QStringLiteral("mnpFormat"));
    if (!format)
        return;
    // The handlers run long after build has returned, so they capture a pointer to the window by
    // value; the window must outlive the menu's connections.
    frmMain *w = &window;
    // Takes a plain function pointer. The lambdas passed below capture nothing and so convert to
    // one, which is how RowHide and ColumnHide get their fixed true or false.
    const auto on = [w](QAction *item, void (*handler)(frmMain &)) {
        MenuStep::onTrigger(item, [w, handler] { handler(*w); });
    };
    on(addItem(format, "mnpFormatCells", "&Cells...", "Ctrl+L"), &Cells);
    // Connected directly because Cells3D takes no window and does not fit the helper's signature.
    MenuStep::onTrigger(addItem(format, "mnpFormatCells3D", "Cells 3D Shading"), &Cells3D);
    addItem(format, "mnpFormatBar1", nullptr);
    QMenu *row = addMenu(format, "mnpFormatRow", "&Row");
    on(addItem(row, "mnpFormatRowInsert", "&Insert", "Ctrl+I"), &RowInsert);
    on(addItem(row, "mnpFormatRowDelete", "&Delete", "Ctrl+D"), &RowDelete);
    addItem(row, "mnpFormatBar2", nullptr);
    on(addItem(row, "mnpFormatRowHeight", "&Height..."), &RowHeight);
    on(addItem(row, "mnpFormatRowHide", "H&ide"), [](frmMain &m) { RowHide(m, true); });
    on(addItem(row, "mnpFormatRowUnHide", "&UnHide"), [](frmMain &m) { RowHide(m, false); });
    QMenu *column = addMenu(format, "mnpFormatColumn", "&Column");
    on(addItem(column, "mnpFormatColumnInsert", "&Insert", "Ctrl+J"), &ColumnInsert);
    on(addItem(column, "mnpFormatColumnDelete", "&Delete", "Ctrl+U"), &ColumnDelete);
    addItem(column, "mnpFormatBar3", nullptr);
    on(addItem(column, "mnpFormatColumnWidth", "&Width..."), &ColumnWidth);
    on(addItem(column, "mnpFormatColumnHide", "&Hide"), [](frmMain &m) { ColumnHide(m, true); });
    on(addItem(column, "mnpFormatColumnUnHide", "UnHide"), [](frmMain &m) { ColumnHide(m, false); });
    on(addItem(column, "mnpFormatColumnAutoFit", "AutoFit", "Ctrl+T"), &ColumnAutoFit);
    addItem(format, "mnpFormatBar4", nullptr);
    on(addItem(format, "mnpFormatFreezePane", "Free&ze Pane"), &FreezePane);
    on(addItem(format, "mnpFormatPageBreak", "Page &Break"), &PageBreak);
    addItem(format, "mnpFormatBar41", nullptr);
    on(addItem(format, "mnpFormatSetBackColor", "Set BackColor"), &SetBackColor);
    on(addItem(format, "mnpFormatSetPalette", "Set Palette"), &SetPalette);
    addItem(format, "mnpFormatBar5", nullptr);
    ObjectCommands::build(window, addMenu(format, "mnpFormatObject", "&Object"));
    addItem(format, "mnpFormatBar91", nullptr);
    on(addItem(format, "mnpFormatDefaultFont", "&Default Font..."), &DefaultFont);

    // The enabled state of the Object submenu is worked out anew at each opening, since the shown
    // sheet may have changed in between.
    QObject::connect(format, &QMenu::aboutToShow, w, [w] { mnpFormat_Click(*w); });
    MenuSetup::shortcutsFollowMenu(format);
}

void FormatCommands::mnpFormat_Click(frmMain &window)
{
    // Sheet 1 leaves the Object submenu enabled, sheet 2 and above disable it. If the item is not
    // found, the step is passed over.
    EditCommands::reportingErrors([&window] {
        if (QAction *object = window.menuItem(QStringLiteral("mnpFormatObject")))
            object->setEnabled(design(window).Sheet() < 2);
    });
}

// The snapshot is taken whatever becomes of the dialog: a failure there is skipped and the next
// line runs all the same.
void FormatCommands::Cells(frmMain &window)
{
    skipOnError([&] { design(window).FormatCellsDlg(0x7FFFFFFF); });
    snap(QStringLiteral("Format"));
}

void FormatCommands::Cells3D()
{
    // The dialog shades the cells and takes its own snapshot.
    EditCommands::reportingErrors([] { frmCell3D::showModal(); });
}

void FormatCommands::RowInsert(frmMain &window)
{
    // Read before the insertion, as finishChange needs the old count to notice that the set of
    // fields changed.
    const int before = EditCommands::fieldCount();
    skipOnError([&] { design(window).EditInsert(WholeRows); });
    // Guarded apart from the insertion, so the fields are matched to the sheet and the change is
    // closed even when EditInsert threw.
    skipOnError([&] { resyncAndFinish(QStringLiteral("Insert rows"), before); });
}

void FormatCommands::RowDelete(frmMain &window)
{
    sheet::F1Book &sheet = design(window);
    const int before = EditCommands::fieldCount();
    // The selection's bounds are read inside the guard too: if one of them cannot be read, nothing
    // is deleted and the closing step still follows.
    skipOnError([&] {
        sheet.DeleteRange(sheet.SelStartRow(), sheet.SelStartCol(), sheet.SelEndRow(), sheet.SelEndCol(), WholeRows);
    });
    skipOnError([&] { resyncAndFinish(QStringLiteral("Delete row"), before); });
}

void FormatCommands::RowHeight(frmMain &window)
{
    skipOnError([&] { design(window).RowHeightDlg(); });
    snap(QStringLiteral("Height row"));
}

void FormatCommands::RowHide(frmMain &window, bool hidden)
{
    sheet::F1Book &sheet = design(window);
    skipOnError([&] {
        // The two methods differ in their first letter only: SetRowHidden takes the whole span,
        // setRowHidden a single row. Their order here matches hideSpan's parameters, and the
        // columns follow the same scheme.
        hideSpan(sheet, sheet.SelStartRow(), sheet.SelEndRow(), hidden, &sheet::F1Book::SetRowHidden,
                 &sheet::F1Book::setRowHidden);
    });
    snap(hidden ? QStringLiteral("Hide row") : QStringLiteral("Unhide rows"));
}

void FormatCommands::ColumnInsert(frmMain &window)
{
    // Stops at its first failing step, without a message.
    try {
        const int before = EditCommands::fieldCount();
        // A failure here jumps past resyncAndFinish, so neither the fields nor the history are
        // touched; RowInsert goes on in the same case.
        design(window).EditInsert(WholeColumns);
        resyncAndFinish(QStringLiteral("Insert columns"), before);
    } catch (...) {
    }
}

void FormatCommands::ColumnDelete(frmMain &window)
{
    // One try around the whole sequence: when the deletion fails, no field is resynchronised and
    // no undo step appears, whereas RowDelete still runs its closing step.
    try {
        sheet::F1Book &sheet = design(window);
        const int before = EditCommands::fieldCount();
        sheet.DeleteRange(sheet.SelStartRow(), sheet.SelStartCol(), sheet.SelEndRow(), sheet.SelEndCol(), WholeColumns);
        resyncAndFinish(QStringLiteral("Delete column"), before);
    } catch (...) {
    }
}

void FormatCommands::ColumnWidth(frmMain &window)
{
    skipOnError([&] { design(window).ColWidthDlg(); });
    snap(QStringLiteral("Width columns"));
}

void FormatCommands::ColumnHide(frmMain &window, bool hidden)
{
    sheet::F1Book &sheet = design(window);
    skipOnError([&] {
        hideSpan(sheet, sheet.SelStartCol(), sheet.SelEndCol(), hidden, &sheet::F1Book::SetColHidden,
                 &sheet::F1Book::setColHidden);
    });
    snap(hidden ? QStringLiteral("Hide columns") : QStringLiteral("UnHide columns"));
}

void FormatCommands::ColumnAutoFit(frmMain &window)
{
    sheet::F1Book &sheet = design(window);
    skipOnError([&] {
        sheet.SetColWidthAuto(sheet.SelStartRow(), sheet.SelStartCol(), sheet.SelEndRow(), sheet.SelEndCol(), true);
    });
    snap(QStringLiteral("Fit columns"));
}

// A toggle: any fixed row or column makes the command release both directions, otherwise it
// freezes at the active cell. Every setter is guarded by itself, so a refused one does not keep
// the others from running.
void FormatCommands::FreezePane(frmMain &window)
{
    sheet::F1Book &sheet = design(window);
    // Stays false when the sheet cannot be asked, and the command then takes the freezing branch.
    bool frozen = false;
    skipOnError([&] { frozen = sheet.FixedCols() != 0 || sheet.FixedRows() != 0; });
    if (frozen) {
        skipOnError([&] { sheet.setFixedCol(0); });
        skipOnError([&] { sheet.setFixedRow(0); });
        skipOnError([&] { sheet.setFixedCols(0); });
        skipOnError([&] { sheet.setFixedRows(0); });
    } else {
        skipOnError([&] { sheet.setFixedCol(1); });
        skipOnError([&] { sheet.setFixedRow(1); });
        // The active cell stays outside the frozen part: at column 3 and row 5, two columns and
        // four rows are fixed. At column 1 and row 1 both counts are 0.
        skipOnError([&] { sheet.setFixedCols(sheet.Col() - 1); });
        skipOnError([&] { sheet.setFixedRows(sheet.Row() - 1); });
    }
    snap(QStringLiteral("Freeze pane"));
}

void FormatCommands::PageBreak(frmMain &window)
{
    sheet::F1Book &sheet = design(window);
    // A break reported at the active cell's own column or row turns the command into a removal. At
    // column 4, for example, an answer of 4 from NextColPageBreak is enough, whatever the row
    // says.
    skipOnError([&] {
        if (sheet.NextColPageBreak(sheet.Col()) == sheet.Col() || sheet.NextRowPageBreak(sheet.Row()) == sheet.Row())
            sheet.RemovePageBreak();
        else
            sheet.AddPageBreak();
    });
    snap(QStringLiteral("Modify pagebreak"));
}

void FormatCommands::SetBackColor(frmMain &window)
{
    // Stops at its first failing step; a cancelled dialog ends it the same way.
    try {
        sheet::F1Book &sheet = design(window);
        // The dialog opens on the sheet's present colour. An empty result means it was cancelled,
        // and the return leaves sheet, settings and history as they were.
        const auto chosen = ui::PromptService::getColor(ui::VbColor::toQColor(quint32(sheet.BackColor())));
        if (!chosen || !chosen->isValid())
            return;
        sheet.setBackColor(int32_t(ui::VbColor::fromQColor(*chosen)));
        // Read back from the sheet, so the setting stores the colour the sheet now reports rather
        // than the one picked.
        const int32_t color = sheet.BackColor();
        // The application's activity decides where the colour is kept: PromptBackColor in its own
        // settings while active, otherwise BackColor in the current form's settings.
        if (Globals::App().Active())
            Globals::App().Settings()->Item(Variant(QStringLiteral("PromptBackColor")))->setValue(Variant(color));
        else
            Globals::ActiveForm().Settings()->Item(Variant(QStringLiteral("BackColor")))->setValue(Variant(color));
        Globals::ActiveForm().SnapSave(QStringLiteral("Set backcolor"));
    } catch (...) {
    }
}

void FormatCommands::SetPalette(frmMain &window)
{
    // Unlike the other dialog commands, a failing palette dialog is shown to the user and the
    // snapshot is left out.
    EditCommands::reportingErrors([&window] {
        design(window).ColorPaletteDlg();
        snap(QStringLiteral("Set palette"));
    });
}

void FormatCommands::DefaultFont(frmMain &window)
{
    skipOnError([&] { design(window).DefaultFontDlg(); });
    snap(QStringLiteral("Default font"));
}
