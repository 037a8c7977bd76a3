#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

namespace fileio {

// The one way files are written: into a temporary file beside the target,
// every write and the final flush to disk checked, and renamed over the
// target only when all of it succeeded. A failure (a full disk, a lost
// mount, a read-only folder) leaves the old file exactly as it was and
// says why in errorString().
//
// Qt's QSaveFile alone is not enough: on a buffered device its commit()
// does not notice a flush that failed, and renames a short file into place.
// The temporary file is therefore opened unbuffered and synced before the
// rename.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    // Appends bytes; false once any write failed (later writes then do nothing).
    bool write(QByteArrayView bytes);
    bool write(const char *data, qint64 size) { return write(QByteArrayView(data, size)); }
    // Syncs and renames over the target; false leaves the target untouched.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();
    // For setting a file time after the last write (QFileDevice::setFileTime).
    QSaveFile &file();

    QString path() const { return m_path; }
    // The system's reason for the first failure; empty while all went well.
    QString errorString() const { return m_error; }

    // Writes the whole file at once.
    static bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr);

    // Tests put a device of their own between the writer and the temporary
    // file (for instance one whose writes fail part-way) to check that every
    // caller keeps the old file and reports. The filter receives the real
    // device; an empty filter restores direct writing.
    using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;
    static void setDeviceFilterForTesting(DeviceFilter filter);

private:
    bool fail(const QString &reason);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QIODevice> m_filter;
    QString m_error;
    bool m_open = false;
};

} // namespace fileio
