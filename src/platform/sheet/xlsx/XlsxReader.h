#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace sheet {

class Workbook;

// Reads an Excel .xlsx file into a (fresh) workbook: every worksheet with its
// values, formulas and their cached values, shared strings, cell formats
// (fonts, fills, borders, alignment, number formats, protection), merges,
// column widths, row heights, hidden rows and columns, defined names and page
// setup. Made for untrusted files: parts are read with size limits, XML with
// a document type or any error is refused, and every index and address is
// checked; what the file may expand to is bounded by what a sheet holds (its
// cells, a cell's text) and refused as early as it shows. A refused file
// throws SheetError(BadImage). A part named by two sheets is refused (it
// would be read twice). Cells beyond the sheet's extent (IV65536) are left
// out, and the read says how many held a value or formula.
class XlsxReader {
public:
    // The longest text a cell takes from a workbook: Excel's own cell limit.
    static constexpr int kMaxCellText = 32767;

    struct Options {
        // Hears the percentage of the parts' bytes inflated as they are read.
        std::function<void(int)> progress;
        // Only the first this many sheets are read (0: all of them); what a
        // caller leaves aside costs nothing.
        int sheets = 0;
    };
    // What a read left out of the workbook.
    struct Report {
        // Cells holding a value or formula beyond row 65536 or column IV.
        qint64 cellsBeyondSheet = 0;
        // The same, sheet by sheet (the first sheet's at 0) for the sheets read.
        QList<qint64> cellsBeyondBySheet;
    };

    static Report read(Workbook &book, const QString &path);
    static Report read(Workbook &book, const QString &path, const Options &options);
};

} // namespace sheet
