/*
 * Raises selection, mouse, object and recalculation events on the design sheet and checks how the
 * designer answers them. Each case first puts the sheet into a state with direct calls, then
 * raises the event through the sheet's listeners, and last reads the result from the toolbar, the
 * project explorer, the sheet options, the clipboards or a defined name. The marker of Amount in
 * B3 and the plain text in C5 are the two kinds of cell that many cases compare. State set by one
 * step carries into the next within a case, so the order of steps matters.
 */
#include "DesignSheetFixture.h"

#include "designer/DesignSheetSelection.h"
#include "designer/FormatPainter.h"
#include "mainwindow/MenuSetup.h"

#include "sheet/CellArea.h"
#include "sheet/SheetClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>

namespace {

class DesignSheetSelectionTest : public DesignSheetFixture {
protected:
    void SetUp() override
    {
        DesignSheetFixture::SetUp();
        design().setTextRC(5, 3, "plain");
        // Cleared last, after the field and the text were written, so that a later check of
        // Modified sees only what the raised events did.
        design().setModified(false);
    }
    // A second corner of 0 means the first corner again: select(7, 3) selects C7 alone. The
    // selection must be in place before the event is raised, because the listeners get only the
    // sheet and read the selection from it.
    static void select(int r1, int c1, int r2 = 0, int c2 = 0)
    {
        design().SetSelection(r1, c1, r2 ? r2 : r1, c2 ? c2 : c1);
        design().raise([](sheet::F1BookListener &l) { l.selChange(design()); });
    }
    // The position passed is 0, 0 each time, so callers choose the cell with SetActiveCell
    // beforehand. A kind other than "down" or "up" is raised as a move.
    static void mouse(const char *what, int button, int shift)
    {
        const QByteArray kind(what);
        design().raise([&](sheet::F1BookListener &l) {
            if (kind == "down")
                l.mouseDown(design(), button, shift, 0, 0);
            else if (kind == "up")
                l.mouseUp(design(), button, shift, 0, 0);
            else
                l.mouseMove(design(), button, shift, 0, 0);
        });
    }
    static void recalcStart()
    {
        design().raise([](sheet::F1BookListener &l) { l.startRecalc(design()); });
    }
    // Option 26 reads 1 when range gestures are on and 0 when they are off.
    static int gestures() { return design().SheetOption(26); }
};

TEST_F(DesignSheetSelectionTest, TheToolbarShowsTheSelectionsFontAndAlignment)
{
    KeyedToolBar &bar = KeyedToolBar::of(window().tbToolbarFormat);
    // EditRight starts pressed although the cell will not be right-aligned, so the selection
    // change has to release a button as well as press some.
    bar.setValue("EditRight", 1);

    design().SetSelection(7, 3, 7, 3);
    design().setFontName("Arial");
    design().setFontSize(11.5);
    design().setFontBold(true);
    design().setHAlign(3);
    select(7, 3);
    EXPECT_EQ(window().cmbFontName->currentText(), "Arial");
    EXPECT_EQ(window().cmbFontSize->currentText(), "11.5");
    const QList<QPair<QString, bool>> expected{{"EditBold", true},  {"EditItalic", false}, {"EditUnderLine", false},
                                               {"EditLeft", false}, {"EditRight", false},  {"EditMiddle", true}};
    EXPECT_EQ(DesignSheetSelection::pressedStates(design()), expected);
    // Keys without a button on the bar are skipped here; the check for EditBold after the loop
    // keeps it from passing on a bar that has none of them.
    for (const auto &[key, pressed] : expected)
        if (bar.button(key)) {
            EXPECT_EQ(bar.Value(key), pressed ? 1 : 0) << key.toStdString();
        }
    EXPECT_TRUE(bar.button("EditBold")) << "the bar carries the buttons";
    EXPECT_EQ(undoCaption(), "Before") << "showing the font changes nothing";

    // The argument counts twentieths of a point: 200 / 20 gives 10 and 230 / 20 gives 11.5, with
    // no trailing decimal for whole sizes.
    EXPECT_EQ(DesignSheetSelection::pointsText(200), "10");
    EXPECT_EQ(DesignSheetSelection::pointsText(230), "11.5");
}

TEST_F(DesignSheetSelectionTest, MarkersSwitchRangeGesturesAndSelectTheirNode)
{
    // The rule alone: the painter would paint at the selection change and end painting.
    delete window().findChild<FormatPainter *>();
    struct Step {
        const char *what;
        int r1, c1, r2, c2;
        bool painting;
        int gestures;
        const char *node; // the explorer's selected key afterwards
    };
    // The node is compared only for rows that start in row 3 or expect no node; for the C5 rows
    // just the gestures count. B2:B6 contains the marker in B3 but its active cell is B2, so
    // gestures go off and no node is selected.
    const Step steps[] = {
        {"the marker of Amount", 3, 2, 3, 2, false, 0, "Form1.Amount"},
        {"an ordinary cell", 5, 3, 5, 3, false, 1, "Form1.Amount"},
        {"the marker again", 3, 2, 3, 2, false, 0, "Form1.Amount"},
        {"an ordinary cell while painting", 5, 3, 5, 3, true, 0, "Form1.Amount"},
        {"a range with the marker below its active cell", 2, 2, 6, 2, false, 0, ""},
        {"the whole sheet", 1, 1, sheet::kMaxRow, sheet::kMaxCol, false, 0, ""},
    };
    for (const Step &s : steps) {
        // With no current item explorerSelected() returns an empty string, so a key found after
        // the event was selected by that event.
        window().tvProject->setCurrentItem(nullptr);
        if (s.r1 == 3 && s.c1 == 2 && s.r2 == 3)
            window().tvProject->clearSelection();
        // Set before the selection change, since the outcome depends on it: C5 gives gestures 1
        // without painting and 0 with it.
        design().setFormatPainting(s.painting);
        select(s.r1, s.c1, s.r2, s.c2);
        EXPECT_EQ(gestures(), s.gestures) << s.what;
        if (s.r1 == 3 || !*s.node) {
            EXPECT_EQ(explorerSelected(), QString::fromUtf8(s.node)) << s.what;
        }
    }
    design().setFormatPainting(false);
    EXPECT_FALSE(design().Modified()) << "switching the options changes no form";
}

TEST_F(DesignSheetSelectionTest, SheetObjectsSelectTheirNodes)
{
    const int32_t button = design().ObjCreate(7, 100, 100, 900, 400);
    design().setObjName(button, "cmdButton1");
    const int32_t check = design().ObjCreate(9, 100, 600, 900, 900);
    design().setObjName(check, "chkOne");
    const int32_t list = design().ObjCreate(10, 100, 1000, 900, 1900);
    design().setObjName(list, "lstOne");
    // The refresh comes after the objects are named, because their nodes are looked up by form and
    // object name, as in Form1.cmdButton1.
    Globals::App().RefreshProjectExplorer(false);
    ASSERT_TRUE(explorerHas("Form1.cmdButton1"));

    EXPECT_EQ(DesignSheetSelection::objectKey(design(), "Form1", button), "Form1.cmdButton1");

    design().raise([&](sheet::F1BookListener &l) { l.objClick(design(), "cmdButton1", button); });
    EXPECT_EQ(design().ObjGetSelection(0), button);
    EXPECT_EQ(explorerSelected(), "Form1.cmdButton1");

    // The third object event: a check box is left alone, a list box selected.
    design().raise([&](sheet::F1BookListener &l) { l.objListEvent(design(), "chkOne", check); });
    EXPECT_EQ(design().ObjGetSelection(0), button);
    design().raise([&](sheet::F1BookListener &l) { l.objListEvent(design(), "lstOne", list); });
    EXPECT_EQ(design().ObjGetSelection(0), list);
    EXPECT_EQ(explorerSelected(), "Form1.lstOne");
    // A value change does select the check box, unlike the list event above, which left the button
    // selected.
    design().raise([&](sheet::F1BookListener &l) { l.objValueChanged(design(), "chkOne", check); });
    EXPECT_EQ(design().ObjGetSelection(0), check);
    EXPECT_EQ(explorerSelected(), "Form1.chkOne");

    // A selection change while an object is selected selects its node.
    design().ObjSetSelection(button);
    // Drops the selection left by the check box, so the key read below must come from the
    // selection change.
    window().tvProject->clearSelection();
    design().raise([](sheet::F1BookListener &l) { l.selChange(design()); });
    EXPECT_EQ(explorerSelected(), "Form1.cmdButton1");
}

TEST_F(DesignSheetSelectionTest, AChartIsKeyedByItsId)
{
    int32_t chart = 0;
    // Creating a chart may throw where the sheet has no chart support; the case is then skipped
    // instead of failing.
    try {
        chart = design().ObjCreate(5, 100, 100, 2000, 2000);
    } catch (...) {
        GTEST_SKIP() << "no charts on this sheet";
    }
    Globals::App().RefreshProjectExplorer(false);
    // A chart's key is built from its object id instead of a name: an id of 4 would give
    // Form1.Chart.4.
    const QString key = "Form1.Chart." + QString::number(chart);
    EXPECT_EQ(DesignSheetSelection::objectKey(design(), "Form1", chart), key);
    ASSERT_TRUE(explorerHas(key));
    design().ObjSetSelection(chart);
    design().raise([](sheet::F1BookListener &l) { l.selChange(design()); });
    EXPECT_EQ(explorerSelected(), key);
}

TEST_F(DesignSheetSelectionTest, CtrlOverAMarkerSwitchesCopyDragOff)
{
    struct Step {
        int row, col, shift, option;
    };
    // The shift value is a bit mask in which 2 is Ctrl. Only Ctrl alone over the marker turns
    // option 27 off: 3, Ctrl with another key, leaves it at 1, and so does Ctrl over C5. The third
    // step repeats the first to show that the option switches both ways.
    const Step steps[] = {{3, 2, 2, 0}, {3, 2, 0, 1}, {3, 2, 2, 0}, {3, 2, 3, 1}, {5, 3, 2, 1}};
    for (const Step &s : steps) {
        design().SetActiveCell(s.row, s.col);
        mouse("move", 0, s.shift);
        EXPECT_EQ(design().SheetOption(27), s.option) << s.row << "," << s.col << " shift " << s.shift;
    }
    EXPECT_FALSE(design().Modified()) << "a mouse move brings no save question";
}

TEST_F(DesignSheetSelectionTest, RightClickOpensTheEditMenu)
{
    QMenu *edit = MenuSetup::menu(window(), "mnpEdit");
    ASSERT_TRUE(edit);
    design().raise([](sheet::F1BookListener &l) { l.rClick(design(), 5, 3); });
    QApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(window().menuItem("mnpEditUndo")->isEnabled()) << "the snapshot Before";
    EXPECT_FALSE(window().menuItem("mnpEditRedo")->isEnabled());
    edit->close();
    EXPECT_EQ(window().findChildren<QMenu *>("mnpEdit").size(), 1) << "no second Edit menu";
}

TEST_F(DesignSheetSelectionTest, AltGestureCopiesOnceAndGivesThePressedCellItsFormatBack)
{
    QGuiApplication::clipboard()->setText("the user's");
    design().SetActiveCell(1, 1);
    design().setFontBold(true);
    // Emptied so that the cells found after the release can only come from the gesture.
    sheet::SheetClipboard::instance().clear();

    design().SetActiveCell(1, 1);
    // Press on A1 and release on D4, with the left button and Alt (4) held; the press is where the
    // format of A1 is remembered.
    mouse("down", 1, 4);
    design().SetActiveCell(4, 4);
    mouse("up", 1, 4);
    EXPECT_TRUE(sheet::SheetClipboard::instance().hasCells()) << "the selection is on the program's clipboard";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's");
    EXPECT_TRUE(design().userClipboard()) << "switched back on";

    // Whatever the drag did to the pressed cell, the recalculation undoes it.
    design().SetActiveCell(1, 1);
    // The underline plays the part of the drag's damage: A1 was only bold when pressed, so the
    // recalculation must bring back bold without underline and leave D4 active.
    design().setFontUnderline(true);
    design().SetActiveCell(4, 4);
    recalcStart();
    EXPECT_EQ(design().Row(), 4);
    EXPECT_EQ(design().Col(), 4);
    design().SetActiveCell(1, 1);
    EXPECT_TRUE(design().FontBold());
    EXPECT_FALSE(design().FontUnderline());

    // A second recalculation does none of it.
    design().setFontUnderline(true);
    // The remembered format was used up by the first recalculation, so this underline stays.
    recalcStart();
    design().SetActiveCell(1, 1);
    EXPECT_TRUE(design().FontUnderline());

    // A release with Alt and the right button changes nothing; a release
    // without Alt after a press with Alt cancels the pending format.
    struct Case {
        int button, shift;
    };
    for (const Case &c : {Case{2, 4}, Case{1, 0}}) {
        design().SetActiveCell(1, 1);
        design().setFontUnderline(false);
        // A1 is pressed without underline and underlined afterwards. A format still pending would
        // remove the underline at the recalculation, so finding it there shows that nothing was
        // restored.
        mouse("down", 1, 4);
        design().setFontUnderline(true);
        mouse("up", c.button, c.shift);
        recalcStart();
        design().SetActiveCell(1, 1);
        EXPECT_TRUE(design().FontUnderline()) << c.button << " " << c.shift;
    }
}

TEST_F(DesignSheetSelectionTest, ARecalculationReanchorsTheFieldsOfASelectedMarker)
{
    // Amount's marker moved to D8 by hand; the name still points at B3.
    design().setTextRC(8, 4, "[Amount]");
    // The old marker text is removed, which leaves D8 as the one cell that shows [Amount].
    design().setTextRC(3, 2, "");
    design().SetSelection(8, 4, 8, 4);
    // The recalculation looks at the selected marker and moves the name from B3 to $D$8; range
    // gestures go off as for any selected marker.
    recalcStart();
    EXPECT_EQ(design().DefinedName("Amount"), "$D$8");
    EXPECT_EQ(gestures(), 0);
}

} // namespace
