#pragma once

// What the timed programs under bench/ share: timing a piece of work, the
// median of several rounds, the resident memory, and a private home for the
// run (program folder, settings, registry) so nothing of the user's is read
// or written.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How long `work` takes, in milliseconds.
template <typename F>
double millis(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The process's peak resident memory so far (VmHWM), in megabytes.
inline double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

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

// The one line per measured figure that tools/run-benchmarks.sh reads into its
// table: what was measured, the anchor it is compared with, the figure (a
// ratio, or a value in `unit`) and the goal it must not exceed. The goal is
// stated here, by the benchmark, and nowhere else. True when it is met.
inline bool result(const char *what, const char *anchor, double value, double goal, const char *unit = "")
{
    const bool ok = value <= goal;
    std::printf("@result|%s|%s|%.2f%s|<= %.2f%s|%s\n", what, anchor, value, unit, goal, unit,
                ok ? "meets" : "misses");
    std::fflush(stdout);
    return ok;
}

// How the cost per row grows from the smaller size to the larger one, as a
// result line (sized benchmarks run at two sizes).
inline bool growth(const char *what, int smaller, double smallerCost, int larger, double largerCost, double goal)
{
    char label[160];
    std::snprintf(label, sizeof label, "%s, per-row cost at %d rows", what, larger);
    char anchor[64];
    std::snprintf(anchor, sizeof anchor, "per-row cost at %d rows", smaller);
    return result(label, anchor, (largerCost / larger) / (smallerCost / smaller), goal);
}

// Prints the two times and their result line; true when ms is within factor
// times the baseline (and under limitMs when one is given).
inline bool report(const char *what, double ms, double baseline, double factor, double limitMs = 0,
                   const char *anchor = "its baseline")
{
    std::printf("%-34s %9.2f ms  baseline %9.2f ms\n", what, ms, baseline);
    bool ok = result(what, anchor, ms / baseline, factor);
    if (limitMs > 0)
        ok &= result(what, "a time limit", ms, limitMs, " ms");
    return ok;
}

// The sizes a sized benchmark runs at: the sizes given as arguments, else
// the full pair with --full, else the quick pair.
inline std::vector<int> sizes(int argc, char **argv, std::vector<int> quick, std::vector<int> full)
{
    std::vector<int> given;
    bool wantFull = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0)
            wantFull = true;
        else if (std::atoi(argv[i]) > 0)
            given.push_back(std::atoi(argv[i]));
    }
    return !given.empty() ? given : wantFull ? full : quick;
}

// Offscreen, and a word when the build is not optimised; called before the
// application object is made.
inline void prepareOffscreenRun()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifndef NDEBUG
    std::printf("note: built without optimisation; times are not representative\n");
#endif
}

// Points the program folder, the settings and the registry at a folder of
// the run's own; made before the application object.
class PrivateHome {
public:
    PrivateHome()
    {
        qputenv("VELMO_HOME", m_folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
        qputenv("VELMORA_REGISTRY", m_folder.filePath(QStringLiteral("registry")).toUtf8());
    }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

} // namespace bench
