/*
 * Turns result codes into the text shown to users. The fixed wording comes from zipResultText(),
 * and the description functions add the archive, entry and reason that are known.
 */
#include "zip/ZipResult.h"

#include <QStringList>

namespace archive {

// A new ZipResult code needs its own case here; without one it falls to the default, so 42 would
// read "Internal error (code 42)".
QString zipResultText(int code)
{
    switch (code) {
    case zrSuccess: return QStringLiteral("Success");
    case zrNoFileMatches: return QStringLiteral("No file matches the mask");
    case zrArchiveNotFound: return QStringLiteral("Archive not found");
    case zrDamagedArchive: return QStringLiteral("Not a zip archive or damaged archive");
    case zrWrongPassword: return QStringLiteral("Wrong password");
    case zrEntryNotFound: return QStringLiteral("Entry not found in archive");
    case zrCannotRead: return QStringLiteral("Cannot read file");
    case zrCannotWrite: return QStringLiteral("Cannot write file");
    case zrUnsafePath: return QStringLiteral("Unsafe entry path refused");
    case zrEntryTooLarge: return QStringLiteral("Entry too large");
    case zrDuplicateEntry: return QStringLiteral("Duplicate entry name");
    case zrDamagedOrOtherPassword: return QStringLiteral("Damaged or written under another password");
    case zrInternalError: return QStringLiteral("Internal error");
    default: return QStringLiteral("Internal error (code %1)").arg(code);
    }
}

QString zipResultDescription(int code, const QString &detail)
{
    return zipResultDescription(code, QString(), QString(), detail);
}

// Empty parts leave no stray separators: code 4 with archive "/p/a.zip", no entry and reason "x"
// gives "Wrong password: '/p/a.zip': x". Success ignores all three, so details passed along with
// it are not shown.
QString zipResultDescription(int code, const QString &archive, const QString &entry, const QString &reason)
{
    if (code == zrSuccess)
        return zipResultText(code);
    QStringList where;
    if (!archive.isEmpty())
        where << QStringLiteral("'%1'").arg(archive);
    if (!entry.isEmpty())
        where << QStringLiteral("entry '%1'").arg(entry);
    QString text = zipResultText(code);
    if (!where.isEmpty())
        text += QStringLiteral(": ") + where.join(QStringLiteral(", "));
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

} // namespace archive
