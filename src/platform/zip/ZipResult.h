#pragma once

#include <QString>

namespace archive {

// Result codes of the archive operations: 0 is success, every other code has
// its own text (ZipResult::text), which callers show to the user as it is.
enum ZipResult : int {
    zrSuccess = 0,
    zrNoFileMatches = 1,
    zrArchiveNotFound = 2,
    zrDamagedArchive = 3,
    zrWrongPassword = 4,
    zrEntryNotFound = 5,
    zrCannotRead = 6,
    zrCannotWrite = 7,
    zrUnsafePath = 8,
    zrEntryTooLarge = 9,
    zrDuplicateEntry = 10,
    zrDamagedOrOtherPassword = 11,
    zrInternalError = 99,
};

// The fixed text of a result code; an unknown code gets the internal-error text
// with its number.
QString zipResultText(int code);
// The text followed by the archive library's detail, when there is one.
QString zipResultDescription(int code, const QString &detail);
// The text, the archive file and the entry it concerns (each when known),
// then the reason: "Wrong password: '/p/Demo.vmx', entry 'Demo.vop'".
QString zipResultDescription(int code, const QString &archive, const QString &entry, const QString &reason);

} // namespace archive
