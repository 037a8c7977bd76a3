/*
 * Drives the format toolbar through the same key-based click handler the window's buttons use,
 * then reads the effect back from the design sheet, from the buttons' pressed state and from the
 * caption of the latest undo snapshot. A test usually selects cells first, clicks a key and
 * compares those three, because a click acts on the current selection of the active form. One test
 * sends a real mouse click instead, which covers the wiring between the button on screen and the
 * handler. Dialogs are answered by a responder that has to be given its answer before the click.
 */
#include "DesignerFixture.h"

#include "TestSupport.h"
#include "designer/EditCommands.h"
#include "mainwindow/FormatToolbar.h"
#include "project/ActiveForm.h"
#include "sheet/CellFormat.h"
#include "sheet/F1Book.h"

#include <QComboBox>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The first form on the design sheet, its format band shown.
class FormatToolbarTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // Comes after the base set-up, which provides the window and the form that the designer
        // shows here.
        designer().Activate();
    }
    void TearDown() override
    {
        // Checked before the base tear-down, so a prompt that was queued but not asked is reported
        // against the test that queued it.
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "every prompt expected was asked";
        DesignerFixture::TearDown();
    }

    static KeyedToolBar &format() { return KeyedToolBar::of(window().tbToolbarFormat); }
    static void click(const char *key) { FormatToolbar::ButtonClick(window(), QString::fromLatin1(key)); }
    // Gives 1 for a pressed button and 0 for a released one.
    static int pressed(const char *key) { return format().Value(QString::fromLatin1(key)); }
    // The caption belongs to the newest snapshot, so it tells whether a click saved one and under
    // which name.
    static QString undoCaption() { return Globals::ActiveForm().GetSnapNameUndo(); }
};

} // namespace

TEST_F(FormatToolbarTest, ButtonsInOrderWithTheirTips)
{
    const std::pair<const char *, const char *> expected[] = {
        {"EditBold", "Bold"},        {"EditItalic", "Italic"},         {"EditUnderLine", "Underline"},
        {"EditLeft", "Left"},        {"EditMiddle", "Middle"},         {"EditRight", "Right"},
        {"EditMerge", "Merge"},      {"EditCopyFormat", "Copy Format"}, {"EditCell", "Cell Properties "},
        {"EditLock", "Lock"},        {"EditBorder", "Border"},         {"EditSort", "Sort"},
        {"EditSum", "Sum"},          {"EditMode", "View Mode"},        {"ProButton", "Insert Button"},
        {"ProCheckBox", "Insert CheckBox"}, {"ProListBox", "Insert ListBox"}, {"ProDiag", "Insert Chart"},
    };
    QStringList keys;
    // Positions on the bar count from 1. Entries without a key are passed over, so the list holds
    // just the keyed buttons in bar order.
    for (int i = 1; i <= format().Count(); ++i)
        if (!KeyedToolBar::Key(format().button(i)).isEmpty())
            keys << KeyedToolBar::Key(format().button(i));
    // One key for the font name place plus the 18 pairs above. The size is asserted first because
    // the loop below indexes up to keys.at(18).
    ASSERT_EQ(keys.size(), 19);
    EXPECT_EQ(keys.first(), QStringLiteral("EditFontName"));
    EXPECT_NE(window().cmbFontName->parentWidget(), window().tbToolbarFormat) << "the boxes sit in the one place";
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Shifted by one because keys.at(0) is EditFontName, which has no pair in the table:
        // expected[0], EditBold, is compared with keys.at(1).
        EXPECT_EQ(keys.at(int(i) + 1), QString::fromLatin1(expected[i].first));
        const QAction *button = format().button(QString::fromLatin1(expected[i].first));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(expected[i].second));
        // The first six pairs, Bold to Right, are the ones that show a state and so can stay
        // pressed; inserting a row among them means changing this bound.
        EXPECT_EQ(button->isCheckable(), i < 6) << expected[i].first;
        EXPECT_FALSE(button->icon().isNull()) << expected[i].first;
    }
}

