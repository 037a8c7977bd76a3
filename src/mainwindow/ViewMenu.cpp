/*
 * Fills the View menu, keeps its marks and enabled states in line with the current view, and
 * carries out the commands. build makes the items before it connects them, because the later steps
 * find an item by its object name through the window. A click runs either a slot in
 * window.Handlers or a command bound directly. The database tree, toolbar and status bar commands
 * set the widget and its check mark together, then lay the panes out again.
 */
#include "ViewMenu.h"

#include "CodePaneMenus.h"
#include "KeyedToolBar.h"
#include "MenuSetup.h"
#include "ToolBands.h"
#include "frmMain.h"

#include "core/UnmodifiedScope.h"
#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "data/clsSQLEditor.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>


namespace {
// Blanks are counted per caption to bring the key names roughly into line: 24 after "&Start", 7
// after "Project &Explorer". A reworded caption needs a new count.
QString padded(const char *caption, int blanks, const char *key)
{
    return QString::fromLatin1(caption) + QString(blanks, QLatin1Char(' ')) + QString::fromLatin1(key);
}

QAction *item(frmMain &window, const char *name)
{
    return window.menuItem(QString::fromLatin1(name));
}

// QAction::setChecked emits toggled but not triggered, so setting a mark here runs no menu
// command.
void setChecked(frmMain &window, const char *name, bool on)
{
    if (QAction *found = item(window, name))
        found->setChecked(on);
}

void setEnabled(frmMain &window, const char *name, bool on)
{
    if (QAction *found = item(window, name))
        found->setEnabled(on);
}

// The entry in the menu bar is the menu's own action; hiding the QMenu itself would only close its
// popup.
void showMenuDesignerMenu(frmMain &window, bool on)
{
    if (QMenu *menu = MenuSetup::menu(window, QStringLiteral("mnpMenuDesigner")))
        menu->menuAction()->setVisible(on);
}

// A command given with a slot is stored in that slot, which is read again at each click, so a
// handler installed there later takes over. Without a slot the command is bound for good. An empty
// command leaves the slot as it is, to be filled elsewhere before the first click.
void connectItem(frmMain &window, const char *name, MenuHandlers::Handler MenuHandlers::*handler,
                 MenuHandlers::Handler command)
{
    if (handler && command)
        window.Handlers.*handler = command;
    QAction *action = item(window, name);
    MenuStep::onTrigger(action, [&window, action, handler, command] {
        // A click flips a check mark by itself; the handlers decide from the
        // mark as it stood, as a key or a toolbar button finds it.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        if (handler)
            (window.Handlers.*handler)();
        else
            command();
    });
}
} // namespace

