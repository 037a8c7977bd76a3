/*
 * Runs the Format menu's commands on the design sheet and checks the cells, the form's fields and
 * settings, the inserted objects and the undo caption. The commands take their target from the
 * current selection or active cell, so each test sets that first. Answers to dialogs are queued
 * before the command that asks for them. Inserting or deleting lines moves field markers, and the
 * fields must follow before the snapshot is taken, or an undo would bring back stale positions.
 */
#include "DesignerFixture.h"

#include "designer/FormatCommands.h"
#include "designer/ObjectCommands.h"
#include "inspector/clsPropView.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"

#include "core/KeyedTree.h"
#include "sheet/SheetObject.h"
#include "ui/VbColor.h"
#include "ui/VbConstants.h"

#include <QTreeWidget>

namespace {

class FormatCommandsTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        designer().Activate();
    }
    static ActiveForm &form() { return Globals::ActiveForm(); }
    static QString undoCaption() { return form().GetSnapNameUndo(); }
    // Takes row and column as numbers and builds the cell reference itself. The history is
    // restarted so that the field's creation leaves no caption for later checks to trip over.
    static void addField(const QString &name, int row, int col)
    {
        form().Fields()->Add(name, modCommonFunctions::CellRef(row, col), 0, true);
        form().SnapReset();
    }
    static bool hasField(const QString &name) { return form().Fields()->Has(automation::Variant(name)); }
    // Gives an empty string when no explorer node is current, so a comparison fails cleanly
    // instead of following a null pointer.
    static QString selectedNodeKey()
    {
        QTreeWidgetItem *node = window().tvProject->currentItem();
        return node ? KeyedTree::key(node) : QString();
    }
};

TEST_F(FormatCommandsTest, MenuItemsCarryTheirNamesAndKeys)
{
    const std::pair<const char *, const char *> keyed[] = {
        {"mnpFormatCells", "Ctrl+L"},        {"mnpFormatRowInsert", "Ctrl+I"},    {"mnpFormatRowDelete", "Ctrl+D"},
        {"mnpFormatColumnInsert", "Ctrl+J"}, {"mnpFormatColumnDelete", "Ctrl+U"}, {"mnpFormatColumnAutoFit", "Ctrl+T"},
    };
    for (const auto &[name, key] : keyed) {
        // Stops the test for a missing item, since the next line uses the pointer.
        ASSERT_TRUE(window().menuItem(name)) << name;
        EXPECT_EQ(window().menuItem(name)->shortcut().toString(), key) << name;
    }
    for (const char *name : {"mnpFormatCells3D", "mnpFormatRowHeight", "mnpFormatRowHide", "mnpFormatRowUnHide",
                             "mnpFormatColumnWidth", "mnpFormatColumnHide", "mnpFormatColumnUnHide",
                             "mnpFormatFreezePane", "mnpFormatPageBreak", "mnpFormatSetBackColor",
                             "mnpFormatSetPalette", "mnpFormatObject", "mnpFormatObjectButton",
                             "mnpFormatObjectCheckBox", "mnpFormatObjectListBox", "mnpFormatObjectChart",
                             "mnpFormatDefaultFont"})
        EXPECT_TRUE(window().menuItem(name)) << name;

    // A hidden Format menu leaves its keys to the view shown.
    QAction *format = window().findChild<QMenu *>("mnpFormat")->menuAction();
    format->setVisible(false);
    EXPECT_TRUE(window().menuItem("mnpFormatRowInsert")->shortcut().isEmpty());
    format->setVisible(true);
    EXPECT_EQ(window().menuItem("mnpFormatRowInsert")->shortcut().toString(), "Ctrl+I");
}

