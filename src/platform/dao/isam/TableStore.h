#pragma once

#include "IsamTable.h"

#include <QStringList>

namespace dao::isam {

// One database of an installable kind (a folder of files, a workbook, an SQL
// database): the tables it holds, read whole and written whole.
class TableStore {
public:
    virtual ~TableStore() = default;
    // The table names as the engine lists them ("Sales#txt" for Sales.txt).
    virtual QStringList tableNames() const = 0;
    virtual bool exists(const QString &table) const = 0;
    // Raises 3078 when the table is not there.
    virtual IsamTable read(const QString &table) const = 0;
    // Creates the table; raises 3010 when it exists.
    virtual void write(const QString &table, const IsamTable &data) = 0;
    virtual void remove(const QString &table) = 0;
    // Writes the table in place of the one of that name, or creates it. A
    // kind that can do so in one write keeps the old table when it fails.
    virtual void replace(const QString &table, const IsamTable &data)
    {
        if (exists(table))
            remove(table);
        write(table, data);
    }
};

} // namespace dao::isam
