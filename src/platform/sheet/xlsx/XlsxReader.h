#pragma once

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
// throws SheetError(BadImage). Cells beyond the sheet's extent (IV65536) are
// left out. `progress` hears the percentage of the parts' bytes inflated as
// they are read.
class XlsxReader {
public:
    // The longest text a cell takes from a workbook: Excel's own cell limit.
    static constexpr int kMaxCellText = 32767;

    static void read(Workbook &book, const QString &path, const std::function<void(int)> &progress = {});
};

} // namespace sheet
