#pragma once

// Starting velmo as a separate process and timing it to its first painted
// main window (the program's first-paint marker), in a private home that
// has the program folder's files and Keystash registered.

#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace bench {

// Milliseconds from starting the program to its marker line; -1 when it
// never came.
inline double timeToFirstPaint(const QString &program, const QStringList &args, const QProcessEnvironment &env)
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
    // Whether the program was still starting or had ended, and how: a miss
    // on a loaded machine and a crash of the program read alike otherwise.
    const char *why = process.state() != QProcess::NotRunning ? "still starting"
                      : process.exitStatus() == QProcess::CrashExit ? "it crashed"
                                                                    : "it ended";
    const double waitedMs = double(timer.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (ms < 0)
        std::fprintf(stderr, "%s: no first paint (%s after %.0f ms)\n%s\n", qPrintable(program), why, waitedMs,
                     process.readAllStandardError().constData());
    return ms;
}

// The exit code of a helper program run to its end; -1 when it did not end.
inline int runHelper(const QString &program, const QStringList &args, const QProcessEnvironment &env)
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

// The environment of a velmo started in home: the program folder's files
// beside it as an installation has them, its own settings, data and cache,
// no printer, and Keystash registered (false when it could not be).
inline bool prepareProgramHome(const PrivateHome &home, const QString &programDir, const QString &binDir,
                               const QString &keystash, QProcessEnvironment *env)
{
    const QDir programFolder(programDir);
    for (const QString &file : programFolder.entryList(QDir::Files))
        QFile::copy(programFolder.filePath(file), home.filePath(file));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile(home.filePath(QStringLiteral("runtime"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    *env = QProcessEnvironment::systemEnvironment();
    env->insert(QStringLiteral("HOME"), home.path());
    env->insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env->insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env->insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // No print job may reach a real printer.
    env->insert(QStringLiteral("CUPS_SERVER"), home.filePath(QStringLiteral("no-cups-here.sock")));
    if (runHelper(binDir + QStringLiteral("/velmo-regsvr"), {QStringLiteral("-s"), keystash}, *env) != 0) {
        std::fprintf(stderr, "Keystash could not be registered\n");
        return false;
    }
    return true;
}

} // namespace bench
