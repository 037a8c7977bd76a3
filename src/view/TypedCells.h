#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace sheet {
class F1Book;
}

// Dates and numbers in run sheets and reports are kept as values: a date as
// a day serial number that the cell's date format shows, a number as a
// number, so that sorting, formulas and an export take them as what they are
// and the update road gets the same day or number back.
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

// The value a number column receives for a cell: the cell's number when it
// holds one that is no date, else an invalid QVariant. The cell's text shows
// the number the user's way ("25,8" under a decimal comma); the number
// itself is what was meant.
QVariant numberOf(const sheet::F1Book &sheet, int sheetNo, int row, int col);

// A number rounded to `digits` significant digits (a non-finite one as it is).
double significant(double number, int digits);

// Writes a number into a cell as a number where the cell shows the number
// its type holds for sure: a Single's 7 significant digits, a Double's 15,
// an integer whole. The cell's text is what an update writes back, so a
// number whose format would cut it short or dress it up ("1.23457E+12",
// "1,234.50", "15%", a date) is not written: false, and the caller writes
// its text. False too for a value that is no number (texts, Booleans, dates)
// and for an integer a double cannot hold (past 2^53 it would become its
// neighbour): its digits are its text.
bool writeNumber(sheet::F1Book &sheet, int sheetNo, int row, int col, const QVariant &value);

} // namespace TypedCells
