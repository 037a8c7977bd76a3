/*
 * Runs the Edit menu's commands against the design sheet and the code view and checks cells,
 * fields, clipboards and the undo history. Copy on a field's marker leaves the field's name in
 * strCopyNameField, and a later Paste or Paste Special uses it to make a second field. A command
 * that finishes normally on the design sheet leaves a snapshot under its caption, whereas one that
 * creates or deletes a field restarts the history, so undoCaption() is then empty. Routing is
 * checked apart from the window, from flags that say which views are shown.
 */
#include "DesignerFixture.h"

#include "designer/EditCommands.h"
#include "editor/clsEditor.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"

#include "codeedit/CodeEditControl.h"
#include "sheet/SheetClipboard.h"
#include "sheet/SheetError.h"
#include "ui/VbConstants.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>

namespace {

using Command = EditCommands::Command;
using Target = EditCommands::Target;

class EditCommandsTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        designer().Activate();
        // The clipboard and the remembered field name are the two places where Copy leaves
        // something for Paste; both start empty so that a Paste finds only what its own case
        // copied.
        sheet::SheetClipboard::instance().clear();
        window().strCopyNameField.clear();
    }

    static void run(Command command) { EditCommands::run(window(), command); }
    static ActiveForm &form() { return Globals::ActiveForm(); }
    // SnapReset restarts the history with the new field in it, so the caption is empty until the
    // next command takes a snapshot.
    static void addField(const QString &name, int row, int col)
    {
        form().Fields()->Add(name, modCommonFunctions::CellRef(row, col), 0, true);
        form().SnapReset();
    }
    static bool hasField(const QString &name) { return form().Fields()->Has(automation::Variant(name)); }
    static void at(int row, int col) { design().SetActiveCell(row, col); }
    static QString text(int row, int col) { return design().TextRC(row, col); }
    static QString undoCaption() { return form().GetSnapNameUndo(); }
};

