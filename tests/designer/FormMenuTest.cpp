/*
 * Checks the Form menu: its items, which of them are enabled when it opens, and how its commands
 * remove a field or insert a default one. Most of the commands are called directly after the
 * active cell and object selection are set, and the last test goes through the menu bar with the
 * mouse. A removal reads both the active cell's marker and the selected objects, and restarts the
 * undo history when it takes a field. The connection flag is global state, so it is put back after
 * each test.
 */
#include "DesignerFixture.h"

#include "data/clsODBC.h"
#include "mainwindow/FormMenu.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/SheetObject.h"
#include "ui/VbConstants.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace {

class FormMenuTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        designer().Activate();
    }
    // The flag lives in a global object, and a value of true left by one test would enable Add
    // Fields in the next.
    void TearDown() override
    {
        Globals::SQL().Connected = false;
        DesignerFixture::TearDown();
    }

    static QAction *item(const char *name) { return window().menuItem(QString::fromLatin1(name)); }
    static void addField(const QString &name, const QString &cell)
    {
        Globals::ActiveForm().Fields()->Add(name, cell, 0, true);
    }
    // Lists names in collection order, which the tests compare as well as the names themselves.
    static QStringList fieldNames()
    {
        QStringList names;
        auto fields = Globals::ActiveForm().Fields();
        // The collection counts from 1. An integer variant picks a field by position, a string
        // variant by name.
        for (int i = 1; i <= fields->Count(); ++i)
            names << fields->Item(automation::Variant(int32_t(i)))->Name;
        return names;
    }
};

TEST_F(FormMenuTest, HasItsSixItemsInOrder)
{
    QStringList names;
    // Separators contribute their object name alone, which is why the two bars in the expected
    // list have no "=" part.
    for (QAction *entry : window().mnpForm->actions())
        names << entry->objectName() + (entry->isSeparator() ? QString() : QStringLiteral("=") + entry->text());
    EXPECT_EQ(names, (QStringList{"mnpFormAddFieldsFromDatabase=&Add Fields...", "mnpFormRemoveField=&Remove Field",
                                  "mnpFormBar1", "mnpFormRecalc=Re&fresh", "mnpFormBar2",
                                  "mnpFormProperties=&Properties..."}));
}

// One row of the table below: the state of connection, cell and sheet before the menu opens, then
// the two enabled states expected from it.
struct Opening {
    const char *name;
    bool connected;
    const char *text;
    // When true, the text is entered as a formula that yields it, not as plain cell text.
    bool formula;
    int sheet;
    bool addEnabled;
    bool removeEnabled;
};

TEST_F(FormMenuTest, OpeningEnablesByConnectionMarkerAndSheet)
{
    // Removing needs both brackets in plain text, in either order: "a]b[c" passes and "[Qty" does
    // not. Adding needs only a connection. On sheet 5 both are off, although that case is
    // connected and has a full marker.
    const Opening cases[] = {
        {"no connection", false, "[Qty]", false, 1, false, true},
        {"marker", true, "[Qty]", false, 1, true, true},
        {"brackets anywhere", true, "a]b[c", false, 1, true, true},
        {"formula", true, "[Qty]", true, 1, true, false},
        {"one bracket", true, "[Qty", false, 1, true, false},
        {"help sheet", true, "[Qty]", false, 5, false, false},
    };
    for (const Opening &c : cases) {
        SCOPED_TRACE(c.name);
        Globals::SQL().Connected = c.connected;
        // The sheet is switched before the cell is chosen and filled, so that the text lands on
        // the sheet being tested.
        design().setSheet(c.sheet);
        design().SetActiveCell(3, 3);
        // The quotes make the formula a string constant, so the cell shows [Qty] just as the plain
        // case does and only its being a formula differs.
        if (c.formula)
            design().setFormula(QStringLiteral("\"") + QString::fromLatin1(c.text) + QStringLiteral("\""));
        else
            design().setText(QString::fromLatin1(c.text));
        // The items keep their state from the case before, so the handler has to set both on and
        // off each time it runs.
        FormMenu::Click(window());
        EXPECT_EQ(item("mnpFormAddFieldsFromDatabase")->isEnabled(), c.addEnabled);
        EXPECT_EQ(item("mnpFormRemoveField")->isEnabled(), c.removeEnabled);
        EXPECT_TRUE(item("mnpFormRecalc")->isEnabled());
        EXPECT_TRUE(item("mnpFormProperties")->isEnabled());
    }
}

