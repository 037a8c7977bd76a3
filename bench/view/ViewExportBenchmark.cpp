// Export of a run sheet of 60 000 rows x 10 columns: View.ExportToExcel and
// View.ExportToHTML against the sheet control's own Write (types 11 and 9)
// of the same workbook in the same run, in alternating rounds; target a
// ratio of at most 1.3 each.
// And the pick list's LoadFromRS of 50 000 rows against filling a list
// widget with the same texts at once and sorting once; target at most 2.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/HostedControls.h"
#include "core/clsApp.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "sheet/SheetFileTypes.h"
#include "view/View.h"
#include "view/clsPopupMenu.h"
#include "view/frmPopUpList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {
constexpr int Runs = 3;

double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The work and its anchor in alternating rounds (the anchor first in every
// other round), the median of each: a spell of load from elsewhere falls on
// both sides alike rather than on whichever ran during it.
std::pair<double, double> sideBySideMs(const std::function<void()> &work, const std::function<void()> &anchor)
{
    std::vector<double> workTimes, anchorTimes;
    for (int i = 0; i < Runs; ++i) {
        if (i % 2 == 0) {
            workTimes.push_back(bench::millis(work));
            anchorTimes.push_back(bench::millis(anchor));
        } else {
            anchorTimes.push_back(bench::millis(anchor));
            workTimes.push_back(bench::millis(work));
        }
    }
    return {bench::median(workTimes), bench::median(anchorTimes)};
}

bool report(const char *what, double measured, double baseline, double goal, const char *anchor)
{
    std::printf("%-28s %9.1f ms  baseline %9.1f ms\n", what, measured, baseline);
    return bench::result(what, anchor, measured / baseline, goal);
}
} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun program(argc, argv);
    const bench::PrivateHome &home = program.home();
    Globals::App().Create();
    CurrentFolder::set(home.path());
    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    auto view = form->View();
    view->Refresh(0);
    sheet::F1Book &run = Globals::Controls().runSheet();
    run.setEnableProtection(false);
    for (int r = 1; r <= 60000; ++r)
        for (int c = 1; c <= 10; ++c)
            run.setTextRC(r, c, QStringLiteral("Text %1.%2").arg(r).arg(c));
    const QDir dir(home.path());

    const auto [excel, excelBase] =
        sideBySideMs([&] { view->ExportToExcel(dir.filePath("export.xlsx"), false, false); },
                     [&] { run.Write(dir.filePath("base.xlsx"), sheet::SheetFileTypes::Excel); });
    bool ok = report("ExportToExcel", excel, excelBase, 1.3, "the sheet's own .xlsx writer");
    const auto [html, htmlBase] =
        sideBySideMs([&] { view->ExportToHTML(dir.filePath("export.htm"), false, false); },
                     [&] { run.Write(dir.filePath("base.htm"), sheet::SheetFileTypes::HtmlWithFormats); });
    ok &= report("ExportToHTML", html, htmlBase, 1.3, "the sheet's own HTML writer");

    const QString file = dir.filePath("pick.db");
    auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE T (Name TEXT)"));
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                               "INSERT INTO T SELECT 'Name ' || ((i * 7919) % 50000) FROM n"));
    db->close();
    Globals::SQL().Connect(file, QStringLiteral(";"));
    QStringList texts;
    for (int i = 1; i <= 50000; ++i)
        texts << QStringLiteral("Name %1").arg((i * 7919) % 50000);
    clsPopupMenu &menu = Globals::PopupMenu();
    automation::Variant sql(QStringLiteral("SELECT Name FROM T"));
    view->Query(sql);
    std::vector<double> loads;
    for (int i = 0; i < Runs; ++i) {
        menu.Clear();
        QElapsedTimer t;
        t.start();
        menu.LoadFromRS(QStringLiteral("Name"));
        loads.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(loads.begin(), loads.end());
    const double load = loads[loads.size() / 2];
    const double loadBase = medianMs([&] {
        QListWidget list;
        list.addItems(texts);
        list.sortItems();
    });
    ok &= report("LoadFromRS", load, loadBase, 2.0, "a list widget filled at once");
    std::printf("entries loaded: %d\n", int(menu.ItemsCount()));
    // The main window and its controls go before the application object does.
    Globals::releaseAll();
    return ok ? 0 : 1;
}