void ViewMenu::build(frmMain &window)
{
    QMenu *view = MenuSetup::menu(window, QStringLiteral("mnpView"));
    const struct {
        const char *name;
        QString caption;
        bool checked;
    } items[] = {
        {"mnpViewPreview", padded("&Start", 24, "F5"), false},
        {"mnpViewProject", QStringLiteral("&Project"), false},
        {"mnpViewBar1", QString(), false},
        {"mnpViewForm", padded("&Object", 21, "F6"), false},
        {"mnpViewScript", padded("&Code", 23, "F7"), false},
        {"mnpViewBar11", QString(), false},
        {"mnpViewSQL", padded("&Data View", 15, "F12"), false},
        {"mnpViewBar12", QString(), false},
        {"mnpViewHelpForm", QStringLiteral("Quick &Help"), false},
        {"mnpViewBar2", QString(), false},
        {"mnpViewProjectExplorer", padded("Project &Explorer", 7, "F4"), true},
        {"mnpViewDatabaseBrowser", padded("Database &Browser", 3, "F11"), true},
        {"mnpViewMenuDesigner", QStringLiteral("&Menu Designer"), true},
        {"mnpViewBar3", QString(), false},
        {"mnpViewStandardToolbar", QStringLiteral("&Standard Toolbar"), true},
        {"mnpViewFormatToolbar", QStringLiteral("&Format Toolbar"), true},
        {"mnpViewBar4", QString(), false},
        {"mnpViewStatusBar", QStringLiteral("Status &Bar"), true},
    };
    for (const auto &item : items) {
        auto *action = new QAction(item.caption, view);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setSeparator(item.caption.isEmpty());
        // One flag serves both calls: rows that start checked are the toggles, and the others
        // cannot carry a mark at all.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        view->addAction(action);
    }

    using H = MenuHandlers;
    connectItem(window, "mnpViewPreview", &H::mnpViewPreview, &ViewMenu::Start);
    connectItem(window, "mnpViewProject", nullptr, &ViewMenu::Project);
    connectItem(window, "mnpViewForm", &H::mnpViewForm, &ViewMenu::Object);
    connectItem(window, "mnpViewScript", &H::mnpViewScript, &CodePaneMenus::viewCode);
    connectItem(window, "mnpViewSQL", &H::mnpViewSQL, &ViewMenu::DataView);
    connectItem(window, "mnpViewHelpForm", nullptr, [&window] { QuickHelp(window); });
    // The trees' own handlers (the explorer panes) serve these two.
    connectItem(window, "mnpViewProjectExplorer", &H::mnpViewProjectExplorer, {});
    connectItem(window, "mnpViewDatabaseBrowser", &H::mnpViewDatabaseBrowser, [&window] { DatabaseBrowser(window); });
    connectItem(window, "mnpViewMenuDesigner", &H::mnpViewMenuDesigner, {});
    connectItem(window, "mnpViewStandardToolbar", nullptr, [&window] { StandardToolbar(window); });
    connectItem(window, "mnpViewFormatToolbar", nullptr, [&window] { FormatToolbar(window); });
    connectItem(window, "mnpViewStatusBar", nullptr, [&window] { StatusBar(window); });
}

void ViewMenu::setFor(frmMain &window, Current view)
{
    // Object, Quick Help, Code, Data View: each view disables its own item.
    setEnabled(window, "mnpViewForm", view != Current::DesignView);
    setEnabled(window, "mnpViewHelpForm", view != Current::QuickHelp);
    setEnabled(window, "mnpViewScript", view != Current::CodeEditor);
    setEnabled(window, "mnpViewSQL", view != Current::DataView);
    const bool data = view == Current::DataView;
    // Only marks change here; no tree is shown or hidden. Each row sets at most one of the three.
    switch (view) {
    case Current::DesignView:
    case Current::CodeEditor:
        setChecked(window, "mnpViewProjectExplorer", true);
        setChecked(window, "mnpViewDatabaseBrowser", false);
        setChecked(window, "mnpViewMenuDesigner", false);
        break;
    case Current::DataView:
        setChecked(window, "mnpViewProjectExplorer", false);
        setChecked(window, "mnpViewDatabaseBrowser", true);
        setChecked(window, "mnpViewMenuDesigner", false);
        break;
    case Current::QuickHelp:
        setChecked(window, "mnpViewProjectExplorer", false);
        setChecked(window, "mnpViewDatabaseBrowser", false);
        setChecked(window, "mnpViewMenuDesigner", false);
        break;
    }
    // Data View disables the items of the other two trees, and the next view's row enables them
    // again.
    setEnabled(window, "mnpViewProjectExplorer", !data);
    setEnabled(window, "mnpViewMenuDesigner", !data);
    if (QAction *format = item(window, "mnpViewFormatToolbar"))
        format->setVisible(view == Current::DesignView || view == Current::QuickHelp);
}

// The panes are placed by hand in one container, so after a tree or band comes or goes they keep
// their old places until this runs. Zero names no new splitter place.
void ViewMenu::layOutAgain(frmMain &window)
{
    window.SizeControls(0);
    window.SizeControls2(0, false);
}

void ViewMenu::Start()
{
    Globals::App().Start();
}

void ViewMenu::Project()
{
    Globals::FormEditor().Activate();
}

void ViewMenu::Object()
{
    // Noted while the code view is still current, before the form editor takes over. Project skips
    // this step.
    CodePaneMenus::rememberPlace();
    Globals::FormEditor().Activate();
}

