#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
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

// While it lives, no file of this process grows past `bytes`, as on a disk
// that fills up: a write past it fails with "File too large" (the signal the
// system would send is ignored meanwhile). Root is held to it as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
};

// Runs work in a child process (a fork), so that what it changes of the
// process (a limit, a file system of its own) ends with it; gives the text
// work returns, or why the child failed.
inline QString inChild(const std::function<QString()> &work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        QByteArray out;
        try {
            out = work().toUtf8();
        } catch (...) {
            out = "<exception in the child>";
        }
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(pipeEnds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0 && errno != EINTR)
                break;
            done += n > 0 ? n : 0;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray out;
    char piece[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], piece, sizeof piece);
        if (n > 0)
            out.append(piece, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the child failed: status %1>").arg(status);
    return QString::fromUtf8(out);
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
