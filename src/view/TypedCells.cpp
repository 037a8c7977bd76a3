/*
 * Moves dates and numbers between database values and sheet cells while keeping them values.
 * serialOf turns a date into a day serial, writeDate puts a serial into a cell and dateOf reads
 * one back, while writeNumber and numberOf do the same for plain numbers. The cell's effective
 * number format decides between dateOf and numberOf, so a number cell answers to at most one of
 * them. No state is kept here between calls: values and formats live in the workbook.
 */
#include "TypedCells.h"

#include "automation/OleDate.h"
#include "sheet/CellText.h"
#include "sheet/F1Book.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

#include <cmath>
#include <optional>

namespace TypedCells {

namespace {
// The significant digits a number's type holds for sure; 0 for a whole
// number, exact as it is; -1 for a value that is no number.
int digitsOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Float: return 7;
    case QMetaType::Double: return 15;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar: return 0;
    default: return -1;
    }
}

// Casts the double back to the integer's own signedness and compares. 9007199254740993 (2^53 + 1)
// becomes the double 9007199254740992, which casts back to a different integer, so the answer is
// false.
bool heldExactly(const QVariant &integer, double number)
{
    // The bound is 2^63, beyond which the cast to qlonglong below would be undefined. Written as a
    // negated "less than", it turns NaN away as well.
    if (!(std::fabs(number) < 9223372036854775808.0))
        return false;
    if (integer.metaType().id() == QMetaType::ULongLong)
        return number >= 0 && qulonglong(number) == integer.toULongLong();
    return qlonglong(number) == integer.toLongLong();
}
} // namespace

// 45000 gives the day alone, 0.5 the time alone since its whole part is 0, and 45000.75 both.
// Serial 0 has no fraction and so counts as a day.
QString defaultDateFormat(double serial)
{
    const double whole = std::floor(serial);
    if (serial == whole)
        return QStringLiteral("d mmm yyyy");
    if (whole == 0)
        return QStringLiteral("hh:mm:ss");
    return QStringLiteral("d mmm yyyy hh:mm:ss");
}

void writeDate(sheet::F1Book &sheet, int sheetNo, int row, int col, double serial)
{
    sheet.setNumberSRC(sheetNo, row, col, serial);
    sheet::Workbook &book = sheet.book();
    sheet::Sheet &cells = book.sheet(sheetNo);
    const sheet::CellFormat &now = book.format(cells.effectiveFormat(row, col));
    if (sheet::CellText::isDateFormat(now.numberFormat))
        return;
    // The format is changed on a copy, so font, borders and whatever else it holds stay as they
    // were.
    sheet::CellFormat format = now;
    format.numberFormat = defaultDateFormat(serial);
    cells.cells.setFormat(row, col, book.internFormat(format));
    book.noteCellsChanged(sheetNo, sheet::CellArea::cell(row, col));
}

std::optional<double> serialOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::QDate: return automation::OleDate::fromDate(value.toDate()).value;
    case QMetaType::QDateTime: return automation::OleDate::fromDateTime(value.toDateTime()).value;
    case QMetaType::QTime:
        // 30 December 1899 is day 0 of OLE dates, so a lone time becomes just the fraction: noon
        // is 0.5.
        return automation::OleDate::fromDateTime(QDateTime(QDate(1899, 12, 30), value.toTime())).value;
    default: return std::nullopt;
    }
}

QVariant dateOf(const sheet::F1Book &sheet, int sheetNo, int row, int col)
{
    const sheet::Workbook &book = sheet.book();
    const sheet::Sheet &cells = book.sheet(sheetNo);
    if (cells.cells.cell(row, col).value.type != sheet::ValueType::Number ||
        !sheet::CellText::isDateFormat(book.format(cells.effectiveFormat(row, col)).numberFormat))
        return {};
    const automation::OleDate date{sheet.NumberSRC(sheetNo, row, col)};
    if (!date.isValid())
        return {};
    if (!date.hasTimePart())
        return QVariant(date.date());
    return QVariant(date.toDateTime());
}

QVariant numberOf(const sheet::F1Book &sheet, int sheetNo, int row, int col)
{
    const sheet::Workbook &book = sheet.book();
    const sheet::Sheet &cells = book.sheet(sheetNo);
    if (cells.cells.cell(row, col).value.type != sheet::ValueType::Number ||
        sheet::CellText::isDateFormat(book.format(cells.effectiveFormat(row, col)).numberFormat))
        return {};
    return sheet.NumberSRC(sheetNo, row, col);
}

// Rounds by way of decimal text: 25.799999999999997 at 15 digits prints as "25.8", which reads
// back as the double nearest 25.8.
double significant(double number, int digits)
{
    return std::isfinite(number) ? QString::number(number, 'g', digits).toDouble() : number;
}

bool writeNumber(sheet::F1Book &sheet, int sheetNo, int row, int col, const QVariant &value)
{
    const int digits = value.isNull() ? -1 : digitsOf(value);
    if (digits < 0)
        return false;
    // 25.799999999999997, a binary sum of 18.9 and 6.9, is the 25.8 it shows.
    const double number = digits > 0 ? significant(value.toDouble(), digits) : value.toDouble();
    if (!std::isfinite(number))
        return false;
    // A 64-bit integer past 2^53 has no double of its own: the cell keeps its digits.
    if (digits == 0 && !heldExactly(value, number))
        return false;
    const sheet::Workbook &book = sheet.book();
    const QString &format = book.format(book.sheet(sheetNo).effectiveFormat(row, col)).numberFormat;
    const bool general = format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
    // Shortcut for whole numbers below 1e11 under the General format: they count as shown without
    // being formatted and parsed.
    bool shown = general && std::abs(number) < 1e11 && number == std::trunc(number);
    if (!shown) {
        bool ok = false;
        // The number is formatted as the cell would show it and must parse back to the same
        // double. 0.15 shown as "15%" does not parse, and 1234567890123 shown as "1.23457E+12"
        // parses to another number, so neither is written.
        const double back = sheet::CellText::display(sheet::CellValue::fromNumber(number), format).toDouble(&ok);
        shown = ok && back == number;
    }
    if (shown)
        sheet.setNumberSRC(sheetNo, row, col, number);
    return shown;
}

} // namespace TypedCells
