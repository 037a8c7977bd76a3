#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dao {

class Connection;
class QueryDef;
class QueryDefs;
class Recordset;
class TableDefs;
class Workspace;

// An open database of a workspace: the SQLite file or the ODBC source.
class Database : public std::enable_shared_from_this<Database> {
public:
    Database(std::shared_ptr<Connection> connection, QString name, QString connect, Workspace *workspace);
    ~Database();

    const QString &name() const { return m_name; }
    // The connect string as opened, without the password.
    const QString &connect() const { return m_connect; }
    bool isOpen() const { return m_connection != nullptr; }
    bool updatable() const;

    // Runs an action statement (options: dbFailOnError 128, dbSQLPassThrough 64).
    void execute(const QString &sql, int options = 0);
    int recordsAffected() const { return m_recordsAffected; }

    // A table name, a saved query's name or an SQL statement; type 0 = the engine's default.
    // beforeRows: see Recordset::open.
    std::shared_ptr<Recordset> openRecordset(const QString &source, int type = 0, int options = 0,
                                             const std::function<void()> &beforeRows = {});

    std::shared_ptr<TableDefs> tableDefs();
    std::shared_ptr<QueryDefs> queryDefs();
    std::shared_ptr<QueryDef> createQueryDef(const QString &name, const QString &sql = QString());

    void close();

    // For the objects of this database and for the workspace.
    std::shared_ptr<Connection> connection() const;
    void closeRecordsets();
    void detachWorkspace() { m_workspace = nullptr; }

private:
    std::shared_ptr<Recordset> openOnSql(const QString &name, const QString &jetSql, int type, int options,
                                         const std::function<void()> &beforeRows);
    QString singleBaseTable(const QString &sql) const;
    std::shared_ptr<Recordset> remember(std::shared_ptr<Recordset> recordset);

    std::shared_ptr<Connection> m_connection;
    QString m_name;
    QString m_connect;
    Workspace *m_workspace;
    int m_recordsAffected = 0;
    std::vector<std::weak_ptr<Recordset>> m_recordsets;
    std::shared_ptr<TableDefs> m_tableDefs;
    std::shared_ptr<QueryDefs> m_queryDefs;
};

} // namespace dao
