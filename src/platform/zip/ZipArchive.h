#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QList>
#include <QMultiHash>

#include <functional>

struct zip;
struct zip_stat;

namespace archive {

// What the archive says of one entry.
struct ZipEntryInfo {
    QString name;
    qint64 size = 0;
    QDateTime modified;
    bool isDirectory = false;
    bool isSymlink = false;
    bool encrypted = false;
};

// An archive opened for reading. Entries are read whole into memory, and only
// after they have been checked: a wrong password or damaged data never hands
// bytes on, also when an old-style check byte happened to match.
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // A ZipResult code: success, archive not found, damaged, or cannot read.
    int open(const QString &path);
    int count() const;
    // Read from the archive once, on first use: readers that look at every
    // entry's name for each entry they read stay linear in the entries.
    ZipEntryInfo entry(int index) const;
    const QList<ZipEntryInfo> &entries() const;
    // The indices, in archive order, of the entries whose last name part is
    // fileName (letter case ignored): a look-up, not a walk of the entries.
    QList<int> entriesNamed(const QString &fileName) const;
    // Decrypts with password (UTF-8; empty for none) and verifies the entry's
    // checksum before data is filled. An entry larger than maxSize, as
    // declared or as it inflates, gives zrEntryTooLarge.
    int read(int index, const QString &password, qint64 maxSize, QByteArray *data);
    // Streams the entry to sink as it is read (sink returns false when it
    // cannot take the bytes: zrCannotWrite). The checks come at the end, so a
    // non-zero result means the caller must discard what it was given.
    using Sink = std::function<bool(const char *bytes, qint64 length)>;
    int readTo(int index, const QString &password, qint64 maxSize, const Sink &sink);
    // The archive library's text for the last failure; "" when it gave none.
    QString errorDetail() const { return m_detail; }

private:
    bool aesEntryAuthentic(int index, const struct zip_stat &st, const QByteArray &password);
    ZipEntryInfo readEntry(int index) const;

    zip *m_zip = nullptr;
    QString m_detail;
    mutable QList<ZipEntryInfo> m_entries;
    mutable QMultiHash<QString, int> m_byFileName; // last name part, folded, to index
    mutable bool m_entriesRead = false;
};

} // namespace archive
