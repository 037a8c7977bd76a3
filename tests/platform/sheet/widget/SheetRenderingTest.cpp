/*
 * Paints the sheet into images and checks pixels, or into a recording device and checks the texts
 * drawn. Most tests set up cells through f.book, ask f.control where a cell or object lies, and
 * compare colours at points of that rectangle. Selections are usually switched off first, because
 * their shading would alter the colours. The text tests instead compare whole pictures, or
 * collected strings, with the painter's kept layouts turned on and off. Rectangles have to be
 * fetched again after anything that changes sizes, scrolling or headings.
 */
#include "SheetWidgetSupport.h"

#include "sheet/CellText.h"
#include "sheet/widget/SheetChart.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTextItem>

using namespace sheet;

namespace {

// The tolerance is a budget for the three channels together. The heading grey 224 and the grid
// grey 192 differ by 3 * 32 = 96, so the default of 40 still tells them apart.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

bool hasColor(const QImage &image, QRect area, QColor color)
{
    // Both bounds are inclusive, as QRect's bottom() and right() name the last pixel inside. The
    // area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), color))
                return true;
    return false;
}

} // namespace

TEST(SheetRendering, FormatsMergesAndGridAreDrawn)
{
    SheetFixture f;
    // Without this the shading of the selected cells would mix with the colours tested below.
    f.book.setShowSelections(0);
    // B2 solid red; C2 with a thick blue bottom border; D2:E2 merged.
    f.book.SetSelection(2, 2, 2, 2);
    // Colours hold red in the lowest byte, so 0x0000FF is red and the border's 0xFF0000 below is
    // blue.
    f.book.SetPattern(1, 0x0000FF, 0xFFFFFF);
    f.book.SetSelection(2, 3, 2, 3);
    f.book.SetBorder(-1, -1, -1, -1, 5, 0, -1, -1, -1, -1, 0xFF0000);
    f.book.SetSelection(2, 4, 2, 5);
    // The format is read, changed and written back, so the fields not named here keep their
    // values.
    CellFormat merged = f.book.GetCellFormat();
    merged.mergeCells = true;
    merged.alignHorizontal = HAlignCenter;
    f.book.SetCellFormat(merged);
    f.book.setTextRC(2, 4, "Merged");
    f.book.setTextRC(3, 2, "Text");
    f.book.SetSelection(3, 2, 3, 2);
    f.book.setFontColor(0x00FF00);
    const QImage image = f.image();

    const QRect b2 = f.control.cellRect(2, 2);
    EXPECT_TRUE(near(image.pixelColor(b2.center()), Qt::red));
    const QRect c2 = f.control.cellRect(2, 3);
    // A bottom border covers the last pixel row of its cell.
    EXPECT_TRUE(near(image.pixelColor(c2.center().x(), c2.bottom()), Qt::blue));
    // No grid line between D2 and E2, but one between E2 and F2.
    const QRect d2 = f.control.cellRect(2, 4);
    const QRect e2 = f.control.cellRect(2, 5);
    // Vertical grid lines run on the last pixel column of a cell. Two pixels below the top keeps
    // clear of the horizontal line above.
    EXPECT_TRUE(near(image.pixelColor(d2.right(), d2.top() + 2), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(e2.right(), e2.top() + 2), QColor(192, 192, 192)));
    // The merged text is centred over both cells: ink on both sides of the D/E boundary.
    // Half a cell either side: where the gap between two letters falls depends on the font.
    EXPECT_TRUE(hasColor(image, QRect(d2.center().x(), d2.top() + 2, d2.width() / 2, d2.height() - 4), Qt::black));
    // The areas leave out a few pixels at the edges, so that only letters, not lines, can supply
    // the ink.
    EXPECT_TRUE(hasColor(image, QRect(e2.left() + 1, e2.top() + 2, e2.width() / 2, e2.height() - 4), Qt::black));
    // Plain text in the cell's font colour.
    EXPECT_TRUE(hasColor(image, f.control.cellRect(3, 2).adjusted(1, 1, -1, -1), Qt::green));
    // Headings are drawn in grey.
    EXPECT_TRUE(near(image.pixelColor(2, 2), QColor(224, 224, 224)));
}

