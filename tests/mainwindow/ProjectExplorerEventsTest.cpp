/*
 * Feeds clicks, drags, label edits and focus changes to the project explorer's handlers and checks
 * what follows in the design sheet, code editor, property inspector and window caption. Many tests
 * build a loose tree item from a key, a tag and a text and hand it straight to the handler; others
 * click in the shown tree widget, so the path from the mouse to the handler is covered too. The
 * editors, application and main window are reached as globals, so each test first puts the state
 * it needs in place: a script is set before its editor is activated, and break mode is a flag on
 * the script editor.
 */
#include "ExplorerFixture.h"

#include "inspector/clsPropView.h"
#include "mainwindow/ProjectExplorerEvents.h"
#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyItem.h"
#include "project/Modules.h"
#include "project/Module.h"

#include "codeedit/CodeEditControl.h"
#include "sheet/widget/SheetControl.h"

#include <Qsci/qsciscintilla.h>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>

using automation::Variant;

namespace {

// Holds no state of its own: the helpers reach the handlers and the editor through the global main
// window, so they act on whatever form or script is current at the time of the call.
class ProjectExplorerEventsTest : public ExplorerFixture {
protected:
    static ProjectExplorerEvents &events() { return *Globals::frmMain().ProjectEvents; }

    // A click on a node as the tree would build it.
    static void click(const QString &key, const QString &tag, const QString &text = QString())
    {
        // The item lives on the stack and is in no tree, so the handler can go only by its key,
        // tag and text. It is gone when click returns, and a pointer to it must not be kept.
        QTreeWidgetItem item;
        item.setData(0, KeyedTree::KeyRole, key);
        item.setText(0, text);
        KeyedTree::setTag(&item, tag);
        events().NodeClick(&item);
    }

