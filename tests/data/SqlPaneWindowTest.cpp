/*
 * Drives the SQL pane inside the main window as a user would, then checks the menus, toolbars,
 * grid and database file. The transaction tests share one path: set the editor's workspace,
 * connect, start a transaction from the Database menu, delete all customers, queue the answers to
 * the prompts and take a step that would end the transaction. The file is then mostly read through
 * a separate connection, where 0 rows mean the delete was committed and 2 mean it was undone.
 * Editor, connection and application object are shared through Globals and outlive a test, so
 * tests set the workspace again and end what they opened.
 */
#include "DataFixture.h"

#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/clsSQLEditor.h"
#include "data/frmODBCLogon.h"

#include "dao/Connection.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "sheet/F1Book.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/SqlPaneMenus.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/frmMain.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "core/modMain.h"

#include "codeedit/CodeEditControl.h"

#include "FileReader.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QMenu>
#include <QScopeGuard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Gives the tests short ways to the window, its menu items and its buttons. It opens no connection
// itself: a test that needs one calls makeDatabase and Connect.
class SqlPaneWindowTest : public DataFixture {
protected:
    void TearDown() override
    {
        EXPECT_EQ(prompts().pendingCount(), 0) << "every prompt expected was asked";
        // The editor outlives the test: a test that failed midway leaves no transaction to the next.
        Globals::SQLEditor().RunTransaction = false;
        // The window goes before the base fixture cleans up. A later window() call provides one
        // again, which the tests that release it inside a loop rely on.
        Globals::releaseFrmMain();
        DataFixture::TearDown();
    }

    // Asks Globals on each call instead of keeping a reference, because some tests release the
    // window halfway and a kept reference would then be stale.
    static frmMain &window() { return Globals::frmMain(); }
    static QAction *item(const char *name) { return window().menuItem(QString::fromLatin1(name)); }
    static QAction *button(const char *key) { return window().toolButton(QString::fromLatin1(key)); }
    // Chooses a Database menu item as the user does: the menu opens first.
    static void choose(const char *name)
    {
        // Enabled states are worked out when the menu opens, not when the state changes. Without
        // this call Commit would still be disabled right after Start Transaction. The ASSERT below
        // leaves only this helper, so the calling test carries on after a failure.
        SqlPaneMenus::updateDatabaseMenu(window());
        ASSERT_TRUE(item(name)->isEnabled()) << name;
        item(name)->trigger();
    }

    // The rows of Customers in a database file, read outside the program's connection.
    static int customersIn(const QString &path)
    {
        // Stays -1 when the query gives no row, so a failed read cannot pass for an empty table.
        int rows = -1;
        {
            // A connection with a name of its own leaves the default one alone. As a separate
            // SQLite connection it sees committed rows only, which is what the callers want to
            // know.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Customers"), db);
            if (q.next())
                rows = q.value(0).toInt();
            db.close();
        }
        // The inner block has ended, so db and q are gone. Qt warns when a connection is removed
        // while such objects still use it.
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return rows;
    }

    // Items and buttons other views own, in the state those views leave them.
    static void addOtherViewsItems()
    {
        QMenu *file = window().findChild<QMenu *>("mnpFile");
        file->addAction("Print")->setObjectName("mnpFilePrint");
        // Starts disabled, so that the check after Activate can tell that the editor enabled it.
        item("mnpViewForm")->setEnabled(false);
        window().findChild<QMenu *>("mnpEdit")->addAction("Sort")->setObjectName("mnpEditSort");
        for (const char *key : {"New", "DocFind", "PrintPreview", "Editor", "Project"}) {
            QAction *b = window().tbToolBar->addAction(key);
            b->setObjectName(key);
            // New and Editor start hidden, the other three visible. Activate must therefore work
            // both ways: it shows New and Editor, hides DocFind and PrintPreview, and leaves
            // Project as it is.
            b->setVisible(QByteArray(key) != "New" && QByteArray(key) != "Editor");
        }
    }
};

} // namespace

