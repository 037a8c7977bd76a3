/*
 * Packs files into an archive and takes entries out of one, following properties that were set
 * beforehand. zip() has FileCollector turn the file list into source files and passes them one by
 * one to ArchiveWriter. unZip() opens the archive through m_reading, narrows its entries with
 * candidates() and the masks, then sends each chosen entry to deliver() for memory or to extract()
 * for disk. readAhead() fills m_reading beforehand so that deliver() can take bytes already read.
 * Both zip() and unZip() return through finish(), which stores what the description methods later
 * turn into text.
 */
#include "zip/ZipControl.h"

#include "zip/ArchiveWriter.h"
#include "zip/EntryPath.h"
#include "zip/FileCollector.h"
#include "zip/FileMask.h"
#include "zip/PackagePassword.h"
#include "zip/ParallelEntryReader.h"
#include "zip/ZipArchive.h"
#include "zip/ZipResult.h"

#include "automation/ClassBuilder.h"

#include <QDir>
#include <QFileInfo>
#include "fileio/AtomicFile.h"
#include "fileio/NativeName.h"
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <numeric>

namespace archive {

// The table is built on the first call and shared afterwards. EncryptionPassword is bound to
// scriptEncryptionPassword() for reading, not to the public encryptionPassword(), so binding the
// public getter here would show scripts the package password. Members left out of the table, such
// as readAhead(), setMaxEntrySize() and the callbacks, are for C++ callers.
const automation::ClassInfo &ZipControl::staticClassInfo()
{
    using automation::opt;
    static const automation::ClassInfo info =
        automation::ClassBuilder<ZipControl>(QStringLiteral("XceedZip"), QStringLiteral("The archive control"))
            .property<&ZipControl::compressionLevel, &ZipControl::setCompressionLevel>(QStringLiteral("CompressionLevel"))
            .property<&ZipControl::scriptEncryptionPassword, &ZipControl::setEncryptionPassword>(QStringLiteral("EncryptionPassword"))
            .property<&ZipControl::fileMask, &ZipControl::setFileMask>(QStringLiteral("FileMask"))
            .property<&ZipControl::preservePaths, &ZipControl::setPreservePaths>(QStringLiteral("PreservePaths"))
            .property<&ZipControl::processSubfolders, &ZipControl::setProcessSubfolders>(QStringLiteral("ProcessSubfolders"))
            .property<&ZipControl::skipIfOlderDate, &ZipControl::setSkipIfOlderDate>(QStringLiteral("SkipIfOlderDate"))
            .property<&ZipControl::unZipToFolder, &ZipControl::setUnZipToFolder>(QStringLiteral("UnZipToFolder"))
            .property<&ZipControl::zipFileName, &ZipControl::setZipFileName>(QStringLiteral("ZipFileName"))
            .method<&ZipControl::addFile>(QStringLiteral("AddFile"), {"FileMask"})
            .method<&ZipControl::getErrorDescription>(QStringLiteral("GetErrorDescription"), {"ValueType", "Code"})
            .method<&ZipControl::unZip>(QStringLiteral("UnZip"))
            .method<&ZipControl::zip>(QStringLiteral("Zip"))
            .build();
    return info;
}

// The comparison is made at each read, so a password equal to the package password reads as empty
// however it was set, while zip() and unZip() go on using the stored one.
QString ZipControl::scriptEncryptionPassword() const
{
    return m_encryptionPassword == PackagePassword::value() ? QString() : m_encryptionPassword;
}

// Drops whatever addFile() gathered before, so a caller that wants both sets the mask first and
// adds files after it. An empty mask leaves an empty list, which makes unZip() select all entries.
void ZipControl::setFileMask(const QString &mask)
{
    m_files.clear();
    if (!mask.isEmpty())
        m_files << mask;
}

void ZipControl::addFile(const QString &path)
{
    if (!path.isEmpty())
        m_files << path;
}

// Makes a path absolute: with the working folder "/p", "out\a.zip" becomes "/p/out/a.zip", while a
// path that is already absolute keeps its own root. An empty path would name the folder itself, so
// callers test their property for empty before coming here.
QString ZipControl::resolved(const QString &path) const
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The process's folder by its bytes: Qt's text of a folder named in
    // another encoding names no folder at all.
    const QDir base(m_workingFolder.isEmpty() ? fileio::NativeName::currentFolder() : m_workingFolder);
    return fileio::NativeName::cleanPath(base.absoluteFilePath(normal));
}

