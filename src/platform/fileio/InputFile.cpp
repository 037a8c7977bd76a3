#include "InputFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

// Refuses anything but a regular file within the limit.
bool acceptable(const struct stat &info, qint64 limit, QString *reason)
{
    if (!S_ISREG(info.st_mode))
        return refuse(reason, InputFile::notRegular());
    if (qint64(info.st_size) > limit)
        return refuse(reason, InputFile::tooLarge(info.st_size));
    return true;
}

} // namespace

QString InputFile::tooLarge(qint64 bytes)
{
    return QStringLiteral("too large: %1 bytes").arg(bytes);
}

QString InputFile::notRegular()
{
    return QStringLiteral("not a regular file");
}

bool InputFile::check(const QString &path, qint64 limit, QString *reason)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return refuse(reason, systemReason(errno));
    return acceptable(info, limit, reason);
}

// Opens path for reading once it is known to be an acceptable file; its
// descriptor (and size in info), or -1 with the reason.
static int openChecked(const QString &path, qint64 limit, struct stat &info, QString *reason)
{
    // Looked at first, so that a device is never opened at all; opened
    // without blocking and looked at again, in case the name changed between.
    if (!InputFile::check(path, limit, reason))
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse(reason, systemReason(errno));
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        refuse(reason, systemReason(errno));
        ::close(fd);
        return -1;
    }
    if (!acceptable(info, limit, reason)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<QByteArray> InputFile::readStart(const QString &path, qint64 limit, qsizetype count, QString *reason)
{
    struct stat info {};
    const int fd = openChecked(path, limit, info, reason);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            refuse(reason, systemReason(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += got;
    }
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}

std::unique_ptr<QFile> InputFile::open(const QString &path, qint64 limit, QString *reason)
{
    struct stat info {};
    const int fd = openChecked(path, limit, info, reason);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        refuse(reason, file->errorString());
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> InputFile::read(const QString &path, qint64 limit, QString *reason)
{
    struct stat info {};
    const int fd = openChecked(path, limit, info, reason);
    if (fd < 0)
        return std::nullopt;
    // The size stat gave is read into place; past it a small probe finds the
    // end (or what a growing file added, never more than the limit), so the
    // buffer is never doubled just to see that nothing follows.
    // Allocated at that size exactly (resize() would leave room to grow).
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    char probe[64 * 1024];
    qint64 done = 0;
    while (done <= limit) {
        const bool inPlace = done < bytes.size();
        char *into = inPlace ? bytes.data() + done : probe;
        const size_t wanted = inPlace ? size_t(bytes.size() - done) : sizeof probe;
        const ssize_t got = ::read(fd, into, wanted);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            refuse(reason, systemReason(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (!inPlace && done + got <= limit)
            bytes.append(probe, qsizetype(got));
        done += got;
    }
    ::close(fd);
    if (done > limit) {
        refuse(reason, tooLarge(done));
        return std::nullopt;
    }
    bytes.resize(qsizetype(done));
    return bytes;
}

} // namespace fileio
