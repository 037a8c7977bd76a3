/*
 * Tests the popup sheet, a second workbook that scripts fill, show over the run sheet and pick
 * rows from. Picks toggle and are stored in the workbook itself, on sheet 2, while SelValue and
 * value read cells back from picked rows or the active row. Showing the popup disables the run
 * sheet and toolbar until Hide, so TearDown hides it before the base fixture goes away.
 */
#include "../project/RunTimeFixture.h"

#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"
#include "view/clsPopup.h"

#include <QToolBar>

using automation::Variant;

namespace {
// SetUp writes each cell's own address as its text, such as "r4c3", so a value read back names the
// row and column it came from. The active cell is B2, on which Popup.value depends.
class PopupSheetTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        exec(QStringLiteral("Popup.Clear"));
        for (int row = 1; row <= 10; ++row)
            for (int col = 1; col <= 3; ++col)
                sheet().setTextRC(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
        sheet().SetActiveCell(2, 2);
    }
    void TearDown() override
    {
        Globals::Popup().Hide();
        RunTimeFixture::TearDown();
    }

    static Variant eval(const QString &expression) { return Globals::ScriptHost().engine().eval(expression); }
    static void exec(const QString &statement) { Globals::ScriptHost().engine().executeStatement(statement); }
    static sheet::F1Book &sheet() { return *Globals::frmMain().ctrPopup; }
    // GetPattern reads the selection, so the row has to be selected for a moment. The active cell
    // is put back afterwards, because the tests check that picking does not move it.
    static int pattern(int row)
    {
        const int activeRow = sheet().Row();
        const int activeCol = sheet().Col();
        sheet().SetSelection(row, 1, row, 1);
        int p = -1;
        sheet::ColorRef fg = 0, bg = 0;
        sheet().GetPattern(p, fg, bg);
        sheet().SetActiveCell(activeRow, activeCol);
        return p;
    }
};
} // namespace

TEST_F(PopupSheetTest, PickedRowsToggleInPickOrder)
{
    // The second pick of 5 removes it, and 9 moves up to the first place. Sheet 2 therefore holds
    // "9" in row 1 and nothing in row 2.
    for (int row : {5, 9, 5})
        exec(QStringLiteral("Popup.SelRec %1").arg(row));
    EXPECT_EQ(eval(QStringLiteral("Popup.SelCount")).toLong(), 1);
    EXPECT_EQ(sheet().TextSRC(2, 1, 1), QStringLiteral("9"));
    EXPECT_EQ(sheet().TextSRC(2, 2, 1), QString());
    EXPECT_EQ(pattern(5), 0);
    EXPECT_EQ(pattern(9), 1);
    EXPECT_EQ(sheet().Row(), 2) << "the active cell stays";
    EXPECT_EQ(sheet().Col(), 2);

    // 9 is picked again and drops out, leaving 7 and 4 in the order of picking. SelValue(2, 3) is
    // thus column 3 of row 4, and without a column it reads column 1.
    exec(QStringLiteral("Popup.SelRec 9"));
    exec(QStringLiteral("Popup.SelRec 7"));
    exec(QStringLiteral("Popup.SelRec 4"));
    EXPECT_EQ(eval(QStringLiteral("Popup.SelValue(2, 3)")).toString(), QStringLiteral("r4c3"));
    EXPECT_EQ(eval(QStringLiteral("Popup.SelValue(1)")).toString(), QStringLiteral("r7c1"));
    EXPECT_EQ(eval(QStringLiteral("Popup.value")).toString(), QStringLiteral("r2c1"));
    EXPECT_EQ(eval(QStringLiteral("Popup.value(3)")).toString(), QStringLiteral("r2c3"));
    EXPECT_THROW(eval(QStringLiteral("Popup.SelValue(3)")), automation::Error) << "past the list";

    exec(QStringLiteral("Popup.Clear"));
    EXPECT_EQ(eval(QStringLiteral("Popup.SelCount")).toLong(), 0);
    // Clear empties the picks but keeps the sheets of the workbook.
    EXPECT_EQ(sheet().SheetCount(), 6);
}

TEST_F(PopupSheetTest, ShownSheetDisablesTheRunSheetAndToolbarUntilHidden)
{
    frmMain &window = Globals::frmMain();
    // Picked before Show, so that the last check can tell whether Show or Hide drops the picks.
    exec(QStringLiteral("Popup.SelRec 3"));
    exec(QStringLiteral("Popup.Show"));
    EXPECT_TRUE(eval(QStringLiteral("Popup.Active")).toBool());
    EXPECT_FALSE(window.ctrDocument->Enabled());
    EXPECT_FALSE(window.tbToolBar->isEnabled());
    EXPECT_FALSE(sheet().ShowRowHeading());
    exec(QStringLiteral("Popup.Hide"));
    EXPECT_FALSE(eval(QStringLiteral("Popup.Active")).toBool());
    EXPECT_TRUE(window.ctrDocument->Enabled());
    EXPECT_TRUE(window.tbToolBar->isEnabled());
    EXPECT_EQ(eval(QStringLiteral("Popup.SelCount")).toLong(), 1) << "the picks survive Show and Hide";
}
