#include "TypedCells.h"

#include "automation/OleDate.h"
#include "sheet/CellText.h"
#include "sheet/F1Book.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

#include <cmath>
#include <optional>

namespace TypedCells {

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

} // namespace TypedCells
