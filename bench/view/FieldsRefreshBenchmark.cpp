// View.Fields.Refresh of ten fields of 50 000 x 2 record cells side by side,
// filled from a 100 000-row, 10-column SQLite table, with the default options
// (sizing included) and with values only, against a baseline in the same run
// doing the same work by hand: reading the recordset raw once per field
// (10 x (100 000 MoveNext + Value)) and writing each value read, as a number,
// into the same cell of the same grid. Alternating rounds, medians. Targets:
// a ratio of at most 2.0 (default) and 1.5 (values only). Also reports how
// much the resident memory grew in the first refresh.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "core/modCommonFunctions.h"
#include "view/clsViewFields.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {
constexpr int Rows = 100000;
constexpr int Columns = 10;
constexpr int FieldRows = 50000;

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

QString columnName(int i)
{
    return QStringLiteral("C%1").arg(i);
}
} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    const bench::PrivateHome &home = run.home();
    Globals::App().Create();

    const QString file = QDir(home.path()).filePath(QStringLiteral("wide.db"));
    {
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        QStringList columns;
        for (int i = 0; i < Columns; ++i)
            columns << columnName(i) + QStringLiteral(" INTEGER");
        db->execute(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(QStringLiteral(", "))));
        db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO Wide SELECT i, i+1, i+2, i+3, i+4, i+5, i+6, i+7, i+8, i+9 FROM n")
                        .arg(Rows));
        db->close();
    }
    if (Globals::SQL().Connect(file, QStringLiteral(";")) != 0) {
        std::printf("could not connect\n");
        return 1;
    }

    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    auto fields = form->Fields();
    for (int i = 0; i < Columns; ++i) {
        const int col = 2 * i + 1;
        auto field = fields->Add(QStringLiteral("fld%1").arg(i),
                                 modCommonFunctions::CellRef(1, col) + QLatin1Char(':') +
                                     modCommonFunctions::CellRef(FieldRows, col + 1));
        field->DataField = columnName(i);
        field->RowsCount = FieldRows;
        field->ColsCount = 2;
    }
    auto view = form->View();
    view->Build();
    automation::Variant sql(QStringLiteral("SELECT * FROM Wide"));
    view->Query(sql, 0, 4);
    auto rs = view->RS(0);
    sheet::F1Book &grid = *view->Grid();

    // What the refresh does, by hand: each field's column read from the
    // first record on, each value into the field's next cell, row by row.
    const auto byHand = [&] {
        for (int i = 0; i < Columns; ++i) {
            auto column = rs->fields()->item(columnName(i));
            rs->moveFirst();
            for (int r = 1; r <= FieldRows; ++r)
                for (int c = 2 * i + 1; c <= 2 * i + 2 && !rs->eof(); ++c, rs->moveNext())
                    grid.setNumberRC(r, c, column->value().toDouble());
        }
    };

    const long before = residentBytes();
    long grown = 0;
    std::vector<double> defaults, values, baselines;
    for (int round = 0; round < 3; ++round) {
        defaults.push_back(bench::millis([&] { view->Fields->Refresh(); }));
        if (round == 0)
            grown = residentBytes() - before;
        values.push_back(bench::millis([&] { view->Fields->Refresh(0, 0, QString(), 2); }));
        baselines.push_back(bench::millis(byHand));
    }
    const double byDefault = bench::median(defaults), valuesOnly = bench::median(values);
    const double baseline = bench::median(baselines);

    std::printf("Fields.Refresh default: %.0f ms; values only: %.0f ms\n", byDefault, valuesOnly);
    std::printf("baseline (raw reads + the same cells written by hand): %.0f ms; resident growth %.0f MB\n", baseline,
                grown / 1048576.0);
    bool ok = bench::result("Fields.Refresh, default", "raw reads + the same cells written by hand", byDefault / baseline, 2);
    ok &= bench::result("Fields.Refresh, values only", "raw reads + the same cells written by hand", valuesOnly / baseline, 1.5);
    Globals::releaseAll();
    return ok ? 0 : 1;
}