    static codeedit::CodeEditControl *editorText() { return Globals::frmMain().ctrEditor(); }
    // Zero-based, unlike the line numbers in error texts: the fifth line of a script reads as 4
    // here.
    static int caretLine() { return editorText()->GetSel(true).EndLineNo; }
};

TEST_F(ProjectExplorerEventsTest, FormNodesBringUpTheFormOnTheSameSheetWithTheCaption)
{
    // A sheet number set beforehand shows that bringing up a form, even the one already current,
    // does not fall back to another sheet.
    design().setSheet(5);
    click(QStringLiteral("Form1"), QStringLiteral("Form"));
    EXPECT_EQ(design().Sheet(), 5) << "the current form is re-attached, the sheet kept";
    EXPECT_EQ(currentForm(), QStringLiteral("Form1"));

    // A name left over from a module, so that the empty LastName checked below can come only from
    // the click on Form2.
    Globals::ScriptEditor().LastName = QStringLiteral("Module1");
    click(QStringLiteral("Form2"), QStringLiteral("Form"));
    EXPECT_EQ(currentForm(), QStringLiteral("Form2"));
    EXPECT_EQ(design().Sheet(), 5);
    EXPECT_EQ(Globals::ScriptEditor().LastName, QString());
    clsApp &app = Globals::App();
    // The caption is put together from the application's name and file and the form's name and
    // file, so it follows the fixture's data instead of a fixed text.
    EXPECT_EQ(window().Caption(), QStringLiteral("Velmora - ") + app.Name() + " (" + app.File + ") - Form2 ("
                                      + form(2)->File() + ")");

    // Form2 is current here. A key that matches no loaded form must leave it so, not clear the
    // sheet or go back to Form1.
    click(QStringLiteral("NoSuchForm"), QStringLiteral("Form"));
    EXPECT_EQ(currentForm(), QStringLiteral("Form2")) << "an unknown form changes nothing";
}

TEST_F(ProjectExplorerEventsTest, TheInspectorFollowsTheFormBroughtUp)
{
    clsPropView &inspector = Globals::PropertyInspector();
    clsProp &set = inspector.propset();
    // The field is selected first, so that the inspector has something of Form1 to let go of when
    // Form2 comes up.
    click(QStringLiteral("Form1.fldQty"), QStringLiteral("Field"));
    ASSERT_TRUE(set.pFieldItem()->visible());
    ASSERT_EQ(set.x_Name, QStringLiteral("fldQty"));

    // Another form on show: the inspector shows nothing of the form left.
    click(QStringLiteral("Form2"), QStringLiteral("Form"));
    EXPECT_EQ(inspector.CurFormName, QStringLiteral("Form2"));
    // Either change is enough: the field item hidden, or another name in it. It fails only if
    // fldQty is still on show.
    EXPECT_FALSE(set.pFieldItem()->visible() && set.x_Name == QStringLiteral("fldQty"));
    // If the grid is active and shows a field, that field's name must be one Form2 has. This
    // catches a stale name other than fldQty too.
    EXPECT_FALSE(Globals::frmMain().pProp->gridActive() && set.pFieldItem()->visible()
                 && !form(2)->Fields()->Has(Variant(set.x_Name)));

    // Back on Form1 its field shows again, with no word of a missing field.
    click(QStringLiteral("Form1"), QStringLiteral("Form"));
    // Going back must find the field in Form1 again, so the inspector's form name and its field
    // name have to change together.
    EXPECT_EQ(inspector.CurFormName, QStringLiteral("Form1"));
    EXPECT_TRUE(set.pFieldItem()->visible());
    EXPECT_EQ(set.x_Name, QStringLiteral("fldQty"));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(ProjectExplorerEventsTest, FieldAndObjectNodesMoveTheDesignSheet)
{
    // One node to click, with the cell and the object it should lead to.
    struct Case {
        const char *key, *tag;
        int row, col;
        int32_t selected; // 0: no object selected
    };
    // The "@" in a key is replaced by the chart's ID in digits before the click, as charts are
    // keyed by ID and not by name.
    const Case cases[] = {
        {"Form1.fldQty", "Field", 4, 3, 0},
        {"Form1.btnGo", "Obj", 7, 4, button},
        {"Form1.Chart.@", "Obj", 11, 8, chart},
        // An object named Chart is taken for a chart whose ID is its name's value, 0.
        {"Form1.Chart", "Obj", 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Each click starts from the other form, so it also brings Form1 up.
        form(2)->Activate(false, true);
        // No case leads to cell 20,20, so a click that moves nothing cannot pass the row and
        // column checks.
        design().SetActiveCell(20, 20);
        click(QString::fromLatin1(c.key).replace(QLatin1Char('@'), QString::number(chart)), QString::fromLatin1(c.tag));
        EXPECT_EQ(currentForm(), QStringLiteral("Form1"));
        EXPECT_EQ(design().Row(), c.row);
        EXPECT_EQ(design().Col(), c.col);
        // With 0 the selection is not looked at, so those rows check the cell alone.
        if (c.selected) {
            EXPECT_EQ(design().ObjGetSelectionCount(), 1);
            EXPECT_EQ(design().ObjGetSelection(0), c.selected);
        }
        // Painting has to be on again once the click is done, or the sheet would no longer show
        // its changes.
        EXPECT_TRUE(design().PaintEnabled());
    }

    design().SetActiveCell(20, 20);
    // The field name exists, but on Form1. The form part of the key must be resolved first, so the
    // cell stays at 20,20.
    click(QStringLiteral("Nowhere.fldQty"), QStringLiteral("Field"));
    EXPECT_EQ(design().Row(), 20) << "a field of a form that is not loaded";
}

TEST_F(ProjectExplorerEventsTest, ScriptNodesMoveTheEditorCaret)
{
    QString script;
    for (int line = 1; line <= 14; ++line)
        script += line == 5 ? QStringLiteral("Function Total()\n") : QStringLiteral("' line %1\n").arg(line);
    form1->Script = script;
    Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);

    // The text is passed as well as the key, as a tree node would carry it: the key has "Function
    // Total", the label just "Total".
    click(QStringLiteral("Form1.Function Total"), QStringLiteral("Procedure"), QStringLiteral("Total"));
    EXPECT_EQ(caretLine(), 4);
    click(QStringLiteral("Form1.Sub Missing"), QStringLiteral("Procedure"), QStringLiteral("Missing"));
    EXPECT_EQ(caretLine(), 4) << "no line holds the entry: the caret stays";

    click(QStringLiteral("Form1.?Error"), QStringLiteral("Error"), QStringLiteral("Expected end of statement in Line 12"));
    EXPECT_EQ(caretLine(), 11);
    // The line is highlighted as well as holding the caret, and by the same zero-based count.
    EXPECT_EQ(Globals::ScriptEditor().Script->HighlightedLine(), 11);

    // A procedure of the other form brings that form's script up first.
    form(2)->Script = QStringLiteral("\n\nSub Form_Load()\n");
    // Two empty lines stand before the Sub, so its index is 2. The caret was on 11, so a caret
    // left alone would be noticed.
    click(QStringLiteral("Form2.Sub Form_Load"), QStringLiteral("Procedure"), QStringLiteral("Form_Load"));
    EXPECT_EQ(currentForm(), QStringLiteral("Form2"));
    EXPECT_EQ(editorText()->Text(), form(2)->Script);
    EXPECT_EQ(caretLine(), 2);
    // In the code view the caption names the form's script file, where the designer's caption
    // names the form file.
    EXPECT_TRUE(window().Caption().endsWith(QStringLiteral(" - Form2 (") + form(2)->FileScript() + ")"));
}

TEST_F(ProjectExplorerEventsTest, ModuleNodesOpenOnlyInTheCodeView)
{
    auto modules = Globals::App().Modules();
    // Nothing below makes sense without a module, hence the assert. Item counts from 1, so 1 is
    // the module just created.
    ASSERT_TRUE(modules->Create());
    auto module = modules->Item(Variant(int32_t(1)));
    module->setName(QStringLiteral("modTools"));
    module->Script = QStringLiteral("' tools\nSub Helper()\n");

    // The form designer is still current, and a module has no sheet to show there, so the click
    // must not switch to the code editor.
    click(QStringLiteral("modTools"), QStringLiteral("Module"));
    EXPECT_TRUE(Globals::FormEditor().Active()) << "with the designer current nothing opens";

    form1->Script = QStringLiteral("' form\n");
    // The editor has to be active on some script before a module node does anything; Form1's
    // script serves for that.
    Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);
    click(QStringLiteral("modTools.Sub Helper"), QStringLiteral("ProcedureLib"), QStringLiteral("Helper"));
    // Activate was given 2 for the form's script; Mode reads 3 once a module's script is open, so
    // the editor knows what kind it holds.
    EXPECT_EQ(Globals::ScriptEditor().Mode, 3);
    EXPECT_EQ(editorText()->Text(), module->Script);
    // "Sub Helper()" is the second line of the module, after the comment, hence 1.
    EXPECT_EQ(caretLine(), 1);
}

// A script opened from the tree replaces the editor's document in place:
// the tree keeps the design layout that Shift+F4 chose, which lists the
// modules too while the editor is shown.
TEST_F(ProjectExplorerEventsTest, OpeningAScriptKeepsTheTreesLayout)
{
    auto modules = Globals::App().Modules();
    ASSERT_TRUE(modules->Create());
    modules->Item(Variant(int32_t(1)))->setName(QStringLiteral("modTools"));
    form1->Script = QStringLiteral("' one\n");
    form(2)->Script = QStringLiteral("' two\n");
    // Looks a node up by key and not by label, so file names and size suffixes in the labels do
    // not matter.
    const auto listed = [](const char *key) { return KeyedTree::of(tree()).find(QString::fromLatin1(key)) != nullptr; };
    Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);
    EXPECT_TRUE(listed("modTools"));
    // Activating the editor chose the script layout, which has no field nodes. That makes fldQty
    // the mark by which the two layouts are told apart below.
    EXPECT_FALSE(listed("Form1.fldQty"));

