// The SQL pane's completion lists on an SQLite database, choosing an entry,
// and Ctrl+B turning a script string back into SQL.

#include "DataFixture.h"

#include "core/modMain.h"
#include "core/clsINI.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"
#include "core/KeyedTree.h"
#include "mainwindow/DatabaseBrowser.h"
#include "mainwindow/SqlPaneEvents.h"
#include "mainwindow/frmMain.h"

#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeMemberList.h"
#include "codeedit/EditorCommand.h"

#include <QClipboard>
#include <QDialog>
#include <QSpinBox>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

namespace {

// Each test begins connected to a fresh SQLite file holding Customers and Orders, with the pane's
// work field shown in the main window. The editor, the connection and the window are reached
// through Globals, so what a test changes there is not confined to the fixture object.
class SqlPaneEventsTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        const QString path = makeDatabase();
        // The dot in the table name gives the completion list an owner prefix to cut, and
        // AUTOINCREMENT makes SQLite add its own sqlite_sequence table, which the list has to
        // leave out.
        execOn(path, {QStringLiteral("CREATE TABLE \"dbo.Orders\" (OrderID INTEGER PRIMARY KEY AUTOINCREMENT, Amount REAL)"),
                      QStringLiteral("INSERT INTO \"dbo.Orders\" (Amount) VALUES (1)")});
        // Connect returns 0 on success. A fatal failure in SetUp keeps the test body from running
        // without a database.
        ASSERT_EQ(Globals::SQL().Connect(path, QStringLiteral(";")), 0);
        Globals::frmMain().showSqlPane(Globals::SQLEditor().WorkField());
    }

    static codeedit::CodeEditControl &query() { return *Globals::SQLEditor().Query(); }

    // The list the handler fills for the text left of the caret.
    static QStringList listFor(const QString &text, bool &shown)
    {
        query().setText(text);
        // The column equals the text length, so the whole text is left of the caret. That holds
        // only for a single line, as the line number is always 0.
        query().SetCaretPos(0, int(text.size()));
        codeedit::CodeMemberList list;
        shown = SqlPaneEvents::CodeList(&list);
        QStringList entries;
        // Name and picture number are joined, so one comparison checks both: "Customers" with
        // image 5 becomes "Customers/5".
        for (const auto &entry : list.entries())
            entries << entry.text + QLatin1Char('/') + QString::number(entry.image);
        // The list dies with this function, so the window's pointer is cleared before it can
        // dangle.
        Globals::frmMain().Completion.ActiveMemberList = nullptr;
        return entries;
    }
};

TEST_F(SqlPaneEventsTest, TablesAfterABlankAndFieldsAfterATable)
{
    bool shown = false;
    // The system table SQLite keeps for AUTOINCREMENT is left out; the owner prefix is cut.
    EXPECT_EQ(listFor(QStringLiteral("SELECT * FROM "), shown),
              (QStringList{QStringLiteral("Customers/5"), QStringLiteral("Orders/5")}));
    EXPECT_TRUE(shown);
    // A table name before the caret asks for that table's columns, which carry picture 1 instead
    // of the tables' 5.
    EXPECT_EQ(listFor(QStringLiteral("SELECT Customers"), shown),
              (QStringList{QStringLiteral("Id/1"), QStringLiteral("Name/1")}));
    EXPECT_TRUE(shown);
    listFor(QStringLiteral("SELECT Nothing"), shown);
    EXPECT_FALSE(shown);

    // Only the flag is cleared and the connection is not closed, which shows that the handler goes
    // by Connected before it offers anything.
    Globals::SQL().Connected = false;
    EXPECT_TRUE(listFor(QStringLiteral("SELECT * FROM "), shown).isEmpty());
    EXPECT_FALSE(shown);
}

