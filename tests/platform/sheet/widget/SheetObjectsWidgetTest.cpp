/*
 * Drives objects lying on a sheet (buttons, check boxes, list boxes) with mouse and key input and
 * checks what happens to them. The tests create an object through f.book, ask f.control for its
 * pixel rectangle, and aim clicks or drags at points computed from that rectangle. Results are
 * read back from the book's values, the linked cells, the object's position or the fixture's event
 * log. Sheet option 110 decides the behaviour: without it objects act on a click, with it they are
 * selected, moved, resized and deleted. Tests that compare the log clear it after setup.
 */
#include "SheetWidgetSupport.h"

#include <cmath>

using namespace sheet;

namespace {

void press(SheetFixture &f, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The click goes to the viewport because objectRect gives its rectangles in viewport
    // coordinates.
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, modifiers, at);
}

// A press, one move and a release with the left button.
void drag(SheetFixture &f, QPoint from, QPoint to)
{
    QTest::mousePress(f.control.viewport(), Qt::LeftButton, {}, from);
    // The event is built by hand so that it reports the left button as held while no button
    // changes state, which is what marks a move as a drag. sendEvent delivers it at once, before
    // the release below.
    QMouseEvent move(QEvent::MouseMove, to, f.control.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.control.viewport(), &move);
    QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, to);
}

} // namespace

TEST(SheetObjectsWidget, LiveObjectsActAndRaiseTheirEvents)
{
    SheetFixture f;
    const int button = f.book.ObjCreate(ObjButton, 1, 1, 2, 3);
    f.book.setObjName(button, "btnButton1");
    const int check = f.book.ObjCreate(ObjCheckBox, 3, 1, 4, 2);
    f.book.setObjName(check, "chkCheckBox1");
    // The link ties the check box to row 10, column 1, so each toggle must also show up in that
    // cell.
    f.book.ObjSetCell(check, LinkValue, 10, 1);
    const int list = f.book.ObjCreate(ObjListBox, 5, 1, 7, 8);
    f.book.setObjName(list, "lstListBox1");
    f.book.setObjItems(list, "red\r\ngreen\r\nblue");
    f.book.ObjSetCell(list, LinkText, 11, 1);
    // Drops what the setup logged, since the log is compared below as a whole list, order
    // included.
    f.log.lines.clear();

    press(f, f.control.objectRect(button).center());
    // The button raises its click after the release has been reported, not on the press.
    EXPECT_EQ(f.log.lines, (QStringList{"mouseDown 1 0", "mouseUp 1 0", QString("objClick btnButton1 %1").arg(button)}));

    f.log.lines.clear();
    press(f, f.control.objectRect(check).center());
    EXPECT_EQ(f.book.ObjValue(check), 1);
    EXPECT_EQ(f.book.NumberRC(10, 1), 1);
    EXPECT_TRUE(f.log.lines.contains(QString("objValueChanged chkCheckBox1 %1").arg(check)));
    press(f, f.control.objectRect(check).center());
    EXPECT_EQ(f.book.ObjValue(check), 0);
    EXPECT_EQ(f.book.NumberRC(10, 1), 0);

    // The second line of the list box: item 2.
    f.log.lines.clear();
    const QRect r = f.control.objectRect(list);
    // The line height is asked of the layer that lays out the list, so the point below stays right
    // if the font changes. With a height of 16 the press lands 1 + 16 + 8 = 25 pixels below the
    // top, in the middle of line two.
    const int line = SheetObjectLayer::listLineHeight(f.book);
    press(f, QPoint(r.center().x(), r.top() + 1 + line + line / 2));
    // The value counts items from 1, and LinkText puts the item's text in the cell where LinkValue
    // would put its number.
    EXPECT_EQ(f.book.ObjValue(list), 2);
    EXPECT_EQ(f.book.TextRC(11, 1), "green");
    // The list box reacts on the press: both of its events come before mouseUp, unlike the
    // button's click.
    EXPECT_EQ(f.log.lines, (QStringList{"mouseDown 1 0", QString("objValueChanged lstListBox1 %1").arg(list),
                                         QString("objListEvent lstListBox1 %1").arg(list), "mouseUp 1 0"}));
    EXPECT_EQ(f.book.ObjGetSelectionCount(), 0) << "live objects are not selected";
}