TEST_F(FormatToolbarTest, StyleButtonsToggleTheSelectionAndTheirPressedState)
{
    struct Case {
        const char *key;
        // A pointer to the sheet's getter, so one loop can read bold, italic and underline through
        // the same call.
        bool (sheet::F1Book::*read)() const;
        const char *caption;
    };
    const Case cases[] = {
        {"EditBold", &sheet::F1Book::FontBold, "Font bold"},
        {"EditItalic", &sheet::F1Book::FontItalic, "Font italic"},
        {"EditUnderLine", &sheet::F1Book::FontUnderline, "Font underline"},
    };
    design().SetSelection(2, 2, 3, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        click(c.key);
        EXPECT_TRUE((design().*c.read)());
        EXPECT_EQ(pressed(c.key), 1);
        EXPECT_EQ(undoCaption(), QString::fromLatin1(c.caption));
        // The same key again must undo the style: the click toggles, it does not just set.
        click(c.key);
        EXPECT_FALSE((design().*c.read)());
        EXPECT_EQ(pressed(c.key), 0);
    }
}

// Undo and Redo change the selection's format without moving the selection:
// the buttons and the size box follow the format all the same.
TEST_F(FormatToolbarTest, ButtonsFollowTheSelectionThroughUndoAndRedo)
{
    // Starts the history afresh, so the Undo steps below meet just the snapshots made here: bold,
    // right, size.
    Globals::ActiveForm().SnapReset();
    design().SetSelection(2, 2, 2, 2);
    click("EditBold");
    click("EditRight");
    ASSERT_EQ(pressed("EditBold"), 1);
    // The size is changed on the sheet, saved as a snapshot and put in the box by hand, so that
    // the Undo below has a size to take back and a box that must follow it.
    design().setFontSize(12);
    Globals::ActiveForm().SnapSave(QStringLiteral("Font size"));
    window().cmbFontSize->setCurrentText(QStringLiteral("12"));

    EditCommands::run(window(), EditCommands::Command::Undo); // the size
    EXPECT_EQ(window().cmbFontSize->currentText(), QStringLiteral("10"));
    EditCommands::run(window(), EditCommands::Command::Undo); // right
    EditCommands::run(window(), EditCommands::Command::Undo); // bold
    EXPECT_FALSE(design().FontBold());
    EXPECT_EQ(pressed("EditBold"), 0);
    EXPECT_EQ(pressed("EditRight"), 0);
    EditCommands::run(window(), EditCommands::Command::Redo);
    EXPECT_TRUE(design().FontBold());
    EXPECT_EQ(pressed("EditBold"), 1);
    // One Redo brings back the oldest of the undone steps, bold, while right alignment needs the
    // second.
    EXPECT_EQ(pressed("EditRight"), 0);
    EditCommands::run(window(), EditCommands::Command::Redo);
    EXPECT_EQ(pressed("EditRight"), 1);
}

TEST_F(FormatToolbarTest, AlignmentPressesOnlyTheLastAndMergeTogglesCentred)
{
    design().SetSelection(1, 1, 2, 2);
    click("EditLeft");
    click("EditMiddle");
    EXPECT_EQ(design().HAlign(), 3);
    EXPECT_EQ(pressed("EditLeft"), 0);
    EXPECT_EQ(pressed("EditMiddle"), 1);
    EXPECT_EQ(pressed("EditRight"), 0);
    EXPECT_EQ(undoCaption(), QStringLiteral("Format center"));

    // First pass merges, second unmerges. Centring and word wrap are expected after both, so
    // undoing the merge does not bring the old alignment back.
    for (bool merged : {true, false}) {
        SCOPED_TRACE(merged);
        click("EditMerge");
        const sheet::CellFormat f = design().GetCellFormat();
        EXPECT_EQ(f.mergeCells, merged);
        EXPECT_EQ(f.alignHorizontal, sheet::HAlignCenter);
        EXPECT_EQ(f.alignVertical, sheet::VAlignCenter);
        EXPECT_TRUE(f.wordWrap);
        EXPECT_EQ(undoCaption(), QStringLiteral("Merge"));
    }
}

