/*
 * Checks what dragging the selection's fill handle and border does to cells, and how heading texts
 * are edited in place. Each test writes a few cells, selects a block, drags from its corner or its
 * top edge and reads back contents, selection and sometimes the event log. The same gestures are
 * repeated with switches, sheet options or protection set against them, where they must leave the
 * cells alone. The selection is set again before a drag, because an earlier gesture may have
 * changed it.
 */
#include "SheetWidgetSupport.h"

#include "TestSupport.h"
#include "ui/VbConstants.h"

using namespace sheet;

namespace {

// Press at `from`, move with the left button held to `to`, release there.
void drag(SheetFixture &f, QPoint from, QPoint to, Qt::KeyboardModifiers held = {})
{
    QWidget *v = f.control.viewport();
    QTest::mousePress(v, Qt::LeftButton, held, from);
    // The move carries the held modifiers as well, so Ctrl counts as down during press, move and
    // release alike.
    QMouseEvent move(QEvent::MouseMove, to, v->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, held);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::LeftButton, held, to);
}

// The handle sits on the last pixel of the cell at the block's lower right, so callers pass the
// last cell of the selection, not its first.
QPoint fillHandle(SheetFixture &f, int row, int col)
{
    return f.control.cellRect(row, col).bottomRight();
}

} // namespace

TEST(SheetRangeDrag, TheFillHandleRepeatsTheBlockAndTheBorderMovesIt)
{
    SheetFixture f;
    f.book.setNumberRC(1, 1, 1);
    f.book.setTextRC(2, 1, "two");
    f.book.SetSelection(1, 1, 2, 1);
    f.book.setFontBold(true);
    f.log.lines.clear();

    // Three cells are filled from a block of two, so the pattern starts over in the middle: A3
    // takes 1, A4 takes "two", A5 takes 1 again. A6 lies past the drop and stays empty.
    drag(f, fillHandle(f, 2, 1), f.cellCenter(5, 1));
    EXPECT_EQ(f.book.NumberRC(3, 1), 1);
    EXPECT_EQ(f.book.TextRC(4, 1), "two");
    EXPECT_EQ(f.book.NumberRC(5, 1), 1);
    EXPECT_EQ(f.book.TextRC(6, 1), "");
    // The fill is done on release: the selection change and a single recalculation follow mouseUp,
    // however many cells were written.
    EXPECT_EQ(f.log.lines, (QStringList{"mouseDown 1 0", "mouseUp 1 0", "selChange", "startRecalc", "endRecalc"}));
    // FontBold answers for the current selection, so a filled cell is made active before asking.
    f.book.SetActiveCell(5, 1);
    EXPECT_TRUE(f.book.FontBold()) << "formats go with the contents";

    // Filling to the right; then moving the block by its border.
    f.book.SetSelection(1, 1, 1, 1);
    drag(f, fillHandle(f, 1, 1), f.cellCenter(1, 3));
    EXPECT_EQ(f.book.NumberRC(1, 3), 1);
    // After a fill the selection covers source and target together.
    EXPECT_EQ(f.book.Selection(), "$A$1:$C$1");

    f.book.SetSelection(1, 1, 2, 1);
    const QRect a1 = f.control.cellRect(1, 1);
    // A point on the top edge, 10 pixels in from the corner, hits the border and keeps well away
    // from the fill handle.
    const QPoint border(a1.left() + 10, a1.top());
    // The offset between two cell centres shifts the block by whole cells. From A1 to D3 is three
    // columns and two rows, so A1:A2 lands on D3:D4.
    drag(f, border, border + (f.cellCenter(3, 4) - f.cellCenter(1, 1)));
    EXPECT_EQ(f.book.NumberRC(3, 4), 1);
    EXPECT_EQ(f.book.TextRC(4, 4), "two");
    // A move empties the source, and the selection goes with the block.
    EXPECT_EQ(f.book.TextRC(1, 1), "");
    EXPECT_EQ(f.book.Selection(), "$D$3:$D$4");
}

TEST(SheetRangeDrag, CtrlOnTheBorderCopiesTheBlockWhileOption27IsOn)
{
    SheetFixture f;
    f.book.setNumberRC(1, 1, 7);
    const QRect a1 = f.control.cellRect(1, 1);
    const QPoint border(a1.left() + 10, a1.top());
    const QPoint to = border + (f.cellCenter(3, 3) - f.cellCenter(1, 1));

    f.book.SetSelection(1, 1, 1, 1);
    drag(f, border, to, Qt::ControlModifier);
    EXPECT_EQ(f.book.NumberRC(1, 1), 7) << "the source stays";
    EXPECT_EQ(f.book.NumberRC(3, 3), 7);
    EXPECT_EQ(f.book.Selection(), "$C$3");

    // Off (Ctrl over a field marker): the press is an ordinary Ctrl click.
    f.book.setSheetOption(27, 0);
    f.book.SetSelection(1, 1, 1, 1);
    // Another target than before, so that the copy already lying in C3 cannot hide a result.
    drag(f, border, border + (f.cellCenter(5, 5) - f.cellCenter(1, 1)), Qt::ControlModifier);
    EXPECT_EQ(f.book.TextRC(5, 5), "");
    EXPECT_EQ(f.book.NumberRC(1, 1), 7);
}

