// Opens SELECT * FROM big (2 000 000 rows, 5 columns) in the data tab, count
// included, and compares the time with the sqlite3 shell printing the first
// 100 rows plus the count. Reports resident-memory growth.
//
// Usage: bench_sql_editor [database file]   (created when missing)

#include "BigTable.h"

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = connectBigTable(argc, argv, dir, Rows);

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
