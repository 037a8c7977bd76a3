#pragma once

#include "automation/Currency.h"
#include "automation/OleDate.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// VB's rules for turning numbers and dates into text and back. The locale is
// the current one for CStr/CDbl/CDate; the invariant (C) locale where VB uses
// it (Str, Val, script literals).
namespace automation {
class Variant;
}

namespace automation::conversion {

// Round half to even, as CInt, CLng and CCur do.
double roundHalfEven(double value);

// Range-checked narrowing after banker's rounding; Error 6 on overflow.
std::int16_t toInteger(double value);
std::int32_t toLong(double value);
std::uint8_t toByte(double value);
float toSingle(double value);
Currency toCurrency(double value);
std::int32_t currencyToLong(Currency value);

// A text as a number: optional blanks and sign, digits with the locale's
// group separators, the locale's decimal point, an exponent (E or D), or a
// "&H"/"&O" prefixed hexadecimal or octal integer; "(5)" is -5 and the
// locale's currency symbol may lead or trail. nullopt when it is none.
std::optional<double> parseNumber(QStringView text, const QLocale &locale);
// A decimal text (as parseNumber reads it, without exponent or radix) as a
// Currency, exactly, rounded half to even at four places; nullopt for other
// texts, which convert through their number. Error 6 past the type's range.
std::optional<Currency> parseCurrency(QStringView text, const QLocale &locale);

// Up to 15 significant digits (7 for Single), scientific as "1E+15",
// "1.5E-05" outside that range, the locale's decimal point.
QString formatDouble(double value, const QLocale &locale);
QString formatSingle(float value, const QLocale &locale);
QString formatCurrency(Currency value, const QLocale &locale);

// Date text in the locale's short date (four-digit year) and long time;
// only the date at midnight, only the time on the zero day.
QString formatDate(OleDate value, const QLocale &locale);
// Reads dates in the locale's day/month/year order, ISO "yyyy-mm-dd", month
// names and a time "h:mm[:ss] [AM|PM]". nullopt when it is no date.
std::optional<OleDate> parseDate(QStringView text, const QLocale &locale);

// The locale's short date format with a four-digit year, and its long time
// format without the time zone: the formats of a date's text.
QString shortDateFormat(const QLocale &locale);
QString longTimeFormat(const QLocale &locale);
// Narrow and non-breaking blanks of the locale's texts as plain blanks.
QString plainSpaces(QString text);

// VB's Val: the number the text starts with, blanks (space, tab, CR, LF)
// anywhere ignored, "." as the decimal point whatever the locale, "&H"/"&O"
// prefixes ("&HFFFF" is -1, "&HFFFF&" 65535); 0 when there is none.
double val(QStringView text);

// VB's Str: a number in invariant form with a leading blank when it is not
// negative (" 1.5", "-2"); other values as CStr in the invariant locale;
// Null stays Null.
Variant str(const Variant &value);

} // namespace automation::conversion