TEST_F(SqlPaneWindowTest, ActivateSetsTheWindowAndAnotherViewTakesItBack)
{
    addOtherViewsItems();
    // An editor of the test's own, not the shared one from Globals, so the F9 check below has to
    // put this editor's Active() into the key state itself.
    clsSQLEditor editor;
    editor.Activate();

    struct Expected {
        const char *name;
        bool visible, enabled, checked;
    };
    // The flags stand for visible, enabled and checked. mnpViewSQL is disabled while this view is
    // the current one and must be enabled again after the switch to the design view.
    const Expected items[] = {
        {"mnpFileOpenQuery", true, true, false},        {"mnpFileSaveQueryToDBDel", true, true, false},
        {"mnpFilePrint", false, false, false},          {"mnpEditSort", false, false, false},
        {"mnpViewSQL", true, false, false},             {"mnpViewForm", true, true, false},
        {"mnpViewDatabaseBrowser", true, true, true},   {"mnpViewProjectExplorer", true, false, false},
        {"mnpDatabase", true, true, false},
    };
    for (const Expected &e : items) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(item(e.name));
        EXPECT_EQ(item(e.name)->isVisible(), e.visible);
        EXPECT_EQ(item(e.name)->isEnabled(), e.enabled);
        EXPECT_EQ(item(e.name)->isChecked(), e.checked);
    }
    const std::pair<const char *, bool> buttons[] = {{"New", true},  {"DocFind", false}, {"PrintPreview", false},
                                                     {"SQL", false}, {"DBOpen", true},   {"Editor", true},
                                                     {"Project", true}};
    for (const auto &[key, visible] : buttons)
        EXPECT_EQ(button(key)->isVisible(), visible) << key;

    EXPECT_TRUE(editor.Active());
    EXPECT_EQ(editor.WorkField()->window(), &window()) << "the pane sits in the main window";
    // Page 1 holds the query text and page 0 the data grid.
    EXPECT_EQ(editor.WorkField()->currentIndex(), 1);
    EXPECT_EQ(editor.tbQuery()->parentWidget(), editor.Query()->parentWidget()) << "toolbar on the query page";
    // isHidden reads the tree's own flag, so the check does not depend on the main window being on
    // screen.
    EXPECT_FALSE(window().tvDatabase->isHidden());
    // F9 is a rule of the key preview, which asks whether the data view is current.
    const auto f9 = [&editor] {
        KeyPreview::State state = KeyPreview::currentState(window());
        state.sqlActive = editor.Active();
        return KeyPreview::decide(state, Qt::Key_F9, 0).action;
    };
    EXPECT_EQ(f9(), KeyPreview::Action::SqlExecute) << "F9 runs the query here";

    // The editor gets no call of its own here: Active() has to turn false because another view is
    // shown, and F9 loses its action with it.
    window().showView(window().ctrTemplate);
    ViewMenu::setFor(window(), ViewMenu::Current::DesignView); // the design view's own row
    EXPECT_EQ(f9(), KeyPreview::Action::None);
    EXPECT_FALSE(editor.Active());
    EXPECT_FALSE(item("mnpFileOpenQuery")->isVisible());
    EXPECT_TRUE(item("mnpViewSQL")->isEnabled());
    EXPECT_TRUE(window().tvDatabase->isHidden());
}

