// Runs each program of programs/ in the VBScript engine and in Lua 5.4 and
// prints the times (medians of seven rounds) and their ratio, VBScript / Lua,
// for the same work: the engine's compile and run in wall time against the
// Lua process's wall time less a bare Lua process's (its start-up), both
// measured in the same round. Then the "Are We Fast Yet?" suite, both sides
// in this process (AreWeFastYet.cpp).
//
// Arguments: a program's name, "memory", "awfy" or a suite benchmark's name
// runs only that; --once runs the suite's benchmarks one measured iteration
// each (for callgrind: VELMO_CALLGRIND_OUT=F valgrind --tool=callgrind
// --callgrind-out-file=F bench_vbscript awfy --once).
// Exits 1 when a goal is missed, as every benchmark does.

#include "AreWeFastYet.h"
#include "../BenchSupport.h"

#include "vbscript/ScriptControl.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The goal: every program's same-work ratio (the last column) at most this.
constexpr double GoalRatio = 1.5;

constexpr int Rounds = 7;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The host object of the method-call program.
class Counter : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    void Add(double value) { m_total += value; }
    double total() const { return m_total; }

private:
    double m_total = 0;
};

const automation::ClassInfo& Counter::staticClassInfo()
{
    static const automation::ClassInfo info = automation::ClassBuilder<Counter>(QStringLiteral("Counter"))
        .method<&Counter::Add>(QStringLiteral("Add"), {"Value"})
        .property<&Counter::total>(QStringLiteral("Total"))
        .build();
    return info;
}

QString readProgram(const QString& name)
{
    QFile file(QStringLiteral(VBS_BENCH_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// One run of the program in a new engine: compile and run, wall time in ms.
double timeVbscript(const QString& text)
{
    vbs::ScriptControl control;
    control.addObject(QStringLiteral("Counter"), automation::Variant(automation::makeRef<Counter>()));
    QElapsedTimer timer;
    timer.start();
    try {
        control.addCode(text);
    } catch (const automation::Error&) {
        qFatal("script failed: %s (line %d)", qPrintable(control.error().description), control.error().line);
    }
    return timer.nsecsElapsed() / 1e6;
}

// The wall time of a whole lua5.4 process with these arguments, in ms.
double timeLua(const QStringList& arguments)
{
    QProcess lua;
    QElapsedTimer timer;
    timer.start();
    lua.start(QStringLiteral("lua5.4"), arguments);
    if (!lua.waitForFinished(600000) || lua.exitCode() != 0)
        qFatal("lua5.4 failed on %s", qPrintable(arguments.join(u' ')));
    return timer.nsecsElapsed() / 1e6;
}

struct Measured {
    double vbs, lua, luaStartup, luaWork, ratio;
};

// Rounds alternate the two sides (and Lua's bare start-up), so that both
// meet the same load; each figure is the median over the rounds, the ratio
// the median of the rounds' same-work ratios.
Measured measure(const QString& text, const QString& luaPath)
{
    std::vector<double> vbs, lua, startup, work, ratio;
    for (int round = 0; round < Rounds; ++round) {
        vbs.push_back(timeVbscript(text));
        lua.push_back(timeLua({luaPath}));
        startup.push_back(timeLua({QStringLiteral("-e"), QString()}));
        work.push_back(std::max(lua.back() - startup.back(), 0.01));
        ratio.push_back(vbs.back() / work.back());
    }
    return {median(vbs), median(lua), median(startup), median(work), median(ratio)};
}

// The process's resident memory in KiB (Linux).
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Calls of script procedures, script-class methods and host methods must not
// leave memory behind: the resident size after 1e6 more calls stays put.
void checkMemory()
{
    vbs::ScriptControl control;
    control.addObject(QStringLiteral("Counter"), automation::Variant(automation::makeRef<Counter>()));
    control.addCode(QStringLiteral(
        "Class Box\n Public Value\n Public Function Twice(x)\n Twice = x * 2 & \"\"\n End Function\nEnd Class\n"
        "Function Pair(a, b)\n Pair = Array(a, b)\nEnd Function\n"
        "Sub Calls(n)\n Dim i, box, p\n Set box = New Box\n For i = 1 To n\n"
        "  p = Pair(i, box.Twice(i))\n  Counter.Add i\n  Set box = New Box\n Next\nEnd Sub\n"));
    control.addCode(QStringLiteral("Calls 100000"));
    const long before = residentKb();
    control.addCode(QStringLiteral("Calls 1000000"));
    const long after = residentKb();
    std::printf("memory: %ld KiB after 1e5 calls, %ld KiB after 1e6 more: growth %ld KiB\n", before, after,
                after - before);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* programs[] = {"numeric_loop", "fibonacci", "string_building", "array_sum", "host_calls",
                              "method_calls", "string_functions"};
    QStringList arguments = app.arguments().mid(1);
    const bool once = arguments.removeAll(QStringLiteral("--once")) > 0;
    // An optional argument picks one program (for profiling).
    const QString only = arguments.value(0);
    bool allMet = true;
    bool anyProgram = only.isEmpty();
    for (const char* name : programs)
        anyProgram = anyProgram || only == QLatin1String(name);
    if (anyProgram) {
        std::printf("goal: same-work ratio <= %.2f (VBScript compile and run / Lua process less its start-up)\n",
                    GoalRatio);
        std::printf("%-16s %12s %12s %12s %12s %8s\n", "program", "VBScript ms", "Lua ms", "start-up ms",
                    "Lua work ms", "ratio");
    }
    for (const char* name : programs) {
        const QString base = QString::fromLatin1(name);
        if (!only.isEmpty() && only != base)
            continue;
        const Measured m = measure(readProgram(base + QStringLiteral(".vbs")),
                                   QStringLiteral(VBS_BENCH_DIR "/") + base + QStringLiteral(".lua"));
        allMet = allMet && m.ratio <= GoalRatio;
        std::printf("%-16s %12.1f %12.1f %12.1f %12.1f %8.2f\n", name, m.vbs, m.lua, m.luaStartup, m.luaWork, m.ratio);
        const QByteArray label = QByteArray("VBScript ") + name + ", same work";
        bench::result(label.constData(), "Lua 5.4 process less its start-up", m.ratio, GoalRatio);
    }
    if (only.isEmpty() || only == QLatin1String("memory"))
        checkMemory();
    if (anyProgram)
        std::printf("%s\n", allMet ? "goal met" : "goal missed");
    if (only.isEmpty() || !anyProgram)
        allMet = runAreWeFastYet(only == QLatin1String("awfy") ? QString() : only, once) && allMet;
    return allMet ? 0 : 1;
}