    // Stands for Shift+F4: it changes the tree's layout while the code editor stays the active
    // view.
    Globals::App().RefreshProjectExplorer(true);
    EXPECT_TRUE(listed("modTools"));
    click(QStringLiteral("Form2"), QStringLiteral("Form"));
    EXPECT_EQ(editorText()->Text(), form(2)->Script);
    EXPECT_TRUE(Globals::ScriptEditor().Active());
    EXPECT_TRUE(listed("Form1.fldQty")) << "the design layout stays";
    EXPECT_TRUE(listed("modTools"));
    // Activating the designer builds the tree anew, so even the Modules folder goes, not just its
    // entries.
    Globals::FormEditor().Activate();
    EXPECT_FALSE(listed("Modules")) << "the designer lists no modules";
}

TEST_F(ProjectExplorerEventsTest, LabelsAreEditedOnlyInBreakModeAndAddTheWatch)
{
    // True means the edit is cancelled. Outside break mode the labels are plain node names, so
    // editing is refused.
    EXPECT_TRUE(events().BeforeLabelEdit());
    QStringList added;
    // Stands in for adding a watch: it records the text it is given and refuses an empty one, so
    // both answers of AfterLabelEdit can be seen.
    events().DebugVarAdd = [&added](const QString &expression) {
        added << expression;
        return !expression.isEmpty();
    };
    Globals::ScriptEditor().ActiveBreakpoint = true;
    EXPECT_FALSE(events().BeforeLabelEdit());
    // Here false keeps the new label, since the watch was accepted. The result is the reverse of
    // what DebugVarAdd returned.
    EXPECT_FALSE(events().AfterLabelEdit(QStringLiteral("x + 1 = 7")));
    EXPECT_FALSE(events().AfterLabelEdit(QStringLiteral("Total")));
    EXPECT_TRUE(events().AfterLabelEdit(QString())) << "a refused watch gives the old label back";
    // The text is cut at the "=" and not trimmed: "x + 1 = 7" gives "x + 1 " with its blank. A
    // label without "=" is passed whole.
    EXPECT_EQ(added, (QStringList{"x + 1 ", "Total", ""}));

    // In break mode a click acts on the watch list only.
    design().SetActiveCell(20, 20);
    click(QStringLiteral("Form1.fldQty"), QStringLiteral("Field"));
    EXPECT_EQ(design().Row(), 20);
}