void ViewMenu::DataView()
{
    // The code view's place is remembered and its text written back first.
    CodePaneMenus::leaveCodeView();
    Globals::SQLEditor().Activate();
}

// Quick Help is another sheet of the design view's grid, so the design view is activated first.
// Each step catches its own exceptions: a failure in one still lets the menu states below be set.
void ViewMenu::QuickHelp(frmMain &window)
{
    try {
        Globals::FormEditor().Activate();
    } catch (...) {
    }
    try {
        sheet::F1Book &grid = *window.ctrTemplate;
        // Named so that it lives to the end of the block and spans every grid change below; an
        // unnamed temporary would end at once.
        const UnmodifiedScope viewOnly(grid);
        grid.setSheet(5);
        grid.setSheetOption(110, 0);
        grid.setShowColHeading(true);
        grid.setShowRowHeading(true);
    } catch (...) {
    }
    // Activating the design view applied its own row, with Object disabled and Quick Help enabled.
    // These four calls give the items the states setFor has for Quick Help.
    setEnabled(window, "mnpViewForm", true);
    setEnabled(window, "mnpViewScript", true);
    setEnabled(window, "mnpViewSQL", true);
    setEnabled(window, "mnpViewHelpForm", false);
    if (window.tbToolbarFormat)
        for (const char *key : {"ProDiag", "ProButton", "ProCheckBox", "ProListBox"})
            if (QAction *button = KeyedToolBar::of(window.tbToolbarFormat).button(QString::fromLatin1(key)))
                button->setEnabled(false);
    // The design view has just checked the explorer's item: this hides it.
    try {
        ProjectExplorer(window);
    } catch (...) {
    }
}

// Does nothing while no handler is installed in the slot.
void ViewMenu::ProjectExplorer(frmMain &window)
{
    if (window.Handlers.mnpViewProjectExplorer)
        window.Handlers.mnpViewProjectExplorer();
}

// The item's mark decides, not the tree's visibility, which is why connectItem undoes Qt's own
// flip first. With the mark set, the tree is hidden and no other takes its place; with it clear,
// showTree hides the other two trees, so their marks are cleared as well.
void ViewMenu::DatabaseBrowser(frmMain &window)
{
    QAction *browser = item(window, "mnpViewDatabaseBrowser");
    if (browser->isChecked()) {
        window.tvDatabase->setVisible(false);
        browser->setChecked(false);
    } else {
        window.showTree(window.tvDatabase);
        setChecked(window, "mnpViewProjectExplorer", false);
        setChecked(window, "mnpViewMenuDesigner", false);
        browser->setChecked(true);
        showMenuDesignerMenu(window, false);
    }
    layOutAgain(window);
}

void ViewMenu::MenuDesigner(frmMain &window)
{
    if (window.Handlers.mnpViewMenuDesigner)
        window.Handlers.mnpViewMenuDesigner();
}

namespace {
// isHidden tells the band's own state, whereas isVisible is also false while the window itself is
// not shown. The choice is taken once, before the change, and the mark follows it: a hidden band
// gives show = true and a checked item.
void toggleBand(frmMain &window, QToolBar *band, const char *itemName)
{
    const bool show = band->isHidden();
    band->setVisible(show);
    ToolBands::HideCoolBar(window);
    setChecked(window, itemName, show);
}
} // namespace

void ViewMenu::StandardToolbar(frmMain &window)
{
    toggleBand(window, window.tbToolBar, "mnpViewStandardToolbar");
    layOutAgain(window);
}

void ViewMenu::FormatToolbar(frmMain &window)
{
    toggleBand(window, window.tbToolbarFormat, "mnpViewFormatToolbar");
    layOutAgain(window);
}

// Decided from the bar's own state, like the bands; the panes follow because the bar takes height
// from their container.
void ViewMenu::StatusBar(frmMain &window)
{
    QStatusBar *status = window.statusBar();
    const bool show = status->isHidden();
    status->setVisible(show);
    setChecked(window, "mnpViewStatusBar", show);
    layOutAgain(window);
}
