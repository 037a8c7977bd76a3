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
