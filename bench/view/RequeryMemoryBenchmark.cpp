// A run form querying 1 000 000 rows (5 columns) into a recordset slot, then
// querying again into the same slot, as a refresh of the form does: the
// resident-memory peak each adds to what the process held before the first
// open. Goal: the requery's peak at most 1.1 times the first open's, which
// holds only when the slot's old result goes before the new rows are read.
// The peak is the kernel's high-water mark (VmHWM), reset before each step.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "view/View.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Lowers the high-water mark to what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    const int rows = bench::sizes(argc, argv, {1000000}, {1000000}).front();
    Globals::App().Create();

    const QString file = QDir(run.home().path()).filePath(QStringLiteral("requery.db"));
    {
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE Big (Id INTEGER PRIMARY KEY, Name TEXT, Amount REAL, Qty INTEGER, "
                                   "Note TEXT)"));
        db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO Big SELECT i, 'name ' || i, i * 1.5, i % 100, 'note of row ' || i FROM n")
                        .arg(rows));
        db->close();
    }
    if (Globals::SQL().Connect(file, QStringLiteral(";")) != 0) {
        std::printf("could not connect\n");
        return 2;
    }
    auto view = Globals::App().Forms()->Item(automation::Variant(int32_t(1)))->View();
    view->Build();

    const long before = statusKiB("VmRSS:");
    automation::Variant sql(QStringLiteral("SELECT * FROM Big"));
    if (!resetPeak() || !view->Query(sql, 0, 4)) {
        std::printf("the first open failed\n");
        return 2;
    }
    const long firstPeak = statusKiB("VmHWM:") - before;
    const long held = statusKiB("VmRSS:") - before;
    if (!resetPeak() || !view->Query(sql, 0, 4) || view->RecordCount(0) != rows) {
        std::printf("the requery failed\n");
        return 2;
    }
    const long requeryPeak = statusKiB("VmHWM:") - before;

    std::printf("%d rows: first open peak +%ld MiB (held after it +%ld MiB), requery peak +%ld MiB\n", rows,
                firstPeak / 1024, held / 1024, requeryPeak / 1024);
    const bool ok = firstPeak > 0
        && bench::result("requery into the same slot, resident peak", "the first open's peak",
                         double(requeryPeak) / double(firstPeak), 1.1);
    view.reset();
    Globals::releaseAll();
    return ok ? 0 : 1;
}
