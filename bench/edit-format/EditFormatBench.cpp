// Row > Hide over rows 1-65 536, Column > Hide over columns 1-256 and Edit >
// Clear All over the whole sheet of a form workbook with 20 000 filled cells,
// and Edit > Undo after each, snapshots included, each timed against one
// snapshot capture (SheetBlob) of that workbook in the same run. Prints the
// medians and ratios; exits non-zero when any takes over 5x the baseline.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_edit_format

#include "../ScriptedPrompts.h"
#include "../BenchSupport.h"
#include "../DesignerStart.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "designer/EditCommands.h"
#include "designer/FormatCommands.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/SheetBlob.h"
#include "sheet/CellArea.h"
#include "sheet/F1Book.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using bench::median;
constexpr int kRows = 1000;
constexpr int kCols = 20; // 20 000 filled cells
constexpr int kRounds = 5;

double millis(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void fill(sheet::F1Book &design)
{
    design.SetSelection(1, 1, sheet::kMaxRow, sheet::kMaxCol);
    design.ClearRange(1, 1, sheet::kMaxRow, sheet::kMaxCol, 1);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
            design.setTextRC(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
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
    fill(design);

    struct Case {
        const char *name;
        std::function<void()> select;
        std::function<void()> command;
        std::vector<double> times, undoTimes;
    };
    std::vector<Case> cases = {
        {"Row > Hide", [&] { design.SetSelection(1, 1, sheet::kMaxRow, 1); },
         [&] { FormatCommands::RowHide(window, true); }, {}, {}},
        {"Column > Hide", [&] { design.SetSelection(1, 1, 1, sheet::kMaxCol); },
         [&] { FormatCommands::ColumnHide(window, true); }, {}, {}},
        {"Clear All", [&] { design.SetSelection(1, 1, sheet::kMaxRow, sheet::kMaxCol); },
         [&] { EditCommands::run(window, EditCommands::Command::ClearAll); }, {}, {}},
    };
    std::vector<double> baseline;
    for (int round = 0; round < kRounds; ++round) {
        fill(design);
        baseline.push_back(millis([&] { SheetBlob::capture(design); }));
        for (Case &c : cases) {
            fill(design);
            c.select();
            c.times.push_back(millis(c.command));
            c.undoTimes.push_back(millis([&] { EditCommands::run(window, EditCommands::Command::Undo); }));
        }
    }
    const double b = median(baseline);
    std::printf("baseline (one snapshot capture of %d filled cells): %.2f ms\n", kRows * kCols, b);
    bool ok = true;
    for (const Case &c : cases) {
        const double t = median(c.times), u = median(c.undoTimes);
        std::printf("%s: %.2f ms; Undo: %.2f ms\n", c.name, t, u);
        ok &= bench::result(c.name, "one snapshot capture", t / b, 5);
        ok &= bench::result((QByteArray("Undo of ") + c.name).constData(), "one snapshot capture", u / b, 5);
    }
    Globals::releaseAll();
    return ok ? 0 : 1;
}
