#pragma once

#include <QSqlDatabase>

#include <optional>

namespace dao::NativeSqlite {

// Whether SQLite itself holds a transaction open on the connection (the
// program's or one a statement began); nothing when the connection is not an
// open SQLite one, whose state only its driver knows.
std::optional<bool> inTransaction(const QSqlDatabase &db);

} // namespace dao::NativeSqlite