// The archive path is resolved now and stored, so a later change of ZipFileName or of the working
// folder does not alter the text of this result. Entry and detail are overwritten too, which keeps
// a reason from an earlier failure out of a later description.
int ZipControl::finish(int code, const QString &detail, const QString &entry)
{
    m_lastResult = code;
    m_lastArchive = m_zipFileName.isEmpty() ? QString() : resolved(m_zipFileName);
    m_lastEntry = entry;
    m_lastDetail = detail;
    return code;
}

// Turns progress into whole percents and raises the callback just when the number changes: 3 of 8
// gives 37, and a second 37 is swallowed. A total of 0, as with nothing but empty entries, counts
// as 100 and avoids a division by zero. Each operation first sets m_lastPercent to -1, so that its
// opening 0 is reported even if the previous run ended there.
void ZipControl::report(qint64 done, qint64 total)
{
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    if (m_progress && percent != m_lastPercent)
        m_progress(percent);
    m_lastPercent = percent;
}

QString ZipControl::getErrorDescription(int /*kind*/, int code) const
{
    // The stored entry and reason belong to the last result alone; for another code they would
    // describe the wrong failure, so just the archive now set is named.
    if (code != m_lastResult)
        return zipResultDescription(code, m_zipFileName.isEmpty() ? QString() : resolved(m_zipFileName), {}, {});
    return zipResultDescription(code, m_lastArchive, m_lastEntry, m_lastDetail);
}

QString ZipControl::lastResultDescription(const QString &wantedEntry) const
{
    return zipResultDescription(m_lastResult, m_lastArchive, m_lastEntry.isEmpty() ? wantedEntry : m_lastEntry,
                                m_lastDetail);
}

// Stops at the first failure and returns its code. Source files are collected before the writer
// opens the archive, so a list that cannot be collected ends the call without the writer being
// involved.
int ZipControl::zip()
{
    m_lastPercent = -1;
    if (m_zipFileName.isEmpty())
        return finish(zrCannotWrite, QStringLiteral("no archive name"));
    const QString archivePath = resolved(m_zipFileName);
    // The archive kept open for reading is about to change.
    m_reading.close();
    // Relative items in the list are searched from the working folder, which is what "." resolves
    // to.
    FileCollector collector(resolved(QStringLiteral(".")), m_processSubfolders, m_preservePaths);
    int code = collector.collect(m_files, archivePath);
    if (code != zrSuccess)
        return finish(code, collector.errorDetail());

    ArchiveWriter writer;
    code = writer.open(archivePath);
    if (code != zrSuccess)
        return finish(code, writer.errorDetail());
    report(0, 1);
    int added = 0;
    for (const SourceFile &file : collector.files()) {
        // A file is skipped when the archive's copy is newer by at least one whole second. Equal
        // times are packed again, and so is a file whose entry has no valid date or does not exist
        // yet. Fractions are cut off: 10.7 s on disk against 10 s stored counts as equal.
        if (m_skipIfOlderDate) {
            const QDateTime stored = writer.entryModified(file.entryName);
            const QDateTime onDisk = QFileInfo(file.path).lastModified();
            if (stored.isValid() && onDisk.toSecsSinceEpoch() < stored.toSecsSinceEpoch())
                continue;
        }
        code = writer.add(file.path, file.entryName, m_compressionLevel, m_encryptionPassword);
        if (code != zrSuccess)
            return finish(code, writer.errorDetail());
        ++added;
    }
    // When every file was skipped, close() is not called and the call still ends in success.
    if (added > 0) {
        // The writer gives its own percent, which goes through report() with a total of 100 so
        // that repeated values are dropped. Without a callback it gets an empty function.
        code = writer.close(m_progress ? [this](int percent) { report(percent, 100); } : Progress());
        if (code != zrSuccess)
            return finish(code, writer.errorDetail());
    }
    report(1, 1);
    return finish(zrSuccess);
}

