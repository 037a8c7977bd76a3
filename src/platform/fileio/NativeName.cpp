/*
 * Moves file names between the system's bytes and Qt's text through one process-wide table, which
 * pairs a folder's bytes with the text of an open descriptor. toPath() and currentFolder() add to
 * the table when a name is not UTF-8, while bytesOf(), shown() and shownIn() go from the handle's
 * text back to the folder's bytes. Work that depends on the real name, such as cleaning or
 * resolving links, is done on those bytes, and the result comes back through toPath(). A mutex
 * guards the table, and entries are never removed.
 */
#include "NativeName.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace fileio {

namespace {

const QString HandlePrefix = QStringLiteral("/proc/self/fd/");

bool isUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decodes only when made text
    return !decoder.hasError();
}

QByteArray workingFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    return ::getcwd(buffer.data(), buffer.size()) ? QByteArray(buffer.data()) : QByteArray();
}

// A relative name from the process's working folder.
QByteArray absoluteBytes(const QByteArray &name)
{
    if (name.startsWith('/'))
        return name;
    const QByteArray folder = workingFolder();
    if (folder.isEmpty())
        return name;
    return name.isEmpty() || name == "." ? folder : folder + '/' + name;
}

// "." and ".." applied to the parts of a name, as QDir::cleanPath does to text.
QByteArray cleanBytes(const QByteArray &name)
{
    const bool rooted = name.startsWith('/');
    QList<QByteArray> kept;
    for (const QByteArray &part : name.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // A leading ".." has nothing to remove: it is kept in a relative name and dropped at
            // the root. So "a/../../b" becomes "../b", and "/../b" becomes "/b".
            if (!kept.isEmpty() && kept.last() != "..")
                kept.removeLast();
            else if (!rooted)
                kept.append(part);
            continue;
        }
        kept.append(part);
    }
    const QByteArray joined = kept.join('/');
    if (rooted)
        return '/' + joined;
    return joined.isEmpty() ? QByteArray(".") : joined;
}

bool isFolder(const QByteArray &name)
{
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The descriptors behind these entries stay open, so their numbers are not reused and a path
// handed out earlier keeps reaching the same folder.
struct Handles {
    QMutex lock;
    QHash<QByteArray, QString> byFolder; // folder bytes -> /proc/self/fd/N
};

Handles &handles()
{
    static Handles *all = new Handles; // kept open for the whole process
    return *all;
}

// The text that reaches folder: its handle's path, opened once per folder.
// A relative folder is known by its absolute name: the same relative name
// means another folder once the working folder changed.
QString folderHandle(const QByteArray &relativeFolder)
{
    const QByteArray folder = absoluteBytes(relativeFolder);
    Handles &all = handles();
    QMutexLocker locked(&all.lock);
    if (auto it = all.byFolder.constFind(folder); it != all.byFolder.constEnd())
        return *it;
    // O_PATH only locates the folder, so no read permission on it is needed. The lock is still
    // held here, so two threads asking for the same folder share one descriptor.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const QString path = HandlePrefix + QString::number(fd);
    all.byFolder.insert(folder, path);
    return path;
}

// The folder whose handle path starts with, or nothing.
std::optional<std::pair<QByteArray, QString>> handleOf(const QString &path)
{
    if (!path.startsWith(HandlePrefix))
        return std::nullopt;
    Handles &all = handles();
    QMutexLocker locked(&all.lock);
    // The slash matters: without it the handle /proc/self/fd/1 would also claim
    // /proc/self/fd/12/x. The pair is a copy, usable after the lock is released.
    for (auto it = all.byFolder.constBegin(); it != all.byFolder.constEnd(); ++it)
        if (path == it.value() || path.startsWith(it.value() + QLatin1Char('/')))
            return std::make_pair(it.key(), it.value());
    return std::nullopt;
}

} // namespace

QString NativeName::toPath(const QByteArray &name)
{
    if (isUtf8(name))
        return QFile::decodeName(name);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray last = name.mid(slash + 1);
    if (!isUtf8(last)) {
        if (!isFolder(name))
            return QFile::decodeName(name);
        const QString handle = folderHandle(name);
        return handle.isEmpty() ? QFile::decodeName(name) : handle;
    }
    // The last part is valid, so the bytes that are not UTF-8 lie before the last slash. The whole
    // folder part gets a single handle: with descriptor 7, "b.txt" inside it becomes
    // /proc/self/fd/7/b.txt.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    const QString handle = folderHandle(folder);
    if (handle.isEmpty())
        return QFile::decodeName(name);
    return last.isEmpty() ? handle : handle + QLatin1Char('/') + QFile::decodeName(last);
}

