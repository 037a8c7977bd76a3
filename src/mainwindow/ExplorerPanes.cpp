#include "ExplorerPanes.h"
#include "MenuTreePane.h"
#include "ProjectExplorerEvents.h"

#include "designer/MenuDesigner.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"

#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

void check(frmMain &window, const char *item, bool checked)
{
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

} // namespace

void ExplorerPanes::build(frmMain &window)
{
    window.ProjectEvents = new ProjectExplorerEvents(window.tvProject, window.Handlers, &window);
    window.MenuDesign = new MenuDesigner(window);
    window.mnpMenuDesigner = window.MenuDesign->mnpMenuDesigner;
    if (window.mnpMenuDesigner->parent() != window.menuBar())
        window.menuBar()->insertMenu(window.mnpAddIns->menuAction(), window.mnpMenuDesigner);
    showDesignerMenu(window, false);
    window.MenuEvents = new MenuTreePane(window.tvDocs, *window.MenuDesign, &window);

    window.Handlers.mnpViewProjectExplorer = [&window] { viewProjectExplorer(window); };
    window.Handlers.mnpViewMenuDesigner = [&window] { viewMenuDesigner(window); };
}