TEST_F(FormatCommandsTest, FreezePaneAndPageBreakToggle)
{
    // At the first cell there is nothing above or to the left, so no rows or columns are frozen,
    // although FixedRow is set to 1 and a snapshot is taken.
    design().SetActiveCell(1, 1);
    FormatCommands::FreezePane(window());
    EXPECT_EQ(design().FixedRow(), 1);
    EXPECT_EQ(design().FixedCols(), 0);
    EXPECT_EQ(design().FixedRows(), 0);
    EXPECT_EQ(undoCaption(), "Freeze pane");

    // Everything before the active cell is frozen: 3 - 1 = 2 columns and 5 - 1 = 4 rows. The call
    // at the first cell froze no lines, so this one still freezes instead of releasing.
    design().SetActiveCell(5, 3);
    FormatCommands::FreezePane(window());
    EXPECT_EQ(design().FixedCols(), 2);
    EXPECT_EQ(design().FixedRows(), 4);
    // With panes already frozen the command releases them and ignores the new position, where
    // freezing would have given 8 rows and 8 columns.
    design().SetActiveCell(9, 9);
    FormatCommands::FreezePane(window());
    EXPECT_EQ(design().FixedCols(), 0);
    EXPECT_EQ(design().FixedRows(), 0);
    EXPECT_EQ(design().FixedCol(), 0);

    // Only a row break exists at first. That is enough for the command to remove instead of add.
    design().AddRowPageBreak(6);
    design().SetActiveCell(6, 4);
    FormatCommands::PageBreak(window());
    // NextRowPageBreak returns the first break at or after the given row, so it equals 6 only
    // while a break stands at row 6 itself.
    EXPECT_NE(design().NextRowPageBreak(6), 6) << "a row break at the cell is removed";
    // With no break left at the cell, the second call sets both kinds: row 6 and column 4.
    FormatCommands::PageBreak(window());
    EXPECT_EQ(design().NextRowPageBreak(6), 6);
    EXPECT_EQ(design().NextColPageBreak(4), 4);
    EXPECT_EQ(undoCaption(), "Modify pagebreak");
}

TEST_F(FormatCommandsTest, HideAndUnhideOverTheSelection)
{
    design().SetSelection(3, 2, 7, 4);
    FormatCommands::RowHide(window(), true);
    EXPECT_EQ(undoCaption(), "Hide row");
    FormatCommands::ColumnHide(window(), true);
    EXPECT_EQ(undoCaption(), "Hide columns");
    // The loop runs one row past each end of the selection, so hiding a row too many is caught as
    // well as one too few. The columns below are checked the same way.
    for (int r = 2; r <= 8; ++r)
        EXPECT_EQ(design().RowHidden(r), r >= 3 && r <= 7) << r;
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(design().ColHidden(c), c >= 2 && c <= 4) << c;
    // The selection is still the same after hiding, so these calls reach the very lines hidden
    // above.
    FormatCommands::RowHide(window(), false);
    FormatCommands::ColumnHide(window(), false);
    EXPECT_FALSE(design().RowHidden(5));
    EXPECT_FALSE(design().ColHidden(3));
    EXPECT_EQ(undoCaption(), "UnHide columns");
}

TEST_F(FormatCommandsTest, InsertedAndDeletedLinesResynchroniseTheFieldsBeforeTheSnapshot)
{
    addField("Price", 3, 3);
    // A column inserted at 2 pushes the marker from column 3 to column 4, and the field must
    // report the new column.
    design().SetSelection(1, 2, 1, 2);
    FormatCommands::ColumnInsert(window());
    EXPECT_EQ(design().TextRC(3, 4), "[Price]");
    EXPECT_EQ(form().Fields()->Item(automation::Variant(QStringLiteral("Price")))->Col(), 4);
    EXPECT_EQ(undoCaption(), "Insert columns");

    // Likewise for rows: inserting at row 2 moves the marker from row 3 to row 4.
    design().SetSelection(2, 1, 2, 1);
    FormatCommands::RowInsert(window());
    EXPECT_EQ(form().Fields()->Item(automation::Variant(QStringLiteral("Price")))->Row(), 4);
    EXPECT_EQ(undoCaption(), "Insert rows");
    // The snapshot holds the re-anchored field: undo and redo keep it in place.
    form().DoUndo();
    form().DoRedo();
    EXPECT_EQ(design().TextRC(4, 4), "[Price]");

    // The field's cell now holds other text: the field goes.
    design().setTextRC(5, 4, "other");
    design().SetSelection(4, 1, 4, 1);
    FormatCommands::RowDelete(window());
    EXPECT_FALSE(hasField("Price")) << "text took the field's cell";
    EXPECT_EQ(undoCaption(), "") << "a change of the fields restarts the history";

}

