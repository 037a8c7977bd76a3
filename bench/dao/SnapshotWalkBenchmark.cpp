// Opening a 100 000-row, 10-column snapshot and walking it with MoveNext, reading
// every field's Value, against a forward-only QSqlQuery loop that keeps every
// value in a std::vector<QVariant>, as the snapshot keeps its rows: both sides
// fill the same amount of new memory, whose pages cost far more on some
// virtual machines than the reading itself; and the memory the open snapshot holds against a
// std::vector<QVariant> of the same values. Both measured side by side, for the
// file database (QSQLITE) and for an ODBC source (the SQLite ODBC driver).
// Memory is the heap's bytes in use (malloc's own count): the resident size
// says only how many new pages were touched, which depends on what earlier
// rounds left for the heap to reuse.
// Goals: time at most 1.2 of the loop's, memory at most 1.5 of the vector's.
// After the snapshot is closed, the resident memory comes back to within 10 %
// of what it was before the snapshot was opened (heap pages given back, not
// only counted free).
#include "../BenchSupport.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/Workspace.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <malloc.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 100000;
const QString Query = QStringLiteral("SELECT * FROM Wide ORDER BY ID");

long heapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return long(heap.uordblks + heap.hblkhd); // in chunks from the heap + in chunks mapped on their own
}

void fill(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE Wide (ID INTEGER PRIMARY KEY, A INTEGER, B INTEGER, C DOUBLE, D DOUBLE, "
                          "E VARCHAR(40), F VARCHAR(40), G VARCHAR(20), H INTEGER, I VARCHAR(10))"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO Wide VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < Rows; ++i) {
        q.addBindValue(i);
        q.addBindValue(i * 7);
        q.addBindValue(i % 1000);
        q.addBindValue(i * 0.5);
        q.addBindValue(i / 3.0);
        q.addBindValue(QStringLiteral("customer name %1").arg(i));
        q.addBindValue(QStringLiteral("street %1").arg(i % 5000));
        q.addBindValue(QStringLiteral("city %1").arg(i % 100));
        q.addBindValue(i % 2);
        q.addBindValue(QStringLiteral("c%1").arg(i % 10));
        q.exec();
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

struct Result {
    double baselineMs = 1e300;
    double daoMs = 1e300;
    long baselineBytes = 0;
    long daoBytes = 0;
    double residentBeforeMb = 0;
    double residentAfterMb = 0;
};

// The plain loop, on a connection of the same driver and connect string.
double baselineLoop(const QString &driver, const QString &name, std::vector<QVariant> *keep)
{
    QElapsedTimer timer;
    double ms;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, QStringLiteral("baseline"));
        db.setDatabaseName(name);
        db.open();
        timer.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(Query);
        const int columns = 10;
        if (keep)
            keep->reserve(size_t(Rows) * columns);
        qint64 checksum = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c) {
                QVariant v = q.value(c);
                checksum += v.isNull() ? 0 : 1;
                if (keep)
                    keep->push_back(std::move(v));
            }
        }
        ms = timer.nsecsElapsed() / 1e6;
        if (checksum != qint64(Rows) * columns)
            std::fprintf(stderr, "baseline read %lld values\n", static_cast<long long>(checksum));
        q.finish();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("baseline"));
    return ms;
}

double daoWalk(const std::shared_ptr<dao::Database> &db, std::shared_ptr<dao::Recordset> *keep)
{
    QElapsedTimer timer;
    timer.start();
    auto rs = db->openRecordset(Query, dao::RecordsetType::Snapshot);
    const auto fields = rs->fields();
    const int columns = fields->count();
    qint64 checksum = 0;
    while (!rs->eof()) {
        for (int c = 0; c < columns; ++c)
            checksum += fields->item(c)->value().isNull() ? 0 : 1;
        rs->moveNext();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (checksum != qint64(Rows) * columns)
        std::fprintf(stderr, "recordset read %lld values\n", static_cast<long long>(checksum));
    if (keep)
        *keep = rs;
    return ms;
}

Result measure(const QString &driver, const QString &qtName, const QString &daoName, const QString &daoConnect)
{
    Result r;
    auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(daoName, 0, false, daoConnect);
    for (int round = 0; round < 3; ++round) {
        {
            std::vector<QVariant> values;
            r.baselineMs = std::min(r.baselineMs, baselineLoop(driver, qtName, &values));
        }
        std::shared_ptr<dao::Recordset> open;
        r.daoMs = std::min(r.daoMs, daoWalk(db, &open));
        open->close();
    }
    // Memory: what the values take while held.
    {
        std::vector<QVariant> values;
        const long before = heapBytes();
        baselineLoop(driver, qtName, &values);
        r.baselineBytes = heapBytes() - before;
    }
    {
        // Pages earlier rounds left free are given back first, so what stays
        // after the close is the snapshot's own.
        ::malloc_trim(0);
        r.residentBeforeMb = bench::residentMegabytes();
        std::shared_ptr<dao::Recordset> open;
        const long before = heapBytes();
        daoWalk(db, &open);
        r.daoBytes = heapBytes() - before;
        open->close();
        open.reset();
        r.residentAfterMb = bench::residentMegabytes();
    }
    db->close();
    return r;
}

bool report(const char *what, const Result &r)
{
    std::printf("%-14s QSqlQuery loop %8.1f ms   snapshot walk %8.1f ms\n", what, r.baselineMs, r.daoMs);
    std::printf("%-14s vector<QVariant> %6.1f MB  open snapshot %6.1f MB\n", what, r.baselineBytes / 1048576.0,
                r.daoBytes / 1048576.0);
    const QByteArray walk = QByteArray(what) + ": snapshot walk";
    const QByteArray held = QByteArray(what) + ": open snapshot's memory";
    bool ok = bench::result(walk.constData(), "QSqlQuery loop", r.daoMs / r.baselineMs, 1.2);
    ok &= bench::result(held.constData(), "vector<QVariant>", double(r.daoBytes) / double(r.baselineBytes), 1.5);
    std::printf("%-14s resident before the open %6.1f MB, after the close %6.1f MB\n", what, r.residentBeforeMb,
                r.residentAfterMb);
    const QByteArray after = QByteArray(what) + ": resident memory after the close";
    ok &= bench::result(after.constData(), "before the open", r.residentAfterMb / r.residentBeforeMb, 1.1);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
#ifndef NDEBUG
    std::printf("note: built without optimisation; times are not representative\n");
#endif
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("wide.db"));
    fill(file);

    // A private driver list for the ODBC source.
    QFile inst(folder.filePath(QStringLiteral("odbcinst.ini")));
    inst.open(QIODevice::WriteOnly);
    inst.write("[SQLite3]\nDriver=libsqlite3odbc.so\n");
    inst.close();
    qputenv("ODBCSYSINI", folder.path().toUtf8());
    qputenv("ODBCINI", folder.filePath(QStringLiteral("odbc.ini")).toUtf8());

    bool ok = report("file database", measure(QStringLiteral("QSQLITE"), file, file, QString()));
    const QString odbc = QStringLiteral("DRIVER=SQLite3;Database=%1;StepAPI=1").arg(file);
    ok &= report("ODBC source", measure(QStringLiteral("QODBC"), odbc, QString(), QStringLiteral("ODBC;") + odbc));
    dao::DBEngine::reset();
    return ok ? 0 : 1;
}