// This needs no fixture, since the targets follow from the command and the view flags alone. The
// flags stand in the order design, code, SQL, project.
TEST(EditRouting, EachCommandGoesToTheFirstShownViewOfItsOrder)
{
    const EditCommands::Views design{true, false, false, false};
    const EditCommands::Views code{false, true, false, false};
    const EditCommands::Views sql{false, false, true, false};
    const EditCommands::Views project{false, false, false, true};
    const EditCommands::Views none{};
    const EditCommands::Views projectAndCode{false, true, false, true};
    const EditCommands::Views all{true, true, true, false};
    struct Case {
        Command command;
        EditCommands::Views views;
        QList<Target> expected;
        const char *caption;
    };
    // Undo lists each shown view that it may fall to, while the other commands get at most one.
    // With project and code both shown, Cut and Paste prefer the project but Copy and Clear All
    // prefer the code. Some commands fall back to a view that is not shown, as Insert does to the
    // design sheet, and Clear All with no view has no target. An empty caption belongs to commands
    // that take no snapshot of their own.
    const Case cases[] = {
        {Command::Undo, all, {Target::Design, Target::Code, Target::Sql}, ""},
        {Command::Redo, sql, {Target::Sql}, ""},
        {Command::Undo, project, {}, ""},
        {Command::Cut, projectAndCode, {Target::Project}, "Cut"},
        {Command::Copy, projectAndCode, {Target::Code}, "Copy"},
        {Command::Paste, projectAndCode, {Target::Project}, "Paste"},
        {Command::Copy, design, {Target::Design}, "Copy"},
        {Command::PasteSpecial, none, {Target::Project}, "PasteSpecial"},
        {Command::CopyCellFormat, code, {Target::Project}, "Paint mode"},
        {Command::ClearAll, projectAndCode, {Target::Code}, "Clear range"},
        {Command::ClearAll, none, {}, "Clear range"},
        {Command::ClearContents, sql, {Target::Project}, "Clear contents"},
        {Command::ClearFormats, design, {Target::Design}, "Clear formats"},
        {Command::Insert, code, {Target::Design}, "Insert"},
        {Command::Delete, none, {Target::Design}, "Delete"},
        {Command::Sort, design, {Target::Design}, "Sort"},
        {Command::Find, all, {Target::Sql}, ""},
        {Command::Replace, design, {Target::Design}, ""},
        {Command::Find, project, {Target::Project}, ""},
        {Command::Goto, none, {Target::Project}, "Goto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.command));
        EXPECT_EQ(EditCommands::targets(c.command, c.views), c.expected);
        EXPECT_EQ(EditCommands::caption(c.command), QString::fromLatin1(c.caption));
    }
}

TEST_F(EditCommandsTest, MenuHasItsItemsInOrderWithTheirKeys)
{
    QStringList names;
    // A shortcut is appended after an equals sign, so one list checks order, names and keys
    // together; separators are listed too, by their object names.
    for (QAction *entry : window().findChild<QMenu *>("mnpEdit")->actions())
        names << entry->objectName() + (entry->shortcut().isEmpty() ? QString() : "=" + entry->shortcut().toString());
    EXPECT_EQ(names, (QStringList{"mnpEditUndo=Ctrl+Z", "mnpEditRedo", "mnpEditBar01", "mnpEditCut=Ctrl+X",
                                  "mnpEditCopy=Ctrl+C", "mnpEditPaste=Ctrl+V", "mnpEditPasteSpecial",
                                  "mnpEditCopyCellFormat", "mnpEditBar1", "mnpEditClearAll", "mnpEditClearFormats",
                                  "mnpEditClearContents", "mnpEditBar2", "mnpEditInsert", "mnpEditDelete",
                                  "mnpEditBar21", "mnpEditSort", "mnpEditBar3", "mnpEditFind=Ctrl+F",
                                  "mnpEditReplace=Ctrl+R", "mnpEditGoto"}));
    EXPECT_TRUE(design().userClipboard());
}

TEST_F(EditCommandsTest, CopiedMarkerPastesAsACopyOfTheField)
{
    addField("Price", 3, 3);
    form().Fields()->Item(automation::Variant(QStringLiteral("Price")))->DataField = "PRICE";
    design().setTextRC(3, 4, "plain");
    at(3, 3);
    design().setFontBold(true);
    // The active cell holds the marker [Price], so Copy remembers the field's name besides copying
    // the cell.
    run(Command::Copy);
    EXPECT_EQ(window().strCopyNameField, "Price");
    // Read after Copy and compared after Paste, to show that using up the program's own copy does
    // not touch the user's clipboard.
    const QString systemText = QGuiApplication::clipboard()->text();

    at(12, 2);
    run(Command::Paste);
    // The new field takes the copied name with a question mark added, and its properties, such as
    // DataField, come along.
    ASSERT_TRUE(hasField("Price?"));
    EXPECT_EQ(form().Fields()->Item(automation::Variant(QStringLiteral("Price?")))->DataField, "PRICE");
    EXPECT_EQ(text(12, 2), "[Price?]");
    EXPECT_TRUE(design().FontBold()) << "the copied cell's formats came along";
    EXPECT_EQ(window().strCopyNameField, "");
    EXPECT_FALSE(sheet::SheetClipboard::instance().hasCells()) << "the program's copy is used up";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), systemText) << "the user's clipboard stays";
    EXPECT_EQ(undoCaption(), "") << "a new field restarts the history";
    EXPECT_EQ(form().GetSnapNameRedo(), "");

    // The first Paste emptied both the remembered name and the program's clipboard. This one
    // therefore adds no field and no text, yet it still ends with its snapshot.
    const int fields = form().Fields()->Count();
    at(13, 2);
    run(Command::Paste);
    EXPECT_EQ(form().Fields()->Count(), fields) << "a second Paste makes nothing";
    EXPECT_EQ(text(13, 2), "");
    EXPECT_EQ(undoCaption(), "Paste");
}

