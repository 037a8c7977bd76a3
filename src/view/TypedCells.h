#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace sheet {
class F1Book;
}

// Dates in run sheets and reports are kept as dates: a day serial number
// that the cell's date format shows, so that sorting, formulas and an
// export take them as dates and the update road gets the same day back.
namespace TypedCells {

// The look of a date whose cell has no date format of its own: the day,
// and the time of day when it has one.
QString defaultDateFormat(double serial);

// Writes a date (day serial number, the fraction the time of day) into a cell.
void writeDate(sheet::F1Book &sheet, int sheetNo, int row, int col, double serial);

// A database date as a day serial number; nothing when the value is no date.
std::optional<double> serialOf(const QVariant &value);

// The value a date column receives for a cell: the cell's date when it holds
// one (a QDate when it has no time of day), else an invalid QVariant.
QVariant dateOf(const sheet::F1Book &sheet, int sheetNo, int row, int col);

} // namespace TypedCells