// Works in two passes: the first picks the entries and adds up their sizes, the second handles
// them in archive order. The first failure ends the call, and files already extracted stay on
// disk.
int ZipControl::unZip()
{
    m_lastPercent = -1;
    if (m_zipFileName.isEmpty())
        return finish(zrArchiveNotFound);
    int code = zrSuccess;
    QString openDetail;
    ZipArchive *opened = m_reading.open(resolved(m_zipFileName), &code, &openDetail);
    if (!opened)
        return finish(code, openDetail);
    ZipArchive &archive = *opened;
    const QList<ZipEntryInfo> &entries = archive.entries();

    QList<int> selected;
    qint64 total = 0;
    for (const int i : candidates(archive)) {
        const ZipEntryInfo &info = entries.at(i);
        // The masks are applied even to entries that candidates() looked up by name, so that the
        // lookup can narrow the work but not widen the selection.
        if (info.isDirectory || !FileMask::selectsEntry(m_files, info.name))
            continue;
        selected << i;
        total += info.size;
    }
    if (selected.isEmpty())
        return finish(zrNoFileMatches);

    report(0, total);
    qint64 done = 0;
    int handled = 0;
    for (const int index : selected) {
        const ZipEntryInfo &info = entries.at(index);
        // The filter is asked once for each selected entry, just before that entry is handled, so
        // its answer may depend on the entries delivered so far.
        const EntryDestination destination = m_entryFilter ? m_entryFilter(info.name) : EntryDestination::ToDisk;
        if (destination != EntryDestination::Exclude) {
            QString detail;
            code = destination == EntryDestination::ToMemory ? deliver(archive, index, info, &detail)
                                                              : extract(archive, index, info, &detail);
            if (code != zrSuccess) {
                // Copied before the close below, since info may refer into the archive that is
                // closed there.
                const QString name = info.name;
                // A failed read may leave the library's handle in any state.
                m_reading.close();
                return finish(code, detail, name);
            }
            // An entry that extract() left alone because the file on disk is newer also returns
            // zrSuccess and counts as handled.
            ++handled;
        }
        // Excluded entries count as well, because their sizes are part of the total. With sizes
        // 100 and 300, progress goes 0, 25, 100 whether or not the first was excluded.
        done += info.size;
        report(done, total);
    }
    // Entries matched the list but the filter excluded them all; a list that matched nothing has
    // already ended with zrNoFileMatches.
    if (handled == 0)
        return finish(zrEntryNotFound);
    return finish(zrSuccess);
}

// Returns entry indexes in ascending order without repeats. One wildcard or one item with a folder
// in it is enough to switch the whole list to a full walk.
QList<int> ZipControl::candidates(const ZipArchive &archive) const
{
    // A list of plain file names (a package reader asks for one entry) is
    // looked up: walking every entry for each read made a package's start
    // grow with its entries times the entries read.
    const bool plainNames = !m_files.isEmpty() && std::none_of(m_files.cbegin(), m_files.cend(), [](const QString &item) {
        return FileMask::isWildcard(item) || EntryPath::normalized(item).contains(QLatin1Char('/'));
    });
    QList<int> found;
    if (plainNames) {
        for (const QString &item : m_files)
            found += archive.entriesNamed(EntryPath::normalized(item));
        // An item listed twice finds the same entry twice, and items may come in any order: 4, 1,
        // 4 is sorted to 1, 4, 4 and cut to 1, 4. Sorting has to come first, as std::unique
        // removes only neighbouring repeats.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    } else {
        found.resize(archive.count());
        std::iota(found.begin(), found.end(), 0);
    }
    return found;
}

// Returns no code and does not touch the last result. Directories are passed over without asking
// wanted.
void ZipControl::readAhead(const std::function<bool(const QString &entryName)> &wanted)
{
    m_lastPercent = -1;
    if (m_zipFileName.isEmpty())
        return;
    const QString path = resolved(m_zipFileName);
    int code = zrSuccess;
    QString detail;
    // A failure here is the next unZip()'s to report.
    ZipArchive *archive = m_reading.open(path, &code, &detail);
    if (!archive)
        return;
    QList<ParallelEntryReader::Wanted> chosen;
    const QList<ZipEntryInfo> &entries = archive->entries();
    for (int i = 0; i < entries.size(); ++i) {
        const ZipEntryInfo &info = entries.at(i);
        if (!info.isDirectory && wanted(info.name))
            chosen.append({i, info.name});
    }
    if (chosen.isEmpty())
        return;
    const int total = static_cast<int>(chosen.size());
    report(0, total);
    const auto bytes = ParallelEntryReader::read(path, m_encryptionPassword, m_maxEntrySize, chosen,
                                                 [&](int done) { report(done, total); });
    // The reader's results follow the order of chosen, while deliver() asks by archive index, so
    // they are re-keyed here. If entries 3 and 7 were chosen and the second failed, the map holds
    // just 3.
    QHash<int, QByteArray> read;
    for (int i = 0; i < total; ++i)
        if (bytes[static_cast<size_t>(i)])
            read.insert(chosen.at(i).index, *bytes[static_cast<size_t>(i)]);
    m_reading.keepReadAhead(m_encryptionPassword, std::move(read));
}

