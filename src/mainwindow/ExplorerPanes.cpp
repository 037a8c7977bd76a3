/*
 * Wires the left pane, where the project, menu and database trees take turns, to the main window's
 * menus and keys. build creates the event objects and the menu designer, stores two view handlers
 * in window.Handlers and then adds the View items and shortcuts that reach them. Showing one tree
 * clears the ticks of the other two and decides whether the designer's menu is visible. The
 * database browser's handler must be set before build runs, because addViewItems wraps the one it
 * finds there.
 */
#include "ExplorerPanes.h"
#include "MenuTreePane.h"
#include "ProjectExplorerEvents.h"

#include "designer/MenuDesigner.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTreeWidget>

namespace {

void check(frmMain &window, const char *item, bool checked)
{
    // A missing item is passed over. setChecked does not emit triggered, the signal the View items
    // made here are connected to, so moving a tick runs no command.
    if (QAction *action = window.menuItem(QString::fromLatin1(item)))
        action->setChecked(checked);
}

bool checked(frmMain &window, const char *item)
{
    QAction *action = window.menuItem(QString::fromLatin1(item));
    return action && action->isChecked();
}

void relayout(frmMain &window)
{
    window.SizeControls(0);
    window.SizeControls2(0, false);
}

void showDesignerMenu(frmMain &window, bool show)
{
    window.mnpMenuDesigner->menuAction()->setVisible(show);
}

// A tick whose tree a view switch has since hidden counts as no tick, so the
// command never has to be chosen twice to show the tree.
void viewProjectExplorer(frmMain &window)
{
    if (checked(window, "mnpViewProjectExplorer") && !window.tvProject->isHidden()) {
        window.tvProject->setVisible(false);
        check(window, "mnpViewProjectExplorer", false);
    } else {
        window.showTree(window.tvProject);
        check(window, "mnpViewProjectExplorer", true);
        check(window, "mnpViewMenuDesigner", false);
        check(window, "mnpViewDatabaseBrowser", false);
        showDesignerMenu(window, false);
    }
    relayout(window);
}

void viewMenuDesigner(frmMain &window)
{
    if (checked(window, "mnpViewMenuDesigner") && !window.tvDocs->isHidden()) {
        window.tvDocs->setVisible(false);
        check(window, "mnpViewMenuDesigner", false);
        showDesignerMenu(window, false);
    } else {
        if (!Globals::FormEditor().Active())
            Globals::FormEditor().Activate();
        window.showTree(window.tvDocs);
        window.SetMenuDocs();
        check(window, "mnpViewProjectExplorer", false);
        check(window, "mnpViewMenuDesigner", true);
        check(window, "mnpViewDatabaseBrowser", false);
        showDesignerMenu(window, true);
    }
    relayout(window);
}

// The View items and keys of the trees, where the window has none yet.
void addViewItems(frmMain &window)
{
    QMenu *view = window.menuBar()->findChild<QMenu *>(QStringLiteral("mnpView"));
    if (!view)
        return;
    // Returns the item of that name, making it only when the window lacks it. The member pointer
    // is resolved at each trigger, so a handler assigned to window.Handlers later is the one that
    // runs; an item already there keeps its own connections.
    auto item = [&](const char *name, const QString &caption, MenuHandlers::Handler MenuHandlers::*handler) {
        QAction *action = window.menuItem(QString::fromLatin1(name));
        if (!action) {
            action = view->addAction(caption);
            action->setObjectName(QString::fromLatin1(name));
            action->setCheckable(true);
            QObject::connect(action, &QAction::triggered, &window, [&window, handler] { (window.Handlers.*handler)(); });
        }
        return action;
    };
    QAction *explorer = item("mnpViewProjectExplorer", QStringLiteral("Project &Explorer") + QString(5, QLatin1Char(' ')) + "F4",
                             &MenuHandlers::mnpViewProjectExplorer);
    // isHidden is false for a tree nobody has hidden even while its window is not yet on screen,
    // where isVisible would give the wrong tick.
    explorer->setChecked(!window.tvProject->isHidden());
    item("mnpViewMenuDesigner", QStringLiteral("&Menu Designer"), &MenuHandlers::mnpViewMenuDesigner);

    // Does nothing for a null target or a shortcut name already taken: a second shortcut on the
    // same key would make Qt treat the key as ambiguous.
    auto key = [&](const char *name, Qt::Key code, QAction *target) {
        if (!target || window.findChild<QShortcut *>(QString::fromLatin1(name)))
            return;
        auto *shortcut = new QShortcut(QKeySequence(code), &window);
        shortcut->setObjectName(QString::fromLatin1(name));
        QObject::connect(shortcut, &QShortcut::activated, target, &QAction::trigger);
    };
    key("viewProjectExplorerKey", Qt::Key_F4, explorer);
    key("viewDatabaseBrowserKey", Qt::Key_F11, window.menuItem(QStringLiteral("mnpViewDatabaseBrowser")));
    // Showing the database tree takes the left pane from the other two.
    window.Handlers.mnpViewDatabaseBrowser = [&window, browse = window.Handlers.mnpViewDatabaseBrowser] {
        // browse is a copy of the handler held before this one, so the call does not come back
        // here. When it leaves the tree hidden, the ticks and the designer's menu stay as they
        // are.
        browse();
        if (window.tvDatabase->isHidden())
            return;
        check(window, "mnpViewProjectExplorer", false);
        check(window, "mnpViewMenuDesigner", false);
        showDesignerMenu(window, false);
    };
}

} // namespace

void ExplorerPanes::build(frmMain &window)
{
    window.ProjectEvents = new ProjectExplorerEvents(window.tvProject, window.Handlers, &window);
    window.MenuDesign = new MenuDesigner(window);
    // Has to be set before the next two steps: insertMenu and showDesignerMenu both use this
    // pointer.
    window.mnpMenuDesigner = window.MenuDesign->mnpMenuDesigner;
    window.menuBar()->insertMenu(window.mnpAddIns->menuAction(), window.mnpMenuDesigner);
    showDesignerMenu(window, false);
    window.MenuEvents = new MenuTreePane(window.tvDocs, *window.MenuDesign, &window);

    window.Handlers.mnpViewProjectExplorer = [&window] { viewProjectExplorer(window); };
    window.Handlers.mnpViewMenuDesigner = [&window] { viewMenuDesigner(window); };
    addViewItems(window);
}
