// One round trip (F5: save, run mode, start form shown; View > Project:
// unload procedures, reload, designer) on 30 forms of 50 fields, 5 of them
// loaded automatically, with a 2 000-line Global module, timed against
// App.Save + App.Load of the same project + LoadObj + LoadCode in the same
// run (bound 2x); then resident memory after 50 round trips against that
// after the first (bound 10 MB). Exits non-zero when a bound is missed.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_run_mode

#include "../BenchSupport.h"
#include "../ProgramRun.h"
#include "KeystashRegistration.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "designer/RunMenuCommands.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/Component.h"
#include "project/Components.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "script/clsScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
using bench::median;
using bench::millis;
using bench::residentMegabytes;
constexpr int kForms = 30;
constexpr int kFields = 50;
// These are forms 2 to 6: form 1 is left out of the automatic loading.
constexpr int kAutoLoaded = 5;
constexpr int kModuleLines = 2000;
constexpr int kRounds = 5;
constexpr int kMemoryTrips = 50;

// Leaves the project open in Globals::App() and returns its full path, which the baseline needs to
// load the same project again. The folder must outlive every such load, as the project and its
// module are written there.
QString buildProject(const QTemporaryDir &folder)
{
    clsApp &app = Globals::App();
    app.Create();
    auto forms = app.Forms();
    // Counting up to the total, not creating a fixed number, takes in any form the new project
    // already has.
    while (forms->Count() < kForms)
        forms->Create();
    Components &records = Globals::ProjectComponents();
    for (int i = 1; i <= kForms; ++i) {
        auto form = forms->Item(automation::Variant(int32_t(i)));
        form->setFile(QStringLiteral("Form%1.vmf").arg(i));
        // Fields go on every other row of column B, so field 1 sits at $B$2 and field 50 at
        // $B$100.
        for (int f = 1; f <= kFields; ++f)
            form->Fields()->Add(QStringLiteral("fld%1").arg(f), QStringLiteral("$B$%1").arg(2 * f), 0, true);
        form->Script = QStringLiteral("Sub Form_Load()\r\nEnd Sub\r\nSub Form_Show()\r\nEnd Sub\r\n");
        form->ScriptModified = true;
        if (i > 1 && i <= 1 + kAutoLoaded)
            records.Item(QVariant(records.IDbyObjID(form->Key())))->AutoLoad = true;
    }
    records.Modified = true;
    QByteArray code = "Dim Log\r\nSub App_Load()\r\n Log = Log + 1\r\nEnd Sub\r\nSub App_UnLoad()\r\nEnd Sub\r\n";
    // The text above is six lines and each pass adds two. Line runs 6, 8 … 1998, which is 997
    // procedures or 1994 lines, 2000 in all. The step of two also keeps the names P6, P8 …
    // distinct.
    for (int line = 6; line < kModuleLines; line += 2)
        code += "Sub P" + QByteArray::number(line) + "()\r\nEnd Sub\r\n";
    QFile module(QDir(folder.path()).filePath(QStringLiteral("Global.vmm")));
    module.open(QIODevice::WriteOnly);
    module.write(code);
    // QFile buffers its writes, so the module is closed before the project reads it by name.
    module.close();
    QString moduleFile = module.fileName();
    app.Modules()->Add(moduleFile, true);
    app.Modules()->Item(automation::Variant(int32_t(1)))->LoadScript();
    QString file = QDir(folder.path()).filePath(QStringLiteral("Bench.vmp"));
    qint16 type = 12;
    app.SaveAs(file, type, false);
    return file;
}

// Goes to run mode and back to the designer. The way back is taken even when Start fails; the
// result is true only if Start succeeded and the form editor is active at the end.
bool roundTrip()
{
    const bool started = Globals::App().Start();
    RunMenuCommands::mndViewProject_Click();
    return started && Globals::FormEditor().Active();
}
} // namespace

int main(int argc, char *argv[])
{
    const bench::ProgramRun run(argc, argv);
    if (callKeystash("DllRegisterServer") != S_OK) {
        std::puts("Keystash could not be registered");
        return 1;
    }
    modMain::DesignMode = true;

    QTemporaryDir folder;
    CurrentFolder::set(folder.path());
    QString file = buildProject(folder);
    Globals::FormEditor().Activate();
    Globals::frmMain().resize(1000, 700);
    Globals::frmMain().show();
    // An untimed trip first: it proves that both switches work and keeps first-use costs out of
    // the timed rounds.
    if (!roundTrip()) {
        std::puts("the round trip did not reach run mode and back");
        return 1;
    }

    std::vector<double> trips, baseline;
    for (int round = 0; round < kRounds; ++round) {
        // Baseline and trip alternate, so a slow spell of the machine falls on both and not on one
        // side of the ratio.
        baseline.push_back(millis([&] {
            clsApp &app = Globals::App();
            app.Save(false);
            app.Load(file, true);
            Globals::ScriptHost().LoadObj();
            Globals::ScriptHost().LoadCode();
        }));
        // Each trip starts from the designer. Activating it here, outside both timers, charges
        // neither side for it.
        Globals::FormEditor().Activate();
        trips.push_back(millis([] { roundTrip(); }));
    }
    const double b = median(baseline), t = median(trips);
    std::printf("baseline (save + load + LoadObj + LoadCode, %d forms x %d fields): %.1f ms\n", kForms, kFields, b);
    std::printf("round trip: %.1f ms\n", t);

    roundTrip();
    const double first = residentMegabytes();
    // Starts at 1 because the trip before the first reading counts as one of the 50; the growth is
    // that of the 49 after it.
    for (int trip = 1; trip < kMemoryTrips; ++trip)
        roundTrip();
    const double last = residentMegabytes();
    std::printf("resident memory after 1 trip %.1f MB, after %d trips %.1f MB\n", first, kMemoryTrips, last);
    bool ok = bench::result("round trip to run mode and back", "save + load + scripts loaded", t / b, 2);
    // Using &= and not && means the memory bound is still judged when the time bound was missed.
    ok &= bench::result("resident growth over the round trips", "a memory limit", last - first, 10, " MB");
    return ok ? 0 : 1;
}
