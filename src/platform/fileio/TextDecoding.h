#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

namespace fileio {

// Script and module files come from two worlds: ours, written as UTF-8, and
// older ones written in the single-byte ANSI code page of the writer's
// language. The bytes tell which: anything that is not valid UTF-8 is read in
// the code page of the user's locale.
namespace TextDecoding {

// The Windows ANSI code page of a locale: 1251 for Cyrillic, 1250 for the
// Central European languages, 1253 Greek, 1254 Turkish, 1255 Hebrew, 1256
// Arabic, 1257 Baltic, 1258 Vietnamese, 874 Thai, 1252 for all others
// (languages without a single-byte page included).
int ansiCodePage(const QLocale &locale);

// The text when the bytes are valid UTF-8 (a byte-order mark dropped).
std::optional<QString> utf8(const QByteArray &bytes);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else the
// bytes in the locale's ANSI code page.
QString decode(const QByteArray &bytes, const QLocale &locale = QLocale());

// The code page a file in those bytes was written in: 0 for UTF-8 (valid
// UTF-8), else the locale's ANSI code page.
int codePageOf(const QByteArray &bytes, const QLocale &locale = QLocale());

// The text in code page `codePage` (0: UTF-8), so that a file is written back
// in the encoding it was read in; a letter the code page cannot hold makes
// the text UTF-8, which reads back whole, rather than be lost.
QByteArray encode(const QString &text, int codePage);

} // namespace TextDecoding

} // namespace fileio
