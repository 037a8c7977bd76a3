/*
 * Runs a private PostgreSQL cluster for the tests by driving initdb and pg_ctl as child processes.
 * start() picks the binaries, makes the temporary folder, initialises the cluster in it and starts
 * the server on a probed port; the other methods reuse the folder, port and options it stored.
 * These commands go through run(), which switches user under root and puts a failure's reason in
 * m_error. A detached shell covers the case where the test process ends without reaching stop().
 */
#include "PostgresServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning, so the number is only a hint that another process may take
// first. Any failure gives 0.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Defined here, where QTemporaryDir is a complete type; the header only forward-declares it, and
// the unique_ptr member needs the full type to delete it.
PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer()
{
    stop();
}

QString PostgresServer::binaryFolder()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers, newest first: 16 comes before 9.6, which a text sort would reverse. A
    // folder name that is not a number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // Installations outside that folder are found through PATH; an empty result tells start() that
    // there is nothing to run.
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

bool PostgresServer::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    // Both output streams are merged so that the error text below holds whatever the tool printed,
    // on either one.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_binaries + QLatin1Char('/') + program;
    // initdb and the server refuse to run as root, so root hands the command to the postgres user.
    // The "--" keeps runuser from reading the tool's own options.
    if (isRoot())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path} + arguments);
    else
        process.start(path, arguments);
    // This is also false when the program could not be started at all, so that case gives the same
    // message.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        m_error = program + QStringLiteral(" did not finish");
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    if (m_running)
        return true;
    m_binaries = binaryFolder();
    if (m_binaries.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL server binaries (initdb, pg_ctl) not found");
        return false;
    }
    // Not under the test's private folder: the postgres user must reach it.
    m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/velmotest-pg-XXXXXX"));
    if (!m_folder->isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    // The temporary folder belongs to root and is closed to others, so postgres must own it before
    // initdb can create the data folder inside.
    if (isRoot()) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw) {
            m_error = QStringLiteral("no postgres user to run the server as");
            return false;
        }
        if (::chown(QFile::encodeName(m_folder->path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the folder to postgres");
            return false;
        }
    }
    const QString data = m_folder->path() + QStringLiteral("/data");
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("-N")},
             60000))
        return false;
    // A port can be taken between the probe and the start: try a few.
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        m_port = freeLoopbackPort();
        // The Unix socket goes into the temporary folder instead of the system's default one.
        // Turning off fsync and the related settings gives up crash durability for speed, which
        // suits data that is thrown away.
        m_options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off -c shared_buffers=16MB -c max_connections=20")
                                    .arg(m_port)
                                    .arg(m_folder->path());
        // With -w pg_ctl returns once the server accepts connections or its 60 seconds are up. The
        // 90000 ms limit is longer, so pg_ctl gives up first and can report why.
        m_running = run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), data, QStringLiteral("-o"), m_options, QStringLiteral("-l"),
                         m_folder->path() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                         QStringLiteral("60"), QStringLiteral("start")},
                        90000);
    }
    if (m_running)
        startWatchdog(data);
    return m_running;
}

// Should the test process die without stopping the server (a crash, a kill on
// timeout), a detached shell notices and stops it and removes its folder.
void PostgresServer::startWatchdog(const QString &data)
{
    // Wraps a text in single quotes for the shell. A quote inside it closes the string, adds an
    // escaped quote and opens it again: a'b becomes 'a'\''b'.
    auto quoted = [](const QString &text) {
        QString q = text;
        q.replace(QLatin1String("'"), QLatin1String("'\\''"));
        return QLatin1Char('\'') + q + QLatin1Char('\'');
    };
    const QString pgCtl = m_binaries + QStringLiteral("/pg_ctl");
    const QString stop = (::geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString()) + quoted(pgCtl)
        + QStringLiteral(" -D ") + quoted(data) + QStringLiteral(" -m immediate stop >/dev/null 2>&1");
    // kill -0 sends no signal and only tests whether the process exists, once a second. After a
    // normal stop() the data folder is gone, so the shell ends without doing anything.
    const QString script = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                          "if [ -d %2 ]; then %3; rm -rf %4; fi")
                               .arg(QCoreApplication::applicationPid())
                               .arg(quoted(data), stop, quoted(m_folder->path()));
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
}

// Fast mode ends the sessions and shuts down cleanly, keeping the data for resume(). m_running
// stays true meanwhile, because resume() and stop() both test it.
bool PostgresServer::halt()
{
    return m_running
        && run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_folder->path() + QStringLiteral("/data"),
                                          QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
               60000);
}

// Starting with the saved m_options keeps the same port, so connect strings handed out earlier
// still work.
bool PostgresServer::resume()
{
    return m_running
        && run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_folder->path() + QStringLiteral("/data"), QStringLiteral("-o"), m_options,
                QStringLiteral("-l"), m_folder->path() + QStringLiteral("/server.log"), QStringLiteral("-w"),
                QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
               90000);
}

// Immediate mode skips the clean shutdown, since the data is deleted next. The server goes down
// before m_folder.reset() removes its files, and a second call does nothing.
void PostgresServer::stop()
{
    if (!m_running)
        return;
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_folder->path() + QStringLiteral("/data"), QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
        60000);
    m_running = false;
    m_folder.reset();
}

QString PostgresServer::connectString(const QString &database) const
{
    return QStringLiteral("ODBC;DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%1;DATABASE=%2;UID=postgres;PWD=")
        .arg(m_port)
        .arg(database);
}

// Names come from a counter, velmo_test_1, then velmo_test_2, and do not repeat within one object.
// The name is returned even when the statement fails; the reason is then in m_error.
QString PostgresServer::createDatabase()
{
    const QString name = QStringLiteral("velmo_test_%1").arg(++m_databases);
    {
        // CREATE DATABASE has to be sent from an existing database, so this connects to
        // "postgres", which initdb creates.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("pg-admin"));
        admin.setDatabaseName(QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%1;DATABASE=postgres").arg(m_port));
        admin.setUserName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
                m_error = q.lastError().text();
            admin.close();
        } else {
            m_error = admin.lastError().text();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed; the inner
    // block above has destroyed both by now.
    QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
    return name;
}