TEST_F(FormatCommandsTest, SetBackColorStoresTheColourWhereTheShownSheetSays)
{
    const QString before = undoCaption();
    // The answer has to be queued before the command, which asks for it while it runs.
    velmotest::responder().expectCancel(ui::Prompt::Kind::Color);
    FormatCommands::SetBackColor(window());
    EXPECT_EQ(undoCaption(), before) << "cancelled: nothing changed, no snapshot";

    velmotest::responder().expectColor(QColor(0x10, 0x20, 0x30));
    FormatCommands::SetBackColor(window());
    // The sheet packs colours with blue in the high byte and red in the low one, so red 0x10,
    // green 0x20, blue 0x30 become 0x302010.
    EXPECT_EQ(design().BackColor(), 0x302010);
    EXPECT_EQ(form().Settings()->text("BackColor").toInt(), 0x302010);
    EXPECT_EQ(undoCaption(), "Set backcolor");

    // With the project sheet shown the colour goes to the application's setting.
    Globals::App().Grid()->setVisible(true);
    velmotest::responder().expectColor(QColor(0x40, 0x50, 0x60));
    FormatCommands::SetBackColor(window());
    // The grid belongs to the application, so it is hidden again before the checks.
    Globals::App().Grid()->setVisible(false);
    EXPECT_EQ(design().BackColor(), 0x605040);
    EXPECT_EQ(Globals::App().Settings()->text("PromptBackColor").toInt(), 0x605040);
    EXPECT_EQ(form().Settings()->text("BackColor").toInt(), 0x302010) << "the form's colour stays";
    EXPECT_EQ(undoCaption(), "Set backcolor");
}

// Opening a form in the designer gives the sheet the form's background
// colour; black is a colour like any other.
TEST_F(FormatCommandsTest, ActivatingAFormGivesTheDesignSheetItsColourBlackIncluded)
{
    auto shown = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    ASSERT_TRUE(shown);
    // Black is stored as "0", the value most easily mistaken for no setting at all; "1" stands
    // beside it as an ordinary near-black colour.
    for (const auto &[setting, expected] : {std::pair{"0", 0}, {"1", 1}}) {
        SCOPED_TRACE(setting);
        shown->Settings()->Item(automation::Variant(QStringLiteral("BackColor")))
            ->setValue(automation::Variant(QString::fromLatin1(setting)));
        // A start colour unlike either expected value shows up if activation skips the assignment.
        design().setBackColor(0xABCDEF);
        shown->Activate(false, true);
        EXPECT_EQ(design().BackColor(), expected);
    }
}

TEST_F(FormatCommandsTest, ObjectSubmenuOnlyOnTheFormSheet)
{
    QAction *object = window().menuItem("mnpFormatObject");
    // Each sheet number is tried after the last on the same menu item, so the handler must also
    // switch it off again after sheet 1.
    for (int sheet : {1, 2, 5, 6}) {
        design().setSheet(sheet);
        FormatCommands::mnpFormat_Click(window());
        EXPECT_EQ(object->isEnabled(), sheet == 1) << sheet;
    }
}

