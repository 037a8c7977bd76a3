/*
 * Runs two sides in turn and reduces their figures to medians. After the unrecorded warm-up, each
 * round sends both sides through runOnce, which appends one time, one count and one fault figure
 * to that side's Runs. The last entries of both therefore belong to the same round when its ratios
 * are taken. A wrong result ends the process, in warm-up too.
 */
#include "SideBySide.h"

#include "../BenchSupport.h"
#include "InstructionCounter.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <vector>

namespace bench {

namespace {

struct Runs {
    std::vector<double> ms, instructions, pageFaults;
};

// The fresh pages the kernel has handed this process so far.
long pageFaults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void runOnce(Side& side, InstructionCounter& counter, Runs& runs, const char* what, const char* language)
{
    // Preparation comes before the first fault reading, so neither its time nor its pages count.
    // The counter starts before the timer and stops after it, which keeps the counter's own calls
    // out of the time.
    side.prepare();
    const long faultsBefore = pageFaults();
    QElapsedTimer timer;
    counter.start();
    timer.start();
    const bool ok = side.run();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    const double count = counter.stop();
    const long faults = pageFaults() - faultsBefore;
    if (!ok)
        qFatal("%s (%s): wrong result", what, language);
    runs.ms.push_back(elapsed);
    runs.instructions.push_back(count);
    runs.pageFaults.push_back(double(faults));
}

} // namespace

SideBySide compareSides(Side& vbs, Side& lua, int warmUp, int rounds, InstructionCounter& counter,
                        const char* what)
{
    const auto warm = [what](Side& side, const char* language) {
        side.prepare();
        if (!side.run())
            qFatal("%s (%s): wrong result", what, language);
    };
    for (int i = 0; i < warmUp; ++i) {
        warm(vbs, "VBScript");
        warm(lua, "Lua");
    }
    Runs v, l;
    std::vector<double> timeRatio, countRatio;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            runOnce(vbs, counter, v, what, "VBScript");
            runOnce(lua, counter, l, what, "Lua");
        } else {
            runOnce(lua, counter, l, what, "Lua");
            runOnce(vbs, counter, v, what, "VBScript");
        }
        // Ratios are taken per round: times 2, 4, 9 against 1, 4, 3 give 2, 1, 3 and a median of
        // 2, where the medians 4 and 3 would give 1.33.
        timeRatio.push_back(v.ms.back() / l.ms.back());
        const double vc = v.instructions.back(), lc = l.instructions.back();
        // An uncounted run holds -1, and two of them would otherwise divide to a believable 1.
        countRatio.push_back(vc > 0 && lc > 0 ? vc / lc : -1);
    }
    return {median(v.ms),           median(l.ms),           median(timeRatio),
            median(v.instructions), median(l.instructions), median(countRatio),
            median(v.pageFaults),   median(l.pageFaults)};
}

const char* countingNote(const InstructionCounter& counter)
{
    if (counter.source().isEmpty())
        return "not counted (no hardware counter; run under callgrind with VELMO_CALLGRIND_OUT for counts)";
    return counter.source() == QLatin1String("callgrind") ? "callgrind" : "hardware counter";
}

} // namespace bench