TEST(SheetRendering, SwitchesChangeThePicture)
{
    SheetFixture f;
    f.book.setShowSelections(0);
    const QRect a1 = f.control.cellRect(1, 1);
    EXPECT_TRUE(near(f.image().pixelColor(a1.right(), a1.center().y()), QColor(192, 192, 192)));
    f.book.setShowGridLines(false);
    EXPECT_TRUE(near(f.image().pixelColor(a1.right(), a1.center().y()), Qt::white));

    f.book.setShowGridLines(true);
    f.book.setSheetOption(108, 1); // view mode: no headings, grid or selection
    // With the headings gone, cell A1 starts at the viewport's origin.
    EXPECT_EQ(f.control.cellRect(1, 1).topLeft(), QPoint(0, 0));
    // Fetched anew, because the cell has moved; a1 still describes the place beside the headings.
    const QRect inView = f.control.cellRect(1, 1);
    // Grid lines were switched on again just before, so the white pixel shows that the view mode
    // overrides that setting.
    EXPECT_TRUE(near(f.image().pixelColor(inView.right(), inView.center().y()), Qt::white));
    f.book.setSheetOption(108, 0);
    f.book.setShowGridLines(false);

    f.book.setShowRowHeading(false);
    f.book.setShowColHeading(false);
    EXPECT_EQ(f.control.cellRect(1, 1).topLeft(), QPoint(0, 0));
    // Red and green together, in the same byte order as above, make yellow.
    f.book.setBackColor(0x00FFFF);
    EXPECT_TRUE(near(f.image().pixelColor(5, 5), Qt::yellow));

    // Frozen rows stay while the rest scrolls.
    f.book.setFixedRow(1);
    // Two rows frozen from row 1 on, so the scrolling part begins right under row 2.
    f.book.setFixedRows(2);
    f.book.setTopRow(50);
    // bottom() is the last pixel inside the row, hence the + 1 for a neighbour without a gap.
    EXPECT_EQ(f.control.cellRect(2, 1).top(), f.control.cellRect(1, 1).bottom() + 1);
    EXPECT_EQ(f.control.cellRect(50, 1).top(), f.control.cellRect(2, 1).bottom() + 1);
    const QRect b2 = f.control.cellRect(2, 2);
    EXPECT_TRUE(near(f.image().pixelColor(b2.center().x(), b2.bottom()), Qt::black)) << "the frozen rows end in a line";
    // An object scrolled up under the frozen rows does not cover them.
    const int id = f.book.ObjCreate(ObjListBox, 1, 40, 3, 49.5);
    // Makes sure that the object really overlaps B2; otherwise the colour check after it would
    // prove nothing.
    EXPECT_LT(f.control.objectRect(id).top(), b2.top());
    EXPECT_TRUE(near(f.image().pixelColor(b2.center()), Qt::yellow));

    f.book.setRowHidden(51, true);
    // A hidden row takes no height, so row 52 follows row 50 directly.
    EXPECT_EQ(f.control.cellRect(52, 1).top(), f.control.cellRect(50, 1).bottom() + 1);
}

TEST(SheetRendering, SelectionAndMarksAreOverlays)
{
    SheetFixture f;
    f.book.SetSelection(2, 2, 4, 4);
    const QImage selected = f.image();
    const QRect c3 = f.control.cellRect(3, 3);
    // The tolerance is tighter than usual because light shading over white could pass as white
    // with 40.
    EXPECT_FALSE(near(selected.pixelColor(c3.center()), Qt::white, 10)) << "selected cells are shaded";
    f.book.setShowSelections(0);
    EXPECT_TRUE(near(f.image().pixelColor(c3.center()), Qt::white, 10));

    f.book.MarkArea(6, 2, 6, 2, 0xFF00FF);
    const QRect b6 = f.control.cellRect(6, 2);
    EXPECT_TRUE(hasColor(f.image(), b6, Qt::magenta));
    // Format 0 shows that the cell was given no format of its own: the mark is only painted over
    // it.
    EXPECT_EQ(f.book.cellData(1, 6, 2).format, 0u) << "the mark is not a format";
    f.book.ClearMark();
    EXPECT_FALSE(hasColor(f.image(), b6, Qt::magenta));
}

