#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
