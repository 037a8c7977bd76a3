#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct zip;

namespace sheet {

// Reads the parts of an Office file (a zip archive) with limits that keep an
// untrusted file from exhausting memory: an entry whose header gives it more
// than the limits is refused before it is inflated, an entry is never read
// beyond the size its header gives, and the archive's total is bounded too.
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

    // The entry's bytes; nullopt when there is no such entry. Throws when it
    // cannot be read or exceeds the limits.
    std::optional<QByteArray> read(const QString &name);
    // The size the entry's header gives it expanded; 0 when there is none.
    qint64 size(const QString &name);

private:
    qint64 locate(const QString &name) const;
    qint64 declaredSize(qint64 index) const;

    zip *m_zip = nullptr;
    QString m_path;
    qint64 m_totalRead = 0;
};

} // namespace sheet
