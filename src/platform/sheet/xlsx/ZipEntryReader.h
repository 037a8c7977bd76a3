#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct zip;

namespace sheet {

// Reads the parts of an Office file (a zip archive) with limits that keep an
// untrusted file from exhausting memory: an entry whose header gives it more
// than the limits is refused before it is inflated, an entry is never read
// beyond the size its header gives, and the archive's total is bounded too.
// Parts are inflated as they are read, so a large part never stands whole in
// memory, and nothing is set aside for the size a header claims: a forged
// header costs nothing before its bytes come.
class ZipEntryReader {
public:
    static constexpr qint64 kMaxEntryBytes = 256ll << 20;
    static constexpr qint64 kMaxTotalBytes = 1024ll << 20;
    static constexpr qint64 kMaxEntries = 100000;

    // Throws SheetError(BadImage) when the file is no readable zip archive.
    explicit ZipEntryReader(const QString &path);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader &) = delete;
    ZipEntryReader &operator=(const ZipEntryReader &) = delete;

    // The entry as a device that inflates it as it is read; null when there
    // is no such entry. Throws when its header's size passes the limits.
    // Reading stops (an error, failure() says why) where the part passes
    // its header's size or the archive's total.
    std::unique_ptr<QIODevice> open(const QString &name);
    // The size the entry's header gives it expanded; 0 when there is none.
    qint64 size(const QString &name);
    // The entry's place in the archive (two names may find the same one);
    // -1 when there is none.
    qint64 indexOf(const QString &name) const { return locate(name); }
    // The names of the archive's entries, in its order.
    QStringList names() const;
    // Refuses at once when the named parts (those present, each once) would
    // expand beyond the total together: the headers say so before a byte
    // is inflated.
    void admit(const QStringList &names);

    // The bytes inflated so far, all parts together.
    qint64 bytesRead() const { return m_totalRead; }
    // Hears bytesRead() as the parts' bytes are inflated.
    void setProgress(std::function<void(qint64 bytesRead)> progress) { m_progress = std::move(progress); }

    // Why the last device stopped early; empty when it did not.
    const QString &failure() const { return m_failure; }
    // Throws the refusal a stopped device noted; nothing when none.
    void checkFailure() const;

    // The texts of the refusals, with exact figures and the limit passed.
    static QString partTooLarge(const QString &name, qint64 bytes);
    static QString totalTooLarge(const QString &name, qint64 bytes);

private:
    class EntryDevice;
    qint64 locate(const QString &name) const;
    qint64 declaredSize(qint64 index) const;

    zip *m_zip = nullptr;
    QString m_path;
    qint64 m_totalRead = 0;
    QString m_failure;
    std::function<void(qint64)> m_progress;
};

} // namespace sheet
