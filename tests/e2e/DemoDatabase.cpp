/*
 * Runs SQL on a SQLite file through named Qt connections that last for one call. The query helpers
 * hand a callback to read, which lends them an open connection, and they copy what they need into
 * plain values before it closes. The connection names are fixed, so a reader must not call read
 * again.
 */
#include "DemoDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace demodb {

bool create(const QString &database, const QStringList &statements)
{
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-create"));
        db.setDatabaseName(database);
        made = db.open();
        QSqlQuery query(db);
        // After the first failure the remaining statements are skipped; nothing here rolls back
        // those already run.
        for (const QString &sql : statements)
            made = made && query.exec(sql);
    }
    // The inner block has destroyed the query and the handle by now; Qt warns of a connection
    // still in use otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-create"));
    return made;
}

// If the file cannot be opened the reader is not called, so valueOf stays invalid and contentsOf
// empty.
void read(const QString &database, const std::function<void(QSqlDatabase &)> &reader)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-read"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            reader(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-read"));
}

QVariant valueOf(const QString &database, const QString &sql)
{
    QVariant value;
    read(database, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
            value = query.value(0);
    });
    return value;
}

QMap<QString, QStringList> contentsOf(const QString &database)
{
    QMap<QString, QStringList> tables;
    read(database, [&](QSqlDatabase &db) {
        QSqlQuery names(db);
        names.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (names.next()) {
            const QString table = names.value(0).toString();
            QStringList &rows = tables[table];
            // The definition takes index 0, so the rows, in rowid order, count from 1.
            rows << names.value(1).toString();
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
                rows << query.lastError().text();
            while (query.next()) {
                QStringList values;
                for (int column = 0; column < query.record().count(); ++column) {
                    const QVariant value = query.value(column);
                    // The type keeps a number 11 ("qlonglong:11") distinct from the text
                    // "QString:11".
                    values << QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString();
                }
                rows << values.join(QLatin1Char('|'));
            }
        }
    });
    return tables;
}

} // namespace demodb
