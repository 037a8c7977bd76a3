// A form with 1 000 fields whose markers stand in a 200 x 50 block (every
// tenth cell; the others hold text), on the design sheet of the main window,
// offscreen. Baseline, in the same run: one FindEx for "[" over the block.
// (a) Confirming a marker cell unchanged: the end of edit, the recalculation
//     start it brings and the re-anchoring of every field: at most 20x the
//     baseline and under 150 ms.
// (b) A selection change over the whole sheet: at most 3x the baseline.
// (c) A column dragged from the database browser across 100 empty cells: at
//     most 2 ms per cell.
// Prints medians and ratios; exits non-zero when a bound is missed.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_design_sheet

#include "../ScriptedPrompts.h"
#include "../BenchSupport.h"
#include "../DesignerStart.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "designer/clsTemplate.h"
#include "inspector/InspectorHooks.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"
#include "sheet/CellArea.h"
#include "sheet/F1Book.h"
#include "sheet/F1BookListener.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using bench::median;
using bench::millis;
constexpr int kRows = 200;
constexpr int kCols = 50;
constexpr int kEvery = 10; // 1 000 markers
constexpr int kDragCells = 100;
constexpr int kRounds = 7;

QString fieldName(int i)
{
    return QStringLiteral("fldAmount_%1").arg(i);
}

// Where a cell lies in twips of the sheet control.
QPointF twipsOf(const sheet::F1Book &design, int row, int col)
{
    QPointF p;
    int r = 0, c = 0;
    for (int x = 0; x < 400000; x += 15) {
        design.TwipsToRC(x, 400, r, c);
        if (c == col) {
            p.setX(x + 30);
            break;
        }
    }
    for (int y = 0; y < 400000; y += 15) {
        design.TwipsToRC(int(p.x()), y, r, c);
        if (r == row) {
            p.setY(y + 30);
            break;
        }
    }
    return p;
}
} // namespace

int main(int argc, char *argv[])
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    bench::ScriptedPrompts prompts;
    sheet::F1Book &design = bench::openDesignSheet();
    frmMain &window = Globals::frmMain();
    ActiveForm &form = Globals::ActiveForm();
    int made = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const int cell = (row - 1) * kCols + (col - 1);
            if (cell % kEvery == 0)
                form.Fields()->Add(fieldName(made++), modCommonFunctions::CellRef(row, col), 0, true);
            else
                design.setTextRC(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
        }
    form.SnapReset();
    std::printf("%d fields in a %d x %d block\n", made, kRows, kCols);


    // The browser's column node the drags carry.
    KeyedTree &tree = KeyedTree::of(window.tvDatabase);
    tree.add({}, QStringLiteral("TOrders"), QStringLiteral("Orders"));
    tree.add(QStringLiteral("TOrders"), QStringLiteral("TOrders>Fields"), QStringLiteral("Fields"));
    window.tvDatabase->setCurrentItem(tree.add(QStringLiteral("TOrders>Fields"), QStringLiteral("TOrders>Fields>OrderID"),
                                               QStringLiteral("Orderid:Long[4]")));
    // The drag crosses cells on screen: the rows under the block, scrolled into view.
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    design.setTopRow(kRows + 1);
    QApplication::processEvents();
    std::vector<QPointF> dragPath;
    for (int i = 0; i < kDragCells; ++i)
        dragPath.push_back(twipsOf(design, kRows + 1 + i / 10, 1 + i % 10));

    std::vector<double> baseline, confirm, selection, drag;
    for (int round = 0; round < kRounds; ++round) {
        baseline.push_back(millis([&] { design.FindEx(QStringLiteral("["), 1, 1, 1, kRows, kCols, 16); }));
        design.SetActiveCell(1, 1);
        confirm.push_back(millis([&] {
            design.StartEdit();
            design.setEditText(QStringLiteral("[fldAmount_0]"));
            design.EndEdit();
            design.Recalc();
        }));
        design.SetSelection(1, 1, 1, 1);
        selection.push_back(millis([&] { design.SetSelection(1, 1, sheet::kMaxRow, sheet::kMaxCol); }));
        design.SetSelection(1, 1, 1, 1);
        drag.push_back(millis([&] {
                           for (const QPointF &p : dragPath)
                               design.raise([&](sheet::F1BookListener &l) {
                                   l.dragOver(design, window.tvDatabase, p.x(), p.y(), 2);
                               });
                       })
                       / kDragCells);
        design.raise([&](sheet::F1BookListener &l) { l.dragOver(design, window.tvDatabase, 0, 0, 1); });
    }
    // The share of (b) that is the inspector's field page of the active cell's field.
    std::vector<double> inspector;
    design.SetSelection(1, 1, sheet::kMaxRow, sheet::kMaxCol);
    for (int round = 0; round < kRounds; ++round)
        inspector.push_back(millis([] { InspectorHooks::refreshProperties(); }));
    const double b = median(baseline), a = median(confirm), s = median(selection), d = median(drag);
    std::printf("baseline (one FindEx for \"[\" over the block): %.3f ms\n", b);
    std::printf("(a) confirming a marker unchanged: %.2f ms\n", a);
    std::printf("(b) selection change over the whole sheet: %.2f ms; of it the inspector's field page %.2f ms\n", s,
                median(inspector));
    std::printf("(c) column drag: %.3f ms per cell\n", d);
    bool ok = bench::result("confirming a marker unchanged", "one FindEx over the block", a / b, 20);
    ok &= bench::result("confirming a marker unchanged", "a time limit", a, 150, " ms");
    ok &= bench::result("selection of the whole sheet", "one FindEx over the block", s / b, 3);
    ok &= bench::result("column drag, per cell", "a time limit", d, 2, " ms");
    Globals::releaseAll();
    return ok ? 0 : 1;
}
