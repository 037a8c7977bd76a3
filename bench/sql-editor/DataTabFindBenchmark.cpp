// The data tab's Find over 1 000 000 rows x 5 columns (SQLite), the criterion
// matching only the last row, against walking the same query with MoveNext
// and reading the criterion's field. Each runs on a fresh recordset of the
// data control, walk first, then Find. Target: Find <= 2x the walk's time,
// its resident growth <= the larger of 1.2x the walk's and the walk's + 16 MiB.

#include "../ProgramRun.h"
#include "BigTable.h"

#include "app/Wiring.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/DataNavigator.h"
#include "data/clsODBC.h"
#include "ui/PromptService.h"
#include "ui/ScriptedResponder.h"
#include "ui/VbConstants.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rows = 1000000;
const QString Query = QStringLiteral("SELECT * FROM big ORDER BY id");
const QString Criterion = QStringLiteral("id = %1").arg(Rows);

struct Measure {
    double seconds = 0;
    long growthKiB = 0;
};

// Runs one phase on a fresh data control and grid over the query.
template <typename Phase>
Measure measure(const QString &path, Phase phase)
{
    malloc_trim(0);
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    {
        DataControl control;
        DataGrid grid;
        grid.setDataControl(&control);
        control.setDatabaseName(path);
        control.setRecordSource(Query);
        if (!control.Refresh()) {
            std::printf("open failed: %s\n", qPrintable(control.LastError()));
            return {};
        }
        grid.ReBind();
        phase(control, grid);
        Measure m;
        m.seconds = double(timer.nsecsElapsed()) / 1e9;
        m.growthKiB = residentKiB() - before;
        return m;
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    QTemporaryDir dir;
    const QString path = connectBigTable(dir, Rows);

    qint64 walked = 0;
    const Measure walk = measure(path, [&walked](DataControl &control, DataGrid &) {
        const auto rs = control.Recordset();
        for (; !rs->eof(); rs->moveNext()) {
            if (rs->fields()->item(QStringLiteral("id"))->value().toLongLong() == Rows)
                ++walked;
        }
    });

    ui::ScriptedResponder &answers = run.prompts().responder();
    QString found;
    const Measure find = measure(path, [&found, &answers](DataControl &control, DataGrid &grid) {
        DataNavigator navigator(&control, &grid);
        answers.expectInput(Criterion);
        answers.expectMsgBox(ui::vbNo, QStringLiteral("Find continue?"));
        navigator.ButtonClick(QStringLiteral("Find"));
        found = control.Recordset()->fields()->item(QStringLiteral("id"))->value().toString();
    });

    const double ratio = find.seconds / std::max(walk.seconds, 1e-9);
    const long allowedKiB = std::max(long(walk.growthKiB * 1.2), walk.growthKiB + 16 * 1024);
    std::printf("walk: %.3f s, resident growth %ld MiB (matches seen: %lld)\n", walk.seconds, walk.growthKiB / 1024,
                static_cast<long long>(walked));
    std::printf("find: %.3f s, resident growth %ld MiB (found id %s, prompts left %d)\n", find.seconds,
                find.growthKiB / 1024, qPrintable(found), int(answers.pendingCount()));
    bool ok = bench::result("Find of the last of 1 000 000 rows", "a MoveNext walk", ratio, 2);
    ok &= bench::result("Find's resident growth", "the walk's allowance", double(find.growthKiB) / allowedKiB, 1);
    return ok ? 0 : 1;
}
