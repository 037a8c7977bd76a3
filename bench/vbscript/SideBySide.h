#pragma once

// The harness both parts of bench_vbscript measure with, the engine against
// Lua 5.4 in this process: a few runs warm each side up, then the measured
// runs alternate between the sides, VBScript first in even rounds and Lua
// first in odd ones, so that both meet the same load and the same warm
// memory. Each figure is the median over the measured runs; the ratios are
// VBScript / Lua, the median of the rounds' ratios.

namespace bench {

class InstructionCounter;

// One side's piece of work.
class Side {
public:
    virtual ~Side() = default;
    // Untimed, before every run (a fresh engine, say).
    virtual void prepare() {}
    // The timed work; false when its result is wrong.
    virtual bool run() = 0;
};

struct SideBySide {
    double vbsMs, luaMs, timeRatio;
    double vbsInstructions, luaInstructions, instructionRatio;   // -1: not counted
    // Fresh pages a run took from the kernel: on the shared machines each
    // costs about a hundred times what it does on a desktop, so a side
    // that meets many measures the machine more than itself.
    double vbsPageFaults, luaPageFaults;
};

// Ends the benchmark on a wrong result: a side that stops early must not
// look fast.
SideBySide compareSides(Side& vbs, Side& lua, int warmUp, int rounds, InstructionCounter& counter,
                        const char* what);

// The heading of the instruction columns: where the counts come from.
const char* countingNote(const InstructionCounter& counter);

} // namespace bench
