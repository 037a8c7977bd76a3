#pragma once

#include <QByteArray>
#include <QString>

// Files written whole, through the one atomic writer (fileio::AtomicFile):
// the old file is replaced only when every byte reached the disk.
namespace WholeFile {
// Throws automation::Error 75 ("Path/File access error", followed by the
// file and the system's reason) when it cannot; the old file is then intact.
void write(const QString &path, const QByteArray &bytes);
// Throws the same error as write() when path could not be written now
// (no such folder, no right to it), before anything is written.
void checkWritable(const QString &path);
// The whole file, at most limit bytes (fileio::InputFile's limits); throws
// automation::Error 75 ("Path/File access error", then the file and the
// reason: the system's, "not a regular file" or "too large: N bytes").
QByteArray read(const QString &path, qint64 limit);
} // namespace WholeFile
