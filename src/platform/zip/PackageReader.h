#pragma once

#include "zip/EntrySelector.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace archive {

// Reads one entry of a package straight into memory: no folder, no shared
// state, the bytes returned by value. A failure leaves a result code and its
// text for the caller's message; nothing is ever half delivered.
class PackageReader {
public:
    PackageReader();

    // Reads the chosen entry of the archive, decrypting with password.
    std::optional<QByteArray> read(const QString &archivePath, const QString &password, const EntrySelector &selector);

    int resultCode() const { return m_resultCode; }
    // The text of the last result: the archive, the entry and the archive
    // library's detail when it gave one.
    QString errorDescription() const;

    void setMaxEntrySize(qint64 bytes) { m_maxEntrySize = bytes; }
    void setProgress(std::function<void(int percent)> progress) { m_progress = std::move(progress); }

private:
    int m_resultCode = 0;
    QString m_archive;
    QString m_entry;
    QString m_detail;
    qint64 m_maxEntrySize;
    std::function<void(int)> m_progress;
};

} // namespace archive