TEST(SheetRendering, TwoControlsOnOneWorkbookBothShowAWrite)
{
    SheetFixture first;
    F1Book other;
    SheetControl second(&other);
    second.resize(400, 300);
    second.show();
    // From here on both books work on one workbook, each with its own view.
    other.AttachWorkbook(first.book.WorkbookHandle());
    first.book.SetSelection(2, 2, 2, 2);
    // Written through the first book only; the second view has to pick it up.
    first.book.SetPattern(1, 0x0000FF, 0);
    first.book.setShowSelections(0);
    // grab() paints the widget right away, so no event loop is needed to see the change.
    const QImage image = second.viewport()->grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(second.cellRect(2, 2).center()), Qt::red));
}

TEST(SheetRendering, ChartsPlotTheirRange)
{
    SheetFixture f;
    // The data goes on sheet 6 while the chart is created on the first sheet, so its range has to
    // be read across sheets.
    f.book.setSheetCount(6);
    f.book.setSheetName(6, "DATA");
    f.book.setTextSRC(6, 1, 1, "Month");
    f.book.setTextSRC(6, 1, 2, "Sales");
    f.book.setTextSRC(6, 1, 3, "Costs");
    // Row 2 becomes M1, 20, 10 and row 4 becomes M3, 40, 20.
    for (int r = 2; r <= 4; ++r) {
        f.book.setTextSRC(6, r, 1, QString("M%1").arg(r - 1));
        f.book.setNumberSRC(6, r, 2, r * 10);
        f.book.setNumberSRC(6, r, 3, r * 5);
    }
    const ChartData data = ChartData::read(f.book.book(), 1, "DATA!$A$1:$C$4");
    // The text row on top gives the series names and the text column on the left the categories;
    // neither ends up among the numbers.
    EXPECT_EQ(data.categories, (QStringList{"M1", "M2", "M3"}));
    EXPECT_EQ(data.seriesNames, (QStringList{"Sales", "Costs"}));
    // Stops the test here if the count is wrong, as the next line indexes the vector.
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(data.series[0], (std::vector<double>{20, 30, 40}));
    // Without a heading row every row is data.
    const ChartData plain = ChartData::read(f.book.book(), 1, "DATA!$A$2:$B$4");
    EXPECT_EQ(plain.categories, (QStringList{"M1", "M2", "M3"}));
    // The range starts at the first row with numbers, so M1 remains a category and column B alone
    // makes one series.
    EXPECT_EQ(plain.series.size(), 1u);

    const int id = f.book.ObjCreate(ObjChart, 1, 1, 6, 12);
    ASSERT_TRUE(f.book.ObjSetChartRange(id, "DATA!$A$1:$C$4"));
    const QImage image = f.image();
    const QRect r = f.control.objectRect(id);
    int coloured = 0;
    // Every second pixel each way is sampled, a little inside the frame. Black, white and grey
    // have saturation 0, so axes and grey lines do not count, only coloured areas.
    for (int y = r.top() + 2; y < r.bottom() - 2; y += 2)
        for (int x = r.left() + 2; x < r.right() - 2; x += 2) {
            const QColor c = image.pixelColor(x, y);
            coloured += c.saturation() > 80 ? 1 : 0;
        }
    EXPECT_GT(coloured, 20) << "bars are drawn";
}

TEST(SheetRendering, TheViewTakesTheControlStateSetBeforeIt)
{
    F1Book book;
    // Set before there is any view, so the control has to fetch this state from the book when it
    // is constructed.
    book.setVisible(false);
    book.setEnabled(false);
    SheetControl control(&book);
    EXPECT_TRUE(control.isHidden());
    EXPECT_FALSE(control.isEnabled());
    // Later changes travel from the book to the control by themselves; show() is not called here.
    book.setVisible(true);
    book.setEnabled(true);
    EXPECT_FALSE(control.isHidden());
    EXPECT_TRUE(control.isEnabled());
    book.setTopLeftText("#");
    control.resize(300, 200);
    const QImage image = control.viewport()->grab().toImage();
    // The corner is what lies left of and above A1, where the row and column headings meet.
    const QRect corner(0, 0, control.cellRect(1, 1).left(), control.cellRect(1, 1).top());
    bool ink = false;
    // The last pixels on the right and at the bottom are left out, so a line at the edge cannot
    // pass for text. Lightness below 100 is far darker than the heading grey of 224.
    for (int y = corner.top(); y < corner.bottom(); ++y)
        for (int x = corner.left(); x < corner.right() - 1; ++x)
            ink = ink || image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(ink) << "the corner shows its text";
}

