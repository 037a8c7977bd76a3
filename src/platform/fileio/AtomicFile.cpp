#include "AtomicFile.h"
#include "InputFile.h"
#include "NativeName.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {
AtomicFile::DeviceFilter &deviceFilter()
{
    static AtomicFile::DeviceFilter filter;
    return filter;
}

AtomicFile::FolderSync &folderSync()
{
    static AtomicFile::FolderSync sync;
    return sync;
}

AtomicFile::OpenHook &openHook()
{
    static AtomicFile::OpenHook hook;
    return hook;
}

// Large files go out in pieces, so a failure part-way is seen where it happens.
constexpr qint64 ChunkBytes = 1 << 20;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The longest file name the folder takes.
qsizetype nameLimit(const QByteArray &folder)
{
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX);
}

QByteArray folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
}

// The target with symbolic links followed, as far as they lead. Links are
// read as bytes: a target named in another encoding than UTF-8 is the file
// written, not a new one named after its text.
QByteArray followLinks(const QString &path)
{
    QByteArray target = NativeName::bytesOf(path);
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray next = NativeName::linkTarget(target);
        if (next.isEmpty())
            break;
        target = next;
    }
    return target;
}

// The name written: a user's file where its links lead, the program's own
// file at its own name.
QByteArray targetOf(const QString &path, AtomicFile::NamedBy namedBy)
{
    return namedBy == AtomicFile::NamedBy::User ? followLinks(path) : NativeName::bytesOf(path);
}

// Why the rename may not put a file in target's place; empty when it may:
// nothing is there, or a regular file (for the program's own file, one of
// the user's own). A name that cannot be looked at is left to the rename
// to report. A device, FIFO or socket (or a link the program did not
// follow) is never replaced by a regular file.
QString refusal(const QByteArray &target, AtomicFile::NamedBy namedBy)
{
    struct stat info {};
    if (::lstat(target.constData(), &info) != 0)
        return {};
    if (S_ISREG(info.st_mode))
        return namedBy == AtomicFile::NamedBy::User || info.st_uid == ::geteuid() ? QString() : systemReason(EPERM);
    if (S_ISDIR(info.st_mode))
        return systemReason(EISDIR);
    return InputFile::notRegular();
}