TEST_F(EditCommandsTest, FieldCopyRefusalsAndPlainCopies)
{
    addField("Price", 3, 3);
    addField("Qty", 5, 3);
    // Takes the name that a copy of Price would get, so the pastes below run into a conflict.
    addField("Price?", 7, 3);

    at(3, 3);
    run(Command::Copy);
    // Two rounds, because a refusal must keep the remembered name: the second Paste has to meet
    // the same conflict and show the message again.
    for (int row : {12, 13}) {
        velmotest::responder().expectMsgBox(ui::vbOK, "Name 'Price?' conflicts with existing field");
        at(row, 2);
        run(Command::Paste);
        EXPECT_EQ(window().strCopyNameField, "Price") << "Paste tries again next time";
        EXPECT_EQ(text(row, 2), "");
    }
    // The mask 0xF0 keeps the icon bits of the message box flags and drops the button bits, so
    // only the icon is compared.
    EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0xF0, ui::vbCritical);
    EXPECT_EQ(velmotest::responder().prompts().last().title, "Velmora");

    // Frees the name Price? again, so that the next Paste makes no field because of the cell it
    // lands on and not because of a conflict.
    form().Fields()->Delete(automation::Variant(QStringLiteral("Price?")));
    design().setTextRC(7, 3, QString());
    at(5, 3);
    run(Command::Paste);
    EXPECT_FALSE(hasField("Price?")) << "a Paste on another marker pastes formats only";
    EXPECT_EQ(text(5, 3), "[Qty]");
    // The name is still remembered after a formats-only Paste, and the Paste Special below relies
    // on that.
    EXPECT_EQ(window().strCopyNameField, "Price");
    EXPECT_EQ(undoCaption(), "Paste");

    // Paste Special makes the copy with its marker, without the copied formats.
    at(3, 3);
    design().setFontBold(true);
    at(14, 2);
    run(Command::PasteSpecial);
    EXPECT_TRUE(hasField("Price?"));
    EXPECT_EQ(text(14, 2), "[Price?]");
    EXPECT_FALSE(design().FontBold());
    EXPECT_EQ(window().strCopyNameField, "");

    const struct {
        // The first cell shows [Price] but as the result of a formula, the second is text without
        // brackets; neither counts as a marker.
        const char *text;
        bool formula;
    } plain[] = {{"[Price]", true}, {"ordinary", false}};
    for (const auto &p : plain) {
        at(20, 1);
        if (p.formula)
            design().setFormulaRC(20, 1, "\"[Price]\"");
        else
            design().setTextRC(20, 1, p.text);
        // A leftover name is planted so that the empty string afterwards proves that Copy cleared
        // it.
        window().strCopyNameField = "stale";
        run(Command::Copy);
        EXPECT_EQ(window().strCopyNameField, "") << p.text;
        EXPECT_EQ(undoCaption(), "Copy");
    }
}

TEST_F(EditCommandsTest, CutCopiesBeforeItDeletes)
{
    addField("Price", 3, 3);
    addField("Qty", 4, 3);
    design().setTextRC(3, 4, "keep me");

    // An ordinary cell reaches the clipboard with its text.
    at(3, 4);
    // If the cell were emptied before it was copied, the Paste into A10 would bring no text.
    run(Command::Cut);
    EXPECT_EQ(text(3, 4), "");
    EXPECT_EQ(undoCaption(), "Cut");
    at(10, 1);
    run(Command::Paste);
    EXPECT_EQ(text(10, 1), "keep me");

    // A field's marker: the field goes, the clipboard stays, the history restarts.
    at(3, 3);
    // Cutting a lone marker deletes the field but copies nothing, so the Paste into A11 still
    // brings the text cut from D3.
    run(Command::Cut);
    EXPECT_FALSE(hasField("Price"));
    EXPECT_EQ(text(3, 3), "");
    EXPECT_EQ(undoCaption(), "");
    at(11, 1);
    run(Command::Paste);
    EXPECT_EQ(text(11, 1), "keep me") << "the clipboard was left as it was";

    // A range carries no marker of a field it deleted.
    design().setTextRC(4, 4, "beside");
    // C4:D4 holds the marker of Qty and a plain text. The field is deleted before the range is
    // copied, so A15 receives an empty cell instead of [Qty] and B15 receives the text.
    design().SetSelection(4, 3, 4, 4);
    run(Command::Cut);
    EXPECT_FALSE(hasField("Qty"));
    at(15, 1);
    run(Command::Paste);
    EXPECT_EQ(text(15, 1), "");
    EXPECT_EQ(text(15, 2), "beside");
}

