// The debugger's cost.
//  1. bench/vbscript's programs with the debugger attached as in a design-mode
//     run (a listener that allows stops, 20 breakpoints in a procedure never
//     called, 3 watches) against the engine without a listener, best of five
//     runs each: at most 1.3x.
//  2. A stop watching a 100 000-element array: DebugShow + ShowDebugVars
//     against filling a plain QTreeWidget with the same nodes: at most 2x and
//     under 1 s.
// Exit status 1 when a target is missed.

#include "../ScriptedPrompts.h"
#include "../BenchSupport.h"
#include "app/Wiring.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/Form.h"
#include "project/Forms.h"

#include "automation/VariantArray.h"
#include "vbscript/Engine.h"
#include "vbscript/Frame.h"
#include "vbscript/ScriptControl.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using bench::best;
using bench::report;

namespace {

constexpr int ArraySize = 100000;

QString readProgram(const QString &name)
{
    QFile file(QStringLiteral(VBS_BENCH_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// A procedure nobody calls, with a breakpoint on each of its 20 lines.
QString neverCalled(int firstLine, std::vector<int> &breakpoints)
{
    QString text = QStringLiteral("Sub NeverCalled()\r\n");
    for (int i = 0; i < 20; ++i) {
        text += QStringLiteral("  z = %1\r\n").arg(i);
        breakpoints.push_back(firstLine + 1 + i);
    }
    return text + QStringLiteral("End Sub\r\n");
}

double runProgram(const QString &text, bool debugged)
{
    return best([] {}, [&] {
        vbs::ScriptControl control;
        std::vector<int> breakpoints;
        QString code = text;
        if (debugged) {
            const int lines = int(code.count(QLatin1Char('\n')));
            code = code + QStringLiteral("\r\n") + neverCalled(lines + 1, breakpoints);
            control.engine().setBreakpointListener([](vbs::BreakpointStop &stop) {
                for (const char *watch : {"z", "z + 1", "Len(z)"})
                    stop.frame.engine.evaluateWatch(stop.frame, QString::fromLatin1(watch));
            });
        }
        try {
            control.addCode(code, breakpoints);
        } catch (const automation::Error &) {
            qFatal("script failed: %s", qPrintable(control.error().description));
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareOffscreenRun();
    // The settings, program folder and registry of the run's own: the user's
    // are never written.
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    bool ok = true;
    for (const char *name : {"numeric_loop", "fibonacci", "string_building", "array_sum", "string_functions"}) {
        const QString text = readProgram(QString::fromLatin1(name) + QStringLiteral(".vbs"));
        const double plain = runProgram(text, false);
        const double debugged = runProgram(text, true);
        ok &= report(name, debugged, plain, 1.3, 0, "the same program, no debugger");
    }

    wiring::install();
    bench::ScriptedPrompts prompts;
    CurrentFolder::set(home.path());
    Globals::App().Create();
    Globals::App().Forms()->Item(automation::Variant(int32_t(1)))->Script = QStringLiteral("x = 1\r\n");
    const QString formName = Globals::App().Forms()->Item(automation::Variant(int32_t(1)))->Name();
    clsEditor &editor = Globals::ScriptEditor();
    automation::VariantArray values({{0, ArraySize + 1}});
    for (int i = 0; i <= ArraySize; ++i)
        values.elements()[size_t(i)] = automation::Variant(qint32(i));
    editor.DebugVars.append(clsEditor::WatchEntry{QStringLiteral("a"), automation::Variant(values), false});

    QTreeWidget plainTree;
    const auto plainFill = [&] {
        plainTree.setVisible(false);
        plainTree.clear();
        auto *top = new QTreeWidgetItem(&plainTree, {QStringLiteral("a(%1)").arg(ArraySize)});
        for (int k = 1; k <= ArraySize; ++k)
            new QTreeWidgetItem(top, {QStringLiteral("a(%1) = %2").arg(k).arg(values.at({k}).toLong())});
        plainTree.setCurrentItem(top->child(ArraySize - 1));
        plainTree.setVisible(true);
    };
    QTreeWidget *watchList = Globals::frmMain().tvProject;
    // The stop shows the script and lists the watches once (DebugShow), and
    // lists them again after each wait (ShowDebugVars), replacing the list.
    const double fill = best([&] { plainTree.clear(); }, plainFill);
    const double show = best([&] { watchList->clear(); }, [&] {
        editor.DebugShow(automation::Variant(formName), automation::Variant(qint32(1)), automation::Variant(qint32(0)));
    });
    ok &= report("DebugShow", show, fill, 2, 1000, "a plain tree fill");
    const double refill = best([] {}, plainFill);
    const double again = best([] {}, [&] { editor.ShowDebugVars(); });
    ok &= report("ShowDebugVars (again)", again, refill, 2, 1000, "a plain tree fill");

    Globals::releaseAll();
    return ok ? 0 : 1;
}
