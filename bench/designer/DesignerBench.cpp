// Entering the form designer (as after every Undo) and Form > Refresh on a
// form of 1 000 fields over a 2 000 x 30 used range, each timed against one
// pass reading every used cell's text through the sheet plus building 1 000
// plain tree items. Prints the medians and ratios; exits non-zero when
// either takes over 5x the baseline.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_designer

#include "../ScriptedPrompts.h"
#include "../BenchSupport.h"
#include "../DesignerStart.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "mainwindow/FormMenu.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bench::median;
using bench::millis;
constexpr int kRows = 2000;
constexpr int kCols = 30;
constexpr int kFields = 1000;
constexpr int kRounds = 5;
} // namespace

int main(int argc, char *argv[])
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    bench::ScriptedPrompts prompts;
    sheet::F1Book &design = bench::openDesignSheet();
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
            design.setTextRC(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
    auto fields = Globals::ActiveForm().Fields();
    for (int i = 1; i <= kFields; ++i)
        fields->Add(QStringLiteral("fld%1").arg(i), QStringLiteral("$B$%1").arg(2 * i), 0, true);

    std::vector<double> activate, refresh, baseline;
    for (int round = 0; round < kRounds; ++round) {
        baseline.push_back(millis([&] {
            qsizetype length = 0;
            for (int row = 1; row <= design.LastRow(); ++row)
                for (int col = 1; col <= design.LastCol(); ++col)
                    length += design.TextRC(row, col).size();
            QTreeWidget tree;
            for (int i = 1; i <= kFields; ++i)
                new QTreeWidgetItem(&tree, QStringList{QStringLiteral("fld%1").arg(i)});
            if (length < 0)
                std::puts("");
        }));
        activate.push_back(millis([] { Globals::FormEditor().Activate(); }));
        refresh.push_back(millis([] { FormMenu::Recalc(); }));
    }
    const double b = median(baseline), a = median(activate), r = median(refresh);
    std::printf("baseline (read %d x %d cells, %d tree items): %.1f ms\n", kRows, kCols, kFields, b);
    std::printf("Activate: %.1f ms; Form > Refresh: %.1f ms\n", a, r);
    bool ok = bench::result("entering the designer", "reading the cells + tree items", a / b, 5);
    ok &= bench::result("Form > Refresh", "reading the cells + tree items", r / b, 5);
    Globals::releaseAll();
    return ok ? 0 : 1;
}
