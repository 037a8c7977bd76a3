#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

// Another connection in the middle of reading an SQLite file: its statement
// has rows left, so it holds SQLite's read lock, and a commit on any other
// connection is refused, until finish().
class FileReader {
public:
    FileReader(const QString &file, const QString &table)
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        other.setDatabaseName(file);
        m_reading = std::make_unique<QSqlQuery>(other);
        m_holding = other.open() && m_reading->exec(QStringLiteral("SELECT * FROM ") + table) && m_reading->next();
    }
    ~FileReader()
    {
        m_reading.reset();
        QSqlDatabase::database(QStringLiteral("reader"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    }
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    bool holding() const { return m_holding; }
    void finish() { m_reading->finish(); }

private:
    std::unique_ptr<QSqlQuery> m_reading;
    bool m_holding = false;
};
