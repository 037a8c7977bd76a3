/*
 * Turns the file layer's way of reporting failure, a result plus a reason string, into exceptions:
 * on failure each function throws error 75 with the quoted path and that reason.
 */
#include "WholeFile.h"

#include "automation/Error.h"
#include "fileio/AtomicFile.h"
#include "fileio/InputFile.h"
#include "ui/MessageText.h"

QByteArray WholeFile::read(const QString &path, qint64 limit)
{
    QString reason;
    std::optional<QByteArray> bytes = fileio::InputFile::read(path, limit, &reason);
    if (!bytes)
        throw automation::Error(75, QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(path), reason));
    // Moves the bytes out instead of copying the whole file; the optional ends here anyway.
    return std::move(*bytes);
}

namespace {
// Shared by write() and checkWritable(), so that both fail with the same number and text.
[[noreturn]] void throwWriteFailure(const QString &path, const QString &reason)
{
    throw automation::Error(75, QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(path), reason));
}
} // namespace

void WholeFile::write(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!fileio::AtomicFile::write(path, bytes, &reason))
        throwWriteFailure(path, reason);
}

void WholeFile::checkWritable(const QString &path)
{
    QString reason;
    if (!fileio::AtomicFile::canWrite(path, &reason))
        throwWriteFailure(path, reason);
}
