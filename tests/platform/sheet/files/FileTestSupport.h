#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Runs Debian's python3 (with openpyxl, a second .xlsx implementation) on a
// script; the script's standard output is the result.
inline QString runPython(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return QString();
    }
    if (p.exitCode() != 0)
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Runs a tool (pdftotext, pdfinfo …) and gives its standard output.
inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// In a child process: makes folder a file system of its own (tmpfs) of
// `bytes` bytes, seen by this process alone (a user and mount namespace of
// its own; no privilege needed). False where the system allows no user
// namespaces.
inline bool mountSmallFileSystem(const QString &folder, qint64 bytes)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char *file, const QByteArray &text) {
        QFile f(QString::fromLatin1(file));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    put("/proc/self/setgroups", "deny");
    if (!put("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
        || !put("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("none", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// Fills the file system of folder with the file `name` until only `free`
// bytes are left free.
inline bool fillLeaving(const QString &folder, const QString &name, qint64 free)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const qint64 available = qint64(info.f_bavail) * qint64(info.f_frsize);
    QFile filler(folder + QLatin1Char('/') + name);
    return available > free && filler.open(QIODevice::WriteOnly)
           && filler.write(QByteArray(available - free, 'f')) == available - free && filler.flush();
}
