#pragma once

// Timing helpers shared by the plain timed benchmarks.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace benchtiming {

// The fastest of `rounds` runs in milliseconds; setUp runs untimed before each.
inline double best(const std::function<void()> &setUp, const std::function<void()> &run, int rounds = 5)
{
    double fastest = 1e12;
    for (int i = 0; i < rounds; ++i) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// Prints one line; true when ms is within factor times the baseline (and
// under limitMs when one is given).
inline bool report(const char *what, double ms, double baseline, double factor, double limitMs = 0)
{
    const bool ok = ms <= baseline * factor && (limitMs <= 0 || ms < limitMs);
    std::printf("%-34s %9.2f ms  baseline %9.2f ms  ratio %5.2f (max %.1f)%s  %s\n", what, ms, baseline,
                ms / baseline, factor, limitMs > 0 ? "  < 1 s" : "", ok ? "ok" : "MISSED");
    return ok;
}

} // namespace benchtiming
