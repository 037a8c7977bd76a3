#pragma once

#include "Installed.h"

class QTreeWidget;
struct ExplorerModel;

// The left pane's trees: the project explorer, the menu tree and the
// database tree (each built through KeyedTree).
class ExplorerTrees {
public:
    virtual ~ExplorerTrees() = default;
    virtual QTreeWidget *projectTree() = 0;
    virtual QTreeWidget *menuTree() = 0;
    virtual QTreeWidget *databaseTree() = 0;
    // Rebuilds the project explorer from what was gathered of the project.
    virtual void showProjectExplorer(const ExplorerModel &model) = 0;
};

namespace Globals {
inline ExplorerTrees &Trees() { return Installed<ExplorerTrees>::get("ExplorerTrees"); }
} // namespace Globals
