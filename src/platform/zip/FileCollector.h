#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace archive {

// One file to be zipped and the entry name it gets.
struct SourceFile {
    QString path;
    QString entryName;
};

// Turns the zip list (paths, folders and wildcard masks) into the files to
// pack. Relative items resolve against the working folder. A folder item
// stands for the files in it. Entry names are bare file names, or with
// preservePaths the path below the item's own folder. The archive being
// written is never packed into itself.
class FileCollector {
public:
    FileCollector(QString workingFolder, bool recurse, bool preservePaths);
    // A ZipResult code: success, no file matches (also for a named file that
    // is missing), duplicate entry name (two different files, one name), or
    // cannot read for a matching file whose name is not UTF-8.
    int collect(const QStringList &items, const QString &archivePath);
    const QList<SourceFile> &files() const { return m_files; }
    QString errorDetail() const { return m_detail; }

private:
    int addFolder(const QString &folder, const QString &pattern, bool recurse);
    // The first file below folder (its bytes) that the mask matches and
    // whose name, or a folder's on its way below one `named` in UTF-8, is
    // not UTF-8, for a message; Qt's walk does not list it.
    static std::optional<QString> unlisted(const QByteArray &folder, const QString &pattern, bool recurse, bool named);
    int addFile(const QString &path, const QString &entryName);

    QString m_workingFolder;
    bool m_recurse;
    bool m_preservePaths;
    QByteArray m_archive; // its bytes
    QList<SourceFile> m_files;
    QString m_detail;
};

} // namespace archive
