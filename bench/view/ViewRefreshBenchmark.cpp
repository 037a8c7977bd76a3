// View.Refresh(2) of a form of 100 000 formatted cells, 200 one-cell fields
// and 20 fields of 1 000 rows, against its baseline in the same run:
// CopyWorkbook of that workbook plus one Entry per field range. Target:
// a ratio of at most 1.5.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "view/View.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Odd, so the median is the time of a round that was really measured, not a mean of two.
constexpr int Runs = 5;

} // namespace

// Exits with 0 when the median refresh stays within 1.5 times the median baseline, otherwise with
// 1.
int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    Globals::App().Create();
    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    sheet::F1Book &grid = *form->Grid();
    grid.setSheet(1);
    // Every cell gets a number of its own, from 101 in row 1, column 1 to 100100 in row 1000,
    // column 100.
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 100; ++c)
            grid.setNumberSRC(1, r, c, r * 100 + c);
    grid.SetSelection(1, 1, 1000, 100);
    grid.setNumberFormat(QStringLiteral("#,##0.00"));
    QStringList ranges;
    auto fields = form->Fields();
    // Column DA is the 105th, so these fields, DA1 to DA200, lie clear of the 100 columns of
    // numbers.
    for (int i = 0; i < 200; ++i) {
        const QString range = QStringLiteral("$DA$%1").arg(i + 1);
        fields->Add(QStringLiteral("fldOne%1").arg(i), range)->DefaultValue = automation::Variant(QStringLiteral("x"));
        ranges << range;
    }
    for (int i = 0; i < 20; ++i) {
        // Both %1 take the same letter: i = 0 gives $A$1:$A$1000, i = 19 gives column T. One
        // letter is enough only up to i = 25.
        const QString range = QStringLiteral("$%1$1:$%1$1000").arg(QChar('A' + i));
        auto field = fields->Add(QStringLiteral("fldCol%1").arg(i), range);
        field->RowsCount = 1000;
        field->DefaultValue = automation::Variant(QString());
        ranges << range;
    }
    auto view = form->View();
    // An untimed refresh first, so that work done only once stays out of the samples.
    view->Refresh(2);

    std::vector<double> refresh, baseline;
    sheet::F1Book copy;
    // This run hides the ProgramRun of the same name inside the loop.
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        view->Refresh(2);
        refresh.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        copy.CopyWorkbook(grid.WorkbookHandle());
        copy.setSheet(1);
        // 220 entries a round, one for each field, whatever its number of rows.
        for (const QString &range : ranges) {
            copy.setSelection(range);
            copy.setEntry(QStringLiteral("x"));
        }
        baseline.push_back(t.nsecsElapsed() / 1e6);
    }
    const double r = bench::median(refresh), b = bench::median(baseline);
    std::printf("View.Refresh(2): %.1f ms; CopyWorkbook + %d entries: %.1f ms\n", r, int(ranges.size()), b);
    const bool ok = bench::result("View.Refresh(2) of a large form", "CopyWorkbook + one entry per field", r / b, 1.5);
    // Comes before the return because the ProgramRun is destroyed only when main ends.
    Globals::releaseAll();
    return ok ? 0 : 1;
}
