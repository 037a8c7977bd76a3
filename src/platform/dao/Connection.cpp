#include "Connection.h"

#include "ErrorCode.h"
#include "NativeSqlite.h"
#include "OdbcApi.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>

#include <algorithm>


namespace dao {

namespace {

int g_lockTimeout = 2000;
int g_loginTimeout = 20; // DAO's own default for a server's login
int g_queryTimeout = 60; // DAO's own default for a statement
Connection::Waiter g_waiter;
// The connection whose statement is in the waiter. A statement nested in
// its wait (a timer's script) runs in place on another connection; on this
// one it would run beside the waiting one, from another thread.
const Connection *g_waitingOn = nullptr;

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("dao-connection-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString driverMessage(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    return text;
}

// Another connection holds the file: SQLite's "database is locked" (or
// "busy") once the lock timeout ran out.
bool isLockError(const QSqlError &error)
{
    const QString lower = driverMessage(error).toLower();
    return lower.contains(QLatin1String("database is locked")) || lower.contains(QLatin1String("database table is locked"))
        || lower.contains(QLatin1String("busy"));
}

// The driver says the connection is gone: a communication link failure
// (class 08) or a server that ended it (shut down, restarting).
// Where the failure's states are not at hand (a commit, a row fetched),
// the drivers' own words for it.
bool isLostConnection(const QStringList &states, const QString &lower)
{
    return std::any_of(states.begin(), states.end(),
                       [](const QString &s) {
                           return s.startsWith(QLatin1String("08")) || s == QLatin1String("57P01")
                               || s == QLatin1String("57P02") || s == QLatin1String("57P03");
                       })
        || lower.contains(QLatin1String("connection has been lost")) || lower.contains(QLatin1String("connection lost"))
        || lower.contains(QLatin1String("connection dead"))
        || lower.contains(QLatin1String("server closed the connection unexpectedly"))
        || lower.contains(QLatin1String("terminating connection due to administrator command"));
}

// A statement that gave up waiting: its time-out ran out, the user
// cancelled it, or the server refused a lock another user holds.
bool isWaitGivenUp(const QStringList &states, const QString &lower)
{
    return std::any_of(states.begin(), states.end(),
                       [](const QString &s) {
                           return s == QLatin1String("HYT00") || s == QLatin1String("HYT01") || s == QLatin1String("HY008")
                               || s == QLatin1String("57014") || s == QLatin1String("55P03");
                       })
        || lower.contains(QLatin1String("canceling statement due to")) || lower.contains(QLatin1String("could not obtain lock"));
}

// Added to the reason a transaction's end failed: what became of its changes.
QString endNote(bool commit, bool stillOpen)
{
    if (stillOpen)
        return commit ? QStringLiteral("The transaction's changes were neither saved nor undone: it is still open.")
                      : QStringLiteral("The transaction's changes were not undone: it is still open.");
    return commit ? QStringLiteral("The transaction's changes were not saved: they were undone.") : QString();
}

// SQLite's primary result code of a failure, -1 when the driver gave none.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

// SQLite's result codes for what the file itself did (sqlite3.h).
constexpr int SqliteIoError = 10, SqliteCorrupt = 11, SqliteFull = 13, SqliteNotADatabase = 26;
// SQLITE_READONLY_DBMOVED: the file was unlinked or replaced under the connection.
constexpr int SqliteReadOnlyDbMoved = 8 | 4 << 8;

// SQLite's Unix file layer takes full paths shorter than this many bytes.
constexpr qsizetype SqlitePathLimit = 512;

// QODBC puts "DSN=" (or "FILEDSN=" when the text holds ".dsn") before any
// name that holds neither "DRIVER=" nor "SERVER=": give it the source's name first.
QString qtOdbcName(ConnectString attributes)
{
    const QString full = attributes.odbcAttributes();
    if (full.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) || full.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return full;
    for (const char *key : {"FILEDSN", "DSN"}) {
        const QString k = QString::fromLatin1(key);
        if (attributes.has(k)) {
            const QString source = attributes.value(k);
            attributes.remove(k);
            const QString rest = attributes.odbcAttributes();
            return ConnectString::quoteValue(source) + (rest.isEmpty() ? QString() : QLatin1Char(';') + rest);
        }
    }
    return full;
}

} // namespace

Connection::Connection(Kind kind, QString connectionName) : m_kind(kind), m_connectionName(std::move(connectionName)) {}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Connection::setLockTimeout(int milliseconds)
{
    g_lockTimeout = milliseconds;
}

int Connection::lockTimeout()
{
    return g_lockTimeout;
}

void Connection::setLoginTimeout(int seconds)
{
    g_loginTimeout = seconds;
}

int Connection::loginTimeout()
{
    return g_loginTimeout;
}

void Connection::setQueryTimeout(int seconds)
{
    g_queryTimeout = seconds;
}

int Connection::queryTimeout()
{
    return g_queryTimeout;
}

void Connection::setWaiter(Waiter waiter)
{
    g_waiter = std::move(waiter);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

std::shared_ptr<Connection> Connection::openFile(const QString &path, bool readOnly)
{
    std::shared_ptr<Connection> c(new Connection(Kind::File, newConnectionName()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_connectionName);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_lockTimeout);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    c->m_readOnly = readOnly;
    if (!db.open()) {
        // SQLite refuses a full path longer than its limit even when the file
        // is there: that is a bad path, not a missing file.
        if (QFileInfo(path).absoluteFilePath().toUtf8().size() >= SqlitePathLimit)
            throw Error::make(ErrorCode::InvalidPath, path);
        throw Error::withDriverText(ErrorCode::FileNotFound, driverMessage(db.lastError()), path);
    }
    // Touch the file: a file that is not an SQLite database fails here, not later.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError error = probe.lastError();
        if (isLockError(error))
            throw Error::make(ErrorCode::FileInUse, path);
        throw Error::withDriverText(ErrorCode::UnrecognizedFormat, driverMessage(error), path);
    }
    c->m_dialect = SqlDialect(SqlDialect::SQLite);
    c->m_dbmsName = QStringLiteral("SQLite");
    return c;
}

std::shared_ptr<Connection> Connection::openOdbc(const ConnectString &connect, bool readOnly)
{
    std::shared_ptr<Connection> c(new Connection(Kind::Odbc, newConnectionName()));
    c->m_connect = connect;
    c->m_connect.remove(QStringLiteral("PWD"));
    c->m_connect.remove(QStringLiteral("Password"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->m_connectionName);
    ConnectString attributes = connect;
    // Stream results instead of letting the driver load them whole.
    if (!attributes.has(QStringLiteral("StepAPI")))
        attributes.set(QStringLiteral("StepAPI"), QStringLiteral("1"));
    if (!attributes.has(QStringLiteral("UseDeclareFetch")))
        attributes.set(QStringLiteral("UseDeclareFetch"), QStringLiteral("1"));
    if (!attributes.has(QStringLiteral("BoolsAsChar")))
        attributes.set(QStringLiteral("BoolsAsChar"), QStringLiteral("0"));
    db.setDatabaseName(qtOdbcName(attributes));
    const QString user = connect.has(QStringLiteral("UID")) ? connect.value(QStringLiteral("UID"))
                                                            : connect.value(QStringLiteral("User"));
    const QString password = connect.has(QStringLiteral("PWD")) ? connect.value(QStringLiteral("PWD"))
                                                                : connect.value(QStringLiteral("Password"));
    // Qt's ODBC driver appends ";UID=" and ";PWD=" to the connection string
    // as they are: a value with ";", "=" or braces must arrive brace-quoted, or
    // it could add attributes of its own.
    if (!user.isEmpty())
        db.setUserName(ConnectString::quoteValue(user));
    if (!password.isEmpty())
        db.setPassword(ConnectString::quoteValue(password));
    // A server that takes the connection and never answers must not hold
    // the program for good: the driver gives up after the login time-out.
    QStringList options{QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(g_loginTimeout)};
    if (readOnly)
        options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    c->m_readOnly = readOnly;
    QElapsedTimer waited;
    waited.start();
    if (!db.open()) {
        const QString source = c->sourceName();
        QString reason = driverMessage(db.lastError());
        // A driver may count the time-out in whole seconds of the clock (the
        // PostgreSQL client library ends it at the second the attempt started
        // in plus the time-out): it can give up almost a second early, the
        // more often the busier the machine, and that is still the time-out.
        const qint64 earliestGiveUp = qint64(qMax(g_loginTimeout - 1, 1)) * 1000;
        if (g_loginTimeout > 0 && waited.elapsed() >= earliestGiveUp)
            reason = QStringLiteral("The server did not answer within %1 seconds.").arg(g_loginTimeout)
                + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
        throw Error::withDriverText(ErrorCode::OdbcConnectFailed, reason, source);
    }
    c->m_dbmsName = OdbcApi::dbmsName(db);
    const QString quote = OdbcApi::identifierQuoteChar(db);
    c->m_dialect = SqlDialect::fromDbmsName(c->m_dbmsName, quote.isEmpty() ? QLatin1Char('"') : quote.at(0));
    return c;
}

QString Connection::sourceName() const
{
    QString source = m_connect.value(QStringLiteral("DSN"));
    if (source.isEmpty())
        source = m_connect.value(QStringLiteral("DRIVER"));
    QString server = m_connect.value(QStringLiteral("SERVER"));
    if (server.isEmpty())
        server = m_connect.value(QStringLiteral("Servername"));
    if (!server.isEmpty()) {
        const QString port = m_connect.value(QStringLiteral("PORT"));
        source += QStringLiteral(" on ") + server + (port.isEmpty() ? QString() : QLatin1Char(':') + port);
    }
    return source;
}

void Connection::reconnect() const
{
    QSqlDatabase db = database();
    db.close();
    if (!db.open())
        throw Error::withDriverText(ErrorCode::OdbcCallFailed,
                                    QStringLiteral("The connection to '%1' was lost and could not be opened again: %2")
                                        .arg(sourceName(), driverMessage(db.lastError())));
    m_lost = false;
}

void Connection::refuseWhileWaiting() const
{
    if (g_waitingOn == this)
        throw Error::withDriverText(ErrorCode::OdbcCallFailed,
                                    QStringLiteral("The connection to '%1' is busy with another statement that is "
                                                   "still waiting for the database.")
                                        .arg(sourceName()));
}

bool Connection::run(QSqlQuery &query, const QString &sql, const QVariantList &values) const
{
    refuseWhileWaiting();
    if (m_lost)
        reconnect();
    if (m_kind == Kind::File && values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (m_kind == Kind::File)
        return query.exec();
    // A statement that meets a row another user holds waits for it: never
    // longer than the time-out, and never with the program's windows frozen.
    void *statement = OdbcApi::statementOf(query);
    OdbcApi::setQueryTimeout(statement, g_queryTimeout);
    bool ok = false;
    const auto work = [&] { ok = query.exec(); };
    if (!g_waiter || g_waitingOn) {
        work();
        return ok;
    }
    g_waitingOn = this;
    const auto waited = qScopeGuard([] { g_waitingOn = nullptr; });
    g_waiter(work, [statement] { OdbcApi::cancel(statement); });
    return ok;
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &values, bool forwardOnly) const
{
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!run(query, sql, values))
        throw failureOf(query);
    return query;
}

int Connection::fileFailureNumber(const QSqlError &error) const
{
    if (m_kind != Kind::File)
        return 0;
    switch (sqliteCode(error)) {
    case SqliteFull:
        return ErrorCode::DiskFull;
    case SqliteIoError:
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return ErrorCode::DiskError;
    default:
        break;
    }
    // Qt's transaction calls keep SQLite's text but not its code.
    const QString lower = driverMessage(error).toLower();
    if (lower.contains(QLatin1String("database or disk is full")))
        return ErrorCode::DiskFull;
    if (lower.contains(QLatin1String("disk i/o error")) || lower.contains(QLatin1String("disk image is malformed"))
        || lower.contains(QLatin1String("file is not a database")))
        return ErrorCode::DiskError;
    return 0;
}

Error Connection::failureOf(const QSqlQuery &query) const
{
    return errorFrom(query.lastError(), m_kind == Kind::Odbc ? OdbcApi::states(OdbcApi::statementOf(query)) : QStringList());
}

Error Connection::errorFrom(const QSqlError &error) const
{
    return errorFrom(error, QStringList());
}

Error Connection::errorFrom(const QSqlError &error, const QStringList &states) const
{
    const QString text = driverMessage(error);
    const QString lower = text.toLower();
    m_waitGivenUp = false;
    if (m_kind == Kind::Odbc) {
        if (isLostConnection(states, lower)) {
            // The server's transaction went with the connection.
            const bool hadTransaction = m_inTransaction;
            m_lost = true;
            m_inTransaction = false;
            QString reason = QStringLiteral("The connection to '%1' has been lost: %2").arg(sourceName(), text);
            if (hadTransaction)
                reason += QLatin1Char('\n') + endNote(true, false);
            return Error::withDriverText(ErrorCode::OdbcCallFailed, reason);
        }
        m_waitGivenUp = isWaitGivenUp(states, lower);
        if (m_waitGivenUp) {
            // A lock refused at once is a lock; a wait that ran out or was
            // given up is said as such, the writes naming the held record.
            if (states.contains(QLatin1String("55P03")) || lower.contains(QLatin1String("could not obtain lock")))
                return Error::withDriverText(ErrorCode::Locked, text);
            return Error::withDriverText(
                ErrorCode::OdbcCallFailed,
                QStringLiteral("The database did not answer within the query time-out, or the wait for it was given up: ")
                    + text);
        }
    }
    static const QRegularExpression noTableRx(
        QStringLiteral("no such table: ([^\\s]+)|relation \"([^\"]+)\" does not exist"));
    // The file could not be read or written: the message names it, as the
    // user has to act on that file (free the disk, restore a copy).
    if (const int number = fileFailureNumber(error))
        return Error(number, Error::standardText(number) + QLatin1Char('\n') + database().databaseName()
                                 + QStringLiteral(": ") + text);
    const auto m = noTableRx.match(text);
    if (m.hasMatch())
        return Error::withDriverText(ErrorCode::InputTableNotFound, text, m.captured(1) + m.captured(2));
    if (isLockError(error))
        return Error::withDriverText(ErrorCode::Locked, text);
    if (m_kind == Kind::File && error.nativeErrorCode().toInt() == SqliteReadOnlyDbMoved)
        return Error(ErrorCode::ReadOnly,
                     QStringLiteral("Cannot update. The database file '%1' was removed or replaced since it was opened.")
                         .arg(database().databaseName()));
    if (lower.contains(QLatin1String("readonly database")) || lower.contains(QLatin1String("read-only transaction")))
        return Error::withDriverText(ErrorCode::ReadOnly, text);
    if (lower.contains(QLatin1String("unique constraint")) || lower.contains(QLatin1String("duplicate key")))
        return Error::withDriverText(ErrorCode::DuplicateKey, text);
    if (m_kind == Kind::Odbc)
        return Error::withDriverText(ErrorCode::OdbcCallFailed, text);
    if (lower.contains(QLatin1String("syntax error")))
        return Error::withDriverText(ErrorCode::SqlSyntax, text);
    return Error(3000, text);
}

void Connection::beginTransaction()
{
    if (m_inTransaction)
        return;
    refuseWhileWaiting();
    if (m_lost)
        reconnect();
    QSqlDatabase db = database();
    if (!db.transaction())
        throw errorFrom(db.lastError());
    m_inTransaction = true;
}

void Connection::endTransaction(bool commit)
{
    if (!m_inTransaction)
        return;
    refuseWhileWaiting();
    QSqlDatabase db = database();
    if (commit ? db.commit() : db.rollback()) {
        m_inTransaction = false;
        return;
    }
    const Error error = errorFrom(db.lastError());
    // SQLite keeps a transaction whose commit found the file locked: left
    // open, every later write would join it unseen and be lost with it.
    if (commit && db.rollback()) {
        m_inTransaction = false;
        throw error;
    }
    // Whatever failed to end it, the flag says whether it still runs: SQLite
    // knows; a driver that failed to end it keeps its transaction mode.
    m_inTransaction = NativeSqlite::inTransaction(db).value_or(true);
    throw error;
}

void Connection::commit()
{
    endWithNote(true);
}

void Connection::rollback()
{
    endWithNote(false);
}

void Connection::endWithNote(bool commit)
{
    try {
        endTransaction(commit);
    } catch (const Error &error) {
        // Undone, the changes are gone, and the message must say so: a plain
        // "locked" invites a retry that would report success with nothing saved.
        const QString note = endNote(commit, m_inTransaction);
        if (note.isEmpty())
            throw;
        throw Error(error.number(), error.description() + QLatin1Char('\n') + note, error.source());
    }
}

} // namespace dao
