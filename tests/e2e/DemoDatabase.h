#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Reading the demo database beside the running program, opened read-only;
// and making a user's own database before the program meets it.
namespace demodb {

// A new SQLite file made by the statements, in order; false when it could
// not be opened or a statement failed.
bool create(const QString &database, const QStringList &statements);

void read(const QString &database, const std::function<void(QSqlDatabase &)> &reader);
// The first value of a query; invalid when it gave none.
QVariant valueOf(const QString &database, const QString &sql);
// Every row of every table (and the tables' definitions), each value with
// its type, so that comparing two readings shows any change at all.
QMap<QString, QStringList> contentsOf(const QString &database);

} // namespace demodb