int ZipControl::deliver(ZipArchive &archive, int index, const ZipEntryInfo &info, QString *detail)
{
    std::optional<QByteArray> ahead = m_reading.takeReadAhead(index, m_encryptionPassword);
    QByteArray bytes;
    // The size is tested again because the limit may have been lowered since the reading ahead.
    // Bytes over it are not used; the normal read then applies the limit and supplies the error.
    if (ahead && ahead->size() <= m_maxEntrySize) {
        bytes = std::move(*ahead);
    } else {
        const int code = archive.read(index, m_encryptionPassword, m_maxEntrySize, &bytes);
        if (code != zrSuccess) {
            *detail = archive.errorDetail();
            return code;
        }
    }
    if (m_entryData)
        m_entryData(info.name, bytes);
    return zrSuccess;
}

// Checks the name, creates the folders step by step, checks the target, then streams the entry
// into a temporary file. Nothing is written to disk before the name has passed.
int ZipControl::extract(ZipArchive &archive, int index, const ZipEntryInfo &info, QString *detail)
{
    detail->clear();
    const QString relative = m_preservePaths ? EntryPath::safeRelative(info.name) : EntryPath::safeBareName(info.name);
    // A name that tries to leave the folder marks a hostile archive, even
    // where dropping its folders would have made it harmless.
    if (relative.isEmpty() || EntryPath::safeRelative(info.name).isEmpty())
        return zrUnsafePath;
    if (m_unZipToFolder.isEmpty())
        return zrCannotWrite;
    const QString folder = resolved(m_unZipToFolder);
    if (!QDir().mkpath(folder))
        return zrCannotWrite;

    // Walk down from the target folder; a link met on the way could lead the
    // write outside it, so links are refused rather than followed.
    // Its handle where the folder's name is not UTF-8, which text cannot hold.
    QString target = fileio::NativeName::canonicalPath(folder);
    const QStringList parts = relative.split(QLatin1Char('/'));
    // For "docs/a.txt" the first step creates "docs" if it is missing and checks that it is a
    // folder; the last step tests "a.txt" for being a link and leaves the loop, so that no folder
    // is made with the file's name.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        target += QLatin1Char('/') + parts.at(i);
        const QFileInfo step(target);
        if (step.isSymLink())
            return zrUnsafePath;
        if (i + 1 == parts.size())
            break;
        if (!step.exists() && !QDir().mkdir(target))
            return zrCannotWrite;
        if (!QFileInfo(target).isDir())
            return zrCannotWrite;
    }
    const QFileInfo existing(target);
    if (existing.isDir())
        return zrCannotWrite;
    // The file on disk stays when the entry is older by whole seconds; with equal times it is
    // replaced.
    if (m_skipIfOlderDate && existing.exists() && info.modified.isValid()
        && info.modified.toSecsSinceEpoch() < existing.lastModified().toSecsSinceEpoch())
        return zrSuccess;

    // Written through a temporary file that only a fully checked entry
    // replaces the target with. The name comes from the archive, not the
    // user: a link put there after the look above is never written through,
    // and nothing but a regular file is replaced.
    fileio::AtomicFile file(target, fileio::AtomicFile::NamedBy::Program);
    // Looks at the target again, because a link may have appeared since the walk; that case is
    // reported as an unsafe path instead of a plain write failure.
    const auto refused = [&] {
        *detail = file.errorString();
        return QFileInfo(target).isSymLink() ? zrUnsafePath : zrCannotWrite;
    };
    if (!file.open())
        return refused();
    const int code = archive.readTo(index, m_encryptionPassword, std::numeric_limits<qint64>::max(),
                                    [&file](const char *bytes, qint64 length) { return file.write(bytes, length); });
    if (code != zrSuccess) {
        file.cancel();
        *detail = archive.errorDetail();
        return code;
    }
    // The date goes on after the last write, or the write would renew it.
    if (info.modified.isValid())
        file.file().setFileTime(info.modified, QFileDevice::FileModificationTime);
    if (!file.commit())
        return refused();
    return zrSuccess;
}

} // namespace archive
