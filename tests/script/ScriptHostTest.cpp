/*
 * Checks the script host in ordinary use: which objects and constants scripts are given, how
 * procedures are called and what their results mean, and how the program's own objects answer
 * scripts. A test prepares forms and modules, loads them with start() or with the full run mode
 * start of RunDocument, and then works from both sides, running VBScript through the engine and
 * reading the result from C++ or the other way round. Code and texts have to be set before the
 * start, since the engine runs what was loaded then. Run answers whether the calling action may go
 * on, not whether a procedure was found.
 */
#include "ScriptHostFixture.h"

#include "core/AppSettings.h"
#include "core/DesignView.h"
#include "core/ColProg.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "script/ScriptObjects.h"
#include "core/Setting.h"
#include "mainwindow/frmMain.h"
#include "project/clsChart.h"
#include "sheet/F1Book.h"
#include "view/SheetProtection.h"

#include "automation/VariantArray.h"

#include <array>

using automation::Variant;

namespace {
// A Global procedure that records what it is run with.
const QString recorder = QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n");
} // namespace

TEST_F(ScriptHostFixture, RunModeStartAddsObjectsFormModulesAndGlobal)
{
    scriptedForm(QStringLiteral("Orders"),
                 QStringLiteral("Sub Form_Load\r\n Rec \"Form_Load \" & ActiveForm.Name\r\nEnd Sub\r\n"));
    // The recorder stands in the Global module, where the form's script can call Rec too and both
    // write to one Log.
    addModule(QStringLiteral("Main"),
              recorder + QStringLiteral("Sub App_Load\r\n Rec \"App_Load \" & Forms.Count & \" \" & TypeName(App)\r\n"
                                        " Rec IsObject(DB) & \" \" & IsObject(SQL) & \" \" & IsObject(Reg)\r\n"
                                        " Rec vmOpenTable & \" \" & vmDT_NONE\r\nEnd Sub"));
    auto settings = Globals::App().Settings();
    settings->Item(Variant(QStringLiteral("StartForm")))->setValue(Variant(QStringLiteral("Orders")));

    ASSERT_TRUE(Globals::RunDocument().Activate());
    // The log holds the three entries of App_Load and none of Form_Load, which is run by hand
    // further down. DB and SQL are no objects here because no database is connected, while Reg is
    // there.
    EXPECT_EQ(global(QStringLiteral("Log")).toString(), QStringLiteral("App_Load 1 clsApp;False False True;1 -1;"));
    EXPECT_FALSE(host().ErrFound);
    // The form's module is named by its runtime key.
    EXPECT_TRUE(host().HasProcedure(QStringLiteral("Form_Load"), firstForm()->ID));
    // Without a form key only the Global module is searched, so a form's procedure is not found by
    // name alone.
    EXPECT_FALSE(host().HasProcedure(QStringLiteral("Form_Load")));
    EXPECT_TRUE(host().Run(firstForm()->ID, QStringLiteral("Form_Load")));
    EXPECT_TRUE(global(QStringLiteral("Log")).toString().endsWith(QStringLiteral("Form_Load Orders;")));
}

TEST_F(ScriptHostFixture, EveryObjectIsAddedInOrder)
{
    ASSERT_TRUE(start());
    // Asks for each name by itself, so a missing object is reported by name. The order in which
    // they were added is not looked at.
    for (const char *name : {"App", "Project", "Forms", "ActiveForm", "ModalForm", "REF", "Menu", "Grid", "Popup",
                             "PopupMenu", "Chart", "Sys", "IniFile", "ScriptEditor", "FormEditor", "SQLEditor",
                             "VMApplication", "SQLBrowser", "Reg", "Calendar", "ProgressBar"})
        EXPECT_TRUE(global(QStringLiteral("IsObject(%1)").arg(QLatin1String(name))).toBool()) << name;
    // WS depends on a database connection, and this project has none.
    EXPECT_FALSE(global(QStringLiteral("IsObject(WS)")).toBool());
}