QString NativeName::currentFolder()
{
    const QByteArray folder = workingFolder();
    if (folder.isEmpty())
        return QDir::currentPath();
    if (isUtf8(folder))
        return QFile::decodeName(folder);
    const QString handle = folderHandle(folder);
    return handle.isEmpty() ? QDir::currentPath() : handle;
}

bool NativeName::isProcessLocal(const QString &path)
{
    return handleOf(path).has_value();
}

QString NativeName::shown(const QString &path)
{
    const auto handle = handleOf(path);
    if (!handle)
        return path;
    // The table's key is absolute but not cleaned, so it may still hold "." or "..".
    return QDir::cleanPath(QFile::decodeName(handle->first)) + path.mid(handle->second.size());
}

QString NativeName::shownIn(const QString &text)
{
    qsizetype at = text.indexOf(HandlePrefix);
    if (at < 0)
        return text;
    Handles &all = handles();
    // Held for the whole loop, which therefore searches the table directly: handleOf() would lock
    // the same mutex again.
    QMutexLocker locked(&all.lock);
    QString result;
    qsizetype done = 0;
    for (; at >= 0; at = text.indexOf(HandlePrefix, at)) {
        qsizetype end = at + HandlePrefix.size();
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        const QString handle = text.mid(at, end - at);
        const QByteArray folder = end > at + HandlePrefix.size() ? all.byFolder.key(handle) : QByteArray();
        // A number that is not in the table is no folder of ours. Only the search position moves
        // on, not done, so that text is copied unchanged with the next piece.
        if (folder.isEmpty()) {
            at = end;
            continue;
        }
        result += QStringView(text).mid(done, at - done);
        result += QDir::cleanPath(QFile::decodeName(folder));
        done = at = end;
    }
    result += QStringView(text).mid(done);
    return result;
}

QString NativeName::resolved(const QString &folder, const QString &name)
{
    const QString path = name.isEmpty() || QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
    return isProcessLocal(path) ? cleanPath(path) : path;
}

QByteArray NativeName::bytesOf(const QString &path)
{
    if (const auto handle = handleOf(path))
        return handle->first + QFile::encodeName(path.mid(handle->second.size()));
    return QFile::encodeName(path);
}

QString NativeName::cleanPath(const QString &path)
{
    if (!handleOf(path))
        return QDir::cleanPath(path);
    // If handle 7 stands for a folder in /d, /proc/self/fd/7/../x is cleaned as that folder's
    // bytes plus "/../x" and gives /d/x, which needs a handle no longer unless /d itself is not
    // UTF-8.
    return toPath(cleanBytes(bytesOf(path)));
}

QString NativeName::canonicalPath(const QString &path)
{
    char *resolved = ::realpath(bytesOf(path).constData(), nullptr);
    if (!resolved)
        return QString();
    const QByteArray name(resolved);
    std::free(resolved);
    return toPath(name);
}

bool NativeName::sameFile(const QString &a, const QString &b)
{
    const QByteArray first = bytesOf(a), second = bytesOf(b);
    struct stat one {}, other {};
    if (::stat(first.constData(), &one) == 0 && ::stat(second.constData(), &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    // Both are made absolute first, so a relative and an absolute name of the same missing file
    // still match. Links are not followed in this comparison.
    return cleanBytes(absoluteBytes(first)) == cleanBytes(absoluteBytes(second));
}

QByteArray NativeName::linkTarget(const QByteArray &path)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.constData(), buffer.data(), buffer.size());
    // readlink() cuts a long target without an error, so a completely filled buffer is treated as
    // a failure.
    if (length <= 0 || size_t(length) >= buffer.size())
        return QByteArray();
    const QByteArray target(buffer.data(), length);
    if (target.startsWith('/'))
        return target;
    const qsizetype slash = path.lastIndexOf('/');
    // A target "b" read from /a/link becomes /a/b. Only this one link is followed, and any ".." in
    // the target stays.
    return slash < 0 ? target : path.left(slash + 1) + target;
}

} // namespace fileio
