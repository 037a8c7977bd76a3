/*
 * Turns a range's text into categories, series names and values. The range's first area is clipped
 * to the used cells, text cells decide whether its first row and column are headings, and the rest
 * is copied column by column. A range that does not parse or names an unknown sheet gives empty
 * data, not an error.
 */
#include "ChartData.h"

#include "sheet/RangeText.h"
#include "sheet/Workbook.h"

namespace sheet {

ChartData ChartData::read(const Workbook &book, int currentSheet, const QString &rangeText)
{
    ChartData data;
    const auto ref = RangeText::parse(rangeText);
    if (!ref || ref->areas.isEmpty())
        return data;
    const int sheetNo = ref->sheetName.isEmpty() ? currentSheet : book.sheetNumber(ref->sheetName);
    if (!book.hasSheet(sheetNo))
        return data;
    const Sheet &sheet = book.sheet(sheetNo);
    CellArea a = ref->areas.first();
    // A whole-column range plots only the rows that hold something.
    a.r2 = qMin(a.r2, qMax(a.r1, sheet.cells.lastRow()));
    // The inner qMax keeps the end from falling before the start: with row 3 the last used, an
    // area starting at row 5 shrinks to row 5.
    a.c2 = qMin(a.c2, qMax(a.c1, sheet.cells.lastCol()));
    auto isText = [&](int r, int c) { return sheet.cells.cell(r, c).value.type == ValueType::Text; };
    // The first row names the series when a value column holds text there (the
    // first column's cell may be a category label).
    bool namesRow = false;
    for (int c = a.c2 > a.c1 ? a.c1 + 1 : a.c1; c <= a.c2; ++c)
        namesRow = namesRow || isText(a.r1, c);
    // One text below the name row makes the whole first column labels; a column of numbers, such
    // as years, is plotted as a series.
    bool labelsCol = false;
    for (int r = a.r1 + (namesRow ? 1 : 0); r <= a.r2; ++r)
        labelsCol = labelsCol || isText(r, a.c1);
    const int firstRow = a.r1 + (namesRow ? 1 : 0);
    const int firstCol = a.c1 + (labelsCol ? 1 : 0);
    for (int r = firstRow; r <= a.r2; ++r)
        data.categories << (labelsCol ? sheet.cells.cell(r, a.c1).value.text : QString::number(r - firstRow + 1));
    for (int c = firstCol; c <= a.c2; ++c) {
        data.seriesNames << (namesRow ? sheet.cells.cell(a.r1, c).value.text
                                      : QStringLiteral("Series %1").arg(c - firstCol + 1));
        std::vector<double> values;
        // Texts and blanks count as 0, so each series keeps one value per category.
        for (int r = firstRow; r <= a.r2; ++r) {
            const CellValue v = sheet.cells.cell(r, c).value;
            values.push_back(v.type == ValueType::Number || v.type == ValueType::Boolean ? v.number : 0.0);
        }
        data.series.push_back(std::move(values));
    }
    return data;
}

} // namespace sheet