TEST(SheetRendering, AViewOutlivingItsControlStaysQuiet)
{
    // Allocated by hand so that it can be destroyed while the control, a local object, lives on.
    auto *book = new F1Book;
    SheetControl control(book);
    control.resize(200, 100);
    control.show();
    delete book;
    // A key, a click and a paint each take a path that would normally reach the book. Getting to
    // the end without a crash is the whole result.
    QTest::keyClick(&control, Qt::Key_Down);
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(80, 40));
    control.viewport()->grab();
    SUCCEED();
}

TEST(SheetRendering, PicturesDrawTheirImageStretchedOverTheirCells)
{
    SheetFixture f;
    f.book.setShowSelections(0);
    // Left half red, right half blue.
    QImage source(10, 10, QImage::Format_RGB32);
    // Blue everywhere first, then columns 0 to 4 are painted over in red.
    source.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixelColor(x, y, Qt::red);
    QByteArray png;
    // The buffer writes into png, so the picture is handed over as encoded file bytes and not as
    // pixels.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");

    const int32_t id = f.book.ObjCreate(ObjPicture, 1, 1, 4, 5);
    f.book.ObjSetPicture(id, png);
    const QRect r = f.control.objectRect(id);
    QImage image = f.image();
    // Sampled at a quarter and at three quarters of the width, far from the middle, where scaling
    // may blend the two colours.
    EXPECT_TRUE(near(image.pixelColor(r.left() + r.width() / 4, r.center().y()), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(r.right() - r.width() / 4, r.center().y()), Qt::blue));

    // Wider columns stretch it with them.
    f.book.setColWidth(2, f.book.ColWidth(2) * 3);
    const QRect wider = f.control.objectRect(id);
    // If the object had kept its width, the samples below would only repeat the ones above.
    ASSERT_GT(wider.width(), r.width());
    image = f.image();
    EXPECT_TRUE(near(image.pixelColor(wider.left() + wider.width() / 4, wider.center().y()), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(wider.right() - wider.width() / 4, wider.center().y()), Qt::blue));
}

TEST(SheetRendering, HeadingSelectionFlagsAndTypeMarkers)
{
    SheetFixture f;
    // Row -1 stands for all rows, so this selects the whole of column C.
    f.book.SetSelection(-1, 3, -1, 3);
    const QRect c = f.control.cellRect(1, 3);
    const QPoint colHeading(c.center().x(), 3);
    const QPoint rowHeading(3, f.control.cellRect(2, 1).center().y());
    const QColor inverted(0, 0, 128);
    // Selected cells shade their headings; selected headings are inverted.
    EXPECT_FALSE(near(f.image().pixelColor(colHeading), inverted, 60));
    // The flags come in the order corner, rows, columns, the same as GetHdrSelection returns them.
    f.book.SetHdrSelection(false, false, true);
    EXPECT_TRUE(near(f.image().pixelColor(colHeading), inverted, 60));
    EXPECT_TRUE(near(f.image().pixelColor(2, 2), QColor(224, 224, 224))) << "the corner has its own flag";
    f.book.SetHdrSelection(false, false, false);
    EXPECT_FALSE(near(f.image().pixelColor(colHeading), inverted, 60));

    // A click on a row heading selects it: the flags follow, a cell click clears them.
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, rowHeading);
    bool corner, rows, cols;
    f.book.GetHdrSelection(corner, rows, cols);
    EXPECT_TRUE(rows && !cols && !corner);
    EXPECT_TRUE(near(f.image().pixelColor(rowHeading), inverted, 60));
    f.clickCell(4, 4);
    f.book.GetHdrSelection(corner, rows, cols);
    EXPECT_FALSE(rows || cols || corner);

    // Type markers: texts blue, formulas green, numbers none.
    f.book.setShowSelections(0);
    f.book.setTextRC(6, 2, "t");
    f.book.setNumberRC(6, 3, 1);
    // The cell is written straight into the sheet's storage, formula text and value together. This
    // bypasses the book's setters, so the change has to be announced by the next call.
    f.book.book().current().cells.setContent(6, 4, CellValue::fromNumber(2), "1+1");
    f.book.book().noteCellsChanged(1, CellArea::cell(6, 4));
    // A point two pixels inside the cell's upper-left corner, where the marker is drawn.
    auto corner1 = [&](int col) { return f.control.cellRect(6, col).topLeft() + QPoint(2, 2); };
    EXPECT_TRUE(near(f.image().pixelColor(corner1(2)), Qt::white)) << "markers are off by default";
    f.book.setShowTypeMarkers(true);
    const QImage image = f.image();
    EXPECT_TRUE(near(image.pixelColor(corner1(2)), Qt::blue));
    // The number cell has to stay bare while its neighbours on both sides carry markers.
    EXPECT_TRUE(near(image.pixelColor(corner1(3)), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(corner1(4)), QColor(0, 160, 0)));
}

