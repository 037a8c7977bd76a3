// A sheet of 100 000 formulas: column D holds =A1*2+B1, =A2*2+B2 …, column C
// a running total of column B (=B1, then =C1+B2, =C2+B3 …), 50 000 rows each.
// Measured side by side in one run:
//  1. after one change, how many formulas are evaluated (only the dependents);
//  2. a full Recalc against the same expressions in compiled C++: over plain
//     arrays holding the same values, and reading and writing the same cells
//     of the sheet's own cell store (so the ratio shows the engine's own cost);
//  3. the cost of that change per formula it evaluates against a full
//     Recalc's per formula: a cell's first change (what a user typing into
//     a new cell meets: the change walks the calculation order) and the
//     same change repeated (as when an input cell is typed over again; it
//     runs the plan the first change kept).
// Goals: Recalc at most 20x the arrays; a change, first or repeated, no
// dearer per formula than a full Recalc.

#include "../BenchSupport.h"
#include "sheet/F1Book.h"
#include "sheet/formula/SheetFormulaEngine.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 50000;
// Best of several runs (VELMO_BENCH_REPEATS, default 9; more make the Recalc
// loop stand out in a profile).
const int kRepeats = qEnvironmentVariableIsSet("VELMO_BENCH_REPEATS")
                         ? qMax(1, qEnvironmentVariableIntValue("VELMO_BENCH_REPEATS"))
                         : 9;

template <typename F>
double bestSeconds(F &&work, int repeats = kRepeats)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

double valueA(int r) { return r % 97; }
double valueB(int r) { return (r % 13) - 6; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
#ifndef NDEBUG
    std::printf("note: built without optimisation; times are not representative\n");
#endif
    auto &engine = dynamic_cast<sheet::formula::SheetFormulaEngine &>(*sheet::FormulaEngine::current());

    sheet::F1Book grid;
    grid.setAutoRecalc(false);
    QElapsedTimer timer;
    timer.start();
    for (int r = 1; r <= kRows; ++r) {
        grid.setNumberRC(r, 1, valueA(r));
        grid.setNumberRC(r, 2, valueB(r));
        grid.setFormulaRC(r, 4, QStringLiteral("A%1*2+B%1").arg(r));
        grid.setFormulaRC(r, 3, r == 1 ? QStringLiteral("B1") : QStringLiteral("C%1+B%2").arg(r - 1).arg(r));
    }
    const double entering = double(timer.nsecsElapsed()) / 1e9;
    grid.setAutoRecalc(true);

    timer.restart();
    grid.Recalc();
    const double firstRecalc = double(timer.nsecsElapsed()) / 1e9;
    const double recalc = bestSeconds([&] { grid.Recalc(); });
    const qsizetype fullCount = engine.lastEvaluationCount();

    // One change: A of the middle row feeds one formula; B of it also feeds
    // the running total from there on.
    const int mid = kRows / 2;
    grid.setNumberRC(mid, 1, 1000);
    const qsizetype afterA = engine.lastEvaluationCount();
    grid.setNumberRC(mid, 2, 1000);
    const qsizetype afterB = engine.lastEvaluationCount();
    // The change and a full Recalc side by side, alternating, best of each:
    // what the machine's other load does falls on both alike.
    double changeB = 1e300, recalcBeside = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        changeB = std::min(changeB, bestSeconds([&] { grid.setNumberRC(mid, 2, 1000 + (i + 1) % 2); }, 1));
        recalcBeside = std::min(recalcBeside, bestSeconds([&] { grid.Recalc(); }, 1));
    }
    grid.setNumberRC(mid, 2, 1000);
    // Those repeat one change, which runs the plan its first time kept; a
    // cell changed for the first time walks the order.
    double firstChange = 1e300;
    for (int i = 1; i <= kRepeats; ++i) {
        const double t = bestSeconds([&] { grid.setNumberRC(mid - i, 2, 1000); }, 1);
        firstChange = std::min(firstChange, t / double(engine.lastEvaluationCount()));
    }

    // The same expressions in compiled C++ over the same values in arrays.
    std::vector<double> a(kRows + 1), b(kRows + 1), c(kRows + 1), d(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        a[size_t(r)] = grid.NumberRC(r, 1);
        b[size_t(r)] = grid.NumberRC(r, 2);
    }
    volatile double sink = 0;
    const double arrays = bestSeconds([&] {
        for (int r = 1; r <= kRows; ++r) {
            d[size_t(r)] = a[size_t(r)] * 2 + b[size_t(r)];
            c[size_t(r)] = (r == 1 ? 0 : c[size_t(r - 1)]) + b[size_t(r)];
        }
        sink = sink + c[kRows] + d[kRows];
    });

    // The same expressions in compiled C++ reading and writing the sheet's cells.
    sheet::CellStore &cells = grid.book().sheet(1).cells;
    const double store = bestSeconds([&] {
        for (int r = 1; r <= kRows; ++r) {
            cells.setFormulaValue(r, 4, sheet::CellValue::fromNumber(cells.number(r, 1) * 2 + cells.number(r, 2)));
            const double before = r == 1 ? 0 : cells.number(r - 1, 3);
            cells.setFormulaValue(r, 3, sheet::CellValue::fromNumber(before + cells.number(r, 2)));
        }
    });
    const bool same = grid.NumberRC(kRows, 3) == c[kRows] && grid.NumberRC(kRows, 4) == d[kRows];

    std::printf("formulas: %d (two columns of %d rows), entered in %.3f s\n", 2 * kRows, kRows, entering);
    std::printf("full Recalc: %lld formulas evaluated; first %.4f s (orders the graph), then %.4f s\n",
                static_cast<long long>(fullCount), firstRecalc, recalc);
    std::printf("one change of A%d: %lld formula(s) evaluated (expected 1)\n", mid, static_cast<long long>(afterA));
    const qsizetype expectedB = 1 + kRows - mid + 1;
    std::printf("one change of B%d: %lld formulas evaluated (expected %lld) in %.4f s\n", mid,
                static_cast<long long>(afterB), static_cast<long long>(expectedB), changeB);
    std::printf("a cell's first change (walks the order): %.2f of a full Recalc per formula\n",
                firstChange / (recalcBeside / double(fullCount)));
    std::printf("compiled C++ over arrays: %.6f s; over the sheet's cells: %.6f s (Recalc / cells = %.1fx)\n",
                arrays, store, recalc / store);
    std::printf("results equal: %s\n", same ? "yes" : "NO");
    bool ok = bench::result("full Recalc of 100 000 formulas", "compiled C++ over plain arrays", recalc / arrays, 20);
    ok &= bench::result("a cell's first change, per formula evaluated", "a full Recalc, per formula",
                        firstChange / (recalcBeside / double(fullCount)), 1);
    ok &= bench::result("the same change repeated, per formula evaluated", "a full Recalc, per formula",
                        (changeB / double(afterB)) / (recalcBeside / double(fullCount)), 1);
    ok &= bench::result("formulas a change evaluates, beyond its dependants", "none",
                        double(std::abs(afterA - 1) + std::abs(afterB - expectedB)), 0);
    ok &= bench::result("results differing from compiled C++", "none", same ? 0 : 1, 0);
    return ok ? 0 : 1;
}
