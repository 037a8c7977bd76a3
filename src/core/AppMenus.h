#pragma once

#include "Installed.h"

#include <QList>

class QAction;
class QMenu;

// The main window's menu items the model fills or switches.
class AppMenus {
public:
    virtual ~AppMenus() = default;
    // File's three recent-file items.
    virtual QList<QAction *> recentFileItems() = 0;
    // The Add-Ins menu and its add-in items (item 0 the separator before them).
    virtual QMenu *addInsMenu() = 0;
    virtual QList<QAction *> &addInsItems() = 0;
    // Gives the menus and toolbar the states of the SQL pane's data view.
    virtual void enterDataView() = 0;
};

namespace Globals {
inline AppMenus &Menus() { return Installed<AppMenus>::get("AppMenus"); }
} // namespace Globals