// Texts drawn from kept layouts look exactly as QPainter::drawText draws
// them: fonts, alignments, clipped and overflowing texts, right-to-left and
// mixed scripts, texts the kept layouts leave to drawText (line breaks,
// blanks at the ends, wrapping, underline), headings. Texts are laid out and
// drawn at once, then noted, then kept, then drawn from what was kept.
TEST(SheetRendering, KeptTextLayoutsDrawAsQPainterDoes)
{
    SheetFixture f;
    // Large enough for the rows and columns used below to be in view, since only what is painted
    // can be compared.
    f.control.resize(900, 520);
    f.book.setShowSelections(0);
    struct Cell {
        int row, col;
        QString text;
        QString font;
        double points;
        bool bold, italic, underline;
        int hAlign, vAlign;
        bool wrap;
    };
    // Used twice: in row 2 the cells to the right are empty and the text runs on, in row 3 a
    // filled neighbour cuts it off.
    const QString longText = QStringLiteral("A long text that runs on over the empty cells to its right");
    const Cell cells[] = {
        {1, 1, "Plain", "Arial", 10, false, false, false, HAlignGeneral, VAlignBottom, false},
        {1, 2, "Bold centred", "DejaVu Sans", 9, true, false, false, HAlignCenter, VAlignCenter, false},
        {1, 3, "Right, top", "DejaVu Serif", 11, false, true, false, HAlignRight, VAlignTop, false},
        {2, 1, longText, "Arial", 10, false, false, false, HAlignGeneral, VAlignBottom, false},
        {3, 1, longText, "Nimbus Roman", 14, false, true, false, HAlignLeft, VAlignCenter, false},
        {3, 2, "blocks the run-on", "Arial", 8, false, false, false, HAlignGeneral, VAlignBottom, false},
        {4, 1, "Centred and far too wide for its cell", "Arial", 10, true, false, false, HAlignCenter,
         VAlignBottom, false},
        {4, 2, "Right-aligned and far too wide", "DejaVu Sans Mono", 10, false, false, false, HAlignRight,
         VAlignBottom, false},
        {5, 1, QString::fromUtf8("שלום עולם"), "DejaVu Sans", 10, false, false, false, HAlignGeneral,
         VAlignBottom, false},
        {5, 2, QString::fromUtf8("Ünïcødé ÅÉÎ ﬁ ½"), "DejaVu Serif", 12, false, false, false, HAlignRight,
         VAlignCenter, false},
        {5, 3, QString::fromUtf8("mixed عربي text"), "DejaVu Sans", 10, false, false, false, HAlignCenter,
         VAlignTop, false},
        {6, 1, "  blanks at both ends  ", "Arial", 10, false, false, false, HAlignRight, VAlignBottom, false},
        {6, 2, "two\nlines", "Arial", 8, false, false, false, HAlignGeneral, VAlignTop, false},
        {6, 3, "underlined", "Arial", 10, false, false, true, HAlignGeneral, VAlignBottom, false},
        {7, 1, "wrapped over several lines of the cell", "Arial", 9, false, false, false, HAlignGeneral,
         VAlignTop, true},
        {7, 3, "tab\there", "Arial", 10, false, false, false, HAlignCenter, VAlignCenter, false},
        {8, 2, "Huge", "DejaVu Sans", 28, true, true, false, HAlignGeneral, VAlignBottom, false},
    };
    // Rows 7 and 8 get heights of their own for the wrapped text and the 28-point text.
    f.book.SetRowHeight(7, 7, 900, false);
    f.book.SetRowHeight(8, 8, 700, false);
    for (const Cell &c : cells) {
        f.book.setTextRC(c.row, c.col, c.text);
        // SetFont and SetAlignment work on the selection, so each cell is selected before it is
        // formatted.
        f.book.SetSelection(c.row, c.col, c.row, c.col);
        f.book.SetFont(c.font, c.points, c.bold, c.italic, c.underline, false, 0);
        f.book.SetAlignment(c.hAlign, c.wrap, c.vAlign);
    }
    // Adds formatted numbers of both signs: row 10 holds 5345.678, shown as 5,345.68, and -0.01
    // beside it.
    for (int r = 10; r <= 14; ++r) {
        f.book.setNumberRC(r, 1, r * 1234.5678 - 7000);
        f.book.setNumberRC(r, 2, -r * 0.001);
    }
    f.book.SetSelection(10, 1, 14, 2);
    f.book.setNumberFormat(QStringLiteral("#,##0.00"));
    f.book.SetActiveCell(1, 1);

    // The reference has to come first, painted with keeping turned off, so that every text in it
    // takes the plain way.
    f.control.painter().setTextLayoutsKept(false);
    const QImage drawn = f.image();
    f.control.painter().setTextLayoutsKept(true);
    // Repeated because a text changes the way it is drawn from paint to paint. Every paint has to
    // equal the same reference, pixel for pixel.
    for (int paint = 1; paint <= 4; ++paint) {
        EXPECT_EQ(f.image(), drawn) << "paint " << paint;
    }
    // Without this the test would also pass if no layout had ever been kept.
    EXPECT_GT(f.control.painter().keptTextLayouts(), 0);
}

