// Runs each program of programs/ in the VBScript engine and in Lua 5.4, both
// in this process (SideBySide.h), and prints the times, their ratio
// VBScript / Lua for the same work and the instructions beside: each run
// compiles and runs the program in a fresh engine (a fresh Lua state), and
// its result must be the program's known one. Then the "Are We Fast Yet?"
// suite, the same way (AreWeFastYet.cpp).
//
// Arguments: a program's name, "memory", "awfy" or a suite benchmark's name
// runs only that; --once runs each program and each of the suite's
// benchmarks one warm-up and one measured time (for callgrind, which cannot
// read this build's compressed, split debug information, on copies without it:
//   d=$(mktemp -d); for f in build/bin/bench_vbscript build/bin/*.so; do
//   objcopy --strip-debug "$f" "$d/${f##*/}"; done; LD_LIBRARY_PATH="$d"
//   VELMO_CALLGRIND_OUT="$d/cg" valgrind --tool=callgrind
//   --callgrind-out-file="$d/cg" "$d/bench_vbscript" awfy --once).
// Exits 1 when a goal is missed, as every benchmark does.

#include "AreWeFastYet.h"
#include "../BenchSupport.h"
#include "EmbeddedLua.h"
#include "InstructionCounter.h"
#include "SideBySide.h"

#include "vbscript/ScriptControl.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// The goal: every program's same-work ratio (the last column) at most this.
constexpr double GoalRatio = 1.5;

constexpr int WarmUp = 2;
constexpr int Rounds = 7;

struct Program {
    const char* name;
    double result;              // what both sides' programs leave in Result / result
    double instructionGoal = 0; // the instruction ratio's goal where one is set (when counted)
};

// Fibonacci is nearly all calls of a script procedure: its instructions,
// the whole run's (the fresh engine's compile included), at most 1.3 times
// Lua's for the same calls.
const Program Programs[] = {
    {"numeric_loop", 9e12},          {"fibonacci", 196418, 1.3},     {"string_building", 20000},
    {"array_sum", 500000500000},     {"host_calls", 500000500000},   {"method_calls", 500000500000},
    {"string_functions", 1141782},   {"currency_mix", 59719960.02},
};

// The host object of the host-call program, the same on both sides.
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

