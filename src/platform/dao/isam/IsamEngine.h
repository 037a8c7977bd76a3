#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace dao {
class Connection;
class ConnectString;
class Database;
} // namespace dao

namespace dao::isam {

// What the engine does with installable kinds: opening one as a database, and
// SELECT … INTO statements whose target or source names a table of another
// database ([kind;database=…].table, [ODBC;…].table, [;database=file].table).
class IsamEngine {
public:
    // OpenDatabase with "<kind>;": the tables of the folder or workbook loaded
    // into an in-memory database, read-only (writes raise 3027).
    static std::shared_ptr<Connection> open(const QString &name, const ConnectString &connect, bool readOnly);
    // Runs a transfer statement on `db`; the number of rows copied, or nullopt
    // when the statement names no other database (the engine runs it itself).
    // The other side is read or written whole through its store; a target that
    // exists raises 3010; names that are no plain table or file name raise 3125.
    static std::optional<int> transfer(Database &db, const QString &sql);
    // The same with a target that may exist, replaced by the copy: the
    // program's answer to 3010 on export, after asking the user. A workbook's
    // sheet is written anew in one write that keeps the old one when it fails.
    static std::optional<int> transferReplacing(Database &db, const QString &sql);

private:
    static std::optional<int> runTransfer(Database &db, const QString &sql, bool replacing);
};

} // namespace dao::isam