// A watch's label committed as it was adds nothing; one that was changed
// adds the watch typed (the text before its "=").
TEST_F(ProjectExplorerEventsTest, AWatchLabelLeftAsItWasAddsNoWatch)
{
    clsEditor &editor = Globals::ScriptEditor();
    QStringList added;
    events().DebugVarAdd = [&added](const QString &expression) {
        added << expression;
        return true;
    };
    // Starts from an empty list, so the one watch added next is the tree's first top-level item.
    editor.ClearAllDebugVars();
    // Name "a" and value 5 make the label "a = 5", which is checked before each edit.
    editor.DebugVars.append(clsEditor::WatchEntry{QStringLiteral("a"), Variant(int32_t(5)), false});
    editor.ShowDebugVars();
    editor.ActiveBreakpoint = true;
    struct Case {
        const char *typed;   // nullptr: the label as it is
        QStringList added;
    };
    // The second row keeps the value and changes just the name, so the label as a whole is
    // compared with the old one. The blank before "=" stays in "b ".
    const Case cases[] = {
        {nullptr, {}},
        {"b = 5", {"b "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        added.clear();
        QTreeWidgetItem *watch = tree()->topLevelItem(0);
        ASSERT_NE(watch, nullptr);
        ASSERT_EQ(watch->text(0), QStringLiteral("a = 5"));
        tree()->setCurrentItem(watch);
        // Opens the real inline editor, a QLineEdit below the tree widget, so the way from the key
        // press to the handler is run and not just the handler.
        tree()->editItem(watch);
        auto *line = tree()->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        if (c.typed)
            line->setText(QString::fromLatin1(c.typed));
        // Return commits the edit whether or not the text was changed; telling the two apart is
        // the handler's task.
        QTest::keyClick(line, Qt::Key_Return);
        // Lets queued events run before the recorded texts are compared.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(added, c.added);
        // The tree shows the watches again, as adding one does.
        editor.ShowDebugVars();
    }
    // The watch list belongs to the global editor, so it is emptied here and not left to the
    // fixture.
    editor.ClearAllDebugVars();
}

TEST_F(ProjectExplorerEventsTest, OnlyFieldAndObjectNodesAreDraggedWithTheLeftButtonOutsideTheDesigner)
{
    int started = 0;
    // Counts the drags in place of starting one, since a real drag would run its own event loop
    // and wait for a drop.
    events().setDragStarter([&started](QTreeWidget *, QTreeWidgetItem *) { ++started; });
    struct Case {
        const char *key;
        Qt::MouseButtons buttons;
        // drags is both the result expected of MouseMove and whether the starter is called, once
        // or not at all.
        bool designer, breakMode, drags;
    };
    // The first two rows drag, a field and an object. The others each change one thing in the
    // first row: a second button held, the designer current, break mode, or a form node in place
    // of the field.
    const Case cases[] = {
        {"Form1.fldQty", Qt::LeftButton, false, false, true},
        {"Form1.btnGo", Qt::LeftButton, false, false, true},
        {"Form1.fldQty", Qt::LeftButton | Qt::RightButton, false, false, false},
        {"Form1.fldQty", Qt::LeftButton, true, false, false},
        {"Form1.fldQty", Qt::LeftButton, false, true, false},
        {"Form1", Qt::LeftButton, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        if (c.designer)
            Globals::FormEditor().Activate();
        else
            Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);
        // Gives the design layout in the code view too. Without it the field and object nodes
        // would not be there to be made current.
        Globals::App().RefreshProjectExplorer(true);
        // Set after the view and the tree are ready and taken back at the end of the loop, so no
        // case prepares its tree in break mode.
        Globals::ScriptEditor().ActiveBreakpoint = c.breakMode;
        // MouseMove is told just the buttons, so the node to drag has to be the current one.
        tree()->setCurrentItem(node(QString::fromLatin1(c.key)));
        started = 0;
        EXPECT_EQ(events().MouseMove(c.buttons), c.drags);
        EXPECT_EQ(started, c.drags ? 1 : 0);
        Globals::ScriptEditor().ActiveBreakpoint = false;
    }
}

TEST_F(ProjectExplorerEventsTest, RightButtonOpensTheProjectOrFormProperties)
{
    // Both menu handlers are replaced by recorders, so no dialog opens and the order of the calls
    // is kept.
    QStringList opened;
    window().Handlers.mnpProjectProperties = [&opened] { opened << "project"; };
    window().Handlers.mnpFormProperties = [&opened] { opened << "form"; };
    // The field and the Forms folder have no properties to open here, so the four nodes give two
    // entries.
    for (const char *key : {"Project", "Form2", "Form1.fldQty", "Forms"}) {
        tree()->setCurrentItem(node(QString::fromLatin1(key)));
        // Of the three calls just this one may open anything. A left button does nothing, nor does
        // a right one with the left passed as second argument.
        events().MouseUp(Qt::RightButton, Qt::NoButton);
        events().MouseUp(Qt::LeftButton, Qt::NoButton);
        events().MouseUp(Qt::RightButton, Qt::LeftButton);
    }
    // In break mode the Project node, which opened its properties above, must add no third entry.
    Globals::ScriptEditor().ActiveBreakpoint = true;
    tree()->setCurrentItem(node(QStringLiteral("Project")));
    events().MouseUp(Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(opened, (QStringList{"project", "form"}));
}

TEST_F(ProjectExplorerEventsTest, ClicksAndDoubleClicksOnTheTreeWidget)
{
    // The window starts with the explorer shown; the View command shows it
    // when a view switch has hidden it.
    if (!tree()->isVisible())
        window().Handlers.mnpViewProjectExplorer();
    ASSERT_TRUE(tree()->isVisible());
    QTreeWidgetItem *field = node(QStringLiteral("Form1.fldName"));
    // Form nodes can be collapsed. Scrolling opens the parents and brings the item into view, so
    // that its rectangle has a centre to click.
    tree()->scrollToItem(field);
    design().SetActiveCell(20, 20);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(field).center());
    // fldName stands at row 2, column 5, so the click reached the handler with the right node.
    EXPECT_EQ(design().Row(), 2);
    EXPECT_EQ(design().Col(), 5);

    // In the code view after Shift+F4 the design layout shows; a double click
    // brings the script layout back.
    Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);
    Globals::App().RefreshProjectExplorer(true);
    ASSERT_NE(KeyedTree::of(tree()).find(QStringLiteral("Form1.fldQty")), nullptr);
    QTreeWidgetItem *folder = node(QStringLiteral("Forms"));
    // The click lands on a folder, so no form or script is opened and the change of layout comes
    // from the double click itself.
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(folder).center());
    QApplication::processEvents();
    EXPECT_EQ(KeyedTree::of(tree()).find(QStringLiteral("Form1.fldQty")), nullptr);
}

