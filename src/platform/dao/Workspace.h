#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace dao {

class Connection;
class Database;

// A session of the engine: the databases opened in it and their transaction.
// Opening the same source twice shares one connection, so one transaction
// covers every Database object of that source.
class Workspace : public std::enable_shared_from_this<Workspace> {
public:
    Workspace(QString name, QString userName, int type);
    ~Workspace();

    const QString &name() const { return m_name; }
    const QString &userName() const { return m_userName; }
    int type() const { return m_type; }

    // connect: "ODBC;…" a data source; "" / ";" / ";UID=…;PWD=…" the file database Name;
    // "<kind>;" an installable kind. Returns nullptr when the data-source chooser is cancelled.
    std::shared_ptr<Database> openDatabase(const QString &name, int options = 0, bool readOnly = false,
                                           const QString &connect = QString());
    // A new, empty file database (the locale text is accepted and ignored).
    std::shared_ptr<Database> createDatabase(const QString &file, const QString &locale = QString(), int options = 0);

    void beginTrans();
    void commitTrans(int options = 0);
    void rollback();
    // True from BeginTrans to its end, and after an end that failed on a
    // database while the transaction still runs there.
    bool inTransaction() const;

    // Closes every database of the workspace (their recordsets too) and rolls back.
    void close();
    std::vector<std::shared_ptr<Database>> databases() const;

    // For Database::close.
    void forget(Database *database);

private:
    std::shared_ptr<Database> adopt(std::shared_ptr<Connection> connection, const QString &key, const QString &name,
                                    const QString &connect);
    std::shared_ptr<Connection> sharedConnection(const QString &key) const;
    void endTransaction(bool commit);
    // The names of the open databases on a connection, for messages.
    QString namesOn(const Connection *connection) const;

    QString m_name;
    QString m_userName;
    int m_type;
    // The workspace's own transaction, which databases opened later join.
    bool m_inTransaction = false;
    std::vector<std::weak_ptr<Database>> m_databases;
    std::map<QString, std::weak_ptr<Connection>> m_connections;
};

} // namespace dao