// Walks one connection through its states: not connected, connected, transaction started, rolled
// back, then disconnected with a second transaction open. After each change the menu or the rows
// are checked.
TEST_F(SqlPaneWindowTest, DatabaseMenuFollowsTheConnectionAndRunsTransactions)
{
    const QString path = makeDatabase();
    // The editor outlives the engine this fixture made afresh.
    Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
    SqlPaneMenus::updateDatabaseMenu(window());
    EXPECT_TRUE(item("mnpDatabaseConnect")->isEnabled());
    for (const char *name : {"mnpDatabaseDisconnect", "mnpDatabaseQueryExecute", "mnpDatabaseRefresh",
                             "mnpDatabaseSQLBulder", "mnpDatabaseTrans"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;

    // Connect returns 0 when it succeeds.
    ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
    choose("mnpDatabaseTransStart");
    EXPECT_TRUE(Globals::SQLEditor().RunTransaction);
    EXPECT_TRUE(Globals::SQL().Wrk->inTransaction()) << "the connection's workspace runs it";
    SqlPaneMenus::updateDatabaseMenu(window());
    EXPECT_TRUE(item("mnpDatabaseDisconnect")->isEnabled());
    EXPECT_FALSE(item("mnpDatabaseTransStart")->isEnabled());
    EXPECT_TRUE(item("mnpDatabaseTransRollback")->isEnabled());

    ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
    choose("mnpDatabaseTransRollback");
    EXPECT_FALSE(Globals::SQLEditor().RunTransaction);
    // The connection was made without the logon dialog, so the name is set by hand before Refresh.
    Globals::SQL().DBname = path;
    Globals::SQLEditor().Refresh();
    // The variable holds the query, not a number: the rows are counted from the recordset that
    // ReQuery leaves in the data control.
    QString count = "SELECT * FROM Customers";
    ASSERT_TRUE(Globals::SQLEditor().ReQuery(count));
    ASSERT_TRUE(Globals::SQLEditor().DataControl()->Recordset());
    EXPECT_EQ(Globals::SQLEditor().DataControl()->Recordset()->recordCount(), 2) << "the grid's rows came back";

    // The handler alone (the open menu disables the item now): the engine's error is shown.
    prompts().expectMsgBox(ui::vbOK, "without first beginning a transaction");
    item("mnpDatabaseTransCommit")->setEnabled(true);
    item("mnpDatabaseTransCommit")->trigger();

    // Disconnecting with a transaction open asks how to end it.
    choose("mnpDatabaseTransStart");
    ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
    // No rolls the delete back before the connection closes, so the two customers are found again
    // after connecting anew.
    prompts().expectMsgBox(ui::vbNo, "transaction is still open");
    choose("mnpDatabaseDisconnect");
    EXPECT_FALSE(Globals::SQLEditor().RunTransaction);
    EXPECT_FALSE(Globals::SQL().Connected);
    ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
    Globals::SQLEditor().Refresh();
    ASSERT_TRUE(Globals::SQLEditor().ReQuery(count));
    ASSERT_TRUE(Globals::SQLEditor().DataControl()->Recordset());
    EXPECT_EQ(Globals::SQLEditor().DataControl()->Recordset()->recordCount(), 2) << "rolled back";
    Globals::SQL().Disconnect();
}

// After a script's Set SQLEditor.wrkDefault = Nothing the transaction items
// fail with error 91 through the menus' message, and Disconnect with a
// transaction marked open settles without a workspace.
TEST_F(SqlPaneWindowTest, TransactionItemsWithoutAWorkspaceFailWithError91)
{
    const QString path = makeDatabase();
    ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
    Globals::SQLEditor().wrkDefault = nullptr;
    prompts().expectMsgBox(ui::vbOK, "Object variable not set");
    choose("mnpDatabaseTransStart");
    EXPECT_FALSE(Globals::SQLEditor().RunTransaction);
    // The start above failed and left the flag false. It is set by hand because the menu would
    // otherwise disable Commit and Rollback, and choose() would stop there.
    Globals::SQLEditor().RunTransaction = true;
    for (const char *name : {"mnpDatabaseTransCommit", "mnpDatabaseTransRollback"}) {
        prompts().expectMsgBox(ui::vbOK, "Object variable not set");
        choose(name);
        EXPECT_TRUE(Globals::SQLEditor().RunTransaction) << name << ": the flag stays as it was";
    }
    prompts().expectMsgBox(ui::vbYes, "A transaction is still open. Commit it?");
    choose("mnpDatabaseDisconnect");
    EXPECT_FALSE(Globals::SQLEditor().RunTransaction);
    EXPECT_FALSE(Globals::SQL().Connected);
    // The editor is shared with later tests, so it gets its workspace back.
    Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
}

TEST_F(SqlPaneWindowTest, OpenTransactionAtExitIsSettledOrKeepsTheWindow)
{
    const QString path = makeDatabase();
    modMain::PackageMode = true; // no project to save: the transaction is the only question
    // Cancel keeps the window, and the 2 rows come back with the rollback below. Yes commits the
    // delete and leaves 0 rows. No undoes it and leaves 2.
    struct Case {
        int answer;
        bool closes;
        int rowsLeft;
    } cases[] = {{ui::vbCancel, false, 2}, {ui::vbYes, true, 0}, {ui::vbNo, true, 2}};
    const auto rowsIn = [&path] { return customersIn(path); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Refilled in each round, since the round answered with Yes leaves the table empty. This
        // happens before Connect, while no transaction of the program is open on the file.
        execOn(path, {QStringLiteral("DELETE FROM Customers"),
                      QStringLiteral("INSERT INTO Customers VALUES (1, 'Ann'), (2, 'Bob')")});
        Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
        ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
        window().show();
        choose("mnpDatabaseTransStart");
        ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
        prompts().expectMsgBox(c.answer, "A transaction is still open. Commit it?");
        EXPECT_EQ(window().close(), c.closes);
        EXPECT_EQ(Globals::SQLEditor().RunTransaction, !c.closes);
        EXPECT_EQ(Globals::SQL().Connected, !c.closes) << "a refused close disconnects nothing";
        // After Cancel the transaction is still open, so the test ends it and disconnects. The
        // count that follows shows that the refused close had committed nothing.
        if (!c.closes) {
            choose("mnpDatabaseTransRollback");
            Globals::SQL().Disconnect();
        }
        EXPECT_EQ(rowsIn(), c.rowsLeft);
        // Each round starts with a new window, whether the last one closed or refused to.
        Globals::releaseFrmMain();
    }
    modMain::PackageMode = false;
}

// Connecting anew or disconnecting would end an open transaction unseen: the
// user is asked first, and Cancel keeps the old connection with its transaction.
TEST_F(SqlPaneWindowTest, ConnectAndDisconnectSettleAnOpenTransactionFirst)
{
    const QString first = makeDatabase();
    const QString second = makeDatabase(QStringLiteral("other.db"));
    struct Case {
        const char *item;
        int answer;
        bool leaves; // the old connection closes
        int rowsLeft;
    };
    // Connect is tried with all three answers, Disconnect with Yes and Cancel. Disconnect answered
    // with No is covered by the Database menu test above.
    const Case cases[] = {
        {"mnpDatabaseConnect", ui::vbYes, true, 0},     {"mnpDatabaseConnect", ui::vbNo, true, 2},
        {"mnpDatabaseConnect", ui::vbCancel, false, 2}, {"mnpDatabaseDisconnect", ui::vbYes, true, 0},
        {"mnpDatabaseDisconnect", ui::vbCancel, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.answer));
        execOn(first, {QStringLiteral("DELETE FROM Customers"),
                       QStringLiteral("INSERT INTO Customers VALUES (1, 'Ann'), (2, 'Bob')")});
        Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
        ASSERT_EQ(Globals::SQL().Connect(first, QString()), 0);
        // Gives the later check a name to compare: DBname must still be the first file after
        // Cancel and the second after a completed Connect.
        Globals::SQL().DBname = first;
        choose("mnpDatabaseTransStart");
        ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
        const bool connect = QByteArray(c.item) == "mnpDatabaseConnect";
        // Only Connect brings up the logon form. An answer queued for Disconnect as well would
        // stay pending and fail the check in TearDown.
        if (connect)
            prompts().expectDialog(
                [&second](QDialog *dialog) {
                    auto *form = static_cast<frmODBCLogon *>(dialog);
                    // With no data source chosen, the form goes by the driver and the file name
                    // set next.
                    form->cboDSNList->setCurrentText(QStringLiteral("(None)"));
                    form->cboDrivers->setCurrentIndex(form->cboDrivers->findText(QStringLiteral("Access")));
                    form->txtDatabase->setText(second);
                    form->cmdOK->click();
                    return dialog->result();
                },
                QStringLiteral("frmODBCLogon"));
        prompts().expectMsgBox(c.answer, "A transaction is still open. Commit it?");
        choose(c.item);
        EXPECT_EQ(Globals::SQLEditor().RunTransaction, !c.leaves);
        // Connected holds in two cases: Cancel kept the old connection, or Connect replaced it.
        // Disconnect answered with Yes is the one case here that ends without a connection.
        EXPECT_EQ(Globals::SQL().Connected, !c.leaves || connect);
        if (Globals::SQL().Connected) {
            EXPECT_EQ(Globals::SQL().DBname, c.leaves ? second : first);
        }
        if (!c.leaves)
            choose("mnpDatabaseTransRollback");
        Globals::SQL().Disconnect();
        EXPECT_EQ(customersIn(first), c.rowsLeft);
    }
}

// A new or another project disconnects: an open transaction is settled by
// the user first, and Cancel leaves the open project and its transaction.
TEST_F(SqlPaneWindowTest, NewAndOpenProjectSettleAnOpenTransactionFirst)
{
    const QString database = makeDatabase();
    // Saved beside the database, its form in a file of its own.
    qint16 type = 12;
    const auto saveAs = [&type](QString file) {
        Globals::App().Forms()->Item(automation::Variant(int32_t(1)))->setFile(QStringLiteral("Form1.vmf"));
        return Globals::App().SaveAs(file, type, false);
    };
    Globals::App().Create();
    const QString other = folder.filePath(QStringLiteral("Other.vmp"));
    ASSERT_TRUE(saveAs(other));
    const QString opened = folder.filePath(QStringLiteral("Open.vmp"));
    struct Case {
        bool create;
        int answer;
        int rowsLeft;
    };
    // Case{true, vbYes, 0} reads: make a new project, answer Yes, expect the delete committed. The
    // two Cancel rounds check that neither road goes on.
    for (const Case &c : {Case{true, ui::vbCancel, 2}, Case{true, ui::vbYes, 0}, Case{false, ui::vbCancel, 2},
                          Case{false, ui::vbNo, 2}}) {
        SCOPED_TRACE(std::string(c.create ? "New " : "Open ") + std::to_string(c.answer));
        // Makes Open.vmp the current project again, since the New round answered with Yes left one
        // without a file name. As it has just been saved, the transaction is the only thing left
        // to ask about.
        ASSERT_TRUE(saveAs(opened));
        execOn(database, {QStringLiteral("DELETE FROM Customers"),
                          QStringLiteral("INSERT INTO Customers VALUES (1, 'Ann'), (2, 'Bob')")});
        Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
        ASSERT_EQ(Globals::SQL().Connect(database, QString()), 0);
        choose("mnpDatabaseTransStart");
        ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
        prompts().expectMsgBox(c.answer, "A transaction is still open. Commit it?");
        QString next = other;
        const bool done = c.create ? Globals::App().Create() : Globals::App().Load(next, true);
        const bool cancelled = c.answer == ui::vbCancel;
        EXPECT_EQ(done, !cancelled);
        EXPECT_EQ(Globals::SQLEditor().RunTransaction, cancelled);
        // Three outcomes: Open.vmp after Cancel, an empty name after New, Other.vmp after Open.
        EXPECT_EQ(Globals::App().File, cancelled ? opened : c.create ? QString() : other);
        if (cancelled) {
            EXPECT_TRUE(Globals::SQL().Connected) << "the open project keeps its connection";
            choose("mnpDatabaseTransRollback");
        }
        // Called in each round, so that the program no longer holds the file when its rows are
        // counted.
        Globals::SQL().Disconnect();
        EXPECT_EQ(customersIn(database), c.rowsLeft);
    }
}

// A commit the file refuses (another program still reading it) has undone the
// changes the user chose to keep: he reads why before anything closes, and the
// connection, the window and the project stay where he left them. The
// transaction is over, so the next try asks nothing.
TEST_F(SqlPaneWindowTest, ARefusedCommitOnTheWayOutIsShownAndKeepsEverythingOpen)
{
    const QString path = makeDatabase();
    const int lockTimeout = dao::Connection::lockTimeout();
    // A short timeout makes the blocked commit give up soon. The guard on the next line puts the
    // old value back even when an ASSERT leaves the test early.
    dao::Connection::setLockTimeout(50);
    const auto restore = qScopeGuard([lockTimeout] { dao::Connection::setLockTimeout(lockTimeout); });
    modMain::PackageMode = true; // no project to save: the transaction is the only question
    const auto packageMode = qScopeGuard([] { modMain::PackageMode = false; });
    enum class Road { Disconnect, Exit, NewProject };
    struct Case {
        Road road;
        const char *name;
        std::function<bool()> goOn; // True when the road went on
    };
    // Each road is a call that returns whether it went through, so the loop can try it twice:
    // first while the file is being read, then with the reader gone.
    const Case cases[] = {
        {Road::Disconnect, "Disconnect", [] { return Globals::SQLEditor().CloseDB(); }},
        {Road::Exit, "Exit", [] { return window().close(); }},
        {Road::NewProject, "New project", [] { return Globals::App().Create(); }},
    };
    // Unlike the tests above, the table is not refilled between rounds: each refused commit undoes
    // its delete, so the 2 rows are there for the next one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
        ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
        window().show();
        choose("mnpDatabaseTransStart");
        ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
        {
            // While another connection is reading, SQLite cannot finish writing a commit to the
            // file. The reader lives only in this block, so the second try below is not held up by
            // it.
            FileReader reading(path, QStringLiteral("Customers"));
            ASSERT_TRUE(reading.holding());
            // Two prompts in one step: Yes asks for the commit, then the message tells that it
            // failed and the changes were undone.
            prompts().expectMsgBox(ui::vbYes, "A transaction is still open. Commit it?");
            prompts().expectMsgBox(ui::vbOK, "they were undone");
            EXPECT_FALSE(c.goOn()) << "the road stops at the refusal";
        }
        EXPECT_TRUE(Globals::SQL().Connected);
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(Globals::SQLEditor().RunTransaction) << "the refusal ended the transaction";
        EXPECT_EQ(customersIn(path), 2) << "the changes were undone, as the message said";
        // Nothing is left to ask about: the road goes on at once.
        EXPECT_TRUE(c.goOn());
        // CloseDB has already disconnected on the first road. The other two are disconnected here
        // before the next round connects.
        if (c.road != Road::Disconnect)
            Globals::SQL().Disconnect();
        Globals::releaseFrmMain();
    }
}

