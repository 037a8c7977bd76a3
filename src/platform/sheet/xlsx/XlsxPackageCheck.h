#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace sheet {

// Reads back an .xlsx package just written, before it may replace anything.
// libxlsxwriter writes each part into a scratch file of its own and copies
// that into the package without looking at whether the scratch file was
// written whole: on a full disk the package comes out a sound zip of parts
// cut short, and the library reports success. So every part is read whole
// (libzip compares it with the CRC stored for it) and every XML part must
// hold a whole document. A package without its content types or its own
// relationships is damaged too.
class XlsxPackageCheck {
public:
    struct Damage {
        QString part;          // the damaged part; empty when the package itself cannot be read
        qint64 size = 0;       // the part's bytes as stored
        bool cutShort = false; // the part ends before its document does
        QString detail;        // what is wrong, for the message
    };

    // Nothing when every part is whole. With `parsed`, only the XML parts it
    // names (in lower case) are parsed; the others, copied as they were, are
    // read against their CRC.
    static std::optional<Damage> check(const QString &path, const std::optional<QSet<QString>> &parsed = std::nullopt);
};

} // namespace sheet