// A control that is given another workbook shows that workbook's fonts: what
// it kept by format index belonged to the one before.
TEST(SheetRendering, AttachedWorkbookShowsItsOwnFonts)
{
    // Puts the same words in B2 of either book, with fonts that differ in size, weight and slant,
    // as italic is set to the opposite of bold. Only the font can then make the pictures differ.
    auto textIn = [](F1Book &book, bool bold, double points) {
        book.setShowSelections(0);
        book.setTextRC(2, 2, QStringLiteral("Same text"));
        book.SetSelection(2, 2, 2, 2);
        book.SetFont(QStringLiteral("DejaVu Sans"), points, bold, !bold, false, false, 0);
        book.SetActiveCell(1, 1);
    };
    F1Book other;
    textIn(other, false, 8);
    SheetFixture shown;
    textIn(shown.book, true, 16);
    shown.image(); // fonts and texts of the first workbook are kept

    SheetFixture fresh;
    // This view has never painted the first workbook, so its picture serves as the reference.
    fresh.book.AttachWorkbook(other.WorkbookHandle());
    shown.book.AttachWorkbook(other.WorkbookHandle());
    // A font or layout left over from before the switch would show here as 16-point bold instead
    // of 8-point italic.
    EXPECT_EQ(shown.image(), fresh.image());
}

namespace {
// A paint device that keeps the texts drawn on it, whatever way they come
// (QPainter::drawText or a kept layout's line).
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    // QPaintDevice declares this const but wants a pointer it can write through, which is why the
    // engine member is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    // Painters ask the device for these values. A fixed 96 DPI and a pixel ratio of 1 keep the
    // recording independent of the screen in use.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // The scaled ratio is expected as a fixed-point integer, so it uses Qt's own factor for a
        // ratio of 1.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        // Claiming all features keeps QPainter from emulating operations by other means, so texts
        // arrive as text items.
        Engine() : QPaintEngine(AllFeatures) {}
        // QPainter stays inactive unless begin reports success.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // Shapes and pixmaps are swallowed, so the recording holds nothing but texts.
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Texts are noted in painting order, and the same string drawn twice is listed twice,
        // which the counts below depend on.
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize m_size;
    mutable Engine m_engine;
};
} // namespace

