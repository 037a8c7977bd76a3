#pragma once

#include "ConnectString.h"
#include "Error.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <memory>

namespace dao {

// One open back-end connection (a QSqlDatabase of its own), shared by every
// Database object of a workspace that opened the same source.
class Connection {
public:
    enum class Kind { File, Odbc };

    static std::shared_ptr<Connection> openFile(const QString &path, bool readOnly);
    static std::shared_ptr<Connection> openOdbc(const ConnectString &connect, bool readOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Kind kind() const { return m_kind; }
    QSqlDatabase database() const;
    const SqlDialect &dialect() const { return m_dialect; }
    const QString &dbmsName() const { return m_dbmsName; }
    bool readOnly() const { return m_readOnly; }
    // For a database filled by this engine and then handed out for reading only.
    void markReadOnly() { m_readOnly = true; }
    // Where the tables live elsewhere (the files of an installable kind), deleting
    // one goes through this instead of DROP TABLE.
    using TableDropper = std::function<void(const QString &table)>;
    void setTableDropper(TableDropper dropper) { m_tableDropper = std::move(dropper); }
    const TableDropper &tableDropper() const { return m_tableDropper; }

    // Runs a statement with bound values; raises the DAO error on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}, bool forwardOnly = true) const;
    // The DAO error for a driver failure (number by what happened, the driver's message appended).
    Error errorFrom(const QSqlError &error) const;
    // The DAO number of a failure of a file database's file itself (full,
    // unreadable, damaged), 0 for any other failure.
    int fileFailureNumber(const QSqlError &error) const;

    bool inTransaction() const { return m_inTransaction; }
    void beginTransaction();
    // Commits or rolls back; a refused commit is rolled back. A failure raises
    // the driver's error as it is, and inTransaction() says whether the
    // transaction still runs (ending it failed too) or its changes are gone.
    void endTransaction(bool commit);
    // As endTransaction, the error saying what became of the changes.
    void commit();
    void rollback();

    // Milliseconds a statement waits for a locked file database before it fails.
    static void setLockTimeout(int milliseconds);
    static int lockTimeout();
    // Seconds an ODBC server has to answer a connection before it fails.
    static void setLoginTimeout(int seconds);
    static int loginTimeout();

private:
    Connection(Kind kind, QString connectionName);
    void endWithNote(bool commit);
    void detectDialect();

    Kind m_kind;
    QString m_connectionName;
    SqlDialect m_dialect;
    QString m_dbmsName;
    bool m_readOnly = false;
    bool m_inTransaction = false;
    TableDropper m_tableDropper;
};

} // namespace dao