TEST(SheetRangeDrag, SwitchesAndProtectionRefuseTheDrag)
{
    SheetFixture f;
    f.book.setNumberRC(1, 1, 7);
    f.book.SetSelection(1, 1, 1, 1);

    // Without the switches the handle and the border are ordinary presses on the cell.
    f.book.setAllowFillRange(false);
    f.book.setAllowMoveRange(false);
    drag(f, fillHandle(f, 1, 1), f.cellCenter(3, 1));
    EXPECT_EQ(f.book.TextRC(3, 1), "");
    // The drag selected the cells it passed over, as it does from the middle of a cell.
    EXPECT_EQ(f.book.Selection(), "$A$1:$A$3");

    // With option 26 off (a field marker in the selection) neither drag works.
    f.book.setAllowFillRange(true);
    f.book.setAllowMoveRange(true);
    EXPECT_EQ(f.book.SheetOption(26), 1);
    f.book.setSheetOption(26, 0);
    // The previous drag left A1:A3 selected, and the handle belongs to the end of the selection.
    f.book.SetSelection(1, 1, 1, 1);
    drag(f, fillHandle(f, 1, 1), f.cellCenter(3, 1));
    EXPECT_EQ(f.book.TextRC(3, 1), "");
    const QRect a1 = f.control.cellRect(1, 1);
    f.book.SetSelection(1, 1, 1, 1);
    drag(f, QPoint(a1.left() + 10, a1.top()), f.cellCenter(3, 3));
    EXPECT_EQ(f.book.NumberRC(1, 1), 7);
    EXPECT_EQ(f.book.TextRC(3, 3), "");
    f.book.setSheetOption(26, 1);

    // Locked target cells under protection: refused and told.
    f.book.setAllowFillRange(true);
    f.book.SetSelection(1, 1, 1, 1);
    // Protection comes last, after the value and the selection are in place. No cell was unlocked,
    // so the fill targets count as locked.
    f.book.setEnableProtection(true);
    // The answer has to be queued before the drag, since the message comes up while the drag is
    // being handled.
    velmotest::responder().expectMsgBox(ui::vbOK, "Locked cells cannot be changed.");
    drag(f, fillHandle(f, 1, 1), f.cellCenter(3, 1));
    EXPECT_EQ(f.book.TextRC(3, 1), "");
    // A refused fill does not extend the selection either.
    EXPECT_EQ(f.book.Selection(), "$A$1");
}

TEST(SheetRangeDrag, HeadingTextsAreEditedInPlaceOnlyWhenAllowed)
{
    SheetFixture f;
    // x comes from the middle of column B, while y = 3 lies in the heading above the first row.
    const QPoint colB(f.cellCenter(1, 2).x(), 3);
    QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, colB);
    EXPECT_FALSE(f.control.headingEditor()->isVisible()) << "AllowEditHeaders is off by default";

    f.book.setAllowEditHeaders(true);
    f.book.setColText(2, "Name");
    QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, colB);
    // Fetched once and used for the row heading below as well: the control has one editor for both
    // kinds of heading.
    QLineEdit *editor = f.control.headingEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "Name");
    editor->setText("Amount");
    // Return stores the text and closes the editor.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(f.book.ColText(2), "Amount");

    const QPoint row3(3, f.cellCenter(3, 1).y());
    QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, row3);
    ASSERT_TRUE(editor->isVisible());
    editor->setText("DETAIL");
    QTest::keyClick(editor, Qt::Key_Escape);
    // The row had no text of its own, so an abandoned edit must leave it empty, not "DETAIL".
    EXPECT_EQ(f.book.RowText(3), "") << "Esc abandons";
    QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, row3);
    editor->setText("DETAIL");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f.book.RowText(3), "DETAIL");

    // A control closed during a heading edit leaves the text as it was.
    {
        // The second view shares the book and goes out of scope with its editor still open.
        // Destroying it must not store "Gone" in the column.
        SheetControl second(&f.book);
        second.resize(300, 200);
        second.show();
        QTest::mouseDClick(second.viewport(), Qt::LeftButton, {}, colB);
        ASSERT_TRUE(second.headingEditor()->isVisible());
        second.headingEditor()->setText("Gone");
    }
    EXPECT_EQ(f.book.ColText(2), "Amount");
}
