/*
 * Runs a form's build and refresh against the real main window and checks what scripts, sheet and
 * menus show afterwards. Tests set up form 1 through its settings, fields and script, call Build,
 * Refresh or ClearData on its view, then read the run sheet, the menu entries and the script log.
 * That log is the shared thread: handlers append short marks to it, so one string proves both
 * which events fired and in what order. Fields, rules and formats go on the design grid before the
 * build, because the build is what carries them to the run sheet.
 */
#include "../project/RunTimeFixture.h"

#include "core/Setting.h"
#include "designer/RunMenus.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "view/RunState.h"
#include "view/SheetProtection.h"
#include "view/View.h"
#include "view/clsViewFields.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using automation::Variant;

namespace {
// Form 1 records its build events; the Global module records App_FieldBuild.
class ViewBuildTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the handler is added to the script engine it
        // prepares, and it calls Rec, which must exist by the time a field is built. Being a Sub,
        // App_FieldBuild can record a field but returns nothing that could refuse it.
        RunTimeFixture::SetUp();
        Globals::ScriptHost().engine().addCode(
            QStringLiteral("Sub App_FieldBuild(n)\r\n Rec \"A.\" & n\r\nEnd Sub\r\n"));
    }

    static void setSetting(const QString &name, const QString &value)
    {
        auto f = form(1);
        auto entry = f->Settings()->Item(Variant(name));
        // ASSERT leaves only this helper, not the calling test. It keeps a mistyped setting name
        // from dereferencing null, but the test goes on after the failure is reported.
        ASSERT_TRUE(entry) << name.toStdString();
        entry->setValue(Variant(value));
    }

    static void addField(const QString &name, const QString &range, const QString &defaultValue = QString())
    {
        auto field = form(1)->Fields()->Add(name, range);
        ASSERT_TRUE(field);
        // Without a third argument the default becomes an empty string; it is set explicitly, not
        // left as Add made it.
        field->DefaultValue = Variant(defaultValue);
    }

    static automation::Ref<View> view() { return form(1)->View(); }
    // The script-visible objects (ActiveForm, App …) and the Global recorder again.
    static void withScriptObjects()
    {
        // The recorder goes in after LoadObj, and Log starts empty again. App_FieldBuild is not
        // put back here, so a test that calls this should not count on "A." entries.
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        Globals::ScriptHost().engine().addCode(
            QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    }
    // Looked up on each call, so it stays right in a test that runs TearDown and SetUp in the
    // middle.
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
};
} // namespace

