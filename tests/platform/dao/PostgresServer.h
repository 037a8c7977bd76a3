#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// A throw-away PostgreSQL server for the tests: a fresh cluster in a temporary
// folder, listening on a free loopback port, run as the package's "postgres"
// user when the tests run as root (initdb refuses root). Stopped on destruction.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();

    // The folder of initdb/pg_ctl, "" when the server packages are missing.
    static QString binaryFolder();

    // Starts the server; false with a reason in error() when it cannot.
    bool start();
    void stop();
    // Stops the server as an administrator would (its sessions are ended)
    // and starts it again on the same port with the same data.
    bool halt();
    bool resume();
    bool running() const { return m_running; }
    int port() const { return m_port; }
    const QString &error() const { return m_error; }

    // ODBC connect string of a database on this server.
    QString connectString(const QString &database) const;
    // A new empty database; returns its name.
    QString createDatabase();

private:
    bool run(const QString &program, const QStringList &arguments, int timeoutMs);
    void startWatchdog(const QString &data);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_binaries;
    QString m_error;
    QString m_options; // the server's own options, kept for resume()
    int m_port = 0;
    bool m_running = false;
    int m_databases = 0;
};
