/*
 * Sets formats on selections and reads them back, then checks how values become shown text and how
 * typed text becomes values. The grid tests follow one path: select, set, move the active cell,
 * read, because the format members work on the current selection. Some look into the cell store
 * below to see that formats are shared and that whole columns create no cells. The number tests
 * leave the grid out and call CellText directly, with and without a locale.
 */
#include "SheetTestSupport.h"

#include "sheet/CellText.h"

#include <QLocale>

#include <cmath>

using namespace sheet;

// The getter and setter use different units: 10.5 points times 20 reads back as 210, and the
// initial 200 is 10 points. Code that saves and restores a size has to divide by 20. A size of 0
// or a blank font name is refused and leaves the old size in place.
TEST(Formats, FontSizeGetsTwentiethsAndSetsPoints)
{
    F1Book grid;
    EXPECT_EQ(grid.FontSize(), 200);
    grid.setFontSize(10.5);
    EXPECT_EQ(grid.FontSize(), 210);
    expectSheetError(SheetError::InvalidArgument, [&] { grid.setFontSize(0); });
    expectSheetError(SheetError::InvalidArgument, [&] { grid.setFontName(" "); });
    EXPECT_EQ(grid.FontSize(), 210);
}

TEST(Formats, MembersApplyToEveryCellOfEveryArea)
{
    F1Book grid;
    // A semicolon separates the areas, so this selects the block A1:B2 and the single cell D4. The
    // loop below reads a corner of the block, its opposite corner and the lone cell.
    grid.setSelection("A1:B2;D4");
    grid.setFontBold(true);
    grid.setHAlign(HAlignCenter);
    grid.SetPattern(1, 0xC80000, 0xFFFFFF);
    for (auto [r, c] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 4}}) {
        grid.SetActiveCell(r, c);
        EXPECT_TRUE(grid.FontBold()) << r << c;
        EXPECT_EQ(grid.HAlign(), HAlignCenter);
        int pattern;
        ColorRef fg, bg;
        grid.GetPattern(pattern, fg, bg);
        EXPECT_EQ(pattern, 1);
        EXPECT_EQ(fg, 0xC80000u);
    }
    // C3 lies between the two areas and must stay plain; formatting the rectangle around both
    // would make it bold.
    grid.SetSelection(3, 3, 3, 3);
    EXPECT_FALSE(grid.FontBold());
    // The store keeps a key per cell, which the book resolves to the format. Equal keys mean that
    // the cells point to the same entry.
    const CellStore &cells = grid.book().current().cells;
    EXPECT_EQ(cells.format(1, 1), cells.format(4, 4)) << "one shared format for all the cells";
    EXPECT_EQ(cells.format(2, 2), cells.format(4, 4));
}

TEST(Formats, CellFormatObjectCarriesAFormatBetweenWorkbooks)
{
    F1Book source, target;
    source.SetSelection(2, 2, 2, 2);
    source.SetFont("Courier", 12, true, false, true, false, 0x0000FF);
    // After the leading -1 come the left, right, top and bottom styles and the shade, then another
    // -1 and the four edge colours in the same order. This gives left 1, right 2, top 5 and bottom
    // 1, with 0x00FF00 for the left edge.
    source.SetBorder(-1, 1, 2, 5, 1, 0, -1, 0x00FF00, -1, -1, -1);
    source.setNumberFormat("0.00");
    source.SetProtection(false, true);
    CellFormat f = source.GetCellFormat();
    // These two values are set only on the object, so the target can have them from nowhere but
    // SetCellFormat.
    f.mergeCells = true;
    f.alignHorizontal = HAlignCenter;
    target.SetSelection(5, 5, 6, 6);
    target.SetCellFormat(f);
    // The last cell of the 5,5 to 6,6 selection is read, to show that the format reached more than
    // the first one.
    target.SetActiveCell(6, 6);
    EXPECT_EQ(target.GetCellFormat(), f);
    bool locked, hidden;
    target.GetProtection(locked, hidden);
    EXPECT_FALSE(locked);
    EXPECT_TRUE(hidden);

    // GetBorder reads back what SetBorder wrote, for restoring exactly.
    int l, r, t, b, shade;
    ColorRef cl, cr, ct, cb;
    source.GetBorder(l, r, t, b, shade, cl, cr, ct, cb);
    EXPECT_EQ((std::vector<int>{l, r, t, b}), (std::vector<int>{1, 2, 5, 1}));
    EXPECT_EQ(cl, 0x00FF00u);
    source.SetBorder(-1, 2, 2, 2, 2, 0, -1, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF); // a drag highlight
    // Values read by GetBorder go back in the same order, with -1 in the two places that GetBorder
    // does not report.
    source.SetBorder(-1, l, r, t, b, shade, -1, cl, cr, ct, cb);
    EXPECT_EQ(source.GetCellFormat(), source.book().format(source.book().current().cells.format(2, 2)));
    // A second set of variables keeps the first reading intact, so all four styles and colours can
    // be compared after the restore.
    int l2, r2, t2, b2;
    ColorRef cl2, cr2, ct2, cb2;
    source.GetBorder(l2, r2, t2, b2, shade, cl2, cr2, ct2, cb2);
    EXPECT_EQ((std::vector<int>{l2, r2, t2, b2}), (std::vector<int>{l, r, t, b}));
    EXPECT_EQ((std::vector<ColorRef>{cl2, cr2, ct2, cb2}), (std::vector<ColorRef>{cl, cr, ct, cb}));
}

