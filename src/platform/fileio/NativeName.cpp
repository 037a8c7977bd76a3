#include "NativeName.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace fileio {

namespace {

const QString HandlePrefix = QStringLiteral("/proc/self/fd/");

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decodes only when made text
    return !decoder.hasError();
}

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
QString folderHandle(const QByteArray &folder)
{
    Handles &all = handles();
    QMutexLocker locked(&all.lock);
    if (auto it = all.byFolder.constFind(folder); it != all.byFolder.constEnd())
        return *it;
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
    if (!isUtf8(last))
        return QFile::decodeName(name);
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    const QString handle = folderHandle(folder);
    if (handle.isEmpty())
        return QFile::decodeName(name);
    return last.isEmpty() ? handle : handle + QLatin1Char('/') + QFile::decodeName(last);
}

QString NativeName::currentFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    if (!::getcwd(buffer.data(), buffer.size()))
        return QDir::currentPath();
    const QByteArray folder(buffer.data());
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
    QString folder = QFile::decodeName(handle->first);
    if (!folder.startsWith(QLatin1Char('/')))
        folder = QDir::current().absoluteFilePath(folder);
    return QDir::cleanPath(folder) + path.mid(handle->second.size());
}

} // namespace fileio
