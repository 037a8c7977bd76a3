// Opens SELECT * FROM big (5 columns) in the data tab, count included, against
// the sqlite3 shell printing the first 100 rows plus the count, at two sizes
// (200 000 and 2 000 000 rows; 2 000 000 and 10 000 000 with --full; or the
// sizes given). A running velmo has shown its SQL pane before a query runs in
// it, so the pane (its data control and grid, kept from query to query) is
// made and shown over a small table first, untimed; that first pane's own
// cost is printed beside. Likewise the shell's own start (measured in each
// round as a shell on an empty in-memory database) is taken off its time.
// Both sides read the file the same way, with plain reads: the data tab's
// connection maps no memory, and the shell is told so (PRAGMA mmap_size=0,
// its default too), so the figure compares the program with the database,
// not two read methods.
// Goals: at most the shell's time from 2 000 000 rows, resident growth under
// 200 MiB, and the per-row cost growing at most 1.5 times.

#include "../ProgramRun.h"
#include "BigTable.h"

#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/LazyQueryModel.h"
#include "data/clsODBC.h"
#include "dao/Connection.h"
#include "dao/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 5;

struct Opened {
    double seconds = -1;
    qint64 count = 0;
    int fetched = 0;
    long growthMiB = 0;
};

// The SQL pane's data tab: one data control and one grid, made once and
// rebound to every query, as the pane keeps them.
struct Pane {
    DataControl control;
    DataGrid grid;
    Pane()
    {
        grid.setDataControl(&control);
        grid.resize(800, 600);
    }
};

// Shows the query over the file in the data tab, as the SQL pane does when
// a query runs.
Opened openDataTab(Pane &pane, const QString &path)
{
    Opened opened;
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    pane.control.setDatabaseName(path);
    pane.control.setRecordSource(QStringLiteral("SELECT * FROM big"));
    if (!pane.control.Refresh()) {
        std::printf("open failed: %s\n", qPrintable(pane.control.LastError()));
        return opened;
    }
    pane.grid.ReBind();
    opened.count = pane.control.RecordCount();
    pane.grid.show();
    QApplication::processEvents();
    opened.seconds = double(timer.nsecsElapsed()) / 1e9;
    opened.growthMiB = (residentKiB() - before) / 1024;
    opened.fetched = pane.control.model()->rowsFetched();
    return opened;
}

// The shell reading with plain reads, as the data tab's connection does.
const QStringList kPlainReads{QStringLiteral("-cmd"), QStringLiteral("PRAGMA mmap_size=0")};

double shellSeconds(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), kPlainReads + arguments);
    shell.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 ? seconds : -1;
}

// The shell's answer, and apart from it the shell's own start (a process
// and an empty in-memory database), which the data tab of a running velmo
// does not pay: the goal is on the answer alone.
struct ShellTimes {
    bool ran = false;
    // At the smaller size the answer is about as long as the start, whose
    // scatter can make the difference negative: that is a reading, not a
    // failure.
    double answer = 0;
    double start = 0;
};

ShellTimes shellTimes(const QString &path)
{
    ShellTimes times;
    times.start = shellSeconds({QStringLiteral(":memory:"), QStringLiteral("SELECT 1;")});
    const double whole =
        shellSeconds({path, QStringLiteral("SELECT * FROM big LIMIT 100; SELECT COUNT(*) FROM (SELECT * FROM big);")});
    times.ran = times.start >= 0 && whole >= 0;
    if (times.ran)
        times.answer = whole - times.start;
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    QTemporaryDir dir;
    const std::vector<int> sizes = bench::sizes(argc, argv, {200000, 2000000}, {2000000, 10000000});

    QElapsedTimer firstTimer;
    firstTimer.start();
    auto pane = std::make_unique<Pane>();
    const double firstPane = openDataTab(*pane, connectBigTable(dir, 100)).seconds < 0
        ? -1
        : double(firstTimer.nsecsElapsed()) / 1e9;
    std::printf("first pane of the process (100 rows, untimed below): %.3f s\n", firstPane);
    bool ok = firstPane >= 0;
    // The figure holds only while the data tab reads as the shell is told to.
    if (const auto db = pane->control.Database()) {
        QSqlQuery mapped(db->connection()->database());
        if (!mapped.exec(QStringLiteral("PRAGMA mmap_size")) || !mapped.next() || mapped.value(0).toLongLong() != 0) {
            std::printf("the data tab's connection reads through a memory map\n");
            return 2;
        }
    }
    std::vector<double> costs;
    for (int rows : sizes) {
        const QString path = connectBigTable(dir, rows);
        // The two in alternation, the median of each, so that load from
        // elsewhere on the machine falls on both alike; memory from the first.
        const Opened first = openDataTab(*pane, path);
        std::vector<double> oursTimes{first.seconds}, theirTimes, startTimes;
        bool shellRan = true;
        for (int round = 0; round < kRounds; ++round) {
            if (round > 0)
                oursTimes.push_back(openDataTab(*pane, path).seconds);
            const ShellTimes shell = shellTimes(path);
            shellRan &= shell.ran;
            theirTimes.push_back(shell.answer);
            startTimes.push_back(shell.start);
        }
        const bool failed = !shellRan || std::any_of(oursTimes.begin(), oursTimes.end(), [](double t) { return t < 0; });
        const double ours = bench::median(oursTimes), theirs = bench::median(theirTimes);
        std::printf("%d rows: data tab %.3f s (median of %d; rows counted %lld, fetched %d), sqlite3 shell %.3f s "
                    "beyond its own start of %.3f s, resident growth %ld MiB\n",
                    rows, ours, kRounds, static_cast<long long>(first.count), first.fetched, theirs,
                    bench::median(startTimes), first.growthMiB);
        if (failed || first.count != rows) {
            std::printf("the data tab or the sqlite3 shell failed\n");
            return 2;
        }
        costs.push_back(ours);
        const QByteArray what = QByteArray::number(rows) + " rows: data tab, count included";
        // The goal holds from 2 000 000 rows; below, the answer takes the shell
        // about as long as starting does, so their difference says little.
        if (rows >= 2000000)
            ok &= bench::result(what.constData(), "sqlite3 shell, plain reads, less its start, 100 rows + count", ours / theirs, 1);
        ok &= bench::result(what.constData(), "a resident-memory limit", double(first.growthMiB), 200, " MiB");
    }
    if (sizes.size() == 2)
        ok &= bench::growth("data tab", sizes[0], costs[0], sizes[1], costs[1], 1.5);
    // The main window and its controls go before the application object does.
    pane.reset();
    Globals::releaseAll();
    return ok ? 0 : 1;
}
