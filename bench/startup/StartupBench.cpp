// Start-up: time from starting velmo on the demo application to its first
// painted main window, against a minimal Qt main window started the same way
// in the same run (bound 3x, and under 1 s). Both are separate processes with
// the first-paint marker; the median of several alternating rounds is taken.
// Offscreen; exits non-zero when a bound is missed.
// Run: bench/bench_startup

#include "../BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 15;

// Milliseconds from starting the program to its marker line; -1 when it
// never came.
double timeToFirstPaint(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    double ms = -1;
    QByteArray out;
    while (process.waitForReadyRead(20000)) {
        out += process.readAllStandardOutput();
        if (out.contains("first-paint")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (ms < 0)
        std::fprintf(stderr, "%s: no first paint\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
    return ms;
}

int runHelper(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

int main(int argc, char *argv[])
{
    bench::prepareOffscreenRun();
    bench::PrivateHome home;
    QCoreApplication app(argc, argv);

    // The program folder's files, as an installation has them beside velmo.
    const QDir programFolder(QStringLiteral(VELMO_PROGRAM_DIR));
    for (const QString &file : programFolder.entryList(QDir::Files))
        QFile::copy(programFolder.filePath(file), home.filePath(file));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile(home.filePath(QStringLiteral("runtime"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // No print job may reach a real printer.
    env.insert(QStringLiteral("CUPS_SERVER"), home.filePath(QStringLiteral("no-cups-here.sock")));
    const QString bin = QStringLiteral(VELMO_BIN_DIR);
    if (runHelper(bin + QStringLiteral("/velmo-regsvr"), {QStringLiteral("-s"), QStringLiteral(KEYSTASH_LIBRARY)}, env)
        != 0) {
        std::fprintf(stderr, "Keystash could not be registered\n");
        return 2;
    }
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