// A commit refused from the Database menu ends the transaction (its changes
// were undone): the menu offers Start Transaction again, not Commit or
// Rollback, and Disconnect has no transaction to ask about.
TEST_F(SqlPaneWindowTest, ARefusedCommitFromTheMenuEndsTheTransactionState)
{
    const QString path = makeDatabase();
    const int lockTimeout = dao::Connection::lockTimeout();
    dao::Connection::setLockTimeout(50);
    const auto restore = qScopeGuard([lockTimeout] { dao::Connection::setLockTimeout(lockTimeout); });
    Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
    ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
    choose("mnpDatabaseTransStart");
    ASSERT_TRUE(Globals::SQL().Execute("DELETE FROM Customers"));
    {
        FileReader reading(path, QStringLiteral("Customers"));
        ASSERT_TRUE(reading.holding());
        // Commit from the menu asks nothing first, so the refusal is the only prompt.
        prompts().expectMsgBox(ui::vbOK, "they were undone");
        choose("mnpDatabaseTransCommit");
    }
    EXPECT_FALSE(Globals::SQLEditor().RunTransaction);
    // choose() last updated the menu before the commit ran, so it has to be updated again to show
    // the state after the refusal.
    SqlPaneMenus::updateDatabaseMenu(window());
    EXPECT_TRUE(item("mnpDatabaseTransStart")->isEnabled());
    EXPECT_FALSE(item("mnpDatabaseTransCommit")->isEnabled());
    EXPECT_FALSE(item("mnpDatabaseTransRollback")->isEnabled());
    EXPECT_EQ(customersIn(path), 2);
    // No answer is queued, because with the transaction over there must be no question.
    choose("mnpDatabaseDisconnect");
    EXPECT_FALSE(Globals::SQL().Connected);
}

