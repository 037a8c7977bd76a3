// The suite's harness, as its own runs do it: each benchmark's inner loop
// (its work repeated `inner` times, each result checked) is one iteration;
// a few iterations warm each side up, then the measured iterations
// alternate between the sides, VBScript first in even rounds and Lua first
// in odd ones, so that both meet the same load. Each figure is the median
// over the measured iterations; the ratios are VBScript / Lua.

#include "AreWeFastYet.h"

#include "../BenchSupport.h"
#include "InstructionCounter.h"

#include "vbscript/ScriptControl.h"

#include "automation/Error.h"

#include <QElapsedTimer>
#include <QFile>

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// No benchmark over this ratio, and the geometric mean of all at most the other.
constexpr double GoalEach = 2.0;
constexpr double GoalMean = 1.5;
constexpr int WarmUp = 2;
constexpr int Measured = 5;

struct Benchmark {
    const char* name;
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

const char LuaInnerLoop[] = "function inner_benchmark_loop(bench, inner_iterations)\n"
                            "    if bench.inner_benchmark_loop then\n"
                            "        return bench.inner_benchmark_loop(inner_iterations)\n"
                            "    end\n"
                            "    for _ = 1, inner_iterations do\n"
                            "        if not bench.verify_result(bench.benchmark()) then return false end\n"
                            "    end\n"
                            "    return true\n"
                            "end\n";

class VbscriptSide {
public:
    explicit VbscriptSide(const char* file)
    {
        QString text = QString::fromUtf8(readFile(QStringLiteral("som.vbs")));
        const QString program = QString::fromUtf8(readFile(QString::fromLatin1(file) + QStringLiteral(".vbs")));
        text += u'\n' + program;
        if (!program.contains(QLatin1String("Function InnerBenchmarkLoop")))
            text += QString::fromLatin1(VbscriptInnerLoop);
        try {
            m_control.addCode(text);
        } catch (const automation::Error&) {
            qFatal("%s.vbs: %s (line %d)", file, qPrintable(m_control.error().description), m_control.error().line);
        }
    }
    bool iteration(int inner)
    {
        try {
            return m_control.run(QStringLiteral("InnerBenchmarkLoop"), {automation::Variant(std::int32_t(inner))})
                .toBool();
        } catch (const automation::Error&) {
            qFatal("VBScript: %s (line %d)", qPrintable(m_control.error().description), m_control.error().line);
        }
    }

private:
    vbs::ScriptControl m_control;
};

class LuaSide {
public:
    explicit LuaSide(const char* file) : m_state(luaL_newstate())
    {
        luaL_openlibs(m_state);
        run(readFile(QStringLiteral("som.lua")), "som.lua", 0);
        run(LuaInnerLoop, "harness", 0);
        run(readFile(QString::fromLatin1(file) + QStringLiteral(".lua")), file, 1);
        m_bench = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }
    ~LuaSide() { lua_close(m_state); }
    LuaSide(const LuaSide&) = delete;
    LuaSide& operator=(const LuaSide&) = delete;

    bool iteration(int inner)
    {
        lua_getglobal(m_state, "inner_benchmark_loop");
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_bench);
        lua_pushinteger(m_state, inner);
        if (lua_pcall(m_state, 2, 1, 0) != LUA_OK)
            qFatal("Lua: %s", lua_tostring(m_state, -1));
        const bool ok = lua_toboolean(m_state, -1);
        lua_pop(m_state, 1);
        return ok;
    }

private:
    void run(const QByteArray& text, const char* name, int results)
    {
        if (luaL_loadbuffer(m_state, text.constData(), size_t(text.size()), name) != LUA_OK
            || lua_pcall(m_state, 0, results, 0) != LUA_OK)
            qFatal("Lua %s: %s", name, lua_tostring(m_state, -1));
    }
    lua_State* m_state;
    int m_bench = LUA_NOREF;
};

struct Figures {
    double vbsMs, luaMs, timeRatio;
    double vbsInstructions, luaInstructions, instructionRatio;   // -1: not counted
};

