/*
 * Switches the main window into form design and prepares the design workbook. Create lays out the
 * six sheets of an empty form; Activate leaves the other views, shows the design sheet, and then
 * sets menus, toolbars, separators, explorer and inspector. Nearly every step runs in its own
 * skipOnError, so an error ends that step alone and the window still gets as far as it can. The
 * order in Activate matters: separators are decided from item visibility, and the pruning can
 * bring back menus that must then be hidden.
 */
#include "clsTemplate.h"
#include "AddInTools.h"
#include "DesignMenus.h"
#include "DesignSheetSelection.h"
#include "RunMenus.h"
#include "SeparatorPruning.h"
#include "clsDocument.h"

#include "automation/Error.h"
#include "core/UnmodifiedScope.h"
#include "core/CodeEditor.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "data/clsSQLEditor.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "mainwindow/FormatToolbar.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "view/clsPopup.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

using modCommonFunctions::skipOnError;

namespace {
std::unique_ptr<clsTemplate> &instance()
{
    static std::unique_ptr<clsTemplate> view;
    return view;
}

// The sheet options the designer sets (docs/designer.md): 1 and 96, 1447
// are kept only; 14 gridlines, 23 the selection frame, 35 printed gridlines,
// 67 cell gestures, 72 resizing, 108 view mode, 109 the sheet tabs, 110
// object design mode.
enum Option { Option1 = 1, Gridlines = 14, SelectionFrame = 23, PrintGridlines = 35, Gestures = 67, Resize = 72,
              Option96 = 96, ViewMode = 108, Tabs = 109, ObjectDesign = 110, Option1447 = 1447 };


frmMain &window()
{
    return Globals::frmMain();
}
} // namespace

// Made on first use and kept until releaseFormEditor; a call after that makes a new one, whose
// Grid starts again at the window's design sheet.
clsTemplate &Globals::FormEditor()
{
    if (!instance())
        instance() = std::make_unique<clsTemplate>();
    return *instance();
}

void Globals::releaseFormEditor()
{
    instance().reset();
}

clsTemplate::clsTemplate()
    : m_grid(window().ctrTemplate)
{
}

sheet::F1Book *clsTemplate::Grid() const
{
    // Null once a replacement sheet has been destroyed, so the window's design sheet is used again
    // without anyone resetting the pointer.
    return m_grid ? m_grid.data() : window().ctrTemplate;
}

void clsTemplate::setGrid(sheet::F1Book *grid)
{
    if (!grid)
        throw automation::Error(424, QStringLiteral("Object required"));
    m_grid = grid;
}

void clsTemplate::Hide()
{
    Grid()->setVisible(false);
}

bool clsTemplate::Active() const
{
    // Asks about the window's own design sheet, not Grid, so a replacement set through setGrid
    // does not change the answer. isHidden is true only for a widget hidden itself; a main window
    // that is not on screen does not make the designer inactive.
    const QWidget *sheet = window().widgetOf(window().ctrTemplate);
    return sheet && !sheet->isHidden();
}

int clsTemplate::Sheet() const
{
    return window().ctrTemplate->Sheet();
}

void clsTemplate::ShowFormProperties()
{
    skipOnError([] { Globals::ActiveForm().ShowFormProperties(); });
}

