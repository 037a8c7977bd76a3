#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

namespace dao {

// The few unixODBC calls Qt SQL does not offer, made on the driver manager
// directly (ODBC 3 handles, always freed).
class OdbcApi {
public:
    struct DataSource {
        QString name;
        QString description;
    };
    // The user's and the system's data sources; nullopt when the driver manager
    // cannot be used at all.
    static std::optional<QList<DataSource>> dataSources();

    // SQLGetInfo on an open QODBC connection.
    static QString dbmsName(const QSqlDatabase &db);
    static QString identifierQuoteChar(const QSqlDatabase &db);

    struct IndexColumn {
        QString indexName;
        bool unique = false;
        QString column;
    };
    // SQLStatistics rows of a table (index columns in order).
    static QList<IndexColumn> statistics(const QSqlDatabase &db, const QString &table);
    // SQLPrimaryKeys: the key's name and columns.
    static QStringList primaryKey(const QSqlDatabase &db, const QString &table, QString *keyName = nullptr);

    // The statement handle of a prepared QODBC query (null before prepare).
    static void *statementOf(const QSqlQuery &query);
    // SQL_ATTR_QUERY_TIMEOUT of a statement: the seconds it may run (0 = no limit).
    static void setQueryTimeout(void *statement, int seconds);
    // A column of a statement's current row read (again) as text; nullopt
    // for Null or when the driver refuses.
    static std::optional<QString> text(void *statement, int column);
    // The SQLSTATEs a statement's last call left (its diagnostic records).
    static QStringList states(void *statement);
    // SQLCancel: ends a statement running on another thread (the driver
    // answers it with "operation cancelled").
    static void cancel(void *statement);
};

} // namespace dao