QByteArray readProgram(const QString& name)
{
    QFile file(QStringLiteral(VBS_BENCH_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A program in a fresh engine each run: compile and run are timed.
class VbscriptProgram : public bench::Side {
public:
    VbscriptProgram(const QByteArray& text, double result) : m_text(QString::fromUtf8(text)), m_result(result) {}

    void prepare() override
    {
        m_control.reset();
        m_control = std::make_unique<vbs::ScriptControl>();
        m_control->addObject(QStringLiteral("Counter"), automation::Variant(automation::makeRef<Counter>()));
    }
    bool run() override
    {
        try {
            m_control->addCode(m_text);
            return m_control->eval(QStringLiteral("Result")).toDouble() == m_result;
        } catch (const automation::Error&) {
            qFatal("script failed: %s (line %d)", qPrintable(m_control->error().description),
                   m_control->error().line);
        }
    }

private:
    QString m_text;
    double m_result;
    std::unique_ptr<vbs::ScriptControl> m_control;
};

// The Counter as Lua's C API offers a host object: a userdata holding it,
// whose methods are C functions found through its metatable, each checking
// its object and argument as a binding must. A call crosses from the
// interpreter into C++ and back, as the engine's call of a host method does.
const char CounterType[] = "Counter";

Counter* luaCounter(lua_State* state)
{
    return *static_cast<Counter**>(luaL_checkudata(state, 1, CounterType));
}

int luaCounterAdd(lua_State* state)
{
    luaCounter(state)->Add(luaL_checknumber(state, 2));
    return 0;
}

int luaCounterTotal(lua_State* state)
{
    lua_pushnumber(state, luaCounter(state)->total());
    return 1;
}

void setLuaCounter(lua_State* state, Counter* counter)
{
    *static_cast<Counter**>(lua_newuserdatauv(state, sizeof counter, 0)) = counter;
    if (luaL_newmetatable(state, CounterType)) {
        static const luaL_Reg methods[] = {{"Add", luaCounterAdd}, {"Total", luaCounterTotal}, {nullptr, nullptr}};
        luaL_newlib(state, methods);
        lua_setfield(state, -2, "__index");
    }
    lua_setmetatable(state, -2);
    lua_setglobal(state, "Counter");
}

// The program in a fresh Lua state each run: compile and run are timed.
class LuaProgram : public bench::Side {
public:
    LuaProgram(const char* name, const QByteArray& text, double result)
        : m_name(name), m_text(text), m_result(result)
    {
    }

    void prepare() override
    {
        m_lua.reset();
        m_counter = automation::makeRef<Counter>();
        m_lua = std::make_unique<EmbeddedLua>();
        setLuaCounter(m_lua->state(), m_counter.get());
    }
    bool run() override
    {
        m_lua->run(m_text, m_name);
        lua_State* state = m_lua->state();
        lua_getglobal(state, "result");
        int isNumber = 0;
        const double result = lua_tonumberx(state, -1, &isNumber);
        lua_pop(state, 1);
        return isNumber && result == m_result;
    }

private:
    const char* m_name;
    QByteArray m_text;
    double m_result;
    automation::Ref<Counter> m_counter;
    std::unique_ptr<EmbeddedLua> m_lua;
};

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
    // Both sides warm alike: the process keeps what it frees for the next
    // run, big blocks included. Else malloc maps each block of megabytes
    // afresh and gives the heap's top back, and every run of a program with
    // large texts or arrays takes fresh pages from the kernel, which costs
    // far more than the work on a shared machine (and the side that frees
    // more pays it alone).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    QStringList arguments = app.arguments().mid(1);
    const bool once = arguments.removeAll(QStringLiteral("--once")) > 0;
    // An optional argument picks one program (for profiling).
    const QString only = arguments.value(0);
    bool allMet = true;
    bool anyProgram = only.isEmpty();
    for (const Program& program : Programs)
        anyProgram = anyProgram || only == QLatin1String(program.name);
    bench::InstructionCounter counter;
    if (anyProgram) {
        std::printf("goal: same-work ratio <= %.2f (VBScript / Lua 5.4, both in this process, compile and run "
                    "in a fresh engine; median of %d rounds after %d of warm-up); instructions: %s; "
                    "pf: page faults a run\n",
                    GoalRatio, once ? 1 : Rounds, once ? 1 : WarmUp, bench::countingNote(counter));
        std::printf("%-16s %12s %12s %8s %14s %14s %8s %8s %8s\n", "program", "VBScript ms", "Lua ms", "ratio",
                    "VBScript instr", "Lua instr", "ratio", "VBS pf", "Lua pf");
    }
    for (const Program& program : Programs) {
        const QString base = QString::fromLatin1(program.name);
        if (!only.isEmpty() && only != base)
            continue;
        VbscriptProgram vbs(readProgram(base + QStringLiteral(".vbs")), program.result);
        LuaProgram lua(program.name, readProgram(base + QStringLiteral(".lua")), program.result);
        const bench::SideBySide m =
            bench::compareSides(vbs, lua, once ? 1 : WarmUp, once ? 1 : Rounds, counter, program.name);
        allMet = allMet && m.timeRatio <= GoalRatio;
        std::printf("%-16s %12.2f %12.2f %8.2f %14.0f %14.0f %8.2f %8.0f %8.0f\n", program.name, m.vbsMs, m.luaMs,
                    m.timeRatio, m.vbsInstructions, m.luaInstructions, m.instructionRatio, m.vbsPageFaults,
                    m.luaPageFaults);
        const QByteArray label = QByteArray("VBScript ") + program.name + ", same work";
        bench::result(label.constData(), "Lua 5.4 in this process", m.timeRatio, GoalRatio);
        if (program.instructionGoal > 0 && m.instructionRatio > 0) {
            const QByteArray counted = QByteArray("VBScript ") + program.name + ", instructions";
            allMet = bench::result(counted.constData(), "Lua 5.4 in this process", m.instructionRatio,
                                   program.instructionGoal)
                && allMet;
        }
    }
    if (only.isEmpty() || only == QLatin1String("memory"))
        checkMemory();
    if (anyProgram)
        std::printf("%s\n", allMet ? "goal met" : "goal missed");
    if (only.isEmpty() || !anyProgram)
        allMet = runAreWeFastYet(only == QLatin1String("awfy") ? QString() : only, once, counter) && allMet;
    return allMet ? 0 : 1;
}