// Builds the workbook in blocks, each ending at its own first error. Painting and the sheet's
// visibility are off from the first block to the last, so the half-built sheets are not drawn.
void clsTemplate::Create()
{
    sheet::F1Book &grid = *Grid();
    skipOnError([&] {
        grid.setPaintEnabled(false);
        grid.setVisible(false);
        grid.InitTable();
    });
    skipOnError([&] {
        grid.setWorkbookTitle(QStringLiteral("Template"));
        // The six sheets have to exist before the blocks below select and name them by number.
        grid.setSheetCount(6);
        grid.setSheetOption(Tabs, 0);
        grid.setSheetOption(ObjectDesign, 1);
        grid.setSheetOption(Option1, 0);
        grid.setSheetOption(PrintGridlines, 0);
        grid.setPrintFooter(QString());
        grid.setPrintHeader(QString());
    });
    skipOnError([&] {
        grid.setSheet(1);
        grid.setSheetName(1, QStringLiteral("Form"));
        grid.setSheetOption(Gridlines, 1);
        grid.setShowColHeading(true);
        grid.setShowRowHeading(true);
        for (int option : {Option96, Option1447, ViewMode, Gestures})
            grid.setSheetOption(option, 0);
    });
    skipOnError([&] {
        const char *names[] = {"Fields", "SQL", "Settings"};
        for (int sheet = 2; sheet <= 4; ++sheet) {
            grid.setSheet(sheet);
            // Sheet 2 takes names[0], "Fields", and sheet 4 takes names[2], "Settings"; a change
            // to the loop's range needs the same change to the array.
            grid.setSheetName(sheet, QString::fromLatin1(names[sheet - 2]));
        }
    });
    skipOnError([&] {
        grid.setSheet(5);
        for (int option : {SelectionFrame, Resize, Gridlines})
            grid.setSheetOption(option, 0);
        grid.setShowColHeading(false);
        grid.setShowRowHeading(false);
        grid.setSheetName(5, QStringLiteral("Help"));
    });
    skipOnError([&] {
        grid.setSheet(6);
        grid.setSheetName(6, QStringLiteral("ChartStore"));
    });
    // A block of its own, so that an error in an earlier one does not leave the sheet hidden with
    // painting off. It also makes the form sheet current again after the last one was named.
    skipOnError([&] {
        grid.setSheet(1);
        grid.setSheetOption(ObjectDesign, 1);
        grid.setPaintEnabled(true);
        grid.setVisible(true);
    });
    skipOnError([] { window().SizeControls(0); });
}