TEST_F(FormMenuTest, RemoveFieldTakesTheMarkerAndSelectedObjects)
{
    addField(QStringLiteral("Qty"), QStringLiteral("$B$2"));
    addField(QStringLiteral("Price"), QStringLiteral("$C$2"));
    addField(QStringLiteral("Total"), QStringLiteral("$D$2"));
    // Two of the three fields are marked for removal: Qty through the marker in the active cell
    // and Price through the selected button. Total has neither and must remain.
    design().SetActiveCell(2, 2);
    const int32_t button = design().ObjCreate(sheet::ObjButton, 10, 10, 50, 30);
    // The brackets in the object's name tie it to the field Price.
    design().setObjName(button, QStringLiteral("[Price]"));
    design().ObjSetSelection(button);
    ActiveForm &form = Globals::ActiveForm();
    // Gives the history an entry, so an empty caption afterwards shows that the removal restarted
    // it.
    form.SnapSave(QStringLiteral("Typing"));

    FormMenu::RemoveField(window());
    EXPECT_EQ(fieldNames(), QStringList{"Total"});
    EXPECT_EQ(design().TextRC(2, 2), QString());
    // Only the field behind the button goes; the object stays on the sheet with its name.
    EXPECT_EQ(design().ObjNameToID(QStringLiteral("[Price]")), button);
    EXPECT_EQ(form.GetSnapNameUndo(), QString());
}

TEST_F(FormMenuTest, RemoveFieldOfSelectedObjectsAloneRestartsTheHistoryToo)
{
    addField(QStringLiteral("Price"), QStringLiteral("$C$2"));
    // Row 5, column 5 holds no marker, so the selected button is the only thing that can name a
    // field.
    design().SetActiveCell(5, 5);
    const int32_t button = design().ObjCreate(sheet::ObjButton, 10, 10, 50, 30);
    design().setObjName(button, QStringLiteral("[Price]"));
    design().ObjSetSelection(button);
    Globals::ActiveForm().SnapSave(QStringLiteral("Typing"));
    FormMenu::RemoveField(window());
    EXPECT_TRUE(fieldNames().isEmpty());
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QString());
}

TEST_F(FormMenuTest, RemoveFieldOnAVanishedFieldLeavesTheCellAndTheHistory)
{
    // The cell shows a marker, but no field named Old is in the collection. Nothing can be
    // removed, so the text and the "Typing" snapshot must both survive.
    design().SetActiveCell(2, 2);
    design().setText(QStringLiteral("[Old]"));
    Globals::ActiveForm().SnapSave(QStringLiteral("Typing"));
    // The inspector's page for the marker reports the missing field.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field 'Old' not found"));
    FormMenu::RemoveField(window());
    EXPECT_EQ(design().TextRC(2, 2), QStringLiteral("[Old]"));
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QStringLiteral("Typing"));
}

TEST_F(FormMenuTest, DefaultFieldTakesTheFirstFreeNumberOnAnEmptyCell)
{
    addField(QStringLiteral("Field1"), QStringLiteral("$B$2"));
    addField(QStringLiteral("Field3"), QStringLiteral("$B$3"));
    design().SetActiveCell(2, 2);
    // The cell already holds the marker of Field1, so the insert is refused and reports false.
    EXPECT_FALSE(FormMenu::InsertDefaultField());
    design().SetActiveCell(4, 2);
    EXPECT_TRUE(FormMenu::InsertDefaultField());
    // Number 2 is the lowest one free between Field1 and Field3. The new field is appended, hence
    // its place at the end of the list.
    EXPECT_EQ(fieldNames(), (QStringList{"Field1", "Field3", "Field2"}));
    EXPECT_EQ(design().TextRC(4, 2), QStringLiteral("[Field2]"));
}

TEST_F(FormMenuTest, MenuBarRoadRemovesTheFieldUnderTheActiveCell)
{
    addField(QStringLiteral("Qty"), QStringLiteral("$B$2"));
    design().SetActiveCell(2, 2);
    window().resize(900, 600);
    // The click positions are computed from the menu bar's geometry, which needs the window shown
    // and its events processed.
    window().show();
    QApplication::processEvents();
    QMenuBar *bar = window().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window().mnpForm->menuAction()).center());
    // The popup may open only after further events, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(window().mnpForm->isVisible());
    EXPECT_FALSE(item("mnpFormAddFieldsFromDatabase")->isEnabled()); // no connection
    QMenu *menu = window().mnpForm;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item("mnpFormRemoveField")).center());
    // The command runs from the click's event, so this too waits for the result instead of reading
    // it at once.
    QTRY_VERIFY(fieldNames().isEmpty());
    window().hide();
}

} // namespace
