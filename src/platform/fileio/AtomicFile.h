#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QFileDevice;
class QIODevice;

namespace fileio {

// The one way files are written: into a temporary file beside the target,
// every write and the final flush to disk checked, and renamed over the
// target only when all of it succeeded. A failure (a full disk, a lost
// mount, a read-only folder) leaves the old file exactly as it was and
// says why in errorString().
//
// The temporary file is opened unbuffered and synced before the rename, so
// that a flush that failed is never renamed into place short, and the folder
// is synced after it, so that the rename itself survives a power loss. Its name is
// the target's, cut where needed so that it fits wherever the target's own
// name fits. A new file gets the mode any new file gets under the user's
// umask; a replaced file keeps its permission bits (never a set-user,
// set-group or sticky bit), and the temporary file has that mode from the
// start. Only a regular file is ever replaced: a device, FIFO or socket
// at the target is refused ("not a regular file"), whoever names it.
//
// Who named the file decides what a symbolic link at its name means. A file
// the user names (Save As, an export) is written through a link: the file
// it points to is replaced. A file the program names itself (a cache) lies
// in a folder where anything may have been put: it is never written through
// a link, and replaces only a regular file of the user's own; anything else
// at its name is left as it is and the write fails.
class AtomicFile {
public:
    enum class NamedBy { User, Program };

    explicit AtomicFile(const QString &path, NamedBy namedBy = NamedBy::User);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    // Appends bytes; false once any write failed (later writes then do nothing).
    bool write(QByteArrayView bytes);
    bool write(const char *data, qint64 size) { return write(QByteArrayView(data, size)); }
    // Syncs and renames over the target; false leaves the target untouched,
    // except where the folder could not be synced after the rename (the new
    // file is in place, but may not survive a power loss).
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();
    // For setting a file time after the last write (QFileDevice::setFileTime).
    QFileDevice &file();

    QString path() const { return m_path; }
    // The system's reason for the first failure; empty while all went well.
    QString errorString() const { return m_error; }

    // The name of the temporary file written beside target: target's name
    // and a random suffix, the name cut (never inside a character) so that
    // the whole is at most maxNameBytes bytes long.
    static QString temporaryName(const QString &target, qsizetype maxNameBytes);

    // For writers that must hand a file name to a library: an empty file
    // made beside target under a free temporary name, with the mode the
    // finished file will have (see above). Returns its path, or "" with the
    // system's reason in error.
    // spareNameBytes keeps that many bytes of the name limit free, for a
    // library that writes through a temporary named after the one given.
    static QString createTemporary(const QString &target, QString *error = nullptr, qsizetype spareNameBytes = 0);
    // Syncs a finished temporary file to disk and puts it in target's place;
    // a replaced target's mode carries over. On failure target is untouched
    // and temporary stays.
    static bool replace(const QString &temporary, const QString &target, QString *error = nullptr);

    // Whether path could be written now: its folder exists and takes new
    // files, and a file already there may be replaced. False with the
    // system's reason in error otherwise. For a save made of several files,
    // so that none is written when the last could not be.
    static bool canWrite(const QString &path, QString *error = nullptr);

    // Writes the whole file at once.
    static bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr,
                      NamedBy namedBy = NamedBy::User);

    // Tests put a device of their own between the writer and the temporary
    // file (for instance one whose writes fail part-way) to check that every
    // caller keeps the old file and reports. The filter receives the real
    // device; an empty filter restores direct writing.
    using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;
    static void setDeviceFilterForTesting(DeviceFilter filter);
    // Tests stand in for the sync of the target's folder after the rename
    // (fsync on the folder's descriptor: 0, or -1 with errno set); an empty
    // one restores fsync.
    using FolderSync = std::function<int(int folderFd)>;
    static void setFolderSyncForTesting(FolderSync sync);
    // Tests change the file system as open() starts, after whatever the
    // caller checked (a link put at the name meanwhile): the hook gets the
    // path about to be opened; an empty one removes it.
    using OpenHook = std::function<void(const QString &path)>;
    static void setOpenHookForTesting(OpenHook hook);

private:
    bool fail(const QString &reason);

    void discardTemporary();

    QString m_path;
    NamedBy m_namedBy;
    QByteArray m_target;    // m_path's bytes, symbolic links followed for a user's file
    QByteArray m_temporary; // the file written until commit() renames it
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QIODevice> m_filter;
    QString m_error;
    bool m_open = false;
};

} // namespace fileio
