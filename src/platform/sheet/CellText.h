#pragma once

#include "CellValue.h"

#include <QLocale>
#include <QString>

namespace sheet {

// Turning cell values into the texts a sheet shows, and typed entries into values.
class CellText {
public:
    // The text a cell shows for a value under a number format, locale-free
    // ("." and ","): what files, formulas and the program's own sheets hold.
    static QString display(const CellValue &value, const QString &numberFormat);
    // The same text the way the user reads numbers: the locale's decimal
    // and group separators (what the sheet shows on screen and a script
    // reads as a cell's text).
    static QString display(const CellValue &value, const QString &numberFormat, const QLocale &locale);
    // A number in the "General" style: up to 11 significant digits, no trailing zeros.
    static QString general(double number);
    // The entry as the user would type it again: "=" + formula, the number, the text.
    static QString entry(const CellData &cell);
    // The same entry with a number written the locale's way; a formula stays
    // locale-free.
    static QString entry(const CellData &cell, const QLocale &locale);

    // What typing `text` into a cell gives: "=..." a formula (returned in
    // *formula, without "="), a number, TRUE/FALSE, a percentage, a date
    // (m/d/yyyy or yyyy-mm-dd, as a day serial number), else the text itself;
    // a leading apostrophe forces text. *numberFormat receives a format to
    // apply when the entry implies one (percent, date), else stays untouched.
    struct Entry {
        CellValue value;
        QString formula;
        QString numberFormat;
    };
    static Entry parseEntry(const QString &text);
    // What the user typing `text` gives under the locale: a number is read
    // with the locale's decimal separator (under a decimal comma "1,10" is
    // 1.1 and "1.10" a text); formulas, dates and the rest as parseEntry.
    static Entry parseEntry(const QString &text, const QLocale &locale);

    // Whether a number format shows numbers as dates or times ("General" does not).
    static bool isDateFormat(const QString &numberFormat);

    // Day serial numbers as spreadsheets count them (1899-12-30 = 0).
    static double dateSerial(int year, int month, int day);
};

} // namespace sheet