// A build handler refuses by returning True; a Sub returns nothing and so lets the build go on.
// Each field asks Form_FieldBuild first and App_FieldBuild second, and the first refusal ends the
// build, leaving both the result and IsBuild False.
TEST_F(ViewBuildTest, BuildEventsStopAtTheFirstRefusal)
{
    struct Case {
        const char *name;
        int fields;
        QString script;
        bool built;
        QString log;
    };
    // Assigning to the function's own name sets its result, so this returns False for fldF1 and
    // True for fldF2. Hence the log "F.fldF1;A.fldF1;F.fldF2;": the refusal at fldF2 skips both
    // its App_FieldBuild and the whole of fldF3.
    const QString fieldBuild = QStringLiteral("Function Form_FieldBuild(n)\r\n Rec \"F.\" & n : "
                                              "Form_FieldBuild = (n = \"fldF2\")\r\nEnd Function\r\n");
    const Case cases[] = {
        {"no fields", 0, QStringLiteral("Sub Form_Build()\r\n Rec \"B\"\r\nEnd Sub\r\n"), true, "B;"},
        {"Form_Build True", 3, QStringLiteral("Function Form_Build()\r\n Rec \"B\" : Form_Build = True\r\nEnd Function\r\n") + fieldBuild,
         false, "B;"},
        {"second FieldBuild True", 3, QStringLiteral("Sub Form_Build()\r\n Rec \"B\"\r\nEnd Sub\r\n") + fieldBuild, false,
         "B;F.fldF1;A.fldF1;F.fldF2;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per case. Cycling the fixture by hand gives
        // each case an empty log and a form without the previous fields; the framework's own
        // TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        for (int i = 1; i <= c.fields; ++i)
            addField(QStringLiteral("fldF%1").arg(i), QStringLiteral("$A$%1").arg(i));
        giveScript(1, c.script);
        EXPECT_EQ(view()->Build(), c.built);
        EXPECT_EQ(view()->IsBuild, c.built);
        EXPECT_EQ(log(), c.log);
    }
}

TEST_F(ViewBuildTest, ControlledFieldFiresOnlyInItsControllingForm)
{
    addProjectForm(QStringLiteral("Customers"),
                   QStringLiteral("Sub Form_FieldBuild(n)\r\n Rec \"C.\" & n\r\nEnd Sub\r\n"));
    addField(QStringLiteral("fldName"), QStringLiteral("$B$2"));
    // Control names a form and a field in it, parted by a backslash. The event therefore goes to
    // Customers under the name "Name", and neither form 1's handler nor App_FieldBuild adds an
    // entry for fldName.
    form(1)->Fields()->Item(Variant(QStringLiteral("fldName")))->Control = QStringLiteral("Customers\\Name");
    giveScript(1, QStringLiteral("Sub Form_FieldBuild(n)\r\n Rec \"F.\" & n\r\nEnd Sub\r\n"));
    EXPECT_TRUE(view()->Build());
    EXPECT_EQ(log(), QStringLiteral("C.Name;"));
    EXPECT_EQ(forms()->Count(), 2);   // Customers was loaded for it
}

TEST_F(ViewBuildTest, AllowModifyDecidesTheEditStateAfterTheBuild)
{
    // An empty value counts as "0". The same form is rebuilt each time, so the last case also
    // shows that a build takes back the edit state the earlier ones had granted.
    for (const auto &[value, editable] : {std::pair{"0", true}, {"", true}, {"1", false}}) {
        setSetting(QStringLiteral("AllowModify"), QString::fromLatin1(value));
        ASSERT_TRUE(view()->Build());
        EXPECT_EQ(form(1)->EditEnabled, editable) << value;
    }
}

TEST_F(ViewBuildTest, ClearDataEntersDefaultsPastRulesAndKeepsCellAndProtection)
{
    // The default "abc" breaks the rule ISNUMBER(B2) set below, so it can reach the cell only if
    // ClearData writes past validation.
    addField(QStringLiteral("fldQty"), QStringLiteral("$B$2"), QStringLiteral("abc"));
    form(1)->Grid()->setSelection(QStringLiteral("$B$2"));
    form(1)->Grid()->SetValidationRule(QStringLiteral("ISNUMBER(B2)"), QStringLiteral("A number"));
    Globals::SheetProtected = true;
    ASSERT_TRUE(view()->Build());
    run().setTextRC(2, 2, QStringLiteral("7"));
    // Row 5, column 4 lies outside the field, so a cell pointer left at B2 by the clearing would
    // show in the checks below.
    run().SetActiveCell(5, 4);
    view()->ClearData();
    EXPECT_EQ(run().TextRC(2, 2), QStringLiteral("abc"));
    EXPECT_EQ(run().Row(), 5);
    EXPECT_EQ(run().Col(), 4);
    EXPECT_TRUE(run().EnableProtection());
    // GetValidationRule reads the selection, so this move has to wait until the active cell has
    // been checked.
    run().setSelection(QStringLiteral("$B$2"));
    QString rule, text;
    run().GetValidationRule(rule, text);
    EXPECT_EQ(rule, QStringLiteral("ISNUMBER(B2)"));
}

TEST_F(ViewBuildTest, RecordsetSlotsGrowAndRefuseNegativeIndexes)
{
    // Filling slot 2 also creates slots 0 and 1, which hold null. Reading such a slot gives null
    // without a message, while an index outside the range gives null and a message box.
    view()->setRS(2, nullptr);
    EXPECT_EQ(view()->RS(0), nullptr);   // quietly: the slot exists
    // The number keeps a leading place for its sign: 5 is written with two spaces before it, -1
    // with one.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Recordset N  5 of Form1 not found"));
    EXPECT_EQ(view()->RS(5), nullptr);
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Recordset N -1 of Form1 not found"));
    EXPECT_EQ(view()->RS(-1), nullptr);
    try {
        view()->setRS(-1, nullptr);
        // FAIL returns from the test instead of throwing, so the handler below sees only what
        // setRS throws. Number 9 is Basic's "Subscript out of range".
        FAIL() << "a negative slot was taken";
    } catch (const automation::Error &e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(ViewBuildTest, RefreshRebuildsOnlyWhenAsked)
{
    addField(QStringLiteral("fldA"), QStringLiteral("$A$1"), QStringLiteral("d"));
    giveScript(1, QStringLiteral("Sub Form_Build()\r\n Rec \"B\"\r\nEnd Sub\r\nSub Form_Show()\r\n Rec \"S\"\r\nEnd Sub\r\n"));
    // The first Refresh(0) builds because nothing is built yet, logging "B;A.fldA;S;". The second
    // finds the form built and adds only "S;", which is why the typed "data" survives it.
    ASSERT_TRUE(view()->Refresh(0));
    run().setTextRC(1, 1, QStringLiteral("data"));
    run().SetActiveCell(4, 4);
    ASSERT_TRUE(view()->Refresh(0));
    EXPECT_EQ(run().TextRC(1, 1), QStringLiteral("data"));
    // Mode 2 forces the build and still fires Form_Show. The default "d" replacing "data" proves
    // that the cells were filled anew.
    ASSERT_TRUE(view()->Refresh(2));
    EXPECT_EQ(run().TextRC(1, 1), QStringLiteral("d"));
    EXPECT_EQ(log(), QStringLiteral("B;A.fldA;S;S;B;A.fldA;S;"));
    // Rebuilt without Form_Show: the active cell stays where the build put it.
    form(1)->CurRow = 3;
    form(1)->CurCol = 2;
    // Mode 3 also rebuilds but adds no "S;", and the active cell comes from the form's CurRow and
    // CurCol.
    ASSERT_TRUE(view()->Refresh(3));
    EXPECT_EQ(log(), QStringLiteral("B;A.fldA;S;S;B;A.fldA;S;B;A.fldA;"));
    EXPECT_EQ(run().Row(), 3);
    EXPECT_EQ(run().Col(), 2);
    EXPECT_TRUE(run().Visible());
}

TEST_F(ViewBuildTest, RefreshAppliesPermissionsCaptionAndTools)
{
    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, true);
    QMenu *tools = KeyedToolBar::of(window.tbToolBar).ButtonMenus(QStringLiteral("DocTools"));
    ASSERT_NE(tools, nullptr);
    auto entry = [&window](const char *name) { return window.menuItem(QString::fromLatin1(name)); };

    // Page setup needs AllowPrint as well as its own setting: the first row allows it alone and it
    // stays hidden. The two mode switches change together, so the table shows only their joint
    // effect on Home and Project.
    struct Row {
        const char *print, *pageSetup;
        bool noMenu, designMode;
        bool printShown, pageSetupShown, homeShown, projectShown;
    };
    const Row rows[] = {
        {"0", "1", false, true, false, false, true, true},
        {"1", "0", true, false, true, false, false, false},
        {"1", "1", false, true, true, true, true, true},
    };
    setSetting(QStringLiteral("AllowHome"), QStringLiteral("1"));
    setSetting(QStringLiteral("AllowTools"), QStringLiteral("1"));
    // The blanks around the names are trimmed before they become menu texts and "Tools:" keys.
    setSetting(QStringLiteral("ToolsList"), QStringLiteral(" Sum , Count "));
    setSetting(QStringLiteral("ToolsListDefault"), QStringLiteral("1"));
    setSetting(QStringLiteral("Caption"), QStringLiteral("Orders"));
    Globals::App().Settings()->Item(Variant(QStringLiteral("Caption")))->setValue(Variant(QStringLiteral("Sales")));
    for (const Row &r : rows) {
        setSetting(QStringLiteral("AllowPrint"), QString::fromLatin1(r.print));
        setSetting(QStringLiteral("AllowPageSetup"), QString::fromLatin1(r.pageSetup));
        modMain::NoMenuSwitch = r.noMenu;
        modMain::DesignMode = r.designMode;
        ASSERT_TRUE(view()->Refresh(1));
        EXPECT_EQ(entry("mndFilePrint")->isVisible(), r.printShown);
        EXPECT_EQ(entry("mndFilePreview")->isVisible(), r.printShown);
        EXPECT_EQ(entry("mndFilePageSetup")->isVisible(), r.pageSetupShown);
        EXPECT_EQ(entry("mndHome")->isVisible(), r.homeShown);
        EXPECT_EQ(entry("mndViewProject")->isVisible(), r.projectShown);
    }
    // The application's caption comes first, then the form's.
    EXPECT_EQ(window.Caption(), QStringLiteral("Sales - Orders"));
    QStringList keys, texts;
    for (QAction *item : tools->actions()) {
        keys << item->objectName();
        texts << item->text();
    }
    // Three refreshes have run by now, yet each tool is listed once: a refresh replaces the
    // earlier entries instead of adding to them.
    EXPECT_EQ(keys, (QStringList{"Tools:Sum", "Tools:Count", "-"}));
    EXPECT_EQ(texts, (QStringList{"Sum", "Count", "-"}));

    // AllowModify on and not editing: Modify shown, the edit commands off;
    // AllowModify off: the form is editable and so are its commands.
    setSetting(QStringLiteral("AllowNew"), QStringLiteral("1"));
    setSetting(QStringLiteral("AllowModify"), QStringLiteral("1"));
    form(1)->EditEnabled = false;
    ASSERT_TRUE(view()->Refresh(1));
    EXPECT_TRUE(entry("mndDocumentModify")->isVisible());
    EXPECT_FALSE(entry("mndDocumentNew")->isEnabled());
    setSetting(QStringLiteral("AllowModify"), QStringLiteral("0"));
    ASSERT_TRUE(view()->Refresh(1));
    EXPECT_FALSE(entry("mndDocumentModify")->isVisible());
    EXPECT_TRUE(entry("mndDocumentNew")->isEnabled());
    EXPECT_TRUE(form(1)->EditEnabled);
}

TEST_F(ViewBuildTest, RebuildingFromABuildEventIsRefusedAndUnloadingIsSurvived)
{
    withScriptObjects();
    giveScript(1, QStringLiteral("Sub Form_Build()\r\n On Error Resume Next\r\n ActiveForm.View.Build\r\n"
                                 " Rec Err.Number\r\n App.Forms.UnLoad ActiveForm.ID\r\nEnd Sub\r\n"));
    // Both the ID and the view are fetched before the build, because the script unloads form 1
    // halfway through it. The held reference keeps the view for the call still running on it.
    const QString id = form(1)->ID;
    auto held = form(1)->View();
    held->Build();   // whatever it returns, it neither crashes nor recurses
    // One entry means that Form_Build ran once. The inner Build raised error 5, Basic's "Invalid
    // procedure call or argument", which On Error Resume Next let the script record before
    // unloading.
    EXPECT_EQ(log(), QStringLiteral("5;"));
    EXPECT_FALSE(forms()->Has(Variant(id)));
}

// A sheet object that is no field copy leaves the cells alone: the last
// field cleared (a one-cell field at C2) keeps its default, its format and
// so its unlocked state, and takes typing under protection.
TEST_F(ViewBuildTest, AnObjectOnTheFormLeavesTheLastFieldsCellsAsDesigned)
{
    addField(QStringLiteral("fldList"), QStringLiteral("$A$2:$A$4"));
    // This must stay the last field added, since the test is about the cells of the field cleared
    // last.
    addField(QStringLiteral("fldNote"), QStringLiteral("$C$2"), QStringLiteral("note"));
    form(1)->Grid()->setSelection(QStringLiteral("$C$2"));
    form(1)->Grid()->setNumberFormat(QStringLiteral("0.00"));
    form(1)->Grid()->setObjName(form(1)->Grid()->ObjCreate(7, 0.6, 1.1, 0.9, 1.9), QStringLiteral("Btn"));
    Globals::SheetProtected = true;
    ASSERT_TRUE(view()->Build());
    EXPECT_TRUE(view()->Fields->Item(Variant(QStringLiteral("fldNote")))->Enabled());
    EXPECT_EQ(run().TextRC(2, 3), QStringLiteral("note"));
    // Equal IDs show that the object keeps its identity between the design grid and the run sheet.
    EXPECT_EQ(run().ObjNameToID(QStringLiteral("Btn")), form(1)->Grid()->ObjNameToID(QStringLiteral("Btn")));
    run().setSelection(QStringLiteral("$C$2"));
    EXPECT_EQ(run().NumberFormat(), QStringLiteral("0.00"));
    ASSERT_TRUE(run().EnableProtection());
    EXPECT_NO_THROW(run().setEntryRC(2, 3, QStringLiteral("typed")));
    EXPECT_EQ(run().TextRC(2, 3), QStringLiteral("typed"));
}
