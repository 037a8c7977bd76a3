// Every script example of the program's help (program/Velmo.html and
// program/Scripting.html), taken from the page as it stands and run against a
// small project of its own: an example that stops working fails here, and so
// does one added to a page without a run below.
#include "../project/RunTimeFixture.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"
#include "codeedit/CodeEditControl.h"
#include "data/query/CheckList.h"
#include "data/query/clsSQLBrowser.h"
#include "data/query/frmFields.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"
#include "view/View.h"
#include "view/clsPopupMenu.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "view/frmPopUpList.h"
#include "ViewTestAnswers.h"
#include "HelpRecipes.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using automation::Variant;

namespace {

// The recipes the tests below run; "loans" runs in FieldBindingTest.
const QStringList &recipesRunHere()
{
    // Built once and handed out by reference, so separate calls to begin() and end() walk the same
    // list. Names are kept by hand: a new example needs a test that runs it and its name here, or
    // the comparison with the pages fails.
    static const QStringList names = {
        "first-show", "sql-elm",   "query-line", "rs-line", "find-line", "execute-line", "value-line",
        "refresh-line", "status-line", "show-line", "gonext", "addmember", "delete",       "find",
        "statement",  "loans",     "date",       "update",  "report",    "listbox",      "checkbox",
        "amounts",    "chart",     "picklist",   "module",  "module-call", "fee",
    };
    return names;
}

// Gives each test a fresh database file, connected to the program, and short helpers that act on
// form 1. A test adds its fields, calls build(), gives the form its script and then runs
// procedures; results are read from the built grid, the status panel or the database file.
class GuideRecipesTest : public RunTimeFixture {
protected:
    // Fills guide.db through the dao classes, closes it and only then connects the program to it.
    // A failed assertion here is fatal, so the test's body isn't run on a half-made project.
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        file = path(QStringLiteral("guide.db"));
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        // The rows are chosen so that a wrong query shows. Two of the three customers begin with
        // "Elm", Germany's companies are inserted out of alphabetical order, and the fractions
        // 40.5 and 30.25 add up to exactly 70.75 in binary, so sums can be compared as text.
        for (const char *sql : {
                 "CREATE TABLE Members (MemberID INTEGER PRIMARY KEY, Name TEXT, Joined DATE)",
                 "INSERT INTO Members VALUES (1, 'Ada', '2026-01-05'), (2, 'Ben', '2026-02-11'), (3, 'Cleo', '2026-03-20')",
                 "CREATE TABLE Books (BookID INTEGER PRIMARY KEY, Title TEXT, OnLoan INTEGER, Due DATE)",
                 "INSERT INTO Books VALUES (1, 'Emma', 1, '2026-12-01'), (2, 'Walden', 0, NULL)",
                 "CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, CompanyName TEXT)",
                 "INSERT INTO Customers VALUES (1, 'Elmwood Market'), (2, 'Alfreds'), (3, 'Elmhurst Foods')",
                 "CREATE TABLE Sales (Country TEXT, CompanyName TEXT, Amount REAL)",
                 "INSERT INTO Sales VALUES ('Germany', 'Blauer See', 40.5), ('France', 'Bon app', 20), "
                 "('Germany', 'Alfreds', 30.25), ('Spain', 'Romero', 12)",
                 "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, OrderDate TEXT, Amount REAL)",
                 "INSERT INTO Orders VALUES (1, '2026-10-03', 100), (2, '2026-10-30', 50), (3, '2026-11-17', 70)",
                 "CREATE TABLE OrderLines (LineID INTEGER PRIMARY KEY, OrderID INTEGER, Quantity INTEGER, UnitPrice REAL)",
                 "INSERT INTO OrderLines VALUES (1, 7, 2, 4.5), (2, 7, 3, 10), (3, 8, 1, 99)",
                 "CREATE TABLE Loans (LoanID INTEGER PRIMARY KEY, Fee REAL)",
                 "INSERT INTO Loans VALUES (1, 0), (2, 0)",
             })
            db->execute(QString::fromLatin1(sql));
        // The filling connection is given up before the program opens the same file through its
        // own.
        db->close();
        ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    }
    void TearDown() override
    {
        // The popup menu belongs to the program's globals and would outlast the test, so it is
        // unloaded before the base fixture takes the rest down.
        Globals::PopupMenu().UnLoad();
        RunTimeFixture::TearDown();
    }