TEST(SheetObjectsWidget, DesignModeSelectsMovesAndResizes)
{
    SheetFixture f;
    f.book.setSheetOption(110, 1);
    const int id = f.book.ObjCreate(ObjButton, 1, 1, 3, 3);
    f.book.setObjName(id, "btnButton1");
    f.log.lines.clear();
    const QRect r = f.control.objectRect(id);

    press(f, r.center());
    EXPECT_EQ(f.book.ObjGetSelection(0), id);
    // Selecting in design mode does not suppress the click event.
    EXPECT_TRUE(f.log.lines.contains(QString("objClick btnButton1 %1").arg(id)));

    // Drag the body one column to the right.
    const int dx = f.control.cellRect(1, 2).width();
    // The drag is spelled out here and again below; the press lands on the centre, which takes
    // hold of the body and not of a handle.
    QTest::mousePress(f.control.viewport(), Qt::LeftButton, {}, r.center());
    const QPoint to = r.center() + QPoint(dx, 0);
    QMouseEvent move(QEvent::MouseMove, to, f.control.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.control.viewport(), &move);
    QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, to);
    double x1, y1, x2, y2;
    f.book.ObjGetPos(id, x1, y1, x2, y2);
    // Positions are fractions of cells counted from 0. Moving by one column width takes x from
    // 1..3 to 2..4, and the tolerance absorbs the rounding to whole pixels.
    EXPECT_NEAR(x1, 2, 0.05);
    EXPECT_NEAR(x2, 4, 0.05);
    EXPECT_NEAR(y1, 1, 0.05);
    EXPECT_NEAR(y2, 3, 0.05);

    // Pull the lower-right handle down one row.
    const QRect moved = f.control.objectRect(id);
    const QPoint corner = moved.bottomRight();
    // The lower edge at y = 3 is the line between rows 3 and 4, so pulling it down by the height
    // of row 4 brings it to y = 4.
    const int dy = f.control.cellRect(4, 1).height();
    QTest::mousePress(f.control.viewport(), Qt::LeftButton, {}, corner);
    const QPoint down = corner + QPoint(0, dy);
    QMouseEvent pull(QEvent::MouseMove, down, f.control.viewport()->mapToGlobal(down), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.control.viewport(), &pull);
    QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, down);
    f.book.ObjGetPos(id, x1, y1, x2, y2);
    EXPECT_NEAR(x1, 2, 0.05);
    EXPECT_NEAR(y1, 1, 0.05);
    // The opposite corner must stay put while the handle moves; the lower edge gets a wider
    // tolerance than the body move did.
    EXPECT_NEAR(y2, 4, 0.1);

    // Delete removes selected objects in design mode.
    f.key(Qt::Key_Delete);
    // Type 0 is what an id yields once its object is gone.
    EXPECT_EQ(f.book.ObjGetType(id), 0);
}

// However far a handle is pulled past the opposite side, or the object is
// dragged past the sheet's first row and column, it stays large enough to
// be grabbed again.
TEST(SheetObjectsWidget, ADragNeverLeavesAnObjectTooSmallToGrab)
{
    SheetFixture f;
    f.book.setSheetOption(110, 1);
    // Each entry holds a label for failures, a function that picks the grab point from the
    // object's rectangle, and the distance to drag. The distances far exceed the one-cell object,
    // so the drag would turn it inside out or off the sheet if nothing stopped it.
    const struct {
        const char *what;
        QPoint (*from)(const QRect &);
        QPoint by;
    } drags[] = {
        {"lower-right handle up and left", [](const QRect &r) { return r.bottomRight(); }, {-400, -400}},
        {"upper-left handle down and right", [](const QRect &r) { return r.topLeft(); }, {400, 400}},
        {"body up and left", [](const QRect &r) { return r.center(); }, {-2000, -2000}},
    };
    for (const auto &d : drags) {
        const int id = f.book.ObjCreate(ObjButton, 4, 4, 5, 5);
        const QRect before = f.control.objectRect(id);
        // Selects the new object first, so that a press on its corner can take hold of a handle.
        f.book.ObjSetSelection(id);
        drag(f, d.from(before), d.from(before) + d.by);
        const QRect after = f.control.objectRect(id);
        // Guards the size checks below, which would also pass if the drag had done nothing.
        EXPECT_NE(after, before) << d.what;
        // An object that started out smaller than the grab size only has to keep its own size: one
        // 10 pixels wide under a limit of 12 must stay at least 10.
        EXPECT_GE(after.width(), std::min(before.width(), int(SheetObjectLayer::MinGrabSize))) << d.what;
        EXPECT_GE(after.height(), std::min(before.height(), int(SheetObjectLayer::MinGrabSize))) << d.what;
    }
}

TEST(SheetObjectsWidget, ObjectsFollowScrollZoomAndSizes)
{
    SheetFixture f;
    const int id = f.book.ObjCreate(ObjButton, 2, 4, 3, 5);
    // Object coordinates are column first and count from 0, cellRect takes row first and counts
    // from 1. So x 2..3, y 4..5 is exactly the cell in row 5, column 3.
    const QRect cell = f.control.cellRect(5, 3);
    EXPECT_EQ(f.control.objectRect(id).topLeft(), cell.topLeft());

    // Widening column 1 pushes column 3 to the right, and the object has to move along without its
    // stored position being touched.
    f.book.setColWidth(1, f.book.ColWidth(1) * 2);
    EXPECT_EQ(f.control.objectRect(id).topLeft(), f.control.cellRect(5, 3).topLeft());
    f.book.setTopRow(3);
    EXPECT_EQ(f.control.objectRect(id).topLeft(), f.control.cellRect(5, 3).topLeft());
    f.book.setViewScale(200);
    EXPECT_EQ(f.control.objectRect(id).size(), f.control.cellRect(5, 3).size());

    // ObjPosToScreen: twips relative to the control at the screen's logical DPI.
    int x, y, cx, cy, shown;
    f.book.ObjPosToScreen(2, 4, 3, 5, x, y, cx, cy, shown);
    // A twip is 1/1440 inch, so at 96 DPI one pixel is 15 twips. The checks allow one pixel of
    // rounding.
    const double perPixel = 1440.0 / f.control.logicalDpiX();
    const QRect now = f.control.cellRect(5, 3);
    EXPECT_NEAR(x, now.left() * perPixel, perPixel);
    EXPECT_NEAR(cx, now.width() * perPixel, perPixel);
    EXPECT_EQ(shown, 1);
    int row, col;
    // The way back: the centre of the cell, turned into twips, must give the same row and column
    // again.
    f.book.TwipsToRC(int((now.center().x()) * perPixel), int((now.center().y()) * perPixel), row, col);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 3);
    f.book.TwipsToRC(1, 1, row, col);
    EXPECT_EQ(row, 0) << "over the heading";
}