TEST_F(SqlPaneWindowTest, ToolbarsInOrderWithTipsAndPicturesAndTheirButtonsActOnTheWindow)
{
    const QString path = makeDatabase();
    Globals::SQLEditor().wrkDefault = dao::DBEngine::instance().workspaces(0);
    ASSERT_EQ(Globals::SQL().Connect(path, QString()), 0);
    Globals::SQL().DBname = path;
    window().resize(900, 600);
    window().show();
    clsSQLEditor &editor = Globals::SQLEditor();
    editor.Refresh();
    editor.Activate();

    QToolBar *query = editor.tbQuery();
    // Object name and tip of each button in toolbar order. The size is asserted first, since the
    // loop uses one index for both lists.
    const std::pair<const char *, const char *> expected[] = {
        {"Execute", "Execute"},  {"Prev", "Previous Query"},     {"Next", "Next Query"},
        {"Open", "Open SQL Script"}, {"Save", "Save SQL Script"}, {"Template", "Insert fromTemplate"},
        {"Builder", "Query Builder"}, {"Wizard", "Wizards"},     {"ExpImp", ""},
    };
    ASSERT_EQ(query->actions().size(), int(std::size(expected)));
    for (int i = 0; i < query->actions().size(); ++i) {
        const QAction *button = query->actions().at(i);
        EXPECT_EQ(button->objectName(), QString::fromLatin1(expected[i].first));
        if (*expected[i].second) { // an empty tip reads back as the text
            EXPECT_EQ(button->toolTip(), QString::fromLatin1(expected[i].second)) << expected[i].first;
        }
        EXPECT_FALSE(button->icon().isNull()) << expected[i].first;
    }
    for (const QAction *button : editor.tbDatabase()->actions())
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    // Qt would show the button's text where the tip is empty: ExpImp shows none.
    editor.WorkField()->setCurrentIndex(1);
    QApplication::processEvents();
    // Sends the tooltip event straight to the button's widget instead of waiting for a hover, and
    // returns an empty string when no tip is on screen.
    auto tipOver = [query](const char *key) {
        QWidget *face = query->widgetForAction(query->findChild<QAction *>(key));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), face->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(face, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // ExpImp has to come before Open: once the tip of Open is showing, its text could be read as
    // that of ExpImp.
    EXPECT_EQ(tipOver("ExpImp"), QString());
    EXPECT_EQ(tipOver("Open"), QStringLiteral("Open SQL Script"));
    QToolTip::hideText();

    // Prev at slot 1: nothing.
    editor.LoadQuery(1);
    // ORDER BY Id fixes the order of the rows, with Ann in row 0 and Bob in row 1, which the Next
    // check at the end relies on.
    editor.Query()->setText(QStringLiteral("SELECT * FROM Customers ORDER BY Id"));
    QTest::mouseClick(query->widgetForAction(query->findChild<QAction *>("Prev")), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(editor.CurQuery, 1);

    // The navigator's Next on the data tab: the grid follows.
    query->findChild<QAction *>("Execute")->trigger();
    // Page 0 is the data tab. It is brought to the front and the events are processed, so that the
    // navigator's button is laid out before it is clicked.
    editor.WorkField()->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(editor.DataControl()->Recordset());
    QToolBar *navigator = editor.tbDatabase();
    QWidget *next = navigator->widgetForAction(navigator->findChild<QAction *>("Next"));
    // One step from the first record leads to Bob. The recordset and the grid are checked
    // separately, as the grid's current row, counted from 0, has to move to 1 along with the
    // record.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(editor.DataControl()->Recordset()->fields()->item("Name")->value().toString(), QStringLiteral("Bob"));
    EXPECT_EQ(editor.Data()->currentIndex().row(), 1);
    Globals::SQL().Disconnect();
}