// Can be entered from run mode, the popup, the data view or the code view, so it resets each of
// them without asking which one was current.
void clsTemplate::Activate()
{
    frmMain &w = window();
    // The font boxes are brought in line with the design sheet first; a box that is not found is
    // skipped.
    skipOnError([&] {
        const sheet::F1Book &design = *w.ctrTemplate;
        if (auto *name = w.findChild<QComboBox *>(QStringLiteral("cmbFontName")))
            name->setCurrentText(design.FontName());
        if (auto *size = w.findChild<QComboBox *>(QStringLiteral("cmbFontSize")))
            // With its fraction: the box applies a text that differs from the selection's.
            size->setCurrentText(DesignSheetSelection::pointsText(design.FontSize()));
    });
    skipOnError([&] {
        w.setEnabled(true);
        const UnmodifiedScope viewOnly(*w.ctrTemplate);
        w.ctrTemplate->setSheetOption(Gestures, 1);
        w.tbToolBar->setEnabled(true);
    });
    // The other states are left: run mode, the popup sheet, the data view and
    // the code view (its text written back into its script first).
    skipOnError([] { Globals::RunDocument().Active = false; });
    // The run view's flag is lowered before the menus change, so runModeActive already answers
    // false while they do.
    skipOnError([&] { RunMenus::setRunMode(w, false); });
    // Through the result sheet's own Hide, which gives the run sheet and the
    // toolbars back their input.
    skipOnError([] { Globals::Popup().Hide(); });
    skipOnError([] {
        if (Globals::SQLEditor().Active())
            Globals::SQLEditor().Hide();
    });
    // The null test covers a session in which no script editor has been made: there is nothing to
    // hide then.
    skipOnError([] {
        if (clsEditor *editor = Globals::ScriptEditorIfCreated())
            editor->Hide();
    });
    skipOnError([&] {
        if (codeedit::CodeEditControl *editor = w.editorIfBuilt())
            editor->setVisible(false);
    });
    skipOnError([&] {
        auto forms = Globals::App().Forms();
        auto form = forms->find(forms->CurId);
        // With no current form the caption stays as it was.
        if (!form)
            return;
        w.setCaption(Globals::App().designCaption(form->Name(), form->File()));
    });
    skipOnError([&] {
        // Run sheet and profile go before the design sheet is shown, and focus moves only once
        // that sheet is visible, since a hidden widget cannot take it.
        w.ctrDocument->setVisible(false);
        w.ctrProfile->setVisible(false);
        sheet::F1Book &grid = *Grid();
        grid.setVisible(true);
        grid.setSheet(1);
        if (QWidget *control = w.widgetOf(&grid))
            control->setFocus();
        // Declared before the options change and alive to the end of the block, so LeaveViewMode
        // runs within it too.
        const UnmodifiedScope viewOnly(grid);
        grid.setSheetOption(Tabs, 0);
        grid.setSheetOption(ObjectDesign, 1);
        w.tvProject->setVisible(true);
        w.tvDocs->setVisible(false);
        // Off with its fitted extent, or the form stays cut to its used range.
        FormatToolbar::LeaveViewMode(grid);
    });
    // Menus, buttons and format tools are set separately, and all before RemoveEmptyPrompt, which
    // reads the visibility they leave behind.
    skipOnError([&] { DesignMenus::setMenus(w); });
    skipOnError([&] { DesignMenus::setButtons(w); });
    skipOnError([&] { DesignMenus::showFormatTools(w); });
    // The format band comes back as its View item says (the data view hid it).
    skipOnError([&] {
        if (QAction *format = w.menuItem(QStringLiteral("mnpViewFormatToolbar")))
            w.tbToolbarFormat->setVisible(format->isChecked());
        w.HideCoolBar();
    });
    skipOnError([&] { ViewMenu::setFor(w, ViewMenu::Current::DesignView); });
    // Shown also when a negative COUNT stands before the manager's add-ins.
    skipOnError([&] {
        KeyedToolBar &bar = KeyedToolBar::of(w.tbToolBar);
        const QMenu *tools = bar.ButtonMenus(QStringLiteral("DocTools"));
        // SetAddIns must stay on the left: its call fills the menu, and isEmpty is asked only
        // afterwards, when the result was 0 or less.
        if (SetAddIns() > 0 || (tools && !tools->isEmpty()))
            bar.setVisible(QStringLiteral("DocTools"), true);
    });
    // Runs after the DocTools button has been decided, because that button counts as an item
    // between toolbar separators.
    skipOnError([this] { RemoveEmptyPrompt(); });
    // The pruning may have put the run-mode File and Document menus back.
    skipOnError([&] {
        for (const char *name : {"mndDocument", "mndFile", "mndHelp", "mndView"})
            if (QAction *menu = w.menuItem(QString::fromLatin1(name)))
                menu->setVisible(false);
    });
    skipOnError([] { Globals::PropertyInspector().Activate(); });
    // The explorer is refreshed between the inspector's activation and the refresh of its
    // properties; each has its own error scope, so a failing explorer does not keep the properties
    // from being refreshed.
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    skipOnError([] { Globals::PropertyInspector().RefreshProperties(); });
    // Last, because the layout depends on which bars, panes and sheets the steps above have left
    // visible.
    skipOnError([&] {
        w.SizeControls(0);
        w.SizeControls2(0, false);
    });
}

// Despite its name it re-decides separators, and with them the visibility of the run-mode File and
// Document menus; Activate hides those two again after calling it.
void clsTemplate::RemoveEmptyPrompt()
{
    skipOnError([] { SeparatorPruning::prune(window()); });
}

int clsTemplate::SetAddIns()
{
    // The result goes back unchanged, and Activate compares it with 0 to decide on the DocTools
    // button.
    return AddInTools::fill(KeyedToolBar::of(window().tbToolBar));
}