// A rename is on disk only once its folder is: until then a power loss can
// bring the old file back after the user was told it was saved. A file
// system that cannot sync a folder (EINVAL) or is read-only is no failure,
// nor a folder that cannot be opened for it. False with errno set.
bool syncFolderOf(const QByteArray &file)
{
    const int fd = ::open(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const AtomicFile::FolderSync &sync = folderSync();
    const int result = sync ? sync(fd) : ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return result == 0 || error == EINVAL || error == EROFS;
}

// The mode of the regular file target, when there is one.
bool regularFileMode(const QByteArray &target, struct stat &info)
{
    return ::stat(target.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives the file behind fd the permission bits (and where the user may, the
// group) of the file it replaces; as cp does, never a set-user, set-group or
// sticky bit, which the file's new owner did not set. False with errno set
// when the mode could not be given.
bool takeModeOf(int fd, const struct stat &old)
{
    if (::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Not a group of the user's: the file stays in the user's group.
    }
    return ::fchmod(fd, old.st_mode & 0777) == 0;
}

// The name of the temporary file beside target: target's name and a random
// suffix, cut (never inside a character) to at most maxNameBytes bytes.
QByteArray temporaryBeside(const QByteArray &target, qsizetype maxNameBytes)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".");
    for (int i = 0; i < 6; ++i)
        suffix += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = target.mid(slash + 1);
    const qsizetype room = std::max<qsizetype>(1, maxNameBytes - suffix.size());
    if (name.size() > room) {
        qsizetype cut = room;
        // Back up over UTF-8 continuation bytes to a character's start.
        while (cut > 0 && (uchar(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return target.left(slash + 1) + name + suffix;
}

// Creates a file under a free temporary name beside target with the mode the
// finished file will have: a replaced regular file's permission bits, else
// the mode a new file gets (0666 less the umask). A replaced file's mode is
// given while the file is still empty (it is made private, 0600, until
// then), so nothing written into it is ever readable by more users than the
// target's. Its descriptor, or -1 with errno set.
int createBeside(const QByteArray &target, QByteArray &temporary, qsizetype spareNameBytes = 0)
{
    struct stat old {};
    const bool replacing = regularFileMode(target, old);
    const qsizetype limit = nameLimit(folderOf(target)) - spareNameBytes;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryBeside(target, limit);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0) {
            if (!replacing || takeModeOf(fd, old))
                return fd;
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.constData());
            temporary.clear();
            errno = error;
            return -1;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary.clear();
    errno = error;
    return -1;
}

} // namespace

AtomicFile::AtomicFile(const QString &path, NamedBy namedBy)
    : m_path(path), m_namedBy(namedBy), m_file(std::make_unique<QFile>())
{
}

AtomicFile::~AtomicFile()
{
    cancel();
}

QFileDevice &AtomicFile::file()
{
    return *m_file;
}

QString AtomicFile::temporaryName(const QString &target, qsizetype maxNameBytes)
{
    return NativeName::toPath(temporaryBeside(NativeName::bytesOf(target), maxNameBytes));
}

void AtomicFile::discardTemporary()
{
    if (m_file->isOpen())
        m_file->close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

bool AtomicFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    return false;
}

bool AtomicFile::open()
{
    m_error.clear();
    discardTemporary();
    if (const OpenHook &hook = openHook())
        hook(m_path);
    m_target = targetOf(m_path, m_namedBy);
    if (const QString refused = refusal(m_target, m_namedBy); !refused.isEmpty())
        return fail(refused);
    struct stat old {};
    if (regularFileMode(m_target, old) && ::access(m_target.constData(), W_OK) != 0)
        return fail(systemReason(errno));
    // A replaced file keeps its mode.
    const int fd = createBeside(m_target, m_temporary);
    if (fd < 0)
        return fail(systemReason(errno));
    if (!m_file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        const QString reason = m_file->errorString();
        discardTemporary();
        return fail(reason);
    }
    m_open = true;
    if (const DeviceFilter &filter = deviceFilter()) {
        m_filter = filter(*m_file);
        if (m_filter && !m_filter->isOpen() && !m_filter->open(QIODevice::WriteOnly))
            return fail(m_filter->errorString());
    }
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (!m_open)
        return fail(QStringLiteral("The file is not open"));
    if (!m_error.isEmpty())
        return false;
    QIODevice &out = m_filter ? *m_filter : static_cast<QIODevice &>(*m_file);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wanted = std::min<qint64>(ChunkBytes, bytes.size() - done);
        const qint64 written = out.write(bytes.data() + done, wanted);
        if (written <= 0) {
            const QString reason = out.errorString();
            return fail(reason.isEmpty() || reason == QStringLiteral("Unknown error")
                            ? systemReason(errno ? errno : EIO)
                            : reason);
        }
        done += written;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!m_open)
        return fail(QStringLiteral("The file is not open"));
    if (!m_error.isEmpty()) {
        cancel();
        return false;
    }
    if (m_filter) {
        m_filter->close();
        m_filter.reset();
    }
    // Delayed allocation may report a full disk only here.
    if (!m_file->flush()) {
        fail(m_file->errorString());
        cancel();
        return false;
    }
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(systemReason(errno));
        cancel();
        return false;
    }
    m_open = false;
    m_file->close();
    // Again just before the rename: something else may have been put there
    // since open().
    if (const QString refused = refusal(m_target, m_namedBy); !refused.isEmpty()) {
        discardTemporary();
        return fail(refused);
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int error = errno;
        discardTemporary();
        return fail(systemReason(error));
    }
    m_temporary.clear();
    if (!syncFolderOf(m_target))
        return fail(systemReason(errno));
    return true;
}

void AtomicFile::cancel()
{
    m_filter.reset();
    m_open = false;
    discardTemporary();
}

QString AtomicFile::createTemporary(const QString &target, QString *error, qsizetype spareNameBytes)
{
    QByteArray temporary;
    const int fd = createBeside(followLinks(target), temporary, spareNameBytes);
    if (fd < 0) {
        if (error)
            *error = systemReason(errno);
        return {};
    }
    ::close(fd);
    return NativeName::toPath(temporary);
}

bool AtomicFile::replace(const QString &temporary, const QString &target, QString *error)
{
    const QByteArray finalTarget = followLinks(target);
    const QByteArray temporaryBytes = NativeName::bytesOf(temporary);
    auto failed = [error](int reason) {
        if (error)
            *error = systemReason(reason);
        return false;
    };
    struct stat old {};
    const int fd = ::open(temporaryBytes.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    // The target's mode again, in case it changed since the temporary file was
    // made (a library may also have written through a file of its own); then
    // on disk before the rename, as commit() does (a file system that cannot
    // sync is no failure).
    const bool ready = (!regularFileMode(finalTarget, old) || takeModeOf(fd, old))
                       && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    const int reason = errno;
    ::close(fd);
    if (!ready)
        return failed(reason);
    if (const QString refused = refusal(finalTarget, NamedBy::User); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    if (::rename(temporaryBytes.constData(), finalTarget.constData()) != 0 || !syncFolderOf(finalTarget)) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    return true;
}

bool AtomicFile::canWrite(const QString &path, QString *error)
{
    const QByteArray file = followLinks(path);
    const QByteArray folder = folderOf(file);
    struct stat info {};
    int failure = 0;
    if (::stat(folder.constData(), &info) != 0)
        failure = errno;
    else if (!S_ISDIR(info.st_mode))
        failure = ENOTDIR;
    else if (::access(folder.constData(), W_OK | X_OK) != 0)
        failure = errno;
    else if (::stat(file.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        failure = EISDIR;
    else if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        failure = errno;
    const QString reason = failure != 0 ? systemReason(failure) : refusal(file, NamedBy::User);
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

bool AtomicFile::write(const QString &path, QByteArrayView bytes, QString *error, NamedBy namedBy)
{
    AtomicFile file(path, namedBy);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void AtomicFile::setDeviceFilterForTesting(DeviceFilter filter)
{
    deviceFilter() = std::move(filter);
}

void AtomicFile::setFolderSyncForTesting(FolderSync sync)
{
    folderSync() = std::move(sync);
}

void AtomicFile::setOpenHookForTesting(OpenHook hook)
{
    openHook() = std::move(hook);
}

} // namespace fileio
