// Start-up: time from starting velmo on the demo application to its first
// painted main window, against a minimal Qt main window started the same way
// in the same run (bound 3x, and under 1 s). Both are separate processes with
// the first-paint marker; the median of several alternating rounds is taken.
// Offscreen; exits non-zero when a bound is missed.
// Run: bench/bench_startup

#include "../FirstPaint.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 15;
using bench::runHelper;
using bench::timeToFirstPaint;
} // namespace

int main(int argc, char *argv[])
{
    bench::prepareOffscreenRun();
    bench::PrivateHome home;
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();

    QProcessEnvironment env;
    const QString bin = QStringLiteral(VELMO_BIN_DIR);
    if (!bench::prepareProgramHome(home, QStringLiteral(VELMO_PROGRAM_DIR), bin, QStringLiteral(KEYSTASH_LIBRARY), &env))
        return 2;
    const QString demo = home.filePath(QStringLiteral("demo"));
    if (runHelper(bin + QStringLiteral("/velmo-make-demo"), {demo}, env) != 0) {
        std::fprintf(stderr, "the demo could not be made\n");
        return 2;
    }
    env.insert(QStringLiteral("VELMO_FIRST_PAINT_MARKER"), QStringLiteral("1"));

    const QString minimal = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_minimal");
    const QStringList velmoArgs{demo + QStringLiteral("/Demo.vmp")};
    // One untimed start each, so both meet warm file caches.
    timeToFirstPaint(minimal, {}, env);
    timeToFirstPaint(bin + QStringLiteral("/velmo"), velmoArgs, env);
    std::vector<double> baseline, velmo;
    for (int i = 0; i < kRounds; ++i) {
        baseline.push_back(timeToFirstPaint(minimal, {}, env));
        velmo.push_back(timeToFirstPaint(bin + QStringLiteral("/velmo"), velmoArgs, env));
        if (baseline.back() < 0 || velmo.back() < 0)
            return 1;
    }
    const bool ok = bench::report("velmo on the demo, first paint", bench::median(velmo), bench::median(baseline), 3.0,
                                  1000.0, "a minimal Qt main window");
    return ok ? 0 : 1;
}