    // Ends the code with a line break so that several examples can be joined into one script. An
    // unknown name is a non-fatal failure: the test goes on with a blank line in its place. A
    // caller that puts the text inside an expression has to trim it first.
    static QString recipe(const char *name)
    {
        const QString code = helprecipes::recipe(QString::fromLatin1(name));
        EXPECT_FALSE(code.isEmpty()) << "no example " << name << " on the help pages";
        return code + QStringLiteral("\r\n");
    }
    // A one-line example as the body of a procedure Recipe, after the lines
    // that give its variables their values.
    static QString asProcedure(const QString &code, const QString &before = QString(),
                               const QString &name = QStringLiteral("Recipe"))
    {
        // The text in before is put directly in front of the code, so it must end with its own
        // line break. Several procedures in one script need different names, which is what the
        // last parameter is for.
        return QStringLiteral("Sub ") + name + QStringLiteral("()\r\n") + before + code + QStringLiteral("\r\nEnd Sub\r\n");
    }
    // Adds a field to form 1's design and binds it to a column of the query; an empty column
    // leaves it unbound, as computed amounts and totals need. The tests call it before build(),
    // which makes the view from the design. A failed assertion leaves this helper only, not the
    // test.
    static void addField(const QString &name, const QString &range, const QString &column, int rows = 1)
    {
        auto field = form(1)->Fields()->Add(name, range, 0, true);
        ASSERT_TRUE(field) << name.toStdString();
        form(1)->Fields()->Item(Variant(name))->DataField = column;
        form(1)->Fields()->Item(Variant(name))->RowsCount = rows;
    }
    static void build() { ASSERT_TRUE(form(1)->View()->Build()); }
    static automation::Ref<View> view() { return form(1)->View(); }
    // The grid of the built view, where scripts write and the user types. It is not
    // form(1)->Grid(), the design sheet on which objects and fixed texts are laid out before the
    // build.
    static sheet::F1Book &grid() { return *view()->Grid(); }
    // Runs a procedure of form 1's script that must exist.
    static void run(const QString &procedure, automation::Args args = {})
    {
        // The check makes a missing or renamed procedure fail by its name instead of showing up
        // later as a wrong cell. HasProcedure gets a copy, so Run still receives the name as the
        // caller gave it. Run's result is dropped here; a test that needs it calls form(1)->Run
        // itself.
        QString name = procedure;
        ASSERT_TRUE(Globals::ScriptHost().HasProcedure(name, form(1)->ID)) << procedure.toStdString();
        form(1)->Run(procedure, args);
    }
    static QString status() { return Globals::frmMain().sbStatusPanel1->text(); }
    static Variant eval(const QString &expression) { return Globals::ScriptHost().engine().eval(expression); }
    // Reads the file itself rather than the view, so a passing check means that the value was
    // stored and not just shown. Values of several rows come back joined by commas.
    QString dbValues(const QString &sql) const { return viewtest::dbValues(file, sql); }
    // Takes the column first, then the first and last row, both included. Empty cells keep their
    // place: "9,30," for three rows means that the third is empty.
    static QString column(int col, int r1, int r2)
    {
        QStringList texts;
        for (int r = r1; r <= r2; ++r)
            texts << grid().TextRC(r, col);
        return texts.join(QLatin1Char(','));
    }

    // Set in SetUp and read by dbValues; a test that connects to another database has to query
    // that file by its own path.
    QString file;
};

// Procedures the record examples call, as the form's own script would have them.
const QString recordHelpers = QStringLiteral("Sub ShowRecord()\r\n"
                                             " ActiveForm.View.Fields(\"fldName\").Refresh \"\", 0, 0, \"\", vmRefreshValues\r\n"
                                             "End Sub\r\n");

} // namespace

