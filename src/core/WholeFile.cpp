#include "WholeFile.h"

#include "automation/Error.h"
#include "fileio/AtomicFile.h"
#include "ui/MessageText.h"

void WholeFile::write(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!fileio::AtomicFile::write(path, bytes, &reason))
        throw automation::Error(75, QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(path), reason));
}
