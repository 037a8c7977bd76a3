#pragma once

#include "zip/ZipArchive.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace archive {

// One archive kept open for reading while its file stays the same. A running
// package reads its forms, scripts and modules one entry at a time; opening
// the archive (with its consistency checks) and listing its entries for each
// of them made starting a package grow with modules times entries.
class OpenedArchive {
public:
    // The archive at path, opened now or kept from the last call when the
    // file is still the one opened then (same device, inode, size and
    // modification time). nullptr on failure, with the result code in *code
    // and the archive library's reason in *detail.
    ZipArchive *open(const QString &path, int *code, QString *detail);
    // Forgets the archive: the next open reads the file again (after a read
    // failed, or after the control wrote the file).
    void close();

    // Entries of this archive read ahead of the calls that want them, by
    // index, with the password they were read with. Forgotten with the
    // archive (close, or a file that changed), or by dropReadAhead.
    void keepReadAhead(const QString &password, QHash<int, QByteArray> entries);
    // The entry's bytes when it was read ahead with that password; each is
    // handed out once.
    std::optional<QByteArray> takeReadAhead(int index, const QString &password);
    void dropReadAhead();

private:
    struct Stamp {
        quint64 device = 0, inode = 0;
        qint64 size = 0, modifiedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    static bool stampOf(const QString &path, Stamp *stamp);

    std::unique_ptr<ZipArchive> m_archive;
    QString m_path;
    Stamp m_stamp;
    QHash<int, QByteArray> m_readAhead;
    QString m_readAheadPassword;
};

} // namespace archive