TEST_F(EditCommandsTest, ClearsDeleteFieldsExceptClearFormats)
{
    addField("Price", 3, 3);
    // B2:D4 encloses the marker in C3, so the field is affected as part of a range and not as the
    // active cell.
    design().SetSelection(2, 2, 4, 4);
    run(Command::ClearFormats);
    EXPECT_TRUE(hasField("Price"));
    EXPECT_EQ(text(3, 3), "[Price]");
    EXPECT_EQ(undoCaption(), "Clear formats");

    design().SetSelection(2, 2, 4, 4);
    run(Command::ClearContents);
    EXPECT_FALSE(hasField("Price"));
    EXPECT_EQ(text(3, 3), "");
    EXPECT_EQ(undoCaption(), "") << "history restarted, no snapshot of markers without fields";

    // C3 no longer belongs to a field, so this clear deletes none and ends with an ordinary
    // snapshot instead of restarting the history.
    design().setTextRC(3, 3, "text");
    design().SetSelection(3, 3, 3, 3);
    run(Command::ClearAll);
    EXPECT_EQ(text(3, 3), "");
    EXPECT_EQ(undoCaption(), "Clear range");
}

// Each clear takes its own part of a cell: contents keep the format, formats
// keep the text, all removes both.
TEST_F(EditCommandsTest, EachClearTakesItsOwnPartOfTheCell)
{
    const struct {
        Command command;
        bool textStays, boldStays;
    } cases[] = {
        {Command::ClearContents, false, true},
        {Command::ClearFormats, true, false},
        {Command::ClearAll, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(EditCommands::caption(c.command).toStdString());
        design().setTextRC(5, 5, "kept?");
        design().SetSelection(5, 5, 5, 5);
        design().setFontBold(true);
        run(c.command);
        EXPECT_EQ(text(5, 5), c.textStays ? "kept?" : "");
        // The font is read from the selection, so the cell is selected again before its bold is
        // checked.
        design().SetSelection(5, 5, 5, 5);
        EXPECT_EQ(design().FontBold(), c.boldStays);
    }
}

TEST_F(EditCommandsTest, UndoFollowsTheHistoryAndTheMenuEnablesBySnapshots)
{
    QAction *undo = window().menuItem("mnpEditUndo");
    QAction *redo = window().menuItem("mnpEditRedo");
    form().SnapReset();
    // Opening the menu is what updates the enabled state of Undo and Redo, so the click is
    // repeated before each check of them.
    EditCommands::mnpEdit_Click(window());
    EXPECT_FALSE(undo->isEnabled()) << "the form's first snapshot has no caption";

    design().setTextRC(2, 2, "typed");
    // This snapshot holds the typed text, and it is the state that Undo returns to after the
    // clear.
    form().SnapSave("Typing");
    design().SetSelection(2, 2, 2, 2);
    run(Command::ClearAll);
    EditCommands::mnpEdit_Click(window());
    EXPECT_TRUE(undo->isEnabled());

    // Undo has to bring back the sheet on which the change was made: it starts from sheet 3 and
    // must end on sheet 1.
    design().setSheet(3);
    run(Command::Undo);
    EXPECT_EQ(design().Sheet(), 1);
    EXPECT_EQ(text(2, 2), "typed");
    EditCommands::mnpEdit_Click(window());
    EXPECT_TRUE(redo->isEnabled());
    run(Command::Redo);
    EXPECT_EQ(text(2, 2), "");
}

// Undo gives the design sheet the form's background colour again, whatever
// colour the restored workbook had; black is a colour like any other, and
// -1 (none chosen) leaves the sheet's own.
TEST_F(EditCommandsTest, UndoGivesTheSheetTheFormsBackgroundColourBlackIncluded)
{
    const int32_t sheetOwn = 0xABCDEF;
    for (const auto &[setting, expected] : {std::pair{"0", 0}, {"1", 1}, {"-1", sheetOwn}}) {
        SCOPED_TRACE(setting);
        form().Settings()->Item(automation::Variant(QStringLiteral("BackColor")))
            ->setValue(automation::Variant(QString::fromLatin1(setting)));
        // Set before the snapshot, so the restored workbook carries this colour. With the setting
        // 0 or 1 the form's colour must replace it after Undo; with -1 it must remain.
        design().setBackColor(sheetOwn);
        design().setTextRC(2, 2, "typed");
        form().SnapSave("Typing");
        design().SetSelection(2, 2, 2, 2);
        run(Command::ClearAll);
        run(Command::Undo);
        EXPECT_EQ(text(2, 2), "typed");
        EXPECT_EQ(design().BackColor(), expected);
    }
}

TEST_F(EditCommandsTest, CodeViewClearAllIsOneUndoableStep)
{
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(QStringLiteral("Form1"), 2);
    editor.Script->setText(QStringLiteral("Sub A()\r\nEnd Sub\r\n"));
    // Read back from the control, so the comparison after Undo uses the text as the control itself
    // returns it.
    const QString before = editor.Script->Text();
    ASSERT_FALSE(before.isEmpty());
    window().strCopyNameField = "Price";
    run(Command::ClearAll);
    EXPECT_TRUE(editor.Script->Text().isEmpty());
    EditCommands::mnpEdit_Click(window());
    EXPECT_TRUE(window().menuItem("mnpEditUndo")->isEnabled());
    // A single Undo must restore the whole script, so the clear may not be split into several
    // steps in the editor's history.
    run(Command::Undo);
    EXPECT_EQ(editor.Script->Text(), before);
    run(Command::Copy);
    EXPECT_EQ(window().strCopyNameField, "Price") << "another view's Copy leaves the remembered field";
}

TEST_F(EditCommandsTest, InsertDialogFailureIsToldAndTheWindowGoesOn)
{
    const QString before = undoCaption();
    // The error is thrown from inside the dialog, so the command itself must catch it and show its
    // text in a message box. Both answers are queued before the run because the dialog and the
    // message come up during it.
    velmotest::responder().expectDialog([](QDialog *) -> int { throw sheet::SheetError(1004, "Cells refused"); });
    velmotest::responder().expectMsgBox(ui::vbOK, "Cells refused");
    run(Command::Insert);
    // Nothing left pending means that the dialog and the message both appeared.
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(undoCaption(), before) << "no snapshot after a failure";

    velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Rejected); });
    run(Command::Delete);
    EXPECT_EQ(undoCaption(), "Delete") << "a cancelled dialog still ends with its snapshot";
}

} // namespace