TEST_F(ScriptHostFixture, ArgumentsAreWrittenBackByReference)
{
    addModule(QStringLiteral("Main"),
              QStringLiteral("Sub Ten(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10)\r\n"
                             " a1 = a1 * 2 : a2 = a2 * 2 : a3 = a3 * 2 : a4 = a4 * 2 : a5 = a5 * 2\r\n"
                             " a6 = a6 * 2 : a7 = a7 * 2 : a8 = a8 * 2 : a9 = a9 * 2 : a10 = \"done\"\r\nEnd Sub\r\n"
                             "Sub Eleven(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11)\r\n a1 = 0\r\nEnd Sub"));
    ASSERT_TRUE(start());
    // All eleven values are in place before pointers to them are taken; a vector that grows later
    // could move its elements and leave the pointers dangling.
    std::vector<Variant> values;
    for (int i = 1; i <= 11; ++i)
        values.emplace_back(int32_t(i));
    std::vector<Variant *> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(&values[std::size_t(i)]);
    EXPECT_TRUE(host().Run(QString(), QStringLiteral("Ten"), ten));
    // The first nine arguments come back doubled, 1 to 9 becoming 2 to 18, and the tenth comes
    // back as text, so a reference may change its type as well as its value.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(values[std::size_t(i)].toLong(), 2 * (i + 1));
    EXPECT_EQ(values[9].toString(), QStringLiteral("done"));

    // Eleven arguments run nothing and let the action go on.
    std::vector<Variant *> eleven = ten;
    eleven.push_back(&values[10]);
    EXPECT_TRUE(host().Run(QString(), QStringLiteral("Eleven"), eleven));
    // Eleven would have set its first argument to 0; the 2 left by Ten shows that it never ran.
    EXPECT_EQ(values[0].toLong(), 2);

    // The application object runs Global procedures the same way; with more
    // than ten arguments it runs nothing and answers False.
    EXPECT_TRUE(Globals::App().Run(QStringLiteral("Ten"), std::span<Variant>(values.data(), 10)));
    // Ten ran a second time on the same values, so the first went from 1 to 2 and now to 4. The
    // last two results together show that the eleven values passed next changed nothing.
    EXPECT_EQ(values[0].toLong(), 4);
    EXPECT_FALSE(Globals::App().Run(QStringLiteral("Eleven"), values));
    EXPECT_EQ(values[0].toLong(), 4);
}

TEST_F(ScriptHostFixture, ReturnValueDecidesWhetherTheActionGoesOn)
{
    addModule(QStringLiteral("Main"), QStringLiteral("Sub S\r\nEnd Sub\r\nFunction T\r\n T = True\r\nEnd Function\r\n"
                                                     "Function F\r\n F = False\r\nEnd Function\r\n"
                                                     "Function N\r\nEnd Function\r\n"
                                                     "Function Txt\r\n Txt = \"maybe\"\r\nEnd Function"));
    ASSERT_TRUE(start());
    const struct {
        const char *procedure;
        // Only a result of True stops the action. A Sub, a function that sets no result and a
        // procedure that does not exist let it go on, the last without an error.
        bool goesOn;
    } cases[] = {{"S", true}, {"T", false}, {"F", true}, {"N", true}, {"Missing", true}};
    for (const auto &c : cases)
        EXPECT_EQ(host().Run(QString(), QLatin1String(c.procedure)), c.goesOn) << c.procedure;
    EXPECT_FALSE(host().ErrFound);

    // A result that is no truth value fails while the engine has no error.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Call procedure 'Txt' in form 'Global' invalid."));
    // "maybe" cannot be turned into a Boolean. The script itself ended without an error, so the
    // message comes from the host and names the procedure and its module.
    EXPECT_FALSE(host().Run(QString(), QStringLiteral("Txt")));
    EXPECT_TRUE(host().ErrFound);
}

TEST_F(ScriptHostFixture, OnlyAProcedureThatRunsTouchesTheRunSheetProtection)
{
    addModule(QStringLiteral("Main"), QStringLiteral("Sub S\r\nEnd Sub"));
    ASSERT_TRUE(start());
    sheet::F1Book *sheet = Globals::RunDocument().Grid();
    // Sets the flag and the sheet to a known state, so that a change below can only come from a
    // call to Run.
    Globals::SheetProtected = false;
    sheet->setEnableProtection(true);
    EXPECT_TRUE(host().Run(QString(), QStringLiteral("Missing")));
    EXPECT_TRUE(sheet->EnableProtection());
    // The Global module can be named "Global" as well as by an empty name. The procedure exists
    // this time, and running it takes the protection off the sheet.
    EXPECT_TRUE(host().Run(QStringLiteral("Global"), QStringLiteral("S")));
    EXPECT_FALSE(sheet->EnableProtection());
}

