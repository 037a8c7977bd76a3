// The suite's harness, as its own runs do it: each benchmark's inner loop
// (its work repeated `inner` times, each result checked) is one iteration,
// measured on both sides in this process (SideBySide.h), each side keeping
// its state from one iteration to the next.

#include "AreWeFastYet.h"

#include "../BenchSupport.h"
#include "EmbeddedLua.h"
#include "InstructionCounter.h"
#include "SideBySide.h"

#include "vbscript/ScriptControl.h"

#include "automation/Error.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// No benchmark over this ratio, and the geometric mean of all at most the other.
constexpr double GoalEach = 2.0;
constexpr double GoalMean = 1.5;
constexpr int WarmUp = 2;
constexpr int Measured = 5;

struct Benchmark {
    const char* name;
    // Stem of the program's files: each side adds its own ending, so "json" loads json.vbs and
    // json.lua.
    const char* file;
    int inner;   // the suite's inner iterations (Mandelbrot's size, NBody's steps)
};

// Inner iterations where the suite checks a result only for some counts
// (Mandelbrot, NBody) are those counts.
const Benchmark Benchmarks[] = {
    {"Bounce", "bounce", 50},   {"List", "list", 50},       {"Mandelbrot", "mandelbrot", 500},
    {"NBody", "nbody", 250000}, {"Permute", "permute", 50}, {"Queens", "queens", 50},
    {"Sieve", "sieve", 20},     {"Storage", "storage", 5},  {"Towers", "towers", 20},
    {"Richards", "richards", 1}, {"Json", "json", 10},
};