TEST(Formats, WholeColumnFormatsCostNoCellsAndReachNewCells)
{
    F1Book grid;
    grid.setTextRC(3, 1, "old");
    // A row of -1 stands for all rows, so this selects the whole of column 1.
    grid.SetSelection(-1, 1, -1, 1);
    grid.setWordWrap(true);
    EXPECT_LT(grid.book().current().cells.size(), 10);
    grid.setTextRC(100, 1, "new");
    // Row 3 had a cell before the column was formatted, row 100 got one afterwards and row 60000
    // never had one. All three must show the column's format.
    for (int row : {3, 100, 60000}) {
        grid.SetActiveCell(row, 1);
        EXPECT_TRUE(grid.WordWrap()) << row;
    }
    grid.SetActiveCell(1, 2);
    EXPECT_FALSE(grid.WordWrap());
    // Clearing formats over the column also takes effect on rows without cells, and leaves the
    // texts alone.
    grid.ClearRange(-1, 1, -1, 1, ClearFormats);
    grid.SetActiveCell(60000, 1);
    EXPECT_FALSE(grid.WordWrap());
    EXPECT_EQ(grid.TextRC(100, 1), "new");
}

TEST(Formats, RowAndColumnSizes)
{
    F1Book grid;
    grid.SetRowHeight(1, 10000, 400, true);
    EXPECT_EQ(grid.RowHeight(5000), 400);
    EXPECT_EQ(grid.RowHeight(10001), 400) << "the flag makes it the default height";
    // Without the flag the height applies to row 2 only, overriding the 400 set for the range
    // before.
    grid.SetRowHeight(2, 2, 300, false);
    EXPECT_EQ(grid.RowHeight(2), 300);
    grid.setColWidth(1, 25000);
    EXPECT_EQ(grid.ColWidth(1), 25000);
    // The multiplication comes before the integer division: 2625000 / 256 gives 10253, with the
    // remainder dropped.
    EXPECT_EQ(grid.ColWidthTwips(1), 25000 * 105 / 256);
    // A hidden column reports a width of 0 twips, so sums over column widths need no special case
    // for it.
    grid.setColHidden(1, true);
    EXPECT_EQ(grid.ColWidthTwips(1), 0);
    // Rows count from 1, so row 0 is an invalid argument.
    expectSheetError(SheetError::InvalidArgument, [&] { grid.setRowHeight(0, 100); });
}

