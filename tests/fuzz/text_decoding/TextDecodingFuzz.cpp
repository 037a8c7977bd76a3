// Script and module files as they come: arbitrary bytes read in one of the
// single-byte code pages (the first byte picks the locale) or as UTF-8. The
// decoding must end; text that came out of UTF-8 must go back to the same bytes.

#include "fileio/TextDecoding.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale locales[] = {
        QLocale(QLocale::Russian), QLocale(QLocale::Polish), QLocale(QLocale::Greek),  QLocale(QLocale::Turkish),
        QLocale(QLocale::Hebrew),  QLocale(QLocale::Arabic), QLocale(QLocale::Latvian), QLocale(QLocale::Vietnamese),
        QLocale(QLocale::Thai),    QLocale::c(),
    };
    const QLocale &locale = locales[data[0] % (sizeof locales / sizeof *locales)];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = fileio::TextDecoding::decode(bytes, locale);
    if (const std::optional<QString> utf8 = fileio::TextDecoding::utf8(bytes)) {
        const QByteArray plain = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        if (*utf8 != text || utf8->toUtf8() != plain)
            std::abort();
    }
    return 0;
}