// A number wider than its cell shows as "#" across the cell, never cut to
// another value ("30 Oct 2026" as "0 Oct 2026"); one that fits, and a text,
// show as they are. Both ways of drawing texts agree.
TEST(SheetRendering, ANumberTooWideForItsCellShowsHashes)
{
    SheetFixture f;
    f.book.setShowSelections(0);
    // One row per number: where it goes, its format and the text expected. The same two dates
    // appear in the narrow column 1 and in the wide column 3, so width alone decides between
    // hashes and the date.
    struct Cell {
        int row, col;
        double number;
        const char *format;
        const char *shown; // "#" for a row of them
    } cells[] = {
        {1, 1, CellText::dateSerial(2026, 10, 30), "d mmm yyyy", "#"},
        {2, 1, CellText::dateSerial(2026, 12, 17), "d mmm yyyy", "#"},
        {3, 1, 1234567890123.0, "#,##0", "#"},
        {4, 1, 42, "0", "42"},
        {1, 3, CellText::dateSerial(2026, 10, 30), "d mmm yyyy", "30 Oct 2026"},
        {2, 3, CellText::dateSerial(2026, 12, 17), "d mmm yyyy", "17 Dec 2026"},
    };
    // Widths count in 1/256 of a character, so 20 * 256 = 5120 units. This comes before the
    // paints, as the dates in this column must fit.
    f.book.setColWidth(3, 20 * 256); // twenty characters
    for (const Cell &c : cells) {
        f.book.setNumberRC(c.row, c.col, c.number);
        f.book.SetSelection(c.row, c.col, c.row, c.col);
        f.book.setNumberFormat(QString::fromLatin1(c.format));
    }
    // The neighbour to the right is filled, so this text cannot run on. Being a text it is
    // clipped, not replaced by hashes, and the recorder still receives the full string.
    f.book.setTextRC(5, 1, QStringLiteral("A text wider than its cell"));
    f.book.setTextRC(5, 2, QStringLiteral("x"));
    // Moves the active cell away from the ones under test.
    f.book.SetActiveCell(10, 10);
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept layouts" : "drawText");
        f.control.painter().setTextLayoutsKept(kept);
        for (int paint = 1; paint <= 2; ++paint) { // a kept layout serves from the second paint on
            // A fresh recorder for each paint, so that counts do not add up across paints.
            TextRecorder recorder(f.control.viewport()->size());
            // render() sends the viewport's normal painting to the recorder instead of the screen.
            f.control.viewport()->render(&recorder);
            const QStringList texts = recorder.texts();
            for (const Cell &c : cells) {
                const QString shown = QString::fromLatin1(c.shown);
                // Rows of hashes have no fixed length, so they are checked together below.
                if (shown == QLatin1String("#"))
                    continue;
                EXPECT_EQ(texts.count(shown), 1) << c.shown << ": " << texts.join(QLatin1Char('|')).toStdString();
            }
            // The pattern is anchored at both ends, so only strings made entirely of "#" count.
            // Three are expected, from rows 1 to 3 of column 1.
            const QStringList hashes = texts.filter(QRegularExpression(QStringLiteral("^#+$")));
            EXPECT_EQ(hashes.size(), 3) << texts.join(QLatin1Char('|')).toStdString();
            // Each fills its cell: more "#" than the one that would fit a narrow cell.
            for (const QString &row : hashes)
                EXPECT_GE(row.size(), 5) << row.toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("A text wider than its cell")));
            // The filter matches parts of strings, so a date cut to "7 Dec 2026" in A2 would raise
            // the count to 2. Only the full one in the wide column may appear.
            EXPECT_TRUE(texts.filter(QStringLiteral("Dec 2026")).size() == 1) << texts.join(QLatin1Char('|')).toStdString();
        }
    }
}