template <typename Side>
void measureOnce(Side& side, int inner, bench::InstructionCounter& counter, std::vector<double>& ms,
                 std::vector<double>& instructions, const char* what)
{
    QElapsedTimer timer;
    counter.start();
    timer.start();
    const bool ok = side.iteration(inner);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    const double count = counter.stop();
    if (!ok)
        qFatal("%s: wrong result", what);
    ms.push_back(elapsed);
    instructions.push_back(count);
}

Figures measure(const Benchmark& b, bool once, bench::InstructionCounter& counter)
{
    VbscriptSide vbs(b.file);
    LuaSide lua(b.file);
    const int warmUp = once ? 1 : WarmUp;
    for (int i = 0; i < warmUp; ++i) {
        if (!vbs.iteration(b.inner))
            qFatal("%s (VBScript): wrong result", b.name);
        if (!lua.iteration(b.inner))
            qFatal("%s (Lua): wrong result", b.name);
    }
    std::vector<double> vbsMs, luaMs, vbsCount, luaCount, timeRatio, countRatio;
    const int rounds = once ? 1 : Measured;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            measureOnce(vbs, b.inner, counter, vbsMs, vbsCount, b.name);
            measureOnce(lua, b.inner, counter, luaMs, luaCount, b.name);
        } else {
            measureOnce(lua, b.inner, counter, luaMs, luaCount, b.name);
            measureOnce(vbs, b.inner, counter, vbsMs, vbsCount, b.name);
        }
        timeRatio.push_back(vbsMs.back() / luaMs.back());
        countRatio.push_back(vbsCount.back() > 0 && luaCount.back() > 0 ? vbsCount.back() / luaCount.back() : -1);
    }
    return {bench::median(vbsMs),    bench::median(luaMs),    bench::median(timeRatio),
            bench::median(vbsCount), bench::median(luaCount), bench::median(countRatio)};
}

double geometricMean(const std::vector<double>& values)
{
    double logs = 0;
    for (double v : values)
        logs += std::log(v);
    return std::exp(logs / double(values.size()));
}

} // namespace

bool runAreWeFastYet(const QString& only, bool once)
{
    bench::InstructionCounter counter;
    const QString counting = counter.source();
    std::printf("\nAre We Fast Yet? - VBScript / Lua 5.4 in one process, median of %d iterations after %d of "
                "warm-up; instructions: %s\n",
                once ? 1 : Measured, once ? 1 : WarmUp,
                counting.isEmpty() ? "not counted (no hardware counter; run under callgrind with "
                                     "VELMO_CALLGRIND_OUT for counts)"
                                   : qPrintable(counting));
    std::printf("%-11s %7s %11s %11s %7s %14s %14s %7s\n", "benchmark", "inner", "VBScript ms", "Lua ms", "ratio",
                "VBScript instr", "Lua instr", "ratio");
    std::vector<double> timeRatios, countRatios;
    bool met = true;
    for (const Benchmark& b : Benchmarks) {
        if (!only.isEmpty() && only.compare(QLatin1String(b.name), Qt::CaseInsensitive) != 0)
            continue;
        const Figures f = measure(b, once, counter);
        std::printf("%-11s %7d %11.2f %11.2f %7.2f %14.0f %14.0f %7.2f\n", b.name, b.inner, f.vbsMs, f.luaMs,
                    f.timeRatio, f.vbsInstructions, f.luaInstructions, f.instructionRatio);
        std::fflush(stdout);
        timeRatios.push_back(f.timeRatio);
        const QByteArray label = QByteArray("Are We Fast Yet ") + b.name + ", time";
        met &= bench::result(label.constData(), "Lua 5.4", f.timeRatio, GoalEach);
        if (f.instructionRatio > 0) {
            countRatios.push_back(f.instructionRatio);
            const QByteArray counted = QByteArray("Are We Fast Yet ") + b.name + ", instructions";
            met &= bench::result(counted.constData(), "Lua 5.4", f.instructionRatio, GoalEach);
        }
    }
    if (timeRatios.size() > 1) {
        const double time = geometricMean(timeRatios);
        std::printf("%-11s %7s %11s %11s %7.2f", "geo. mean", "", "", "", time);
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
