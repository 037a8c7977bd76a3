#include "zip/FileCollector.h"

#include "zip/EntryPath.h"
#include "zip/FileMask.h"
#include "zip/ZipResult.h"

#include "fileio/NativeName.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace archive {

FileCollector::FileCollector(QString workingFolder, bool recurse, bool preservePaths)
    : m_workingFolder(std::move(workingFolder)), m_recurse(recurse), m_preservePaths(preservePaths)
{
}

int FileCollector::collect(const QStringList &items, const QString &archivePath)
{
    m_files.clear();
    m_detail.clear();
    m_archive = fileio::NativeName::bytesOf(QFileInfo(archivePath).absoluteFilePath());
    const QDir base(m_workingFolder);
    for (const QString &raw : items) {
        const QString item = EntryPath::normalized(raw);
        if (item.isEmpty() || item == QLatin1String("."))
            continue;
        const QString path = fileio::NativeName::cleanPath(base.absoluteFilePath(item));
        int code = zrSuccess;
        if (FileMask::isWildcard(path)) {
            const QFileInfo info(path);
            code = addFolder(info.path(), info.fileName(), m_recurse);
        } else {
            const QFileInfo info(path);
            if (info.isDir()) {
                code = addFolder(path, QStringLiteral("*"), m_recurse);
            } else if (info.isFile()) {
                code = addFile(path, info.fileName());
            } else {
                m_detail = raw;
                code = zrNoFileMatches;
            }
        }
        if (code != zrSuccess)
            return code;
    }
    if (m_files.isEmpty())
        return zrNoFileMatches;
    return zrSuccess;
}

int FileCollector::addFolder(const QString &folder, const QString &pattern, bool recurse)
{
    if (FileMask::isWildcard(folder) || !QFileInfo(folder).isDir())
        return zrSuccess;
    QStringList relatives;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    const QDir root(folder);
    while (it.hasNext()) {
        it.next();
        if (FileMask::matchesName(pattern, it.fileName()))
            relatives << root.relativeFilePath(it.filePath());
    }
    // Directory order is the file system's; sorted, a package is the same on every machine.
    std::sort(relatives.begin(), relatives.end());
    for (const QString &relative : relatives) {
        const int code = addFile(root.filePath(relative), m_preservePaths ? relative : QFileInfo(relative).fileName());
        if (code != zrSuccess)
            return code;
    }
    return zrSuccess;
}

int FileCollector::addFile(const QString &path, const QString &entryName)
{
    // Compared by their bytes: in a folder named in another encoding one
    // file is reached through the handle of whichever folder named it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray bytes = fileio::NativeName::bytesOf(absolute);
    if (bytes == m_archive)
        return zrSuccess;
    for (const SourceFile &file : m_files) {
        if (file.entryName.compare(entryName, Qt::CaseInsensitive) != 0)
            continue;
        if (fileio::NativeName::bytesOf(file.path) == bytes)
            return zrSuccess;
        m_detail = entryName;
        return zrDuplicateEntry;
    }
    m_files.append({absolute, entryName});
    return zrSuccess;
}

} // namespace archive
