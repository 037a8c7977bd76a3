#pragma once

#include <QString>

namespace bench {
class InstructionCounter;
}

// The "Are We Fast Yet?" benchmarks (awfy/), each written in VBScript and in
// Lua to the suite's rules, run in this process on both sides: the engine as
// a ScriptControl, Lua 5.4 embedded. Prints the table and the result lines;
// true when every goal is met. `only` picks one benchmark (empty: all);
// `once` runs a single measured iteration each (for callgrind); `counter`
// counts the instructions beside the times.
bool runAreWeFastYet(const QString& only, bool once, bench::InstructionCounter& counter);
