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
    // Runs a statement on a query of this connection, as exec does, and
    // says whether it ran (the reason in query.lastError()). A lost
    // connection is opened again first; an ODBC statement waits at most the
    // query time-out and goes through the waiter. A statement started while
    // another of this connection waits there is refused (3146).
    bool run(QSqlQuery &query, const QString &sql, const QVariantList &values = {}) const;
    // The DAO error for a driver failure (number by what happened, the driver's message appended).
    Error errorFrom(const QSqlError &error) const;
    // The same for a statement of this connection that failed: its SQLSTATEs
    // tell a lost connection or a wait given up from other failures.
    Error failureOf(const QSqlQuery &query) const;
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
    // Seconds an ODBC statement may wait, above all on a row or table another
    // user holds, before the back end gives it up (the statement's
    // SQL_ATTR_QUERY_TIMEOUT; 60 as DAO's QueryTimeout; 0 waits for ever).
    static void setQueryTimeout(int seconds);
    static int queryTimeout();
    // Runs an ODBC statement that may wait on another user: work runs it,
    // cancel (callable from any thread) ends it early. Without one the
    // statement runs in place; the program installs one that keeps its
    // windows painting meanwhile and lets the user give up.
    using Waiter = std::function<void(const std::function<void()> &work, const std::function<void()> &cancel)>;
    static void setWaiter(Waiter waiter);

    // The back end dropped the connection (a server restarted, a network
    // broke): the next statement opens it again, once, before it runs.
    bool lost() const { return m_lost; }
    // The last failure was a statement whose wait ran out or was given up
    // (the query time-out, a Cancel). On a write that means another user
    // holds the record; a read only says the database did not answer in time.
    bool waitGivenUp() const { return m_waitGivenUp; }

private:
    Connection(Kind kind, QString connectionName);
    void endWithNote(bool commit);
    void detectDialect();
    // Opens a lost connection again; raises, naming the lost connection and
    // the server's reason, when the server still does not answer.
    void reconnect() const;
    // Raises while a statement of this connection waits in the waiter: a
    // call nested in that wait (a timer's script) would use the connection
    // from this thread while the statement runs on another.
    void refuseWhileWaiting() const;
    Error errorFrom(const QSqlError &error, const QStringList &states) const;
    // What the error names: the data source, and its server and port.
    QString sourceName() const;

    Kind m_kind;
    QString m_connectionName;
    SqlDialect m_dialect;
    QString m_dbmsName;
    bool m_readOnly = false;
    mutable bool m_inTransaction = false;
    mutable bool m_lost = false;
    mutable bool m_waitGivenUp = false;
    ConnectString m_connect; // ODBC: what was opened (without the password), for naming it
    TableDropper m_tableDropper;
};

} // namespace dao
