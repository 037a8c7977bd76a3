#pragma once

#include "Installed.h"

#include "data/DataSourceControl.h"

// The database tree's connection record and loading.
class DatabaseTreeView {
public:
    virtual ~DatabaseTreeView() = default;
    // The connection and database the tree was (or is to be) built from.
    virtual DataSourceControl &boundSource() = 0;
    // Whether the tree shows the open database; false makes the next load rebuild it.
    virtual bool databaseTreeLoaded() const = 0;
    virtual void setDatabaseTreeLoaded(bool loaded) = 0;
    // Rebuilds the tree from the connection's open database.
    virtual void LoadDatabase() = 0;
};

namespace Globals {
inline DatabaseTreeView &DatabaseTree() { return Installed<DatabaseTreeView>::get("DatabaseTreeView"); }
} // namespace Globals
