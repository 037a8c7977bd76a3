#include "MenuSetup.h"

#include "frmMain.h"

#include "core/modMain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {
struct TopMenu {
    const char *name;
    const char *caption; // design menus
    int text;            // run menus: the caption's text number
    bool startsHidden;
};

// The bar's order; recorded in docs/architecture.md.
const TopMenu topMenus[] = {
    {"mnpFile", "&File", 0, false},
    {"mnpEdit", "&Edit", 0, false},
    {"mnpView", "&View", 0, false},
    {"mnpProject", "&Project", 0, false},
    {"mnpForm", "F&orm", 0, false},
    {"mnpFormat", "Fo&rmat", 0, false},
    {"mnpMenuDesigner", "&MenuDesigner", 0, true},
    {"mnpDatabase", "&Database", 0, false},
    {"mnpAddIns", "&Add-Ins", 0, true},
    {"mnpHelp", "&Help", 0, false},
    {"mndFile", nullptr, 1000, true},
    {"mndView", nullptr, 1009, true},
    {"mndDocument", nullptr, 1017, true},
    {"mndHelp", nullptr, 1028, true},
};

const char parkedShortcut[] = "parkedShortcut";

// Every item under a menu, sub-menus included.
void eachItem(QMenu *menu, const std::function<void(QAction *)> &apply)
{
    for (QAction *item : menu->actions()) {
        apply(item);
        if (QMenu *sub = item->menu())
            eachItem(sub, apply);
    }
}

// Parks the shortcuts of every item under the menu in a property of the
// item's own, or gives the parked ones back. The mode switch and a hidden
// menu park under different properties, so each gives back only its own.
void park(QMenu *menu, bool parked, const char *property)
{
    eachItem(menu, [parked, property](QAction *item) {
        if (parked && !item->shortcut().isEmpty()) {
            item->setProperty(property, item->shortcut());
            item->setShortcut(QKeySequence());
        } else if (!parked && item->property(property).isValid()) {
            item->setShortcut(item->property(property).value<QKeySequence>());
            item->setProperty(property, QVariant());
        }
    });
}

const char hiddenMenuShortcut[] = "hiddenMenuShortcut";
} // namespace

void MenuSetup::build(frmMain &window)
{
    QMenuBar *bar = window.menuBar();
    for (const TopMenu &top : topMenus) {
        const QString name = QString::fromLatin1(top.name);
        if (menu(window, name))
            continue;
        const QString caption = top.caption ? QString::fromLatin1(top.caption) : modMain::GetLocalString(top.text);
        auto *created = new QMenu(caption, bar);
        created->setObjectName(name);
        created->menuAction()->setObjectName(name);
        bar->addMenu(created);
        created->menuAction()->setVisible(!top.startsHidden);
    }
}

QMenu *MenuSetup::menu(const frmMain &window, const QString &name)
{
    for (QMenu *found : window.menuBar()->findChildren<QMenu *>(name, Qt::FindDirectChildrenOnly))
        return found;
    return nullptr;
}

void MenuSetup::setMode(frmMain &window, bool runMode)
{
    QMenuBar *bar = window.menuBar();
    // Walked from the end, so each menu coming back goes before its
    // successor in the bar's order.
    QAction *next = nullptr;
    for (auto top = std::rbegin(topMenus); top != std::rend(topMenus); ++top) {
        QMenu *found = menu(window, QString::fromLatin1(top->name));
        if (!found)
            continue;
        const bool ofRunMode = top->name[2] == 'd';
        const bool current = ofRunMode == runMode;
        // Off the bar, not merely hidden: the bar grabs the access key of
        // every menu it holds, and two grabs of Alt+V cancel each other.
        if (!current) {
            found->menuAction()->setVisible(false);
            bar->removeAction(found->menuAction());
        } else {
            if (!bar->actions().contains(found->menuAction()))
                bar->insertAction(next, found->menuAction());
            next = found->menuAction();
        }
        // Coming back, a menu that starts hidden waits for whoever shows it.
        if (current && (!top->startsHidden || ofRunMode))
            found->menuAction()->setVisible(true);
        park(found, !current, parkedShortcut);
    }
}

void MenuSetup::shortcutsFollowMenu(QMenu *menu)
{
    if (!menu)
        return;
    QAction *entry = menu->menuAction();
    QObject::connect(entry, &QAction::visibleChanged, menu,
                     [menu, entry] { park(menu, !entry->isVisible(), hiddenMenuShortcut); });
    park(menu, !entry->isVisible(), hiddenMenuShortcut);
}