TEST_F(SqlPaneEventsTest, ChoosingAnEntryReplacesWhatWasTyped)
{
    query().setText(QStringLiteral("SELECT * FROM "));
    // "SELECT * FROM " is 14 characters long, so the caret stands just behind the last blank.
    query().SetCaretPos(0, 14);
    codeedit::CodeMemberList *list = nullptr;
    // This second slot only notes the pointer to the list and leaves the bool alone, so the pane's
    // own handler still decides whether the list is shown.
    QObject::connect(&query(), &codeedit::CodeEditControl::CodeList, &query(),
                     [&list](codeedit::CodeMemberList *shown, bool &) { list = shown; });
    query().ExecuteCmd(codeedit::CmdMemberList, 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(Globals::frmMain().Completion.ActiveMemberList, list);
    query().editor()->setFocus();
    // The keys go to the text editor, not to the list: the filter grows with the typing and moves
    // the selection to the matching entry.
    QTest::keyClicks(query().editor(), QStringLiteral("Cu"));
    EXPECT_EQ(Globals::frmMain().Completion.MemberListFilter, QStringLiteral("Cu"));
    EXPECT_EQ(list->ItemText(list->SelectedItem()), QStringLiteral("Customers"));
    QTest::keyClick(query().editor(), Qt::Key_Return);
    EXPECT_EQ(query().Text(), QStringLiteral("SELECT * FROM Customers"));
    // The name replaces the typed "Cu" and is not added to it: 14 characters plus 9 for Customers
    // put the caret at 23. Equal start and end mean that nothing is selected.
    EXPECT_EQ(query().GetSel(true).StartColNo, 23);
    EXPECT_EQ(query().GetSel(true).EndColNo, 23);
    EXPECT_FALSE(Globals::frmMain().Completion.ActiveMemberList);
}

TEST_F(SqlPaneEventsTest, CtrlBPastesAScriptStringBackAsSql)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    query().setText(QString());
    clipboard->setText(QStringLiteral("  \"SELECT *\" & _\r\n    \t\"FROM T\"  "));
    // 66 is the key code of B and 2 the Ctrl bit. The quotes, the "& _" and the indentation go,
    // while the line break between the two pieces stays as CR LF.
    SqlPaneEvents::KeyDown(66, 2);
    EXPECT_EQ(query().Text(), QStringLiteral("SELECT *\r\nFROM T"));
    EXPECT_TRUE(clipboard->text().isEmpty());
    // Blanks only: nothing inserted, the clipboard emptied all the same.
    clipboard->setText(QStringLiteral("   "));
    SqlPaneEvents::KeyDown(66, 2);
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_EQ(query().Text(), QStringLiteral("SELECT *\r\nFROM T"));
}

// Editor Options > OK with a Velmo.ini that cannot be written (its folder is
// gone): said once a session; the options stay on the control.
TEST_F(SqlPaneEventsTest, OptionsThatCannotBeSavedAreSaidOnce)
{
    modMain::IniFile().setFileName(folder.filePath(QStringLiteral("no/such/folder/Velmo.ini")));
    const auto tabSize = [](int size) {
        // Queues an answer for the next options dialog: it sets the tab size and returns Accepted,
        // as a click on OK would.
        velmotest::responder().expectDialog(
            [size](QDialog *dialog) {
                dialog->findChild<QSpinBox *>(QStringLiteral("TabSize"))->setValue(size);
                return int(QDialog::Accepted);
            },
            QStringLiteral("EditorOptionsDialog"));
    };
    tabSize(5);
    // The message is expected once, between the two dialogs, so a second failed save must stay
    // silent.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("no/such/folder/Velmo.ini"));
    tabSize(7);
    query().ShowOptionsDialog();
    EXPECT_EQ(query().TabSize(), 5);
    query().ShowOptionsDialog();
    EXPECT_EQ(query().TabSize(), 7);
    // Both counts are needed: nothing pending means that each expected prompt came, and three in
    // all means that no other did.
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 3) << "two dialogs, one message";
    // The ini object is shared through modMain, so the unusable path must not stay behind for
    // later tests.
    modMain::IniFile().setFileName(QString());
}

} // namespace

namespace {

// A column dragged from the database browser into the SQL pane is written as
// the double click writes it: table and column by their real names, each in
// brackets where SQL needs them.
TEST_F(SqlPaneEventsTest, ADroppedColumnIsWrittenWithBracketsWhereNeeded)
{
    execOn(folder.filePath(QStringLiteral("shop.db")),
           {QStringLiteral("CREATE TABLE \"Order Lines\" (\"Unit Price\" REAL, QtyOrdered INTEGER)")});
    frmMain &window = Globals::frmMain();
    // The table was added after the connection was made, so the flag is cleared before
    // LoadDatabase and the tree is built with the new table in it.
    window.tvDatabaseLoad = false;
    window.LoadDatabase();
    KeyedTree &tree = KeyedTree::of(window.tvDatabase);
    ASSERT_TRUE(tree.node(QStringLiteral("Order Lines>Fields")));
    // The column nodes are looked up only after this click on their parent. Their keys begin with
    // a T that the parent's key does not have.
    window.DbBrowser->NodeClick(tree.node(QStringLiteral("Order Lines>Fields")));
    Globals::SQLEditor().CurTable = QStringLiteral("Order Lines");
    const struct {
        const char *column, *text;
    } cases[] = {{"Unit Price", "[Order Lines].[Unit Price]"}, {"QtyOrdered", "[Order Lines].QtyOrdered"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        QTreeWidgetItem *column = tree.node(QStringLiteral("TOrder Lines>Fields>") + QString::fromLatin1(c.column));
        ASSERT_TRUE(column);
        // The drop call names the tree but no column, so the current item has to be set first.
        window.tvDatabase->setCurrentItem(column);
        query().setText(QString());
        SqlPaneEvents::DragDrop(window.tvDatabase, 0, 0);
        EXPECT_EQ(query().Text(), QString::fromLatin1(c.text));
    }
}

} // namespace