QByteArray readFile(const QString& name)
{
    QFile file(QStringLiteral(VBS_AWFY_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The suite's inner loop, for benchmarks that have no loop of their own.
const char VbscriptInnerLoop[] = "\nFunction InnerBenchmarkLoop(innerIterations)\n"
                                 "    Dim i\n"
                                 "    InnerBenchmarkLoop = False\n"
                                 "    For i = 1 To innerIterations\n"
                                 "        If Not VerifyResult(Benchmark()) Then Exit Function\n"
                                 "    Next\n"
                                 "    InnerBenchmarkLoop = True\n"
                                 "End Function\n";

// The choice between a benchmark's own loop and the shared one is made here at each call, by
// looking for the field in the benchmark's table; the VBScript side makes it once, when the text
// is put together.
const char LuaInnerLoop[] = "function inner_benchmark_loop(bench, inner_iterations)\n"
                            "    if bench.inner_benchmark_loop then\n"
                            "        return bench.inner_benchmark_loop(inner_iterations)\n"
                            "    end\n"
                            "    for _ = 1, inner_iterations do\n"
                            "        if not bench.verify_result(bench.benchmark()) then return false end\n"
                            "    end\n"
                            "    return true\n"
                            "end\n";

// Loads the program once in the constructor and keeps the engine for the object's life, so
// compiling stays outside the timing and run() measures only the loop. prepare() is not
// overridden, hence script globals carry over from one run to the next.
class VbscriptSide : public bench::Side {
public:
    VbscriptSide(const char* file, int inner) : m_inner(inner)
    {
        QString text = QString::fromUtf8(readFile(QStringLiteral("som.vbs")));
        const QString program = QString::fromUtf8(readFile(QString::fromLatin1(file) + QStringLiteral(".vbs")));
        text += u'\n' + program;
        // Only the program's own text is searched, by exact spelling. The shared loop calls
        // Benchmark and VerifyResult, which the joined script must then define.
        if (!program.contains(QLatin1String("Function InnerBenchmarkLoop")))
            text += QString::fromLatin1(VbscriptInnerLoop);
        try {
            m_control.addCode(text);
        } catch (const automation::Error&) {
            qFatal("%s.vbs: %s (line %d)", file, qPrintable(m_control.error().description), m_control.error().line);
        }
    }
    bool run() override
    {
        try {
            return m_control.run(QStringLiteral("InnerBenchmarkLoop"), {automation::Variant(std::int32_t(m_inner))})
                .toBool();
        } catch (const automation::Error&) {
            qFatal("VBScript: %s (line %d)", qPrintable(m_control.error().description), m_control.error().line);
        }
    }

private:
    vbs::ScriptControl m_control;
    int m_inner;
};

class LuaSide : public bench::Side {
public:
    LuaSide(const char* file, int inner) : m_inner(inner)
    {
        m_lua.run(readFile(QStringLiteral("som.lua")), "som.lua");
        m_lua.run(LuaInnerLoop, "harness");
        // The benchmark's chunk runs last and is asked for one result, its table of functions,
        // left on the stack for luaL_ref. That call pops it and stores it in the registry, which
        // keeps it from being collected between runs.
        m_lua.run(readFile(QString::fromLatin1(file) + QStringLiteral(".lua")), file, 1);
        m_bench = luaL_ref(m_lua.state(), LUA_REGISTRYINDEX);
    }

    bool run() override
    {
        lua_State* state = m_lua.state();
        // The stack takes the function, the benchmark's table and the count; call(2, 1) replaces
        // these three with one result, and the pop below leaves the stack as it was, so repeated
        // runs do not grow it.
        lua_getglobal(state, "inner_benchmark_loop");
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_bench);
        lua_pushinteger(state, m_inner);
        m_lua.call(2, 1, "inner_benchmark_loop");
        const bool ok = lua_toboolean(state, -1);
        lua_pop(state, 1);
        return ok;
    }

private:
    EmbeddedLua m_lua;
    int m_inner;
    int m_bench = LUA_NOREF;
};

bench::SideBySide measure(const Benchmark& b, bool once, bench::InstructionCounter& counter)
{
    // Both sides are built before any timing and live through the warm-up and measured rounds,
    // which is what lets their state carry over.
    VbscriptSide vbs(b.file, b.inner);
    LuaSide lua(b.file, b.inner);
    return bench::compareSides(vbs, lua, once ? 1 : WarmUp, once ? 1 : Measured, counter, b.name);
}

// Summing logarithms keeps a long product from overflowing. Ratios 1 and 4 give logs 0 and 1.386,
// mean 0.693, and exp of that is 2. The values must be positive and the list not empty, as an
// empty one divides 0 by 0.
double geometricMean(const std::vector<double>& values)
{
    double logs = 0;
    for (double v : values)
        logs += std::log(v);
    return std::exp(logs / double(values.size()));
}

} // namespace

bool runAreWeFastYet(const QString& only, bool once, bench::InstructionCounter& counter)
{
    std::printf("\nAre We Fast Yet? - VBScript / Lua 5.4 in one process, median of %d iterations after %d of "
                "warm-up; instructions: %s; pf: page faults a run\n",
                once ? 1 : Measured, once ? 1 : WarmUp, bench::countingNote(counter));
    std::printf("%-11s %7s %11s %11s %7s %14s %14s %7s %8s %8s\n", "benchmark", "inner", "VBScript ms", "Lua ms",
                "ratio", "VBScript instr", "Lua instr", "ratio", "VBS pf", "Lua pf");
    std::vector<double> timeRatios, countRatios;
    bool met = true;
    for (const Benchmark& b : Benchmarks) {
        if (!only.isEmpty() && only.compare(QLatin1String(b.name), Qt::CaseInsensitive) != 0)
            continue;
        const bench::SideBySide f = measure(b, once, counter);
        std::printf("%-11s %7d %11.2f %11.2f %7.2f %14.0f %14.0f %7.2f %8.0f %8.0f\n", b.name, b.inner, f.vbsMs,
                    f.luaMs, f.timeRatio, f.vbsInstructions, f.luaInstructions, f.instructionRatio, f.vbsPageFaults,
                    f.luaPageFaults);
        // qFatal in a later benchmark aborts without flushing stdout, so each row is pushed out as
        // soon as it is known.
        std::fflush(stdout);
        timeRatios.push_back(f.timeRatio);
        const QByteArray label = QByteArray("Are We Fast Yet ") + b.name + ", time";
        // Unlike &&, &= does not short-circuit: the result call is made for this benchmark even
        // when an earlier one has missed its goal.
        met &= bench::result(label.constData(), "Lua 5.4", f.timeRatio, GoalEach);
        // The ratio is -1 when nothing was counted; such a benchmark has no instruction goal to
        // miss.
        if (f.instructionRatio > 0) {
            countRatios.push_back(f.instructionRatio);
            const QByteArray counted = QByteArray("Are We Fast Yet ") + b.name + ", instructions";
            met &= bench::result(counted.constData(), "Lua 5.4", f.instructionRatio, GoalEach);
        }
    }
    // A single benchmark's mean would only repeat its own ratio.
    if (timeRatios.size() > 1) {
        const double time = geometricMean(timeRatios);
        std::printf("%-11s %7s %11s %11s %7.2f", "geo. mean", "", "", "", time);
        // The two means must cover the same benchmarks: with 11 times but 10 counts, the
        // instruction mean is left out here and its goal below.
        if (countRatios.size() == timeRatios.size())
            std::printf(" %14s %14s %7.2f", "", "", geometricMean(countRatios));
        std::printf("\n");
        met &= bench::result("Are We Fast Yet, geometric mean, time", "Lua 5.4", time, GoalMean);
        if (countRatios.size() == timeRatios.size())
            met &= bench::result("Are We Fast Yet, geometric mean, instructions", "Lua 5.4",
                                 geometricMean(countRatios), GoalMean);
    }
    return met;
}