// Compares the pages with the list in both directions, so neither an example without a run nor a
// run without an example goes unnoticed.
TEST_F(GuideRecipesTest, EveryExampleOnThePagesIsNamedAndRunHere)
{
    QStringList unnamed;
    const QMap<QString, QString> onPages = helprecipes::all(&unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << "examples without data-recipe: " << unnamed.join(QStringLiteral(" | ")).toStdString();
    const QSet<QString> shown(onPages.keyBegin(), onPages.keyEnd());
    const QSet<QString> run(recipesRunHere().begin(), recipesRunHere().end());
    // These failures are not fatal, so one run of the test reports each name that is out of step.
    for (const QString &name : shown - run)
        ADD_FAILURE() << "the example " << name.toStdString() << " is run by no test";
    for (const QString &name : run - shown)
        ADD_FAILURE() << "the example " << name.toStdString() << " is no longer on the pages";
}

// The first steps' card: Form_Show fills the fields from the query, Form_Update
// writes what was typed; the SQL example's pattern is Jet's.
TEST_F(GuideRecipesTest, TheFirstApplicationsCardShowsAndSaves)
{
    addField(QStringLiteral("fldCompany"), QStringLiteral("$B$2"), QStringLiteral("CompanyName"));
    build();
    giveScript(1, recipe("first-show"));
    run(QStringLiteral("Form_Show"));
    // Alfreds is customer 2, not the first row inserted. The later check on CustomerID 2 therefore
    // shows that the save reached the record on display and not simply the table's first.
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Alfreds"));
    grid().setTextRC(2, 2, QStringLiteral("Alfreds Futterkiste"));
    run(QStringLiteral("Form_Update"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT CompanyName FROM Customers WHERE CustomerID = 2")),
              QStringLiteral("Alfreds Futterkiste"));

    // The example is a bare SQL statement. It is trimmed because a script's string literal can't
    // run over a line end, then opened as recordset 3. The expected count of 2 stands for Elmwood
    // Market and Elmhurst Foods; if the query failed, the status would not be set.
    giveScript(1, asProcedure(QStringLiteral("If ActiveForm.View.Query(\"") + recipe("sql-elm").trimmed()
                              + QStringLiteral("\", 3) Then Sys.Status ActiveForm.View.RecordCount(3)")));
    run(QStringLiteral("Recipe"));
    EXPECT_EQ(status(), QStringLiteral("2"));
}

// The members' one-line examples and the record recipes, on a card of members.
TEST_F(GuideRecipesTest, TheRecordRecipesStepAddDeleteAndFind)
{
    addField(QStringLiteral("fldName"), QStringLiteral("$B$2"), QStringLiteral("Name"));
    addField(QStringLiteral("fldJoined"), QStringLiteral("$B$3"), QStringLiteral("Joined"));
    build();
    // One script holds the examples that are procedures already, the one-liners wrapped as Recipe1
    // to Recipe5 so that their names don't clash, and a ShowRecord and a Form_Show of the test's
    // own.
    const QString script = recordHelpers + recipe("gonext") + recipe("addmember") + recipe("delete") + recipe("find")
                           + asProcedure(recipe("query-line"), {}, QStringLiteral("Recipe1"))
                           + asProcedure(recipe("rs-line"), {}, QStringLiteral("Recipe2"))
                           + asProcedure(recipe("find-line"), QStringLiteral("key = \"3\"\r\n"), QStringLiteral("Recipe3"))
                           + asProcedure(recipe("value-line") + QStringLiteral("\r\nSys.Status t"), {}, QStringLiteral("Recipe4"))
                           + asProcedure(recipe("status-line"), {}, QStringLiteral("Recipe5"))
                           + QStringLiteral("Sub Form_Show()\r\n ActiveForm.View.Query \"SELECT * FROM Members ORDER BY Name\", 0, 2\r\n"
                                            " ShowRecord\r\nEnd Sub\r\n");
    giveScript(1, script);

    run(QStringLiteral("Recipe1"));
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Ada"));
    run(QStringLiteral("Form_GoNext"));
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Ben"));
    // From Ben the first step reaches Cleo and the second would go past the end, where the card
    // has to keep showing Cleo.
    run(QStringLiteral("Form_GoNext"));
    run(QStringLiteral("Form_GoNext"));
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Cleo")) << "the last record stays";
    // Answers are queued before the procedure that asks for them, since a message box holds up the
    // script until it is answered. The text is the one the box is expected to show, here the
    // current record's name.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Cleo"));
    run(QStringLiteral("Recipe2"));
    run(QStringLiteral("Recipe4"));
    EXPECT_EQ(status(), QStringLiteral("Cleo"));

    run(QStringLiteral("Recipe3"));
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Cleo"));
    // The first text is what the user types, the second the prompt expected. "Be" fits only Ben
    // among the three names.
    velmotest::responder().expectInput(QStringLiteral("Be"), QStringLiteral("Name begins with:"));
    run(QStringLiteral("Form_Find"));
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Ben"));
    // No name begins with Z, so this run must take the branch that shows a message.
    velmotest::responder().expectInput(QStringLiteral("Z*"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("No member's name begins with that."));
    run(QStringLiteral("Form_Find"));

    // The blanks around the name are there on purpose: the stored text must come out as "Dora".
    // With three members in the table the new one gets number 4, which the query and the status
    // text both rely on.
    grid().setTextRC(2, 2, QStringLiteral("  Dora "));
    grid().setTextRC(3, 2, QStringLiteral("2026-12-17"));
    run(QStringLiteral("AddMember"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name || ' ' || Joined FROM Members WHERE MemberID = 4")),
              QStringLiteral("Dora 2026-12-17"));
    EXPECT_EQ(status(), QStringLiteral("Member 4 added"));
    run(QStringLiteral("Recipe5"));
    EXPECT_EQ(status(), QStringLiteral("Saved"));

    run(QStringLiteral("Recipe1"));
    // No comes first and Yes second, both for Ada. If No deleted the record, the second question
    // would no longer name Ada and its expected text would not match.
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("Delete \"Ada\"?"));
    run(QStringLiteral("Form_Delete"));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Delete \"Ada\"?"));
    run(QStringLiteral("Form_Delete"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM Members ORDER BY Name")), QStringLiteral("Ben,Cleo,Dora"));
    // After the deletion the card must show a record that still exists, the next one by name.
    EXPECT_EQ(grid().TextRC(2, 2), QStringLiteral("Ben"));
}

// Statements, a date written from a field, a list refresh and the show of
// another form.
TEST_F(GuideRecipesTest, TheStatementDateAndRefreshRecipesWrite)
{
    addField(QStringLiteral("fldDue"), QStringLiteral("$B$2"), QStringLiteral("Due"));
    // Five rows for a table of two books, so the list has room to spare; its texts stand in column
    // 4 from row 2.
    addField(QStringLiteral("fldLoanTitle"), QStringLiteral("$D$2:$D$6"), QStringLiteral("Title"), 5);
    // The second form's Form_Show writes a status text, which is how the test can tell that
    // showing the form ran its script.
    addProjectForm(QStringLiteral("Loans"), QStringLiteral("Sub Form_Show()\r\n Sys.Status \"loans shown\"\r\nEnd Sub\r\n"));
    build();
    const QString script =
        asProcedure(recipe("execute-line"), QStringLiteral("id = \"1\"\r\n"), QStringLiteral("Recipe1"))
        + asProcedure(recipe("statement"), QStringLiteral("bookId = 2\r\n"), QStringLiteral("Recipe2"))
        + asProcedure(QStringLiteral("ActiveForm.View.Query \"SELECT * FROM Books WHERE BookID = 2\", 0, 2\r\n"
                                              "Set rs = ActiveForm.View.RS(0)\r\n")
                                   + recipe("date"), {}, QStringLiteral("Recipe3"))
        + asProcedure(QStringLiteral("ActiveForm.View.Query \"SELECT Title FROM Books ORDER BY Title\", 1\r\n")
                                   + recipe("refresh-line"), {}, QStringLiteral("Recipe4"))
        + asProcedure(recipe("show-line"), {}, QStringLiteral("Recipe5"));
    giveScript(1, script);

    run(QStringLiteral("Recipe1"));
    run(QStringLiteral("Recipe2"));
    // The books start as 1,0 and must end as 0,1: the first procedure returns book 1 and the
    // second lends book 2. As both values change, neither statement can be skipped unnoticed.
    EXPECT_EQ(dbValues(QStringLiteral("SELECT OnLoan FROM Books ORDER BY BookID")), QStringLiteral("0,1"));
    // Book 2 starts with no due date, so the date found afterwards can only come from this cell.
    grid().setTextRC(2, 2, QStringLiteral("2027-01-15"));
    run(QStringLiteral("Recipe3"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Due FROM Books WHERE BookID = 2")), QStringLiteral("2027-01-15"));
    run(QStringLiteral("Recipe4"));
    EXPECT_EQ(column(4, 2, 3), QStringLiteral("Emma,Walden"));
    run(QStringLiteral("Recipe5"));
    EXPECT_EQ(status(), QStringLiteral("loans shown"));
}

// A fee with a fraction goes into the database through a recordset's field:
// the number itself, under every locale.
TEST_F(GuideRecipesTest, TheFeeRecipeWritesTheNumberWhateverTheLocale)
{
    build();
    giveScript(1, recipe("fee"));
    Variant loan(int32_t(2)), days(int32_t(8));
    // The arguments are passed by reference to the named variables, which must therefore live
    // until the call has returned.
    Variant args[] = {Variant::byRef(loan), Variant::byRef(days)};
    run(QStringLiteral("ChargeFee"), args);
    // Loan 1 keeps its 0, which shows that only the loan asked for is written. Rounding in the
    // query removes binary remainders that would otherwise spoil the comparison as text.
    EXPECT_EQ(dbValues(QStringLiteral("SELECT ROUND(Fee, 2) FROM Loans ORDER BY LoanID")), QStringLiteral("0,2.8"));
}

// Form_Update writes the card's fields into recordset 0's record.
TEST_F(GuideRecipesTest, TheSaveRecipeWritesTheCard)
{
    addField(QStringLiteral("fldTitle"), QStringLiteral("$B$2"), QStringLiteral("Title"));
    addField(QStringLiteral("fldDue"), QStringLiteral("$B$3"), QStringLiteral("Due"));
    build();
    giveScript(1, recipe("update"));
    // The example saves into a recordset that is already open, so the test opens recordset 0 on
    // book 1 first. Checking the result keeps a failed query from looking like a failed save.
    ASSERT_TRUE(eval(QStringLiteral("ActiveForm.View.Query(\"SELECT BookID, Title, Due FROM Books WHERE BookID = 1\", 0, 2)")).toBool());
    grid().setTextRC(2, 2, QStringLiteral("Emma (2nd ed.)"));
    grid().setTextRC(3, 2, QStringLiteral("2026-12-24"));
    run(QStringLiteral("Form_Update"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Title || ' ' || Due FROM Books WHERE BookID = 1")),
              QStringLiteral("Emma (2nd ed.) 2026-12-24"));
    EXPECT_EQ(status(), QStringLiteral("Saved"));
}

// A report laid out by hand gets its bands from its script: groups by
// country with their totals and a grand total, each the database's sum.
TEST_F(GuideRecipesTest, TheReportRecipeWritesGroupsWithTheDatabasesTotals)
{
    // The design's rows become the bands: the title in row 1, the country in row 2, a sale in row
    // 3, the country's total in row 4 and the grand total in row 5. The two totals are bound to
    // Amount like the line itself and differ by the ?SUM in their names.
    addField(QStringLiteral("fldCountry"), QStringLiteral("$A$2"), QStringLiteral("Country"));
    addField(QStringLiteral("fldCompany"), QStringLiteral("$B$3"), QStringLiteral("CompanyName"));
    addField(QStringLiteral("fldAmount"), QStringLiteral("$C$3"), QStringLiteral("Amount"));
    addField(QStringLiteral("fldCountryTotal?SUM"), QStringLiteral("$C$4"), QStringLiteral("Amount"));
    addField(QStringLiteral("fldGrandTotal?SUM"), QStringLiteral("$C$5"), QStringLiteral("Amount"));
    form(1)->Grid()->setTextRC(1, 1, QStringLiteral("Sales by country"));
    build();
    giveScript(1, recipe("report"));
    run(QStringLiteral("Form_Build"));

    QStringList rows;
    for (int r = 1; r <= 12; ++r)
        rows << grid().TextRC(r, 1) + QLatin1Char('|') + grid().TextRC(r, 2) + QLatin1Char('|') + grid().TextRC(r, 3);
    // Twelve rows: the title, three for France, four for Germany with its two sales, three for
    // Spain, and the grand total. Germany's total is 30.25 + 40.5 = 70.75, and 20 + 70.75 + 12
    // gives 102.75.
    const QStringList expected = {
        "Sales by country||", "France||", "|Bon app|20", "||20",  "Germany||", "|Alfreds|30.25", "|Blauer See|40.5",
        "||70.75",            "Spain||",  "|Romero|12",  "||12",  "||102.75",
    };
    EXPECT_EQ(rows, expected);
    // The totals printed are the database's.
    EXPECT_EQ(dbValues(QStringLiteral("SELECT SUM(Amount) FROM Sales GROUP BY Country ORDER BY Country")),
              QStringLiteral("20,70.75,12"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT SUM(Amount) FROM Sales")), QStringLiteral("102.75"));
    // Refresh writes it again in place of the first.
    run(QStringLiteral("Form_Refresh"));
    EXPECT_EQ(grid().TextRC(12, 3), QStringLiteral("102.75"));
    // A second report written below the first would fill row 13, so it must be empty.
    EXPECT_EQ(grid().TextRC(13, 3), QString());
}

// A list box filled from a query; a choice reaches Form_ObjChange; a check box reads 1 when ticked.
TEST_F(GuideRecipesTest, TheListBoxRecipesFillReadAndReact)
{
    // The objects are drawn on the design sheet before the build and named, because the script and
    // the test look for them by name on the built sheet.
    sheet::F1Book &design = *form(1)->Grid();
    const int32_t list = design.ObjCreate(sheet::ObjListBox, 1, 1, 3, 6);
    design.setObjName(list, QStringLiteral("lstCountry"));
    const int32_t box = design.ObjCreate(sheet::ObjCheckBox, 4, 1, 6, 2);
    design.setObjName(box, QStringLiteral("chkLarge"));
    build();
    giveScript(1, recipe("listbox") + asProcedure(recipe("checkbox")));
    // The object is looked up again on the built grid instead of reusing the design's number; 0
    // means that no object has this name.
    const int32_t shown = grid().ObjNameToID(QStringLiteral("lstCountry"));
    ASSERT_NE(shown, 0);
    run(QStringLiteral("Form_Show"));
    EXPECT_EQ(grid().ObjItems(shown), QStringLiteral("France\r\nGermany\r\nSpain"));
    run(QStringLiteral("Form_Show"));
    EXPECT_EQ(grid().ObjGetItemCount(shown), 3) << "shown again, the list is not doubled";

    // The list's value counts from 1: with France, Germany, Spain the value 2 is Germany.
    grid().setObjValue(shown, 2);
    // The braces on the last variable matter: with round ones, none(QString()) would declare a
    // function instead of an empty text.
    Variant name(QStringLiteral("lstCountry")), id(shown), no(int32_t(0)), none{QString()};
    Variant args[] = {Variant::byRef(name), Variant::byRef(id), Variant::byRef(no), Variant::byRef(none)};
    run(QStringLiteral("Form_ObjChange"), args);
    EXPECT_EQ(status(), QStringLiteral("Customers in Germany"));

    // The status still holds the list's text. It is cleared so that the run with the box unticked
    // can be seen to write nothing.
    Globals::frmMain().sbStatusPanel1->setText(QString());
    run(QStringLiteral("Recipe"));
    EXPECT_EQ(status(), QString());
    grid().setObjValue(grid().ObjNameToID(QStringLiteral("chkLarge")), 1);
    run(QStringLiteral("Recipe"));
    EXPECT_EQ(status(), QStringLiteral("Large orders only"));
}

// The computed column: amounts per line and their total after the lines are
// shown, and again after a quantity is typed; a typed text that is no number is refused.
TEST_F(GuideRecipesTest, TheComputedColumnFollowsTheLinesAndTheTypedQuantity)
{
    // Laid out as the designer makes them: one cell each, ten rows at most.
    addField(QStringLiteral("fldQty"), QStringLiteral("$B$3"), QStringLiteral("Quantity"), 10);
    addField(QStringLiteral("fldPrice"), QStringLiteral("$C$3"), QStringLiteral("UnitPrice"), 10);
    // Amount and total have no column of the query behind them; their values come from the script.
    addField(QStringLiteral("fldAmount"), QStringLiteral("$D$3"), QString(), 10);
    addField(QStringLiteral("fldTotal"), QStringLiteral("$D$14"), QString());
    build();
    giveScript(1, recipe("amounts"));
    Variant order(int32_t(7));
    // The argument refers to the variable order, so assigning another number to order later
    // changes what the next call with the same array receives.
    Variant orderArgs[] = {Variant::byRef(order)};
    run(QStringLiteral("ShowLines"), orderArgs);
    EXPECT_EQ(column(2, 3, 4), QStringLiteral("2,3"));
    EXPECT_EQ(column(4, 3, 5), QStringLiteral("9,30,"));
    const QString total = view()->Fields->Item(Variant(QStringLiteral("fldTotal")))->value().toString();
    EXPECT_EQ(total, QStringLiteral("39"));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT SUM(Quantity * UnitPrice) FROM OrderLines WHERE OrderID = 7")), total);

    // A shorter order after it shows no line of the first.
    order = Variant(int32_t(8));
    // Order 8 has a single line, 1 * 99. The empty second row shows that order 7's second line was
    // cleared and not left standing.
    run(QStringLiteral("ShowLines"), orderArgs);
    EXPECT_EQ(column(2, 3, 4), QStringLiteral("1,"));
    EXPECT_EQ(column(4, 3, 4), QStringLiteral("99,"));
    order = Variant(int32_t(7));
    run(QStringLiteral("ShowLines"), orderArgs);

    // The user types 4 over line 2's quantity.
    const int qtyRow = view()->Fields->Item(Variant(QStringLiteral("fldQty")))->StartRow() + 1;
    // The event's arguments name the field but not the row, so the line typed in is given by the
    // active cell. It is set on the document's control as well as on the view's grid.
    Globals::frmMain().ctrDocument->SetActiveCell(qtyRow, 2);
    grid().SetActiveCell(qtyRow, 2);
    Variant typed(QStringLiteral("4")), fieldName(QStringLiteral("fldQty"));
    Variant changeArgs[] = {Variant::byRef(typed), Variant::byRef(fieldName)};
    run(QStringLiteral("Form_FieldChange"), changeArgs);
    // The second line becomes 4 * 10 = 40, and with the first line's 9 the total goes from 39 to
    // 49.
    EXPECT_EQ(grid().TextRC(qtyRow, 4), QStringLiteral("40"));
    EXPECT_EQ(view()->Fields->Item(Variant(QStringLiteral("fldTotal")))->value().toString(), QStringLiteral("49"));

    Variant letters(QStringLiteral("four"));
    Variant refusedArgs[] = {Variant::byRef(letters), Variant::byRef(fieldName)};
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Type a number."));
    // Calls Run directly because its result is the point here: false tells the caller not to take
    // the typed text.
    EXPECT_FALSE(form(1)->Run(QStringLiteral("Form_FieldChange"), refusedArgs)) << "the typing is refused";
}

// Chart.Load fills the data sheet with the query's rows, months as texts.
TEST_F(GuideRecipesTest, TheChartRecipeLoadsTheMonthsAndTheirSales)
{
    build();
    // This local hides the fixture's run(), which is why the procedure is started through this->
    // below.
    sheet::F1Book &run = *Globals::frmMain().ctrDocument;
    const int32_t chart = run.ObjCreate(sheet::ObjChart, 1, 1, 6, 12);
    giveScript(1, recipe("chart"));
    this->run(QStringLiteral("Form_Show"));
    EXPECT_EQ(run.ObjChartRange(chart), QStringLiteral("DATA!$A$1:$B$3"));
    // The data sheet is the last one, so the number of sheets is also its number.
    const int data = run.SheetCount();
    QStringList rows;
    for (int r = 1; r <= 3; ++r)
        rows << run.TextSRC(data, r, 1) + QLatin1Char('|') + run.TextSRC(data, r, 2);
    // October's two orders add up to 100 + 50 = 150 and November has one of 70. With the heading
    // that makes the three rows of the chart's range. The extra brackets keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(rows, (QStringList{"Month|Sales", "2026-10|150", "2026-11|70"}));
}

// The pick list: entries from a query, two ticked, OK: the status names them.
TEST_F(GuideRecipesTest, ThePickListRecipeNamesTheTickedEntries)
{
    build();
    giveScript(1, recipe("picklist"));
    // Entries count from 0 here, so 0 and 2 are France and Spain out of France, Germany, Spain.
    // The answer is prepared before the run because the list waits for the user.
    viewtest::answerPickList({0, 2}, Qt::Key_Return);
    run(QStringLiteral("Form_Popup"));
    EXPECT_EQ(status(), QStringLiteral("Chosen: France, Spain"));

    // Clears the first choice's text, which would otherwise hide whether Esc had written anything.
    Globals::frmMain().sbStatusPanel1->setText(QString());
    viewtest::answerPickList({}, Qt::Key_Escape);
    run(QStringLiteral("Form_Popup"));
    EXPECT_EQ(status(), QString()) << "Esc chooses nothing";
}

// A module's function called from a form's script.
TEST_F(GuideRecipesTest, TheModulesFunctionIsCalledFromTheForm)
{
    addField(QStringLiteral("fldTotal"), QStringLiteral("$B$2"), QString());
    build();
    ASSERT_TRUE(Globals::App().Modules()->Create());
    // Modules are numbered from 1, so the one just created is found under the count.
    auto module = Globals::App().Modules()->Item(Variant(int32_t(Globals::App().Modules()->Count())));
    ASSERT_TRUE(module);
    module->Script = recipe("module");
    form(1)->Script = asProcedure(recipe("module-call"));
    // Both scripts are set first and loaded together, so the module's function is there when the
    // form's procedure calls it.
    ASSERT_TRUE(Globals::ScriptHost().LoadCode());
    grid().setTextRC(2, 2, QStringLiteral("1234.5"));
    run(QStringLiteral("Recipe"));
    EXPECT_EQ(status(), QStringLiteral("Total: 1,234.50"));
}

namespace {

// Answers the field picker: the table and its columns ticked, Add Alias as
// asked, then OK.
void answerPicker(const QString &table, const QStringList &columns, bool alias = false)
{
    // Only queues the answer; the function inside runs later, when the dialog opens. It captures
    // by value because this call's parameters are gone by then. The form name given last is what
    // makes the cast to frmFields hold.
    velmotest::responder().expectDialog(
        [=](QDialog *dialog) {
            auto &picker = static_cast<frmFields &>(*dialog);
            // Expects exactly one entry with this text and lists the ones present if not; when
            // nothing is found the failure is recorded and nothing is ticked.
            const auto tick = [](CheckList *list, const QString &text) {
                const auto found = list->findItems(text, Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1) << text.toStdString() << " in " << list->texts().join('|').toStdString();
                for (QListWidgetItem *item : found)
                    item->setCheckState(Qt::Checked);
            };
            // Earlier ticks are cleared so that the result depends on this call alone. The table
            // is chosen before the columns, since a column can be ticked only once the list shows
            // it.
            picker.lstTables->setAllChecked(false);
            tick(picker.lstTables, table);
            picker.lstShowFields->setAllChecked(false);
            for (const QString &column : columns)
                tick(picker.lstShowFields, column);
            picker.ChkAddAlias->setChecked(alias);
            picker.cmdOk->click();
            return dialog->result();
        },
        QStringLiteral("frmFields"));
}

} // namespace

// The guide's first steps on a database of one's own: an empty file is a
// database, and the SQL pane gives it its tables; Form > Add Fields names a
// field "fld" + column, "fld" + table + column with Add Alias.
TEST_F(GuideRecipesTest, AnEmptyFileTakesTablesAndAddFieldsNamesByColumn)
{
    const QString library = path(QStringLiteral("library.db"));
    {
        // The inner block closes the file, still without a byte in it, before the program connects
        // to it.
        QFile empty(library);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(Globals::SQL().Connect(library, QStringLiteral(";")), 0);
    Globals::SQL().DBname = library;
    Globals::SQLEditor().Activate();
    Globals::SQLEditor().Query()->setText(QStringLiteral("CREATE TABLE Books (BookID INTEGER PRIMARY KEY, Title TEXT)"));
    Globals::SQLEditor().Execute();
    Globals::SQL().Dbs->execute(QStringLiteral("INSERT INTO Books (Title) VALUES ('Emma')"));
    // Asks the new file by its path, because the fixture's dbValues reads guide.db.
    EXPECT_EQ(viewtest::dbValues(library, QStringLiteral("SELECT Title FROM Books")), QStringLiteral("Emma"));

    Globals::FormEditor().Activate();
    sheet::F1Book &design = *Globals::FormEditor().Grid();
    // The active cell is where the new field goes, so the second round moves to another cell
    // before adding the same column again.
    design.SetActiveCell(3, 2);
    answerPicker(QStringLiteral("Books"), {QStringLiteral("Books.Title")});
    Globals::SQLBrowser().AddFields();
    design.SetActiveCell(5, 2);
    answerPicker(QStringLiteral("Books"), {QStringLiteral("Books.Title")}, true);
    Globals::SQLBrowser().AddFields();
    auto fields = form(1)->Fields();
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->at(1)->Name + QLatin1Char('=') + fields->at(1)->DataField, QStringLiteral("fldTitle=Title"));
    // With the alias the table's name enters both the field's name and its data column, so the
    // same column can stand on the form twice without a clash.
    EXPECT_EQ(fields->at(2)->Name + QLatin1Char('=') + fields->at(2)->DataField,
              QStringLiteral("fldBooksTitle=Books.Title"));
}

// The report laid out by the wizard as the guide tells it: the group row
// names the field made for the ticked column, and the form's own Form_Build
// writes each country's lines under its heading.
TEST_F(GuideRecipesTest, TheWizardsReportGroupsByTheTickedColumn)
{
    const QString sql = QStringLiteral("SELECT Country, CompanyName, Amount FROM Sales ORDER BY Country, CompanyName");
    Globals::SQL().DBname = file;
    Globals::SQLEditor().Activate();
    Globals::SQLEditor().Query()->setText(sql);
    answerPicker(QStringLiteral("Sales"), {QStringLiteral("Sales.Country")});
    QString method = QStringLiteral("QReport");
    Globals::SQLEditor().RunWizard(method);
    // No answer left over proves that the wizard did open the field picker; otherwise the ticked
    // column would not have been used at all.
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    // The wizard makes a form of its own and leaves it current. The fixture's helpers act on form
    // 1, so from here the test builds, loads and runs through report.
    auto report = forms()->Item(Variant(forms()->CurId));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Grid()->RowText(9), QStringLiteral("Group1=fldCountry"));

    ASSERT_TRUE(report->View()->Build());
    ASSERT_TRUE(Globals::ScriptHost().LoadCodeForm(report->ID));
    report->Run(QStringLiteral("Form_Build"));
    sheet::F1Book &output = *report->View()->Grid();
    QStringList written;
    // From the Header row: the titles, then each country's empty heading
    // row, its lines and its empty footer.
    for (int r = 8; r <= 18; ++r)
        written << output.TextRC(r, 1) + QLatin1Char('|') + output.TextRC(r, 2);
    // Eleven rows: the titles, three for France, four for Germany, three for Spain. An empty row
    // reads as a lone bar, so two bars in a row are one country's footer followed by the next
    // one's heading.
    EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(),
              "Country|Companyname | France|Bon app | | Germany|Alfreds Germany|Blauer See | | Spain|Romero |");
}
