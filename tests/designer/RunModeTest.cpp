/*
 * Takes a saved two-form project through run mode: starting it, working its menus, and leaving it
 * by going back to design or by Exit. Tests arrange settings and scripts before start(), trigger
 * menu actions as a user would, and read the outcome from the window, the active form and the Log
 * that the scripts write through Rec. Message boxes and dialogs must be queued before the action
 * that raises them. Later tests cover a transaction still open at Exit, a value still being typed
 * when the run begins, and forms that must not be rewritten when they were just looked at.
 */
#include "RunModeFixture.h"

#include "FileReader.h"

#include "core/modMain.h"
#include "dao/Connection.h"
#include "dao/DBEngine.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"
#include "designer/RunMenuCommands.h"
#include "mainwindow/MainToolbar.h"
#include "project/ActiveForm.h"
#include "project/Component.h"
#include "project/Components.h"
#include "sheet/F1Book.h"
#include "ui/DesktopServices.h"
#include "ui/VbConstants.h"
#include "view/AppIniFile.h"

#include <QMenuBar>
#include "view/SheetProtection.h"
#include "view/clsPopup.h"

#include <QDialog>
#include <QToolBar>
#include <QTreeWidget>
#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyItem.h"
#include "inspector/clsPropView.h"
#include "core/KeyedTree.h"
#include "mainwindow/ProjectExplorerEvents.h"
#include "mainwindow/ViewMenu.h"
#include "project/Project.h"
#include "project/Field.h"
#include "project/Fields.h"
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include "codeedit/CodeEditControl.h"
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <functional>

using automation::Variant;

