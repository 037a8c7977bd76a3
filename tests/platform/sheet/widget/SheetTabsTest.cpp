#include "SheetWidgetSupport.h"

#include "TestSupport.h"
#include "ui/VbConstants.h"

#include "../SheetTestSupport.h"

#include "sheet/widget/SheetTabBar.h"

using namespace sheet;

TEST(SheetTabs, TheStripShowsTheSheetsAndAClickSwitchesAfterTheEdit)
{
    RefusingRuleEngineScope engine;
    SheetFixture f;
    f.book.setSheetCount(3);
    f.book.setSheetName(2, "Fields & more");
    SheetTabBar *tabs = f.control.sheetTabs();
    EXPECT_FALSE(tabs->isVisible());
    const int fullHeight = f.control.viewport()->height();

    f.book.setSheetOption(109, 1);
    ASSERT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "Fields && more");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_LT(f.control.viewport()->height(), fullHeight) << "the strip takes its room from the cells";
    EXPECT_GE(tabs->geometry().top(), f.control.viewport()->geometry().bottom());

    // A click while an edit is open: the edit ends on its own sheet, then the switch.
    f.clickCell(2, 2);
    f.type("x");
    f.log.lines.clear();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(f.book.Sheet(), 3);
    EXPECT_EQ(f.book.TextSRC(1, 2, 2), "x");
    ASSERT_FALSE(f.log.lines.isEmpty());
    EXPECT_EQ(f.log.lines.first(), "endEdit x");
    EXPECT_EQ(f.log.lines.last(), "selChange");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(tabs->isVisible()) << "the strip is the workbook's, not one sheet's";

    // A value the cell's rule refuses keeps the user on the sheet.
    f.clickCell(1, 1);
    f.book.SetValidationRule("not bad", "Not that one.");
    f.type("bad");
    velmotest::responder().expectMsgBox(ui::vbOK, "Not that one.");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(f.book.Sheet(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);

    // Changes by code show in the strip; option 109 off hides it again.
    f.book.setSheet(1);
    f.book.setSheetName(1, "Form");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Form");
    f.book.setSheetOption(109, 0);
    EXPECT_FALSE(tabs->isVisible());
}

// The edit bar and the tab strip each take their room from the cells and give
// it back, in any order, whatever else changes in the workbook between.
TEST(SheetTabs, TheEditBarAndTheStripTakeTheirRoomAndGiveItBack)
{
    SheetFixture f;
    const QRect full = f.control.viewport()->geometry();
    f.book.setShowEditBar(true);
    const QRect withBar = f.control.viewport()->geometry();
    EXPECT_GT(withBar.top(), full.top());
    EXPECT_EQ(withBar.bottom(), full.bottom());

    f.book.setTextRC(1, 1, "x");
    f.book.SetActiveCell(3, 3);
    f.book.setSheetCount(2);
    EXPECT_EQ(f.control.viewport()->geometry(), withBar);

    f.book.setSheetOption(109, 1);
    const QRect withBoth = f.control.viewport()->geometry();
    EXPECT_EQ(withBoth.top(), withBar.top());
    EXPECT_LT(withBoth.bottom(), full.bottom());

    f.book.setShowEditBar(false);
    EXPECT_EQ(f.control.viewport()->geometry().top(), full.top());
    EXPECT_EQ(f.control.viewport()->geometry().bottom(), withBoth.bottom());
    f.book.setSheetOption(109, 0);
    EXPECT_EQ(f.control.viewport()->geometry(), full);
}

// A hidden control resized, or given other scroll bars, is laid out for them
// when the workbook next changes, as it shows.
TEST(SheetTabs, AHiddenControlIsLaidOutForItsNewSizeAndScrollBars)
{
    SheetFixture f;
    f.book.setShowEditBar(true);
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"resized", [&] { f.control.resize(500, 300); }},
        {"without its scroll bars", [&] {
             f.book.setShowHScrollBar(false);
             f.book.setShowVScrollBar(false);
         }},
        {"with its scroll bars again", [&] {
             f.book.setShowHScrollBar(true);
             f.book.setShowVScrollBar(true);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.control.hide();
        c.change();
        f.book.SetActiveCell(2, 2);
        const QRect hidden = f.control.viewport()->geometry();
        f.control.show();
        EXPECT_EQ(hidden, f.control.viewport()->geometry());
    }
}