TEST_F(ProjectExplorerEventsTest, FocusSavesATypedScriptOfTheCodeView)
{
    form1->Script = QStringLiteral("' old\n");
    Globals::ScriptEditor().Activate(QStringLiteral("Form1"), 2);
    editorText()->setFocus();
    QTest::keyClicks(editorText()->editor(), QStringLiteral("x"));
    // Without a modified text the checks after GotFocus would prove nothing.
    ASSERT_TRUE(editorText()->Modified());
    // The typed text must reach the form when the tree gets the focus, before a click there can
    // replace the editor's document.
    events().GotFocus();
    EXPECT_TRUE(form1->Script.contains(QLatin1Char('x')));
    EXPECT_FALSE(editorText()->Modified());
}

// Text typed into a cell of the design sheet, not ended with Enter, is ended
// as Enter ends it by a click on a form, object or field node: a text the
// cell's validation rule refuses is reported and stops the click.
TEST_F(ProjectExplorerEventsTest, AClickEndsTheCellEditAsEnterAndARefusedOneStopsIt)
{
    if (!tree()->isVisible())
        window().Handlers.mnpViewProjectExplorer();
    auto *control = qobject_cast<sheet::SheetControl *>(window().widgetOf(&design()));
    ASSERT_NE(control, nullptr);
    // The rule is set without naming a cell, so the cell it is meant for must be active first. Row
    // 10, column 4 is the D10 of the formula.
    design().SetActiveCell(10, 4);
    design().SetValidationRule(QStringLiteral("D10>5"), QStringLiteral("Must be more than 5"));
    // Types into the cell with no Enter and then clicks the node. The asserts leave just this
    // lambda, so the checks after each call still run.
    const auto typeAndClick = [&](const QString &typed, const QString &key) {
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, control->cellRect(10, 4).center());
        QTest::keyClicks(QApplication::focusWidget(), typed);
        ASSERT_TRUE(design().isEditing());
        QTreeWidgetItem *item = node(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
        QApplication::processEvents();
    };

    // Registered before the click, because the message comes up while the click is handled. A
    // pending count of 0 afterwards shows that it was used.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Must be more than 5"));
    // 3 fails D10>5, so Form1 has to stay current although Form2 was clicked.
    typeAndClick(QStringLiteral("3"), QStringLiteral("Form2"));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "the refusal was not reported";
    EXPECT_EQ(currentForm(), QStringLiteral("Form1")) << "a refused text stops the click";
    EXPECT_NE(design().TextRC(10, 4), QStringLiteral("3"));

    // 7 passes the rule, so it is stored, and the click then moves on to fldQty at row 4, column
    // 3.
    typeAndClick(QStringLiteral("7"), QStringLiteral("Form1.fldQty"));
    EXPECT_EQ(design().TextRC(10, 4), QStringLiteral("7"));
    EXPECT_EQ(design().Row(), 4) << "an accepted text lets the click go on";
    EXPECT_EQ(design().Col(), 3);
}

} // namespace