namespace {

class RunModeTest : public RunModeFixture {
protected:
    void TearDown() override
    {
        // The launcher installed by the help test refers to a list local to that test, so it must
        // be gone before anything else can open a document.
        ui::DesktopServices::setLauncher({});
        RunModeFixture::TearDown();
    }
    // Fires the action as a choice in the menu would. The result of the lookup is used unchecked,
    // so the name has to exist in the window.
    static void trigger(const char *name) { window().menuItem(QString::fromLatin1(name))->trigger(); }
    // Ann (1) and Bob (2) in Customers; in run mode a transaction runs the
    // statements and the card shows its first record, whose City the user
    // then types over; Exit, "No" to the commit: Form_Hide records the
    // card's name and city and the recordset's name as `seenByHide`.
    void rollBackAtExit(const QStringList &inTransaction, const QString &seenByHide)
    {
        const QString database = makeDatabase(
            {QStringLiteral("CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name VARCHAR(40), City VARCHAR(40))"),
             QStringLiteral("INSERT INTO Customers VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome')")});
        ASSERT_FALSE(database.isEmpty());
        // B2 and B3 are row 2 and row 3 of column 2, the cells read and typed over further down.
        form(1)->Fields()->Add(QStringLiteral("fldName"), QStringLiteral("$B$2"), 0, true)->DataField = QStringLiteral("Name");
        form(1)->Fields()->Add(QStringLiteral("fldCity"), QStringLiteral("$B$3"), 0, true)->DataField = QStringLiteral("City");
        // ShowRecord opens the query and refreshes both fields from it. Form_Hide writes one entry
        // to the Log, name/city/recordset name, so a single string shows whether card and
        // recordset agree.
        addFormScript(1, QStringLiteral("Sub ShowRecord()\r\n Set v = ActiveForm.View\r\n"
                                        " If v.Query(\"SELECT * FROM Customers ORDER BY Id\", 0, 2) Then\r\n"
                                        "  v.Fields(\"fldName\").Refresh \"\", 0, 0, \"\", 2\r\n"
                                        "  v.Fields(\"fldCity\").Refresh \"\", 0, 0, \"\", 2\r\n End If\r\nEnd Sub\r\n"
                                        "Sub Form_Hide()\r\n Set v = ActiveForm.View\r\n"
                                        " Rec v.Fields(\"fldName\").Value & \"/\" & v.Fields(\"fldCity\").Value & \"/\" & "
                                        "v.RS(0).Fields(\"Name\").Value\r\nEnd Sub\r\n"));
        ASSERT_TRUE(start());
        // The workspace has to be set before the transaction is begun through it, and the
        // connection made before the statements run.
        Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
        ASSERT_EQ(Globals::SQL().Connect(database, QString()), 0);
        Globals::SQLEditor().wrkDefault->beginTrans();
        // Exit goes by this flag when it decides whether to ask about an open transaction, so it
        // is set along with the real one.
        Globals::SQLEditor().RunTransaction = true;
        for (const QString &statement : inTransaction)
            ASSERT_TRUE(Globals::SQL().Execute(statement)) << statement.toStdString();
        ASSERT_TRUE(Globals::ActiveForm().Run(QStringLiteral("ShowRecord")));
        sheet::F1Book &card = *window().ctrDocument;
        // Proves that the card shows a value existing just inside the transaction; without that,
        // the rollback would have nothing to correct.
        ASSERT_EQ(card.TextRC(2, 2), QStringLiteral("TxR"));
        card.setTextRC(3, 2, QStringLiteral("Typed")); // the user's own edit, not saved

        // Queued before the Exit, which asks while trigger() is still running.
        velmotest::responder().expectMsgBox(ui::vbNo, "A transaction is still open. Commit it?");
        trigger("mndFileExit");
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_FALSE(window().isVisible());
        // The Log is read after the window has closed; the script engine still answers then.
        EXPECT_EQ(trace().toStdString(), seenByHide.toStdString());
    }
    // The way back from a run to the designer, running the unload procedures on its way.
    static void backToDesign() { trigger("mndViewProject"); }
    // The database file "shop.db" of the project's folder made by the
    // statements; "" when one failed.
    QString makeDatabase(const QStringList &statements) const
    {
        const QString database = path(QStringLiteral("shop.db"));
        bool made = true;
        {
            // The inner block ends the life of db and q before removeDatabase, since Qt wants no
            // connection or query object left when a connection is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(database);
            made = db.open();
            QSqlQuery q(db);
            // After the first failure the && stops further statements from being executed, and the
            // function answers with an empty name.
            for (const QString &statement : statements)
                made = made && q.exec(statement);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return made ? database : QString();
    }
    // Sets a setting of one form, given by its position from 1, where setAppSetting sets one of
    // the whole application.
    static void setFormSetting(int position, const char *name, const QString &value)
    {
        form(position)->Settings()->Item(Variant(QString::fromLatin1(name)))->setValue(Variant(value));
    }
};

TEST_F(RunModeTest, StartLeavesOnlyTheRunSheetItsMenusAndButtons)
{
    ASSERT_TRUE(start());
    frmMain &w = window();
    EXPECT_TRUE(Globals::RunDocument().Active);
    EXPECT_EQ(w.currentView(), w.ctrDocument);
    EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Form1"));
    // The design-time panes. isHidden() asks whether the widget itself was hidden, so the answer
    // does not depend on its parents being on screen.
    for (QWidget *design : {static_cast<QWidget *>(w.tvProject), static_cast<QWidget *>(w.tvDatabase),
                            static_cast<QWidget *>(w.pProp), w.imgSplitter2, w.widgetOf(w.ctrTemplate),
                            w.widgetOf(w.ctrProfile), w.widgetOf(w.ctrPopup), static_cast<QWidget *>(w.ctrEditor()),
                            static_cast<QWidget *>(w.tbToolbarFormat)})
        EXPECT_TRUE(design->isHidden()) << design->objectName().toStdString();
    EXPECT_FALSE(w.tvDocs->isHidden()) << "MenuShow is 1";
    EXPECT_FALSE(w.tbToolBar->isHidden());
    // The new form allows no Document command: pruning takes that menu off.
    for (const char *menu : {"mndFile", "mndView", "mndHelp"})
        EXPECT_TRUE(shown(menu)) << menu;
    EXPECT_FALSE(shown("mndDocument"));
    // The design menus must give way as a whole, so each title is checked and not just the first.
    for (const char *menu : {"mnpFile", "mnpEdit", "mnpView", "mnpProject", "mnpForm", "mnpFormat", "mnpMenuDesigner",
                             "mnpDatabase", "mnpAddIns", "mnpHelp"})
        EXPECT_FALSE(shown(menu)) << menu;
    for (const char *key : {"Tree", "Home", "Print", "PrintPreview", "PrintSetup"})
        EXPECT_TRUE(toolbar().Visible(QString::fromLatin1(key))) << key;
    for (const char *key : {"New", "Save", "Open", "SQL", "Project", "Cut", "Undo", "AppProperty", "DBQuery",
                            "EditIndRight", "EditTemplate"})
        EXPECT_FALSE(toolbar().Visible(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(item("mndHelpContenst", &QAction::isVisible));
    EXPECT_FALSE(item("mndHelpQuick", &QAction::isVisible)) << "no HelpFile";
    EXPECT_TRUE(item("mndViewTBStandard", &QAction::isChecked)) << "the toolbar shows";
    EXPECT_TRUE(Globals::ScriptEditor().AllowDebug);
    // Captions are localised text numbers, with their keys.
    EXPECT_EQ(w.menuItem(QStringLiteral("mndViewTabs"))->text(), QStringLiteral("&Menu Documents"));
    EXPECT_EQ(w.menuItem(QStringLiteral("mndHelpQuick"))->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
}

TEST_F(RunModeTest, ScriptsButtonOpensTheCodeViewWithTheDesignMenus)
{
    ASSERT_TRUE(start());
    // Calls the toolbar's handler by key, the same way a click on the Scripts button arrives
    // there.
    MainToolbar::ButtonClick(window(), QStringLiteral("Editor"));
    frmMain &w = window();
    EXPECT_FALSE(Globals::RunDocument().Active);
    EXPECT_EQ(w.currentView(), static_cast<QObject *>(w.ctrEditor()));
    // Being visible and being on the bar are separate facts: an action can be visible and yet not
    // be among the bar's actions, so both are checked.
    for (const char *menu : {"mnpFile", "mnpEdit", "mnpView", "mnpProject", "mnpHelp"}) {
        QAction *title = w.menuItem(QString::fromLatin1(menu));
        ASSERT_NE(title, nullptr) << menu;
        EXPECT_TRUE(title->isVisible()) << menu;
        EXPECT_TRUE(w.menuBar()->actions().contains(title)) << menu << " is on the menu bar";
    }
    // A run menu passes when it is off the bar or when it is hidden; either is enough to keep it
    // from the user.
    for (const char *menu : {"mndFile", "mndView", "mndDocument", "mndHelp"})
        EXPECT_FALSE(w.menuBar()->actions().contains(w.menuItem(QString::fromLatin1(menu))) && shown(menu)) << menu;
    EXPECT_FALSE(item("mndDocumentNew", &QAction::isEnabled)) << "F5 is the code view's again";
}

// The two settings and the M switch going in; the tree, the entry with its toolbar button, and the
// entry's tick coming out.
struct MenuCase {
    const char *enabled;
    const char *show;
    bool switchM;
    bool treeShown;
    bool tabsShown;
    bool tabsTicked;
};

TEST_F(RunModeTest, MenuSettingsDecideTheMenuTreeAndItsEntries)
{
    // MenuShow decides the tree and the tick, MenuEnabled the entry, its separator and the Tree
    // button. So "0"/"1" shows a tree without an entry to toggle it, and "1"/"0" an entry that is
    // not ticked. An empty setting counts as off, and the switch turns everything off even with
    // "1"/"1".
    const MenuCase cases[] = {
        {"1", "1", false, true, true, true},
        {"0", "1", false, true, false, true},
        {"1", "0", false, false, true, false},
        {"0", "0", false, false, false, false},
        {"", "", false, false, false, false},
        {"1", "1", true, false, false, false},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(std::string(c.enabled) + "/" + c.show + (c.switchM ? " with M" : ""));
        setAppSetting("MenuEnabled", QString::fromLatin1(c.enabled));
        setAppSetting("MenuShow", QString::fromLatin1(c.show));
        modMain::NoMenuSwitch = c.switchM;
        ASSERT_TRUE(start());
        EXPECT_EQ(!window().tvDocs->isHidden(), c.treeShown);
        EXPECT_EQ(item("mndViewTabs", &QAction::isVisible), c.tabsShown);
        EXPECT_EQ(item("mndViewBar2", &QAction::isVisible), c.tabsShown);
        EXPECT_EQ(toolbar().Visible(QStringLiteral("Tree")), c.tabsShown);
        EXPECT_EQ(item("mndViewTabs", &QAction::isChecked), c.tabsTicked);
        // The switch overrides for the run only: nothing written, nothing modified.
        EXPECT_FALSE(Globals::App().Settings()->Modified);
        EXPECT_EQ(Globals::App().Settings()->text(QStringLiteral("MenuShow")), QString::fromLatin1(c.show));
        backToDesign();
        // The switch is a global that outlives the run, so it is cleared for the next case.
        modMain::NoMenuSwitch = false;
    }
}

TEST_F(RunModeTest, MenuDocumentsTogglesTheTreeAndItsTick)
{
    ASSERT_TRUE(start());
    // The tree begins shown, so the first trigger hides it and the second brings it back; the tick
    // must follow both times.
    trigger("mndViewTabs");
    EXPECT_TRUE(window().tvDocs->isHidden());
    EXPECT_FALSE(item("mndViewTabs", &QAction::isChecked));
    trigger("mndViewTabs");
    EXPECT_FALSE(window().tvDocs->isHidden());
    EXPECT_TRUE(item("mndViewTabs", &QAction::isChecked));
    // The status bar and the toolbar begin visible too, so one trigger each has to hide them and
    // clear the tick.
    trigger("mndViewStatusBar");
    EXPECT_TRUE(window().statusBar()->isHidden());
    EXPECT_FALSE(item("mndViewStatusBar", &QAction::isChecked));
    trigger("mndViewTBStandard");
    EXPECT_TRUE(window().tbToolBar->isHidden());
    EXPECT_FALSE(item("mndViewTBStandard", &QAction::isChecked));
}

// One way of choosing the start form. The second start tells a choice that lasts from one that is
// used up by the first.
struct StartFormCase {
    const char *name;
    std::function<void()> arrange;
    const char *expectedMessage; // nullptr: the start succeeds
    const char *shownForm;
    const char *nextShownForm; // the start after it
};

TEST_F(RunModeTest, StartFormComesFromASwitchOnceThenFromTheSetting)
{
    // The F switch and Shift+F5 bring up Form2 once, after which the setting's Form1 is back.
    // "form2" in the setting finds Form2 both times, so case does not matter and the setting
    // lasts. Blanks alone count as nothing selected, while " Nope " is quoted with its blanks in
    // the message.
    const StartFormCase cases[] = {
        {"setting", [] {}, nullptr, "Form1", "Form1"},
        {"F switch", [] { modMain::StartFormSwitch = QStringLiteral("Form2"); }, nullptr, "Form2", "Form1"},
        {"Shift+F5",
         [] {
             // Shift+F5 takes two steps here: Form2 is made the active form, then the window is
             // told to start the active one.
             form(2)->Activate(false, true);
             window().blnStartActiveForm = true;
         },
         nullptr, "Form2", "Form1"},
        {"other case", [] { setAppSetting("StartForm", QStringLiteral("form2")); }, nullptr, "Form2", "Form2"},
        {"blanks", [] { setAppSetting("StartForm", QStringLiteral("   ")); }, "Startup Form not selected", nullptr,
         nullptr},
        {"unknown", [] { setAppSetting("StartForm", QStringLiteral(" Nope ")); }, "Startup Form ' Nope ' not found",
         nullptr, nullptr},
    };
    for (const StartFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Put back first, because the later cases overwrite this setting; arrange() then changes
        // just what its case is about.
        setAppSetting("StartForm", QStringLiteral("Form1"));
        c.arrange();
        if (c.expectedMessage)
            velmotest::responder().expectMsgBox(ui::vbOK, QString::fromLatin1(c.expectedMessage));
        const bool started = start();
        EXPECT_EQ(started, c.expectedMessage == nullptr);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        if (!started) {
            ASSERT_FALSE(velmotest::responder().prompts().isEmpty());
            EXPECT_EQ(velmotest::responder().prompts().last().text, QString::fromLatin1(c.expectedMessage));
            // In the value a VB message box takes, the icon sits in the second hexadecimal digit;
            // masking with 0xF0 leaves it alone, whatever buttons were asked for.
            EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0xF0, ui::vbCritical);
            EXPECT_FALSE(Globals::RunDocument().Active);
            EXPECT_TRUE(Globals::ScriptEditor().Active()) << "a failed start shows the code";
            EXPECT_FALSE(shown("mndFile"));
            EXPECT_TRUE(shown("mnpFile"));
            // Leaves the code view that the failed start opened, so the next case begins from the
            // designer.
            Globals::FormEditor().Activate();
            continue;
        }
        EXPECT_EQ(Globals::ActiveForm().Name(), QString::fromLatin1(c.shownForm));
        backToDesign();
        // Nothing is arranged again before this second start, so a switch that was not used up
        // would still show here.
        ASSERT_TRUE(start());
        EXPECT_EQ(Globals::ActiveForm().Name(), QString::fromLatin1(c.nextShownForm));
        backToDesign();
    }
}

// Refused starts end in the code editor, Active False; a script error is
// reported once by the script host, a True answer from App_Load silently.
class RefusedStart : public RunModeTest {
protected:
    // Takes the number of script errors to expect. As many prompts must have been shown in the
    // end, so a refusal adds no message of its own; with 0 the start has to fail without a word.
    void expectRefused(int scriptErrors)
    {
        for (int i = 0; i < scriptErrors; ++i)
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("runtime error"));
        EXPECT_FALSE(start());
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(velmotest::responder().prompts().size(), scriptErrors);
        EXPECT_FALSE(Globals::RunDocument().Active);
        EXPECT_TRUE(Globals::ScriptEditor().Active());
        EXPECT_FALSE(shown("mndFile"));
    }
};

TEST_F(RefusedStart, AppLoadAnsweringTrue)
{
    // Answering True is how App_Load calls the start off. It is no error, hence no prompt.
    addGlobal(QStringLiteral("Function App_Load()\r\n App_Load = True\r\nEnd Function\r\n"));
    expectRefused(0);
}

TEST_F(RefusedStart, AppLoadFailing)
{
    // A raised error refuses the start too, with the script host's one message.
    addGlobal(QStringLiteral("Sub App_Load()\r\n Err.Raise 5\r\nEnd Sub\r\n"));
    expectRefused(1);
}

TEST_F(RefusedStart, AutoLoadedFormFailing)
{
    // Form2 is not the start form, so its Form_Load runs at the start just because AutoLoad is set
    // below.
    addFormScript(2, QStringLiteral("Sub Form_Load()\r\n Err.Raise 5\r\nEnd Sub\r\n"));
    Components &records = Globals::ProjectComponents();
    // The form's key leads to the id of its component record, and the id to the record that holds
    // AutoLoad.
    records.Item(QVariant(records.IDbyObjID(form(2)->Key())))->AutoLoad = true;
    records.Modified = true;
    expectRefused(1);
}

// A script error while the start form starts opens the code view before the
// run counts as active: the view still takes the design menus onto the bar.
TEST_F(RunModeTest, AStartFormsScriptErrorLeavesTheCodeViewItsMenus)
{
    // Both events run on the way into the start form, so each is tried with the same failing body;
    // the format call puts its name in.
    for (const char *event : {"Form_Load", "Form_Show"}) {
        SCOPED_TRACE(event);
        addFormScript(1, QStringLiteral("Sub %1()\r\n Err.Raise 5\r\nEnd Sub\r\n").arg(QLatin1String(event)));
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("runtime error"));
        // The answer is left unchecked: what counts is the state in which the window is left.
        start();
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        ASSERT_TRUE(Globals::ScriptEditor().Active());
        frmMain &w = window();
        for (const char *menu : {"mnpFile", "mnpEdit", "mnpView", "mnpProject", "mnpHelp"}) {
            QAction *title = w.menuItem(QString::fromLatin1(menu));
            ASSERT_NE(title, nullptr) << menu;
            EXPECT_TRUE(title->isVisible()) << menu;
            EXPECT_TRUE(w.menuBar()->actions().contains(title)) << menu << " is on the menu bar";
        }
        // Stricter than hidden: the run menus must not be on the bar at all.
        for (const char *menu : {"mndFile", "mndView", "mndDocument"})
            EXPECT_FALSE(w.menuBar()->actions().contains(w.menuItem(QString::fromLatin1(menu)))) << menu;
        // Back to the designer, so the second event starts from the same place as the first.
        Globals::FormEditor().Activate();
    }
}

TEST_F(RunModeTest, AppIniFileLiesInTheProjectFolder)
{
    // A plain name and one with a subfolder, both to be taken relative to the project's folder.
    for (const char *name : {"app.ini", "conf/app.ini"}) {
        setAppSetting("INIFile", QString::fromLatin1(name));
        ASSERT_TRUE(start());
        // The name is joined to Path() without adding a slash, so Path() is expected to end with
        // one.
        EXPECT_EQ(Globals::AppINIFile().FileName(), Globals::App().Path() + QString::fromLatin1(name));
        backToDesign();
    }
}

TEST_F(RunModeTest, DocumentCommandsFollowEditMode)
{
    for (const char *name : {"AllowModify", "AllowNew", "AllowFind", "AllowGoNext"})
        setFormSetting(1, name, QStringLiteral("1"));
    // With automatic navigating off, GoNext has just the form's own Form_GoNext to run, and the
    // cell must stay where it is.
    setFormSetting(1, "AllowAutoNavigating", QStringLiteral("0"));
    addFormScript(1, QStringLiteral("Sub Form_New()\r\n Rec \"New\"\r\nEnd Sub\r\n"
                                    "Sub Form_Find()\r\n Rec \"Find\"\r\nEnd Sub\r\n"
                                    "Sub Form_Modify()\r\n Rec \"Modify\"\r\nEnd Sub\r\n"
                                    "Sub Form_GoNext()\r\n Rec \"Next\"\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    sheet::F1Book &run = *window().ctrDocument;
    // A known cell away from the top, so a move by GoNext would show up as a row other than 2.
    run.SetActiveCell(2, 2);
    ASSERT_FALSE(Globals::ActiveForm().EditEnabled());
    EXPECT_FALSE(item("mndDocumentNew", &QAction::isEnabled));
    Globals::frmMain().Handlers.mndDocumentNew(); // reached another way: still nothing
    trigger("mndDocumentFind");
    trigger("mndDocumentGoNext");
    EXPECT_EQ(run.Row(), 2) << "AutoNavigate is off";
    // No "New;" in the Log: the direct call to the handler above did nothing because the form was
    // not in edit mode.
    EXPECT_EQ(trace(), QStringLiteral("Find;Next;"));

    // Modify is a toggle. The first trigger turns edit mode on, which enables New and presses the
    // toolbar button; the second turns it off again.
    trigger("mndDocumentModify");
    EXPECT_TRUE(Globals::ActiveForm().EditEnabled());
    EXPECT_TRUE(window().toolButton(QStringLiteral("DocModify"))->isChecked());
    EXPECT_TRUE(item("mndDocumentNew", &QAction::isEnabled));
    trigger("mndDocumentNew");
    trigger("mndDocumentModify");
    EXPECT_FALSE(Globals::ActiveForm().EditEnabled());
    EXPECT_FALSE(window().toolButton(QStringLiteral("DocModify"))->isChecked());
    EXPECT_FALSE(item("mndDocumentNew", &QAction::isEnabled));
    // Form_Modify runs both on entering and on leaving edit mode, hence two entries, with New
    // between them.
    EXPECT_EQ(trace(), QStringLiteral("Find;Next;Modify;New;Modify;"));
}

TEST_F(RunModeTest, PageSetupLeavesTheFormsProtection)
{
    ASSERT_TRUE(start());
    sheet::F1Book &run = *window().ctrDocument;
    for (const bool isProtected : {true, false}) {
        // The application's flag and the sheet's own protection are set alike, so the test starts
        // from a consistent state in both passes.
        Globals::SheetProtected = isProtected;
        run.setEnableProtection(isProtected);
        bool offMeanwhile = false;
        // The answer runs while the dialog is open, the one moment at which the lifted protection
        // can be observed.
        velmotest::responder().expectDialog(
            [&run, &offMeanwhile](QDialog *) {
                offMeanwhile = !run.EnableProtection();
                return int(QDialog::Rejected);
            },
            QStringLiteral("PageSetupDlg"));
        trigger("mndFilePageSetup");
        EXPECT_TRUE(offMeanwhile);
        // Protection must return to what it was, not simply be switched on: the second pass starts
        // without it and must end without it.
        EXPECT_EQ(run.EnableProtection(), isProtected);
    }
}

TEST_F(RunModeTest, HelpContentsOpensOnlyADocumentInsideTheProjectFolder)
{
    QDir(folder.path()).mkpath(QStringLiteral("help"));
    // An empty file is enough, as the page is only looked for and handed over, not read.
    QFile page(path(QStringLiteral("help/app.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QList<QUrl> opened;
    // Collects the addresses instead of opening them on the desktop, and answers true so that the
    // launch counts as done.
    ui::DesktopServices::setLauncher([&opened](const ui::DesktopServices::Launch &launch) {
        opened << launch.url;
        return true;
    });
    // What the HelpFile setting says, and what Help Contents must do: open the document, toggle
    // the built-in help page, or report that the file was not found.
    const struct {
        const char *helpFile;
        bool quickShown;
        const char *message; // "" none; else the path quoted in "not found"
        bool opensHelp;
        bool togglesQuickHelp;
    } cases[] = {
        {"", false, "", false, true},
        {"   ", true, "", false, true},
        {"help/app.html", true, "", true, false},
        {"help\\app.html", true, "", true, false},
        {"missing.html", true, "missing.html", false, false},
        {"../help/app.html", true, "../help/app.html", false, false},
        {"/etc/hostname", true, "/etc/hostname", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.helpFile);
        setAppSetting("HelpFile", QString::fromLatin1(c.helpFile));
        ASSERT_TRUE(start());
        EXPECT_EQ(item("mndHelpQuick", &QAction::isVisible), c.quickShown);
        // Emptied before the trigger, so the count below belongs to this case alone.
        opened.clear();
        if (*c.message)
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("not found"));
        trigger("mndHelpContenst");
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        if (*c.message) {
            ASSERT_FALSE(velmotest::responder().prompts().isEmpty());
            const ui::Prompt &shownPrompt = velmotest::responder().prompts().last();
            // The message has to quote the path as it was written in the setting.
            EXPECT_TRUE(shownPrompt.text.contains(QString::fromLatin1(c.message))) << shownPrompt.text.toStdString();
            EXPECT_EQ(shownPrompt.buttons & 0xF0, ui::vbCritical);
        }
        EXPECT_EQ(opened.size(), c.opensHelp ? 1 : 0);
        if (c.opensHelp) {
            EXPECT_EQ(opened.first(), QUrl::fromLocalFile(path(QStringLiteral("help/app.html"))));
        }
        // Sheet 5 is the help page and sheet 1 the form's own, so the sheet number tells whether
        // Contents toggled the page.
        EXPECT_EQ(window().ctrDocument->Sheet(), c.togglesQuickHelp ? 5 : 1);
        // Forgets the prompts of this case before the next one reads the last of them.
        velmotest::responder().clear();
        backToDesign();
    }
}

TEST_F(RunModeTest, QuickHelpTogglesTheHelpPage)
{
    ASSERT_TRUE(start());
    // The same command goes both ways: from sheet 1 to the help page on 5, and from there back.
    trigger("mndHelpQuick");
    EXPECT_EQ(window().ctrDocument->Sheet(), 5);
    trigger("mndHelpQuick");
    EXPECT_EQ(window().ctrDocument->Sheet(), 1);
}

TEST_F(RunModeTest, BackToDesignRunsTheUnloadProceduresWhateverTheyAnswer)
{
    // The entry is written before the answer or the error on the same line, so the Log shows that
    // the procedure ran whatever came of it.
    addGlobal(QStringLiteral("Function App_UnLoad()\r\n Rec \"AppUnLoad\" : App_UnLoad = True\r\nEnd Function\r\n"));
    addFormScript(1, QStringLiteral("Function Form_Hide()\r\n Rec \"Hide\" : Form_Hide = True\r\nEnd Function\r\n"
                                    "Sub Form_UnLoad()\r\n Rec \"UnLoad\" : Err.Raise 5\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    // A running timer, to show that leaving the run stops it.
    Globals::App().setTimer(Variant(int32_t(1000)));
    velmotest::responder().expectMsgBox(ui::vbOK); // the script error in Form_UnLoad, if shown
    backToDesign();
    // True from Form_Hide does not keep Form_UnLoad from running, nor does the error there keep
    // App_UnLoad from running; the order is form first, application last.
    EXPECT_TRUE(trace().endsWith(QStringLiteral("Hide;UnLoad;AppUnLoad;"))) << trace().toStdString();
    EXPECT_FALSE(window().SysTimer->isActive());
    EXPECT_FALSE(Globals::RunDocument().Active);
    // Either view will do, since the script error may have brought up the code view instead of the
    // designer.
    EXPECT_TRUE(Globals::FormEditor().Active() || Globals::ScriptEditor().Active());
    EXPECT_TRUE(shown("mnpFile"));
    EXPECT_FALSE(shown("mndFile"));
}

// The result sheet left open when the run ends is hidden through its own
// Hide, so the next run's sheet takes input again.
TEST_F(RunModeTest, LeavingWithTheResultSheetShownKeepsTheNextRunSheetEnabled)
{
    ASSERT_TRUE(start());
    Globals::Popup().Show();
    // The result sheet disables the run sheet while it is shown; if this did not hold, the check
    // after the second start would prove nothing.
    ASSERT_FALSE(window().ctrDocument->Enabled());
    backToDesign();
    EXPECT_FALSE(window().ctrPopup->Visible());
    ASSERT_TRUE(start());
    // The sheet control is the same one in both runs, so a disabled state left behind by the first
    // would still be there.
    EXPECT_TRUE(window().ctrDocument->Enabled());
    EXPECT_TRUE(window().tbToolBar->isEnabled());
}

TEST_F(RunModeTest, ExitStopsTheTimerAndClosesTheWindow)
{
    addGlobal(QStringLiteral("Sub App_UnLoad()\r\n Rec \"AppUnLoad\"\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    // Set so that the Exit has a running timer to stop.
    Globals::App().setTimer(Variant(int32_t(1000)));
    trigger("mndFileExit");
    EXPECT_FALSE(window().SysTimer->isActive());
    EXPECT_FALSE(window().isVisible());
    // App_UnLoad ran once, and before the window was gone for good.
    EXPECT_EQ(trace(), QStringLiteral("AppUnLoad;"));
}

// An Exit that does not happen (Cancel to the open transaction's question)
// leaves the application running with its timer, as it was before.
TEST_F(RunModeTest, AnExitCancelledKeepsTheApplicationsTimer)
{
    ASSERT_TRUE(start());
    Globals::App().setTimer(Variant(int32_t(1000)));
    // The flag alone is enough to bring up the question; no database is needed as the answer is
    // Cancel.
    Globals::SQLEditor().RunTransaction = true;
    // Clears the flag on any way out of the test, including a failed assertion, so that closing
    // the window later does not ask again.
    const auto settled = qScopeGuard([] { Globals::SQLEditor().RunTransaction = false; });
    velmotest::responder().expectMsgBox(ui::vbCancel, "A transaction is still open. Commit it?");
    trigger("mndFileExit");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().SysTimer->isActive());
    // The interval is compared as well, since a timer started anew with another one would also be
    // active.
    EXPECT_EQ(window().SysTimer->interval(), 1000);
}

// A transaction the application left open is settled before it unloads: a
// commit the database refuses stops Exit with every form still loaded and
// answering, and the next Exit unloads it as usual.
TEST_F(RunModeTest, ARefusedCommitAtExitKeepsTheApplicationLoaded)
{
    const QString database = makeDatabase({QStringLiteral("CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name VARCHAR(40))"),
                                            QStringLiteral("INSERT INTO Customers VALUES (1, 'Ann'), (2, 'Bob')")});
    ASSERT_FALSE(database.isEmpty());
    const int lockTimeout = dao::Connection::lockTimeout();
    // A short wait for locks, so that the refused commit is reported soon; the guard below puts
    // the former value back for other tests.
    dao::Connection::setLockTimeout(50);
    const auto restore = qScopeGuard([lockTimeout] { dao::Connection::setLockTimeout(lockTimeout); });
    // Allows the command with which the form is asked, after the failed Exit, whether it still
    // answers.
    setFormSetting(1, "AllowGoNext", QStringLiteral("1"));
    addGlobal(QStringLiteral("Sub App_UnLoad()\r\n Rec \"AppUnLoad\"\r\nEnd Sub\r\n"));
    addFormScript(1, QStringLiteral("Sub Form_Hide()\r\n Rec \"Hide\"\r\nEnd Sub\r\n"
                                    "Sub Form_UnLoad()\r\n Rec \"UnLoad\"\r\nEnd Sub\r\n"
                                    "Sub Form_GoNext()\r\n Rec \"Next\"\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
    ASSERT_EQ(Globals::SQL().Connect(database, QString()), 0);
    Globals::SQLEditor().wrkDefault->beginTrans();
    Globals::SQLEditor().RunTransaction = true;
    ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
    {
        // A second reader holds the database file. SQLite cannot finish a commit while another
        // connection is reading, so the commit fails; the reader lives just to the end of this
        // block and is out of the way for the second Exit.
        FileReader reading(database, QStringLiteral("Customers"));
        ASSERT_TRUE(reading.holding());
        velmotest::responder().expectMsgBox(ui::vbYes, "A transaction is still open. Commit it?");
        // Comes after the Yes, telling the user that the changes were undone because the commit
        // was refused.
        velmotest::responder().expectMsgBox(ui::vbOK, "they were undone");
        trigger("mndFileExit");
    }
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_TRUE(window().isVisible());
    // Hide, UnLoad and AppUnLoad would each have left an entry, so an empty Log means the question
    // is settled before the first of them runs.
    EXPECT_EQ(trace(), QString()) << "nothing was unloaded";
    EXPECT_TRUE(Globals::RunDocument().Active);
    EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Form1"));
    trigger("mndDocumentGoNext");
    EXPECT_EQ(trace(), QStringLiteral("Next;")) << "the form still answers";

    // No prompt is queued this time: the failed commit ended the transaction, so there is nothing
    // left to ask about.
    trigger("mndFileExit");
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(trace(), QStringLiteral("Next;Hide;UnLoad;AppUnLoad;"));
}

// A transaction rolled back at Exit ("No") has undone values the form read
// inside it: before the unload events run, the form reads again what the
// database holds, its recordset and every field the user did not type over,
// so Form_Hide sees the database's values beside the user's own edit.
TEST_F(RunModeTest, ARollbackAtExitShowsWhatTheDatabaseHoldsBeforeTheUnloadEvents)
{
    // The card reads TxR and TxC, then the city is typed over. After the rollback the name is Ann
    // again, on the card and in the recordset, while Typed stays because it is the user's own
    // edit.
    rollBackAtExit({QStringLiteral("UPDATE Customers SET Name = 'TxR', City = 'TxC' WHERE Id = 1")},
                   QStringLiteral("Ann/Typed/Ann;"));
}

// The record the card showed is found again by its key, not by its place:
// a row the undone transaction had removed before it comes back, and the
// card still shows (and would save to) its own record.
TEST_F(RunModeTest, ARollbackAtExitReadsTheCardsOwnRecordAgainWhereverItMoved)
{
    // With Ann deleted, Bob is the first record the card shows. The rollback brings Ann back in
    // front of him, so reading again by position would give Ann; the expected Bob shows that the
    // key was followed.
    rollBackAtExit({QStringLiteral("UPDATE Customers SET Name = 'TxR', City = 'TxC' WHERE Id = 2"),
                    QStringLiteral("DELETE FROM Customers WHERE Id = 1")},
                   QStringLiteral("Bob/Typed/Bob;"));
}

TEST_F(RunModeTest, ScriptsReachTheRunViewAsAppDoc)
{
    ASSERT_TRUE(start());
    auto &engine = Globals::ScriptHost().engine();
    // The script's App.Doc is the run view itself, so its properties can be compared with what the
    // C++ side sees.
    EXPECT_TRUE(engine.eval(QStringLiteral("App.Doc.Active")).toBool());
    EXPECT_EQ(engine.eval(QStringLiteral("App.Doc.Grid.Sheet")).toDouble(), 1);
    // Written from the script and read back in C++ on the next line, which shows that the property
    // works in both directions.
    engine.executeStatement(QStringLiteral("App.Doc.Active = False"));
    EXPECT_FALSE(Globals::RunDocument().Active);
    // Put back, so the tear-down meets the run in the state the start left it.
    Globals::RunDocument().Active = true;
}

} // namespace

namespace {

TEST_F(RunModeTest, AValueStillBeingTypedInTheInspectorIsStoredBeforeTheRun)
{
    ASSERT_TRUE(form(1)->Fields()->Add(QStringLiteral("fldQty"), QStringLiteral("$C$4"), 0, true));
    form(1)->Activate(false, true);
    Globals::FormEditor().Activate();
    // C4 is row 4, column 3: the cell of the field just added, so the inspector turns to that
    // field.
    window().ctrTemplate->SetActiveCell(4, 3);
    clsPropView &inspector = Globals::PropertyInspector();
    inspector.RefreshProperties();
    // Makes sure the value typed below goes to the field and not to the properties of something
    // else.
    ASSERT_EQ(inspector.CurFieldName, QStringLiteral("fldQty"));
    propgrid::PropertyGrid &grid = *window().pProp;
    grid.setFocus();
    // The value row must be current before its editor can be opened, and the editor open before
    // there is a line edit to type into.
    ASSERT_TRUE(grid.setCurrentItem(inspector.propset().ValueItem()));
    ASSERT_TRUE(grid.editCurrent());
    auto *typing = qobject_cast<QLineEdit *>(grid.openEditor());
    ASSERT_NE(typing, nullptr);
    typing->setFocus();
    QTest::keyClicks(typing, "42");

    // F5 with the value's editor still in hand: no word, the run starts with the value saved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // Handles what the key press left in the event queue, so the run is up before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(Globals::RunDocument().Active);
    EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Form1"));
    // The text reached the field as its default value although neither Enter nor a change of row
    // had ended the typing.
    EXPECT_EQ(form(1)->Fields()->Item(Variant(QStringLiteral("fldQty")))->DefaultValue.toString(), QStringLiteral("42"));
}

} // namespace

namespace {

// Gives the whole content, or nothing when the file cannot be opened; callers comparing two
// results have to make sure the first was not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hands the explorer's click handler a node made up for the call, with the form's name as its key
// and "Form" as its tag, so no entry of the real tree is needed.
void clickFormNode(const QString &name)
{
    QTreeWidgetItem node;
    node.setData(0, KeyedTree::KeyRole, name);
    KeyedTree::setTag(&node, QStringLiteral("Form"));
    Globals::frmMain().ProjectEvents->NodeClick(&node);
}

TEST_F(RunModeTest, FormsOnlyLookedAtAreNotWrittenAgain)
{
    ASSERT_TRUE(form(1)->Fields()->Add(QStringLiteral("fldQty"), QStringLiteral("$C$4"), 0, true));
    // Writes the new field first, so the files hold the final state before they are read back and
    // compared.
    ASSERT_TRUE(Globals::App().Save(false));
    // Read back as a user opens the project.
    Globals::Project().ReLoad();
    designer().Activate();
    const QStringList files{path(QStringLiteral("Form1.vmf")), path(QStringLiteral("Form2.vmf"))};
    // The bytes as saved, against which each later save is compared; a rewrite with the same
    // content would not show here.
    const QByteArray before[] = {fileBytes(files[0]), fileBytes(files[1])};
    // Without this, two unreadable files would compare as equal and the test would pass on
    // nothing.
    ASSERT_FALSE(before[0].isEmpty());

    // Ways of looking at forms without changing them, each of which goes through code that loads
    // or activates a form and could mark it as modified.
    const struct {
        const char *road;
        std::function<void()> look;
    } roads[] = {
        {"the designer", [] { designer().Activate(); }},
        {"each form from the explorer", [] {
             clickFormNode(QStringLiteral("Form2"));
             clickFormNode(QStringLiteral("Form1"));
         }},
        {"a field's cell and the pointer over it", [] {
             // Row 4, column 3 is the cell of fldQty; selecting it and moving the pointer over the
             // sheet brings the field into play, and cell 1, 1 leaves it again.
             design().SetActiveCell(4, 3);
             QTest::mouseMove(window().widgetOf(window().ctrTemplate));
             design().SetActiveCell(1, 1);
         }},
        {"the quick help and back", [] {
             ViewMenu::QuickHelp(window());
             ViewMenu::Object();
         }},
        {"the code view and back", [] {
             window().Handlers.mnpViewScript();
             ViewMenu::Object();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        road.look();
        // A save after each look would write out any form wrongly taken for changed, and doing it
        // inside the loop ties the difference to one road.
        ASSERT_TRUE(Globals::App().Save(false));
        EXPECT_TRUE(fileBytes(files[0]) == before[0]);
        EXPECT_TRUE(fileBytes(files[1]) == before[1]);
    }
    // A run and back writes none either.
    ASSERT_TRUE(start());
    backToDesign();
    EXPECT_TRUE(fileBytes(files[0]) == before[0]);
    EXPECT_TRUE(fileBytes(files[1]) == before[1]);
    // Equal files are not enough: a leftover modified mark would still make the program ask about
    // saving when it closes.
    EXPECT_FALSE(Globals::App().Modified()) << "nothing asks to be saved";
}

} // namespace