namespace {

TEST_F(EditCommandsTest, CopyCellFormatPaintsTheNextSelectionOnce)
{
    // A9 is copied first so that the clipboard holds something which painting must leave alone;
    // the Paste into A7 checks it.
    design().setTextRC(9, 1, "copied");
    at(9, 1);
    run(Command::Copy);
    at(2, 2);
    design().setFontBold(true);
    // The active cell B2 is bold, and its format is what the next selection receives.
    run(Command::CopyCellFormat);
    EXPECT_TRUE(design().formatPainting());
    EXPECT_EQ(undoCaption(), "Paint mode");

    // Setting the selection is enough to trigger the paint, with no event raised by hand. D4:E5
    // takes the format and painting ends, so E5 turns bold while F6, selected next, does not.
    design().SetSelection(4, 4, 5, 5);
    EXPECT_FALSE(design().formatPainting()) << "one paint, then off";
    at(5, 5);
    EXPECT_TRUE(design().FontBold());
    EXPECT_EQ(undoCaption(), "Paint mode");
    at(6, 6);
    EXPECT_FALSE(design().FontBold()) << "the paint ended with the selection it took";

    at(7, 1);
    run(Command::Paste);
    EXPECT_EQ(text(7, 1), "copied") << "the user's copy stays on the clipboard";

    at(2, 2);
    // Painting is started again and this time ended by key code 27 before a cell is selected, so
    // H8 stays without bold.
    run(Command::CopyCellFormat);
    design().raise([](sheet::F1BookListener &listener) {
        int escape = 27;
        listener.keyDown(design(), escape, 0);
    });
    EXPECT_FALSE(design().formatPainting()) << "Esc ends painting";
    at(8, 8);
    EXPECT_FALSE(design().FontBold());
}

} // namespace