TEST_F(FormatCommandsTest, InsertedObjectsTakeDefaultNamesLinksAndNodes)
{
    // Covers rows 2 to 3 and columns 2 to 3. Object corners count cell edges from 0, so the button
    // runs from edge 1 to edge 3 in both directions.
    design().SetSelection(2, 2, 3, 3);
    ObjectCommands::Insert(window(), ObjectCommands::Button);
    // Insertion leaves the new object selected, which is how these tests get its id.
    const int32_t first = design().ObjGetSelection(0);
    EXPECT_EQ(design().ObjName(first), "btnButton1");
    EXPECT_EQ(design().ObjText(first), "Button1");
    EXPECT_EQ(undoCaption(), "Insert button");
    const sheet::SheetObject *made = design().book().current().object(first);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->x1, 1);
    EXPECT_EQ(made->y1, 1);
    EXPECT_EQ(made->x2, 3);
    EXPECT_EQ(made->y2, 3);
    EXPECT_EQ(selectedNodeKey(), form().Name() + ".btnButton1");

    // A check box holding the name the next button would take: the button
    // takes the next free one, never a name the sheet already holds.
    design().SetSelection(5, 5, 5, 5);
    ObjectCommands::Insert(window(), ObjectCommands::CheckBox);
    const int32_t box = design().ObjGetSelection(0);
    // Puts a name of the button series on an object of another kind, so a count of buttons alone
    // would produce a duplicate.
    design().setObjName(box, "btnButton2");
    EXPECT_EQ(undoCaption(), "Insert checkbox");
    ObjectCommands::Insert(window(), ObjectCommands::Button);
    EXPECT_EQ(design().ObjName(design().ObjGetSelection(0)), "btnButton3");
    // The caption takes the same number as the name, so both skip 2.
    EXPECT_EQ(design().ObjText(design().ObjGetSelection(0)), "Button3");
    EXPECT_EQ(design().ObjName(box), "btnButton2");

    // The selection spans 10 rows and 4 columns, yet the chart must not stretch over it as the
    // button did over its own.
    design().SetSelection(1, 1, 10, 4);
    ObjectCommands::Insert(window(), ObjectCommands::Chart);
    const int32_t chart = design().ObjGetSelection(0);
    const sheet::SheetObject *c = design().book().current().object(chart);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x2 - c->x1, 1) << "a chart covers the first cell alone";
    EXPECT_EQ(c->y2 - c->y1, 1);
    EXPECT_EQ(undoCaption(), "Insert chart");
}

TEST_F(FormatCommandsTest, CheckAndListBoxesLinkToTheActiveCell)
{
    for (int kind : {ObjectCommands::CheckBox, ObjectCommands::ListBox, ObjectCommands::Button}) {
        design().SetSelection(4, 5, 5, 6);
        // The link goes to the active cell, not to the whole selection, so that cell is set
        // explicitly after the selection.
        design().SetActiveCell(4, 5);
        ObjectCommands::Insert(window(), kind);
        const sheet::SheetObject *o = design().book().current().object(design().ObjGetSelection(0));
        ASSERT_TRUE(o);
        if (kind == ObjectCommands::Button)
            EXPECT_EQ(o->linkType, sheet::LinkNone) << "a button has no cell link";
        else
            EXPECT_EQ(std::make_tuple(o->linkType, o->linkRow, o->linkCol),
                      std::make_tuple(int16_t(sheet::LinkValue), 4, 5))
                << kind;
    }
}

TEST_F(FormatCommandsTest, FailedCreationRenamesNothing)
{
    design().SetSelection(2, 2, 2, 2);
    ObjectCommands::Insert(window(), ObjectCommands::Button);
    const int32_t first = design().ObjGetSelection(0);
    // The earlier button is still the selected object. If the command went on after a failed
    // creation, it would give its default name to this one, and the custom name would be lost.
    design().setObjName(first, "btnKeep");
    const QString before = undoCaption();
    velmotest::responder().expectMsgBox(ui::vbOK);
    ObjectCommands::Insert(window(), 0); // a kind the sheet does not make
    EXPECT_EQ(design().ObjName(first), "btnKeep");
    EXPECT_EQ(undoCaption(), before);
}

} // namespace
