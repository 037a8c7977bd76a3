#pragma once

#include "automation/Object.h"
#include "zip/OpenedArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace archive {

class ZipArchive;
struct ZipEntryInfo;

// What the entry filter decides for one entry about to be extracted.
enum class EntryDestination { Exclude, ToMemory, ToDisk };

// The archive control of the main window (ctrZip): properties that keep their
// values between calls, a file list filled by FileMask and addFile, zip() and
// unZip() returning a ZipResult code, and callbacks raised synchronously
// inside those calls: the entry filter and entry data (unzip to memory) and
// progress in percent. Without an entry filter every selected entry goes to
// the target folder.
//
// Scripts reach it by the same member names (CompressionLevel, AddFile,
// Zip, ...); the password they read back is "" while it is the package
// password, which is never shown.
class ZipControl : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    using EntryFilter = std::function<EntryDestination(const QString &entryName)>;
    using EntryData = std::function<void(const QString &entryName, const QByteArray &bytes)>;
    using Progress = std::function<void(int percent)>;

    // Largest entry delivered to memory; a larger one fails with
    // zrEntryTooLarge before its bytes are handed on. Entries extracted to
    // disk are streamed and have no such limit.
    static constexpr qint64 DefaultMaxEntrySize = qint64(256) * 1024 * 1024;

    qint16 compressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(qint16 level) { m_compressionLevel = level; }
    QString encryptionPassword() const { return m_encryptionPassword; }
    void setEncryptionPassword(const QString &password) { m_encryptionPassword = password; }
    // The list as one text, items joined by "|"; setting it makes the list
    // that one item, and "" empties it.
    QString fileMask() const { return m_files.join(QLatin1Char('|')); }
    void setFileMask(const QString &mask);
    QStringList files() const { return m_files; }
    bool preservePaths() const { return m_preservePaths; }
    void setPreservePaths(bool preserve) { m_preservePaths = preserve; }
    bool processSubfolders() const { return m_processSubfolders; }
    void setProcessSubfolders(bool recurse) { m_processSubfolders = recurse; }
    bool skipIfOlderDate() const { return m_skipIfOlderDate; }
    void setSkipIfOlderDate(bool skip) { m_skipIfOlderDate = skip; }
    QString unZipToFolder() const { return m_unZipToFolder; }
    void setUnZipToFolder(const QString &folder) { m_unZipToFolder = folder; }
    QString zipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString &fileName) { m_zipFileName = fileName; }

    // The folder that relative paths resolve against (the program's current
    // folder); "" means the process's working directory.
    QString workingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    qint64 maxEntrySize() const { return m_maxEntrySize; }
    void setMaxEntrySize(qint64 bytes) { m_maxEntrySize = bytes; }

    // Appends one file, folder or mask to the list.
    void addFile(const QString &path);
    // Packs the list into ZipFileName: adds new entries, replaces entries of
    // the same name (case ignored), keeps the others. Level 0 stores, 1-9
    // deflate; a password encrypts every entry written with AES-256.
    int zip();
    // Extracts the entries the list selects (all when it is empty): each goes
    // through the entry filter to memory, to UnZipToFolder, or nowhere.
    // Non-zero when nothing was extracted or delivered.
    int unZip();
    // Reads ahead, on several threads, the entries of ZipFileName that wanted
    // chooses, for the unZip() calls that deliver them to memory next: those
    // calls then behave as ever (filter, data, progress, results) without
    // decrypting again. An entry that failed is simply read again by its
    // unZip(), which reports it; so is any entry once the file, the password
    // or the archive kept open changed. Progress goes from 0 to 100.
    void readAhead(const std::function<bool(const QString &entryName)> &wanted);
    // Forgets what was read ahead and not delivered.
    void dropReadAhead() { m_reading.dropReadAhead(); }
    // The text of a result code; for the code the last call returned, the
    // archive library's own detail follows when there is one. The kind
    // argument is kept for callers that pass it and has no effect.
    QString getErrorDescription(int kind, int code) const;
    // The text of the last result, naming `wantedEntry` where the failure
    // lay in no entry of its own (a damaged archive): for a caller that asked
    // for one entry.
    QString lastResultDescription(const QString &wantedEntry) const;

    void setEntryFilter(EntryFilter filter) { m_entryFilter = std::move(filter); }
    void setEntryData(EntryData data) { m_entryData = std::move(data); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

private:
    QString scriptEncryptionPassword() const;
    QString resolved(const QString &path) const;
    // Keeps the result with the archive, the entry (when one) and the reason.
    int finish(int code, const QString &detail = QString(), const QString &entry = QString());
    void report(qint64 done, qint64 total);
    // Each leaves the reason of a failure (when there is one) in detail.
    int extract(ZipArchive &archive, int index, const ZipEntryInfo &info, QString *detail);
    // The entries unZip looks at: those the file list names, when it names
    // plain files; else all.
    QList<int> candidates(const ZipArchive &archive) const;
    int deliver(ZipArchive &archive, int index, const ZipEntryInfo &info, QString *detail);

    qint16 m_compressionLevel = 6;
    QString m_encryptionPassword;
    QStringList m_files;
    bool m_preservePaths = false;
    bool m_processSubfolders = false;
    bool m_skipIfOlderDate = false;
    QString m_unZipToFolder;
    QString m_zipFileName;
    QString m_workingFolder;
    qint64 m_maxEntrySize = DefaultMaxEntrySize;

    EntryFilter m_entryFilter;
    EntryData m_entryData;
    Progress m_progress;

    int m_lastResult = 0;
    QString m_lastArchive; // the archive, the entry and the reason of the last result
    QString m_lastEntry;
    QString m_lastDetail;
    int m_lastPercent = -1;
    // The archive last unzipped from, kept open for the next entry.
    OpenedArchive m_reading;
};

} // namespace archive
