// Opens SELECT * FROM big (5 columns) in the data tab, count included, against
// the sqlite3 shell printing the first 100 rows plus the count, at two sizes
// (200 000 and 2 000 000 rows; 2 000 000 and 10 000 000 with --full; or the
// sizes given). A running velmo has shown a window before it opens a data
// tab, so one pane over a small table is shown first, untimed; the first
// pane's own cost is printed beside. Goals: at most the shell's time from
// 2 000 000 rows, resident growth under 200 MiB, and the per-row cost
// growing at most 1.5 times.

#include "../ProgramRun.h"
#include "BigTable.h"

#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/LazyQueryModel.h"
#include "data/clsODBC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Opened {
    double seconds = -1;
    qint64 count = 0;
    int fetched = 0;
    long growthMiB = 0;
};

// Shows the data tab of the query over the file, as the SQL pane does.
Opened openDataTab(const QString &path)
{
    Opened opened;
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
        return opened;
    }
    grid.ReBind();
    opened.count = control.RecordCount();
    grid.show();
    QApplication::processEvents();
    opened.seconds = double(timer.nsecsElapsed()) / 1e9;
    opened.growthMiB = (residentKiB() - before) / 1024;
    opened.fetched = control.model()->rowsFetched();
    return opened;
}

double shellSeconds(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("SELECT * FROM big LIMIT 100; SELECT COUNT(*) FROM (SELECT * FROM big);")});
    shell.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    QTemporaryDir dir;
    const std::vector<int> sizes = bench::sizes(argc, argv, {200000, 2000000}, {2000000, 10000000});

    const double firstPane = openDataTab(connectBigTable(dir, 100)).seconds;
    std::printf("first pane of the process (100 rows, untimed below): %.3f s\n", firstPane);
    bool ok = firstPane >= 0;
    std::vector<double> costs;
    for (int rows : sizes) {
        const QString path = connectBigTable(dir, rows);
        const Opened ours = openDataTab(path);
        const double theirs = shellSeconds(path);
        std::printf("%d rows: data tab %.3f s (rows counted %lld, fetched %d), sqlite3 shell %.3f s, resident growth "
                    "%ld MiB\n",
                    rows, ours.seconds, static_cast<long long>(ours.count), ours.fetched, theirs, ours.growthMiB);
        if (ours.seconds < 0 || theirs < 0 || ours.count != rows) {
            std::printf("the data tab or the sqlite3 shell failed\n");
            return 2;
        }
        costs.push_back(ours.seconds);
        const QByteArray what = QByteArray::number(rows) + " rows: data tab, count included";
        // The goal holds from 2 000 000 rows; below, a process start is most of the shell's time.
        if (rows >= 2000000)
            ok &= bench::result(what.constData(), "sqlite3 shell, 100 rows + count", ours.seconds / theirs, 1);
        ok &= bench::result(what.constData(), "a resident-memory limit", double(ours.growthMiB), 200, " MiB");
    }
    if (sizes.size() == 2)
        ok &= bench::growth("data tab", sizes[0], costs[0], sizes[1], costs[1], 1.5);
    // The main window and its controls go before the application object does.
    Globals::releaseAll();
    return ok ? 0 : 1;
}