// Number formats are taken apart once per format text and kept: every
// section, literal text, padding, percent, exponent, grouping and date
// pattern shows as before, also when formats alternate from cell to cell.
TEST(Formats, NumberFormatsShowValues)
{
    struct Case {
        const char *format;
        double value;
        const char *shown;
    };
    // Halves round away from zero, so 2.5 shows as 3. A negative value that rounds to zero loses
    // its sign: -0.04 shows as 0.0. The second section supplies its own brackets and no minus
    // appears. Percent multiplies first, so 0.5 in "0.0E+00%" is 50 and shows as 5.0E+01%. In a
    // date the fraction is the time: .75 of a day is 18:00.
    const Case cases[] = {
        {"0", 2.5, "3"},
        {"0.00", 1234.5678, "1234.57"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.0", -0.04, "0.0"},
        {"0%", 0.256, "26%"},
        {"0.00%", -0.5, "-50.00%"},
        {"0.00E+00", 123456, "1.23E+05"},
        {"0.0E+00%", 0.5, "5.0E+01%"},
        {"#.##", 0.5, ".5"},
        {"#.##", 2, "2."},
        {"0.0#", 1.25, "1.25"},
        {"0.0#", 1.5, "1.5"},
        {"#,##0.##", 1234.5, "1,234.5"},
        {"\"$\"#,##0.00_);(\"$\"#,##0.00)", 1234.5, "$1,234.50"},
        {"\"$\"#,##0.00_);(\"$\"#,##0.00)", -1234.5, "($1,234.50)"},
        {"0.00;[neg]0.00;\"zero\"", 0, "zero"},
        {"0 \"units\"", 12, "12 units"},
        {"\"none\"", 5, "none"},
        {"m/d/yyyy", 45000, "3/15/2023"},
        {"yyyy-mm-dd hh:mm", 45000.75, "2023-03-15 18:00"},
        {"h:mm AM/PM", 0.25, "6:00 AM"},
        {"General", 1.0 / 3, "0.333333333"},
    };
    // The second round meets every format text again after all the others were used, so a kept
    // format that was damaged or mixed up would show.
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases) {
            EXPECT_EQ(sheet::CellText::display(sheet::CellValue::fromNumber(c.value), QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
                << c.format << " " << c.value;
        }
}

// What the user sees and types follows the user's locale; the format codes,
// formulas and the locale-free text do not.
TEST(Formats, TheUserSeesAndTypesNumbersTheLocalesWay)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char *format;
        double value;
        const char *shown;
    } shown[] = {
        {"General", 2.8, "2,8"},
        {"General", 1.5e12, "1,5E+12"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"0.00%", -0.5, "-50,00%"},
        {"0.00E+00", 123456, "1,23E+05"},
        {"0.0 \"u.\"", 12, "12,0 u."},
        {"m/d/yyyy", 45000, "3/15/2023"},
    };
    for (const auto &c : shown) {
        const CellValue value = CellValue::fromNumber(c.value);
        EXPECT_EQ(CellText::display(value, QString::fromUtf8(c.format), german), QString::fromUtf8(c.shown)) << c.format;
        // Leaving the locale out must mean the C locale, which keeps text produced without one
        // independent of the user's settings.
        EXPECT_EQ(CellText::display(value, QString::fromUtf8(c.format), QLocale::c()),
                  CellText::display(value, QString::fromUtf8(c.format)))
            << c.format;
    }
    CellData cell;
    cell.value = CellValue::fromNumber(1.1);
    // The text offered for editing uses the locale's decimal comma too, so it can be typed back
    // and read as the same number.
    EXPECT_EQ(CellText::entry(cell, german), QStringLiteral("1,1"));

    // A percent sign or a date also yields a number format: "15%" becomes 0.15 with "0%". With
    // German settings "1.10" stays a text, since the point is the grouping mark there and does not
    // stand before three digits.
    const struct {
        const char *typed;
        double number;        // NaN: a text
        const char *format;   // implied by the entry
    } typed[] = {
        {"1,10", 1.1, ""},
        {"-0,5", -0.5, ""},
        {"1.234,5", 1234.5, ""},
        {"1234", 1234, ""},
        {"15%", 0.15, "0%"},
        {"2026-12-01", CellText::dateSerial(2026, 12, 1), "m/d/yyyy"},
        {"1.10", std::nan(""), ""},
        {"1 Euro", std::nan(""), ""},
    };
    for (const auto &c : typed) {
        const CellText::Entry e = CellText::parseEntry(QString::fromUtf8(c.typed), german);
        // NaN is unequal even to itself, so the marker has to be tested with isnan and not by
        // comparison.
        if (std::isnan(c.number)) {
            EXPECT_EQ(e.value.type, ValueType::Text) << c.typed;
            EXPECT_EQ(e.value.text, QString::fromUtf8(c.typed));
        } else {
            EXPECT_EQ(e.value.type, ValueType::Number) << c.typed;
            EXPECT_DOUBLE_EQ(e.value.number, c.number) << c.typed;
        }
        EXPECT_EQ(e.numberFormat, QString::fromUtf8(c.format)) << c.typed;
    }
    // Formulas keep the decimal point under any locale, and are stored without the leading equals
    // sign.
    EXPECT_EQ(CellText::parseEntry(QStringLiteral("=2*0.35"), german).formula, QStringLiteral("2*0.35"));
    EXPECT_EQ(CellText::parseEntry(QStringLiteral("1,10"), QLocale::c()).value.type, ValueType::Text);
    EXPECT_EQ(CellText::parseEntry(QStringLiteral("1.10"), QLocale::c()).value.number, 1.1);
}
