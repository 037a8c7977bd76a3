#pragma once

// What the data-tab benchmarks share: the table big (id, name, amount, qty,
// note) of a given number of rows in an SQLite file, and the process's
// resident memory.

#include "data/clsODBC.h"

#include <QFile>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <unistd.h>

#include <cstdio>

inline long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

inline void createBigTable(const QString &path, int rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, qty INTEGER, note TEXT)"));
    q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO big SELECT i, 'name ' || i, i * 1.5, i % 100, 'note of row ' || i FROM n")
               .arg(rows));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("create"));
}

// The program's connection on a table of that many rows, made in the folder
// (once per size). Gives the file's path.
inline QString connectBigTable(const QTemporaryDir &dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("big%1.db").arg(rows));
    if (!QFile::exists(path))
        createBigTable(path, rows);
    Globals::SQL().DBname = path;
    Globals::SQL().Connected = true;
    return path;
}