TEST_F(FormatToolbarTest, QuickSumWritesItsFormulaByTheThreeRules)
{
    struct Case {
        const char *selection;
        // Row, column and text of each formula expected, with rows and columns counted from 1.
        std::vector<std::tuple<int, int, const char *>> formulas;
    };
    // A block gets a formula under each column: A1:B3 fills A4 and B4. A single row, or a single
    // cell, gets one to its right: B2:D2 fills E2 and C7 fills D7. With several ranges the last
    // one is the target and the earlier ones are summed into it, joined by a semicolon.
    const Case cases[] = {
        {"A1:A3", {{4, 1, "sum(A1:A3)"}}},
        {"B2:D2", {{2, 5, "sum(B2:D2)"}}},
        {"C7", {{7, 4, "sum(C7:C7)"}}},
        {"$A$1:$A$3,$C$5", {{5, 3, "Sum(A1:A3)"}}},
        {"$A$1:$A$3,$C$1:$C$3,$E$5", {{5, 5, "Sum(A1:A3;C1:C3)"}}},
        {"A1:B3", {{4, 1, "sum(A1:A3)"}, {4, 2, "sum(B1:B3)"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selection);
        // Wipes what the previous case wrote; A4, for one, is a target in two cases.
        design().ClearRange(1, 1, 20, 20, 1);
        design().setSelection(QString::fromLatin1(c.selection));
        click("EditSum");
        // Compared in lower case, since the spelling of the function name is not what is tested.
        for (const auto &[row, col, formula] : c.formulas)
            EXPECT_EQ(design().FormulaRC(row, col).toLower(), QString::fromLatin1(formula).toLower())
                << row << "," << col;
        EXPECT_EQ(undoCaption(), QStringLiteral("Sum"));
    }
}

TEST_F(FormatToolbarTest, CancelledCellPropertiesStillOffersItsUndo)
{
    design().SetSelection(1, 1, 1, 1);
    const sheet::CellFormat before = design().GetCellFormat();
    // Queued before the click, because the dialog runs inside it and needs its answer there.
    velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Rejected); },
                                        QStringLiteral("FormatCellsDlg"));
    click("EditCell");
    EXPECT_TRUE(design().GetCellFormat() == before);
    EXPECT_EQ(undoCaption(), QStringLiteral("Format cells"));
}

TEST_F(FormatToolbarTest, ViewModeFitsTheUsedRangeAndEveryWayOutRestoresTheSheet)
{
    // Text in row 40, column 6 makes the used range end there, which is where view mode must cut
    // the sheet.
    design().setTextRC(40, 6, QStringLiteral("end"));
    const QString undo = undoCaption();
    click("EditMode");
    EXPECT_EQ(design().SheetOption(108), 1);
    EXPECT_EQ(design().MaxCol(), 6);
    EXPECT_EQ(design().MaxRow(), 40);
    EXPECT_EQ(undoCaption(), undo) << "no snapshot";
    click("EditMode");
    EXPECT_EQ(design().SheetOption(108), 0);
    EXPECT_EQ(design().MaxCol(), 256);
    EXPECT_EQ(design().MaxRow(), 65536);

    // The other way out: activating the designer while view mode is on has to restore the same
    // full size.
    click("EditMode");
    designer().Activate();
    EXPECT_EQ(design().SheetOption(108), 0);
    EXPECT_EQ(design().MaxCol(), 256);
    EXPECT_EQ(design().MaxRow(), 65536);
}

TEST_F(FormatToolbarTest, CopyFormatAndInsertButtonsRunTheMenusCommandsWhenThere)
{
    QStringList ran;
    for (const char *name : {"mnpEditCopyCellFormat", "mnpFormatObjectButton", "mnpFormatObjectCheckBox",
                             "mnpFormatObjectListBox", "mnpFormatObjectChart"}) {
        QAction *item = window().menuItem(QString::fromLatin1(name));
        if (!item) {
            // Where the window has no such item, a bare action with the same object name is put
            // under the menu bar, so the click finds something to trigger.
            item = new QAction(window().menuBar());
            item->setObjectName(QString::fromLatin1(name));
        }
        QObject::connect(item, &QAction::triggered, &window(), [&ran, name] { ran << QString::fromLatin1(name); });
    }
    for (const char *key : {"EditCopyFormat", "ProButton", "ProCheckBox", "ProListBox", "ProDiag"})
        click(key);
    EXPECT_EQ(ran, (QStringList{"mnpEditCopyCellFormat", "mnpFormatObjectButton", "mnpFormatObjectCheckBox",
                                "mnpFormatObjectListBox", "mnpFormatObjectChart"}));
}

TEST_F(FormatToolbarTest, ClickingBoldOnTheWindowMakesTheSelectionBold)
{
    // Wide enough for the whole bar, since a Qt toolbar short of room moves buttons into its
    // extension menu, where a click at the button's place would miss it.
    window().resize(1600, 600);
    window().show();
    window().tbToolbarFormat->setVisible(true);
    // Lets the layout and show events run, so the button has its final place before the mouse
    // click is aimed at it.
    QApplication::processEvents();
    design().SetSelection(3, 3, 3, 3);
    QToolButton *bold = format().toolButton(QStringLiteral("EditBold"));
    ASSERT_NE(bold, nullptr);
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(design().FontBold());
    EXPECT_EQ(undoCaption(), QStringLiteral("Font bold"));
}