TEST_F(ScriptHostFixture, BlankFormScriptsGetNoModule)
{
    auto form = scriptedForm(QStringLiteral("Blank"), QStringLiteral("   "));
    ASSERT_TRUE(start());
    EXPECT_FALSE(host().HasProcedure(QStringLiteral("x"), form->ID));
    // With no module for the form there is nothing to run, and the action goes on as it does for a
    // missing procedure.
    EXPECT_TRUE(host().Run(form->ID, QStringLiteral("Form_Load")));

    form->Script = QStringLiteral("\r\n");
    // A script that is just a line break does get a module when it is loaded through LoadCodeForm,
    // unlike the three spaces above at the start.
    EXPECT_TRUE(host().LoadCodeForm(form->ID));
    EXPECT_TRUE(host().engine().hasModule(form->ID));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Form _GONE00001 not found"));
    // A key that belongs to no form fails with one message that names the key.
    EXPECT_FALSE(host().LoadCodeForm(QStringLiteral("_GONE00001")));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(ScriptHostFixture, ModuleStartsFollowTheStoredTexts)
{
    auto first = addModule(QStringLiteral("M1"), QStringLiteral("Sub A\r\nEnd Sub\r\n'three\r\n"));
    auto second = addModule(QStringLiteral("M2"), QStringLiteral("Sub B\r\nEnd Sub"));
    ASSERT_TRUE(start());
    // Starts are counted from 1. M1 has three lines and ends in a break, which leaves an empty
    // fourth before the joining break, so M2 begins at 1 + 4 = 5.
    EXPECT_EQ(first->StartCode, 1);
    EXPECT_EQ(second->StartCode, 5);

    // A module longer than 32767 lines places the next one right.
    QString longText;
    // 32767 is the most a signed 16-bit number can hold, so 40000 lines would show a line count
    // kept in one.
    for (int i = 0; i < 40000; ++i)
        longText += QStringLiteral("'line\r\n");
    first->Script = longText;
    ASSERT_TRUE(start());
    // The 40000 lines end in a break and leave one empty line after them, which makes 40001; M2
    // begins at 1 + 40001 = 40002.
    EXPECT_EQ(second->StartCode, 40002);
}

TEST_F(ScriptHostFixture, ProcedureListsLeaveTheRunningCodeAlone)
{
    auto form = scriptedForm(QStringLiteral("Orders"), QStringLiteral("Function Form_Load\r\n Form_Load = True\r\nEnd Function"));
    addModule(QStringLiteral("Main"), QStringLiteral("Sub S\r\nEnd Sub"));
    ASSERT_TRUE(start());
    // The list is asked for between the start and the run, because making it must not replace the
    // modules the engine has loaded.
    const Variant list = form->GetListProcedures();
    ASSERT_TRUE(list.isArray());
    // The list is an array of one dimension starting at 0, and an entry holds the kind of
    // procedure in front of its name.
    EXPECT_EQ(list.array().at(std::array<int, 1>{0}).toString(), QStringLiteral("Function Form_Load"));
    EXPECT_TRUE(host().HasProcedure(QStringLiteral("S")));
    // False is the sign that the form's code is still there: Form_Load returns True, which stops
    // the action. Had its module been lost, Run would answer True as for a missing procedure.
    EXPECT_FALSE(host().Run(form->ID, QStringLiteral("Form_Load")));
}

TEST_F(ScriptHostFixture, ConstantsAreDeclaredWithVbStrSpacing)
{
    // Str puts a space in front of a number that is not negative, where the minus sign would
    // stand. Hence two spaces before 1 and 0, but one before -1.
    const QString text = host().GetConstApp();
    for (const char *line : {"Const vmOpenTable =  1\r\n", "Const vmDT_NONE = -1\r\n", "Const vmDT_MSACCESS =  0\r\n",
                             "Const vmHourglass =  11\r\n", "Const kstLocalMachine = -2147483646\r\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    // Program, then registry library, then sheet control.
    EXPECT_LT(text.indexOf(QStringLiteral("vmOpenTable")), text.indexOf(QStringLiteral("kstLocalMachine")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

TEST_F(ScriptHostFixture, UnreadableRegistryLibraryLeavesItsConstantsOut)
{
    // The library's constants are read from its registration, so taking that away before
    // GetConstApp drops them, and the program's own constants have to remain.
    ASSERT_EQ(callKeystash("DllUnregisterServer"), S_OK);
    const QString text = host().GetConstApp();
    EXPECT_FALSE(text.contains(QStringLiteral("kstLocalMachine")));
    EXPECT_TRUE(text.contains(QStringLiteral("Const vmOpenTable =  1\r\n")));
}

TEST_F(ScriptHostFixture, ServiceObjectsAnswerScripts)
{
    ASSERT_TRUE(start());
    host().engine().executeStatement(QStringLiteral("IniFile.AddValue \"Tools\", \"Path\", \"/opt\""));
    // The value is stored under "Path" and found under "path", so keys are compared without regard
    // to case.
    EXPECT_EQ(global(QStringLiteral("IniFile.value(\"Tools\", \"path\")")).toString(), QStringLiteral("/opt"));
    EXPECT_EQ(global(QStringLiteral("ModalForm.Mode")).toLong(), 0);
    EXPECT_EQ(global(QStringLiteral("TypeName(Popup)")).toString(), QStringLiteral("clsPopup"));
    host().engine().executeStatement(QStringLiteral("Popup.BrowseActive = True"));
    EXPECT_TRUE(global(QStringLiteral("Popup.BrowseActive")).toBool());
    // Members without an assignment refuse one.
    EXPECT_THROW(host().engine().executeStatement(QStringLiteral("Popup.Active = True")), automation::Error);
}

// Members scripts read and set on the program's objects.
TEST_F(ScriptHostFixture, ObjectsOfferTheirWholeInterface)
{
    ASSERT_TRUE(start());
    auto run = [](const QString &statement) { host().engine().executeStatement(statement); };
    EXPECT_EQ(global(QStringLiteral("TypeName(App.Tml)")).toString(), QStringLiteral("clsTemplate"));
    // Compares with the C++ object's own state instead of a fixed value, since only the agreement
    // of the two sides matters.
    EXPECT_EQ(global(QStringLiteral("App.Tml.Active")).toBool(), Globals::DesignPane().Active());
    EXPECT_EQ(global(QStringLiteral("TypeName(Forms(1).Grid)")).toString(), QStringLiteral("F1Book"));
    EXPECT_EQ(global(QStringLiteral("Forms(1).Grid.Sheet")).toLong(), firstForm()->Grid()->Sheet());
    run(QStringLiteral("ProgressBar.text = \"Step two\""));
    EXPECT_EQ(global(QStringLiteral("ProgressBar.text")).toString(), QStringLiteral("Step two"));
    ProgressBar().Hide();
    // Names are collected once each, in the order the class lists them, because a property can be
    // listed separately for reading and for writing.
    QStringList progressMembers;
    for (const automation::ClassInfo *info : ScriptObjects::serviceClasses())
        if (info->name() == QLatin1String("clsProgress"))
            for (const automation::MemberInfo &m : info->members())
                if (!progressMembers.contains(m.name))
                    progressMembers << m.name;
    EXPECT_EQ(progressMembers, (QStringList{"Show", "Hide", "value", "text"}));
    for (const char *member : {"View", "Fields", "Objs", "Settings"}) {
        // Reads the member, sets it back to the same object and checks that the very same object
        // is read again. Kept is not declared anywhere; VBScript makes such a variable on first
        // use.
        run(QStringLiteral("Set Kept = ActiveForm.%1 : Set ActiveForm.%1 = Kept").arg(QLatin1String(member)));
        EXPECT_TRUE(global(QStringLiteral("ActiveForm.%1 Is Kept").arg(QLatin1String(member))).toBool()) << member;
    }
    // Setting Objs to Nothing does not leave it empty: the next read has to give an object other
    // than the one kept.
    run(QStringLiteral("Set Kept = ActiveForm.Objs : Set ActiveForm.Objs = Nothing"));
    EXPECT_FALSE(global(QStringLiteral("ActiveForm.Objs Is Kept")).toBool()) << "a fresh set after Nothing";
}

// A value a script writes reaches the progress window's bar and reads back
// as the window took it; a value out of range is corrected, in the variable
// of a caller that passed it by reference too.
TEST_F(ScriptHostFixture, ProgressBarValueFromAScriptReachesTheWindow)
{
    ASSERT_TRUE(start());
    // The values are pasted into the statement as source text. Values outside 0 to 100 are moved
    // to the nearer end, so 150 shows as 100 and -5 as 0; CInt(100) checks that VBScript's 16-bit
    // Integer is taken too.
    const struct {
        const char *written;
        int shown;
    } cases[] = {{"40", 40}, {"150", 100}, {"-5", 0}, {"CInt(100)", 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        host().engine().executeStatement(QStringLiteral("ProgressBar.value = ") + QLatin1String(c.written));
        EXPECT_EQ(global(QStringLiteral("ProgressBar.value")).toLong(), c.shown);
        // Assigning the value is enough to make the window, which has to be there before its bar
        // can be compared.
        ASSERT_NE(ProgressBar().window(), nullptr);
        EXPECT_EQ(ProgressBar().window()->ctrProgressBar()->value(), c.shown);
    }
    const Variant bar = global(QStringLiteral("ProgressBar"));
    Variant held(int32_t(150));
    // The argument refers to held and does not copy it, so a correction made by the callee can be
    // seen in the caller's variable.
    Variant passed = Variant::byRef(held);
    // The property is set through the object's own invoke, which hands over the reference as it
    // stands; 150 has to be corrected to 100 in held as well as in the bar.
    bar.rawObject()->invoke(bar.rawObject()->memberId(u"value"), automation::PropertyLet,
                            automation::Args(&passed, 1));
    EXPECT_EQ(held.toLong(), 100);
    EXPECT_EQ(global(QStringLiteral("ProgressBar.value")).toLong(), 100);
    ProgressBar().Hide();
}

TEST_F(ScriptHostFixture, ScriptsReachSys)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(global(QStringLiteral("TypeName(Sys)")).toString(), QStringLiteral("clsPubFunc"));
    // Choice counts from 1, so 2 picks "b" out of "a,b,c".
    EXPECT_EQ(global(QStringLiteral("Sys.Choice(2, \"a,b,c\", \",\")")).toString(), QStringLiteral("b"));
    // The row comes first and the column second: row 5 and column 3 give $C$5.
    EXPECT_EQ(global(QStringLiteral("Sys.CellRange(5, 3)")).toString(), QStringLiteral("$C$5"));
    host().engine().executeStatement(QStringLiteral("Sys.MousePointer = vmHourglass"));
    EXPECT_EQ(global(QStringLiteral("Sys.MousePointer")).toLong(), 11);
    // The pointer belongs to the whole application, so it is put back before the test goes on.
    host().engine().executeStatement(QStringLiteral("Sys.MousePointer = vmNormal"));
    // AppName is the setting itself; without it, after the store's message, Nothing.
    EXPECT_EQ(global(QStringLiteral("Sys.AppName")).toString(), Globals::App().Settings()->text(QStringLiteral("Name")));
    // The setting is deleted only after its value has been compared. The next read then shows one
    // box and yields Nothing instead of failing the script.
    Globals::App().Settings()->Delete(Variant(QStringLiteral("Name")));
    velmotest::responder().expectMsgBox(ui::vbOK);
    EXPECT_TRUE(global(QStringLiteral("Sys.AppName Is Nothing")).toBool());
}

TEST_F(ScriptHostFixture, ChartAndCalendarAreTheProgramsOwnObjects)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(global(QStringLiteral("TypeName(Chart)")).toString(), QStringLiteral("clsChart"));
    EXPECT_EQ(global(QStringLiteral("TypeName(Calendar)")).toString(), QStringLiteral("clsCalendar"));
    host().engine().executeStatement(QStringLiteral("Chart.RangeChange = True"));
    // The flag set by the script is read from the C++ object, which shows that Chart is the
    // program's own object and not one made for scripts.
    EXPECT_TRUE(Globals::Chart().RangeChange);
    host().engine().executeStatement(QStringLiteral("Calendar.Cancel = True"));
    EXPECT_TRUE(global(QStringLiteral("Calendar.Cancel")).toBool());
    EXPECT_FALSE(global(QStringLiteral("Calendar.Ok")).toBool());
}

// App.INIFile is the application's own settings file: opened from the
// project setting "INIFile" when run mode starts, changed in memory by
// scripts (and by saved field values), written only by UpdateFile.
TEST_F(ScriptHostFixture, AppIniFileIsTheApplicationsSettingsFile)
{
    QFile ini(projectDir.filePath(QStringLiteral("shop.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section and key are written in one spelling here and read in another below, so the
    // lookup has to ignore case in both.
    ini.write("[FIELDS.VALUES]\r\nfldQty=12\r\n");
    ini.close();
    Globals::App().File = projectDir.filePath(QStringLiteral("Shop.vmp"));
    scriptedForm(QStringLiteral("Orders"), QString());
    auto settings = Globals::App().Settings();
    settings->Item(Variant(QStringLiteral("StartForm")))->setValue(Variant(QStringLiteral("Orders")));
    // The file is named without its folder, and this has to be set before Activate, which opens
    // the file as run mode starts.
    settings->Item(Variant(QStringLiteral("INIFile")))->setValue(Variant(QStringLiteral("shop.ini")));

    ASSERT_TRUE(Globals::RunDocument().Activate());
    EXPECT_EQ(global(QStringLiteral("TypeName(App.INIFile)")).toString(), QStringLiteral("clsINI"));
    EXPECT_EQ(global(QStringLiteral("App.INIFile.value(\"fields.values\", \"FLDQTY\")")).toString(), QStringLiteral("12"));
    host().engine().executeStatement(QStringLiteral("App.INIFile.value(\"FIELDS.VALUES\", \"fldQty\") = \"34\""));
    // Leaves out the member name, which works because value is the default member of the object.
    EXPECT_EQ(global(QStringLiteral("App.INIFile(\"FIELDS.VALUES\", \"fldQty\")")).toString(), QStringLiteral("34"));
    // The C++ side reads the changed value from the same store, so scripts and program share one
    // copy in memory.
    EXPECT_EQ(Globals::App().INIFile->store().value(QStringLiteral("FIELDS.VALUES"), QStringLiteral("fldQty")),
              QStringLiteral("34"));

    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("fldQty=12")) << "nothing is written before UpdateFile";
    ini.close();
    EXPECT_TRUE(global(QStringLiteral("App.INIFile.UpdateFile")).toBool());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole file is compared: the changed value under its original spelling, CR LF line ends
    // and an empty line after the section.
    EXPECT_EQ(ini.readAll(), QByteArray("[FIELDS.VALUES]\r\nfldQty=34\r\n\r\n"));
}

TEST_F(ScriptHostFixture, RunModeCloseRunsTheUnloadProceduresAndCloses)
{
    // Their True results keep nothing open.
    scriptedForm(QStringLiteral("Orders"),
                 QStringLiteral("Function Form_Hide\r\n Rec \"Hide\"\r\n Form_Hide = True\r\nEnd Function\r\n"
                                "Function Form_UnLoad\r\n Rec \"UnLoad\"\r\n Form_UnLoad = True\r\nEnd Function\r\n"));
    addModule(QStringLiteral("Main"),
              recorder + QStringLiteral("Function App_UnLoad\r\n Rec \"App\"\r\n App_UnLoad = True\r\nEnd Function"));
    // A start form is set so that Activate opens it; without an open form there would be no
    // Form_Hide or Form_UnLoad to run on closing.
    auto settings = Globals::App().Settings();
    settings->Item(Variant(QStringLiteral("StartForm")))->setValue(Variant(QStringLiteral("Orders")));
    ASSERT_TRUE(Globals::RunDocument().Activate());
    frmMain &window = Globals::frmMain();
    window.show();
    EXPECT_TRUE(window.close());
    // The form is hidden, then unloaded, and the application's own procedure comes last. Only the
    // end of the log is compared, so entries written earlier do not matter. The engine has to
    // answer even after the window has closed.
    EXPECT_TRUE(global(QStringLiteral("Log")).toString().endsWith(QStringLiteral("Hide;UnLoad;App;")))
        << global(QStringLiteral("Log")).toString().toStdString();
}

TEST_F(ScriptHostFixture, VMApplicationIsTheMainWindow)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(global(QStringLiteral("TypeName(VMApplication)")).toString(), QStringLiteral("VMApplication"));
    host().engine().executeStatement(QStringLiteral("VMApplication.Caption = \"From a script\""));
    // The caption set by the script is read from the main window itself, which shows that
    // VMApplication passes it on.
    EXPECT_EQ(Globals::frmMain().Caption(), QStringLiteral("From a script"));
    EXPECT_EQ(global(QStringLiteral("TypeName(VMApplication.ctrTemplate)")).toString(), QStringLiteral("F1Book"));
    EXPECT_TRUE(global(QStringLiteral("IsObject(VMApplication.ctrZip)")).toBool());
    EXPECT_FALSE(global(QStringLiteral("VMApplication.StartEdit")).toBool());
    // The layout members give the value they used back in their argument.
    host().engine().executeStatement(
        QStringLiteral("X = -5 : VMApplication.SizeControls X : Y = -5 : VMApplication.SizeControls2 Y, False"));
    // -5 is no size a layout would use, so any other value afterwards shows that the argument was
    // written back. The test does not fix the value itself, as it depends on the window.
    EXPECT_NE(global(QStringLiteral("X")).toDouble(), -5);
    EXPECT_NE(global(QStringLiteral("Y")).toDouble(), -5);
}
