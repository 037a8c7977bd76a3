// A report of N records of 5 columns in 100 groups, with SUM and CNT in the
// group footers and the summary: Create plus printing the output to PDF,
// against its baseline in the same run: reading the same records, setting
// the same cell texts into a fresh workbook and printing that to PDF.
// Goals: a ratio of at most 2; time per row at the larger size within 1.5
// of that at the smaller one; resident growth under 200 MB. Sizes: 2 000 and
// 20 000 rows, 6 000 and 60 000 with --full, or the sizes given; a size whose
// report the sheet cannot hold is refused.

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
#include "report/clsReport.h"
#include "sheet/CellArea.h"
#include "sheet/F1Book.h"
#include "sheet/print/SheetPrinting.h"
#include "view/View.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {
using bench::residentMegabytes;
constexpr int kGroups = 100;
// The report's rows: a header, each group's heading and footer, the records
// and the summary.
constexpr int kMostRecords = sheet::kMaxRow - 2 * kGroups - 2;

struct Timing {
    double report = 0, baseline = 0, growth = 0;
};

Timing measure(int rows, const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("bench%1.db").arg(rows));
    auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE T (G INTEGER, A TEXT, B INTEGER, C REAL, D TEXT)"));
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               " INSERT INTO T SELECT i % %2, 'name ' || i, i, i * 0.5, 'text' FROM n")
                    .arg(rows)
                    .arg(kGroups));
    db->close();
    Globals::App().Create();
    Globals::SQL().Connect(file, QStringLiteral(";"));
    auto form = Globals::App().Forms()->Item(automation::Variant(Globals::App().Forms()->CurId));
    sheet::F1Book &design = *form->Grid();
    const QStringList headings = {"Header", "Group1=fldG", "Detail", "Group1", "Summary"};
    for (int r = 1; r <= headings.size(); ++r)
        design.setRowText(r, headings.at(r - 1));
    design.setTextRC(1, 1, QStringLiteral("Report"));
    auto fields = form->Fields();
    auto add = [&](const QString &name, const QString &range, const QString &column) {
        fields->Add(name, range)->DataField = column;
    };
    add(QStringLiteral("fldG"), QStringLiteral("$A$2"), QStringLiteral("G"));
    const char *columns[] = {"G", "A", "B", "C", "D"};
    for (int c = 0; c < 5; ++c)
        add(QStringLiteral("fldDetail%1").arg(columns[c]), QStringLiteral("$%1$3").arg(QChar('A' + c)), columns[c]);
    add(QStringLiteral("fldGSum?SUM"), QStringLiteral("$C$4"), QStringLiteral("B"));
    add(QStringLiteral("fldGCnt?CNT"), QStringLiteral("$B$4"), QStringLiteral("A"));
    add(QStringLiteral("fldSum?SUM"), QStringLiteral("$C$5"), QStringLiteral("B"));
    add(QStringLiteral("fldCnt?CNT"), QStringLiteral("$B$5"), QStringLiteral("A"));
    auto view = form->View();
    view->Grid()->CopyWorkbook(design.WorkbookHandle());
    auto &report = static_cast<clsReport &>(*view->Report());
    const QString sql = QStringLiteral("SELECT G, A, B, C, D FROM T ORDER BY G, B");

    Timing timing;
    const double before = residentMegabytes();
    // Each size prints to files of its own: a print never replaces a file unasked.
    const QString sized = QStringLiteral("-%1.pdf").arg(rows);
    sheet::SheetPrinting::setPdfOutput(QDir(folder).filePath(QStringLiteral("report") + sized));
    QElapsedTimer t;
    t.start();
    automation::Variant text(sql);
    if (!report.Create(text))
        std::printf("Create failed\n");
    view->Grid()->FilePrint(false);
    timing.report = t.nsecsElapsed() / 1e9;
    timing.growth = residentMegabytes() - before;

    sheet::SheetPrinting::setPdfOutput(QDir(folder).filePath(QStringLiteral("baseline") + sized));
    t.restart();
    {
        auto rs = Globals::SQL().Dbs->openRecordset(sql, 4);
        sheet::F1Book fresh;
        int row = 1;
        for (; !rs->eof(); rs->moveNext(), ++row)
            for (int c = 0; c < 5; ++c)
                fresh.setTextSRC(1, row, c + 1, rs->valueAt(c).toString());
        fresh.FilePrint(false);
    }
    timing.baseline = t.nsecsElapsed() / 1e9;
    sheet::SheetPrinting::setPdfOutput(QString());
    Globals::releaseAll();
    return timing;
}
} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    const bench::PrivateHome &home = run.home();
    const std::vector<int> sizes = bench::sizes(argc, argv, {2000, 20000}, {6000, 60000});
    for (int rows : sizes) {
        if (rows > kMostRecords) {
            std::fprintf(stderr, "%d rows do not fit: a sheet holds a report of at most %d records\n", rows,
                         kMostRecords);
            return 2;
        }
    }
    bool ok = true;
    QList<double> costs;
    for (int rows : sizes) {
        const Timing t = measure(rows, home.path());
        costs << t.report;
        std::printf("%d rows: report + PDF %.2f s; baseline %.2f s; resident growth %.0f MB\n", rows, t.report,
                    t.baseline, t.growth);
        const QByteArray what = QByteArray::number(rows) + " rows: report + PDF";
        ok &= bench::result(what.constData(), "same records into a fresh workbook + PDF", t.report / t.baseline, 2);
        ok &= bench::result(what.constData(), "a resident-memory limit", t.growth, 200, " MB");
    }
    if (sizes.size() == 2)
        ok &= bench::growth("report + PDF", sizes[0], costs[0], sizes[1], costs[1], 1.5);
    return ok ? 0 : 1;
}
