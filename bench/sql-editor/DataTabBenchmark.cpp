// Opens SELECT * FROM big (2 000 000 rows, 5 columns) in the data tab, count
// included, and compares the time with the sqlite3 shell printing the first
// 100 rows plus the count. Reports resident-memory growth.
//
// Usage: bench_sql_editor [database file]   (created when missing)

#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/LazyQueryModel.h"
#include "data/clsODBC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Rows = 2000000;

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void createDatabase(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, qty INTEGER, note TEXT)"));
    q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO big SELECT i, 'name ' || i, i * 1.5, i % 100, 'note of row ' || i FROM n")
               .arg(Rows));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("create"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wiring::install();
#ifndef NDEBUG
    std::printf("note: built without optimisation; times are not representative\n");
#endif
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("big.db"));
    if (!QFile::exists(path))
        createDatabase(path);

    Globals::SQL().DBname = path;
    Globals::SQL().Connected = true;

    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    DataControl control;
    DataGrid grid;
    grid.setDataControl(&control);
    grid.resize(800, 600);
    control.setDatabaseName(path);
    control.setRecordSource(QStringLiteral("SELECT * FROM big"));
    if (!control.Refresh()) {
        std::printf("open failed: %s\n", qPrintable(control.LastError()));
        return 1;
    }
    grid.ReBind();
    const qint64 count = control.RecordCount();
    grid.show();
    QApplication::processEvents();
    const double ours = double(timer.nsecsElapsed()) / 1e9;
    const long growthMiB = (residentKiB() - before) / 1024;

    QElapsedTimer shellTimer;
    shellTimer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("SELECT * FROM big LIMIT 100; SELECT COUNT(*) FROM (SELECT * FROM big);")});
    shell.waitForFinished(-1);
    const double theirs = double(shellTimer.nsecsElapsed()) / 1e9;
    const bool shellRan = shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;

    std::printf("rows counted: %lld, rows fetched: %d\n", static_cast<long long>(count),
                control.model()->rowsFetched());
    std::printf("data tab: %.3f s (target < 1 s), resident growth %ld MiB (target < 200 MiB)\n", ours, growthMiB);
    if (shellRan)
        std::printf("sqlite3 shell: %.3f s, ratio data tab / shell: %.2f\n", theirs, ours / theirs);
    else
        std::printf("sqlite3 shell did not run\n");
    // The main window and its controls go before the application object does.
    Globals::releaseAll();
    return 0;
}
