#include "../project/RunTimeFixture.h"
#include "ViewTestAnswers.h"

#include "automation/VariantArray.h"
#include "dao/Connection.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "view/clsViewObjects.h"
#include "core/modCommonFunctions.h"

#include "DefaultLocale.h"

#include <initializer_list>
#include <iterator>
#include <tuple>
#include <utility>

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

using automation::Variant;

namespace {
// Form 1 on an SQLite file: T holds 30 rows (Id 1..30, Name "n1".."n30",
// Qty = Id * 10; Name of row 2 is Null); the fields are added by each test
// and the view built with build().
class FieldBindingTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        // A file of its own each time: table cases set the fixture up again.
        static int made = 0;
        file = path(QStringLiteral("binding%1.db").arg(++made));
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT, Qty INTEGER NOT NULL)"));
        for (int i = 1; i <= 30; ++i)
            db->execute(QStringLiteral("INSERT INTO T VALUES (%1, %2, %3)")
                            .arg(i)
                            .arg(i == 2 ? QStringLiteral("NULL") : QStringLiteral("'n%1'").arg(i))
                            .arg(i * 10));
        db->close();
        ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        RunTimeFixture::TearDown();
    }

    static automation::Ref<Field> addField(const QString &name, const QString &range, const QString &column,
                                           int rows = 1, int cols = 1)
    {
        auto field = form(1)->Fields()->Add(name, range);
        field->DataField = column;
        field->RowsCount = rows;
        field->ColsCount = cols;
        return field;
    }
    static void build() { ASSERT_TRUE(form(1)->View()->Build()); }
    static automation::Ref<View> view() { return form(1)->View(); }
    static automation::Ref<clsViewField> field(const QString &name) { return view()->Fields->Item(Variant(name)); }
    static sheet::F1Book &grid() { return *view()->Grid(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
    static void query(const QString &sql, int16_t slot = 0)
    {
        Variant text(sql);
        ASSERT_TRUE(view()->Query(text, slot, 2));
    }
    static std::shared_ptr<dao::Recordset> rs(int16_t slot = 0) { return view()->RS(slot); }
    // Texts down column col from row r1 to r2, joined by ",".
    static QString column(int col, int r1, int r2)
    {
        QStringList texts;
        for (int r = r1; r <= r2; ++r)
            texts << grid().TextRC(r, col);
        return texts.join(QLatin1Char(','));
    }
    QString dbValues(const QString &sql) const { return viewtest::dbValues(file, sql); }

    QString file;
};
} // namespace

// A requery the server refuses leaves the rows the form shows, and the
// recordset they came from, so the next refresh shows them again.
TEST_F(FieldBindingTest, AFailedRequeryKeepsTheRowsShown)
{
    addField(QStringLiteral("fldQ"), QStringLiteral("$B$2:$B$4"), QStringLiteral("Qty"), 3);
    build();
    query(QStringLiteral("SELECT Qty FROM T WHERE Id <= 3"));
    ASSERT_TRUE(field(QStringLiteral("fldQ"))->Refresh());
    ASSERT_EQ(column(2, 2, 4), QStringLiteral("10,20,30"));
    velmotest::responder().expectMsgBox(ui::vbOK,
                                        QStringLiteral("Invalid SQL command\r\nSELECT Qty FROM Nowhere\r\nTypeRecordset:2"));
    Variant bad(QStringLiteral("SELECT Qty FROM Nowhere"));
    EXPECT_FALSE(view()->Query(bad, 0, 2));
    EXPECT_EQ(column(2, 2, 4), QStringLiteral("10,20,30"));
    EXPECT_TRUE(field(QStringLiteral("fldQ"))->Refresh());
    EXPECT_EQ(column(2, 2, 4), QStringLiteral("10,20,30"));
}

// Values go down the value cells column by column, one record a cell; the
// cells left over keep their texts and records left over are not shown.
TEST_F(FieldBindingTest, RefreshFillsValueCellsColumnByColumn)
{
    struct Case {
        const char *name;
        QString range;
        int rowStep;
        QString sql;
        int32_t options;
        QString columnB, columnC;   // rows 2..7
    };
    const Case cases[] = {
        {"5 x 1 over 3", "$B$2:$B$6", 1, "SELECT Qty FROM T WHERE Id <= 3", 2, "10,20,30,x,x,x", "x,x,x,x,x,x"},
        {"3 x 2 over 7", "$B$2:$C$4", 1, "SELECT Qty FROM T WHERE Id <= 7", 2, "10,20,30,x,x,x", "40,50,60,x,x,x"},
        {"row step 2", "$B$2:$B$6", 2, "SELECT Qty FROM T WHERE Id <= 7", 2, "10,x,20,x,30,x", "x,x,x,x,x,x"},
        {"options 6 as values only", "$B$2:$B$3", 1, "SELECT Qty FROM T", 6, "10,20,x,x,x,x", "x,x,x,x,x,x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addField(QStringLiteral("fldQ"), c.range, QStringLiteral("Qty"), 5, 2)->RowStep = c.rowStep;
        build();
        for (int r = 2; r <= 7; ++r)
            for (int col = 2; col <= 3; ++col)
                grid().setTextRC(r, col, QStringLiteral("x"));
        query(c.sql);
        EXPECT_TRUE(field(QStringLiteral("fldQ"))->Refresh(QString(), 0, 0, QString(), c.options));
        EXPECT_EQ(column(2, 2, 7), c.columnB);
        EXPECT_EQ(column(3, 2, 7), c.columnC);
        EXPECT_EQ(rs()->absolutePosition(), 0);   // back where filling started
    }
}

TEST_F(FieldBindingTest, OneCellShowsTheChosenRecordAndNullAsEmpty)
{
    addField(QStringLiteral("fldName"), QStringLiteral("$A$1"), QStringLiteral("T.Name"));
    addField(QStringLiteral("fldQty"), QStringLiteral("$A$2"), QStringLiteral("Qty"));
    build();
    query(QStringLiteral("SELECT Name, Qty FROM T ORDER BY Id"));
    auto name = field(QStringLiteral("fldName"));
    grid().setTextRC(1, 1, QStringLiteral("old"));
    // "T.Name" falls back to the column part; record 2 holds Null.
    EXPECT_TRUE(name->Refresh(QString(), 2));
    EXPECT_EQ(grid().TextRC(1, 1), QString());
    EXPECT_EQ(rs()->absolutePosition(), 1);
    EXPECT_TRUE(name->Refresh(QString(), 3));
    EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("n3"));
    EXPECT_TRUE(field(QStringLiteral("fldQty"))->Refresh(QStringLiteral("Name")));
    EXPECT_EQ(grid().TextRC(2, 1), QStringLiteral("n3"));   // a Field argument is taken as given
    // Options 4 sizes only: no values, no events, False.
    EXPECT_FALSE(field(QStringLiteral("fldQty"))->Refresh(QString(), 1, 0, QString(), 4));
    EXPECT_EQ(grid().TextRC(2, 1), QStringLiteral("n3"));
}

// A field whose column the query lacks gets its default, reports and goes
// on; a failure once filling began stops the walk over the fields.
TEST_F(FieldBindingTest, FailuresReportFireFormErrorAndFillTheDefault)
{
    addField(QStringLiteral("fldA"), QStringLiteral("$A$1:$A$3"), QStringLiteral("Missing"), 3)->DefaultValue =
        Variant(QStringLiteral("-"));
    addField(QStringLiteral("fldB"), QStringLiteral("$B$1:$B$3"), QStringLiteral("Qty"), 3)->DefaultValue =
        Variant(QStringLiteral("?"));
    build();
    giveScript(1, QStringLiteral("Sub Form_Error(op, num, desc, src, fld, rs, frs)\r\n"
                                 " Rec op & \"|\" & num & \"|\" & fld & \"|\" & rs & \"|\" & frs\r\nEnd Sub\r\n"
                                 "Sub Form_FieldRefresh(n)\r\n Rec \"FR.\" & n\r\nEnd Sub\r\n"));
    query(QStringLiteral("SELECT Qty FROM T"), 1);
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error refresh field fldA\r\n"));
    EXPECT_TRUE(field(QStringLiteral("fldA"))->Refresh(QString(), 0, 1, QString(), 16));
    EXPECT_EQ(column(1, 1, 3), QStringLiteral("-,-,-"));
    EXPECT_EQ(log(), QStringLiteral("RefreshField|3265|fldA|1|;FR.fldA;"));

    // A forward-only recordset cannot go back to its first record: the
    // failure comes once filling began, so False and no field events.
    Variant forwardOnly(QStringLiteral("SELECT Qty FROM T"));
    ASSERT_TRUE(view()->Query(forwardOnly, 2, 8));
    EXPECT_FALSE(field(QStringLiteral("fldB"))->Refresh(QString(), 1, 2, QString(), 2));
    EXPECT_EQ(column(2, 1, 3), QStringLiteral("?,?,?"));
    EXPECT_TRUE(log().endsWith(QStringLiteral("FR.fldA;RefreshField|3251|fldB|2|;"))) << log().toStdString();
}

TEST_F(FieldBindingTest, FieldEventsAndRefusals)
{
    addProjectForm(QStringLiteral("Orders"), QStringLiteral("Sub Form_FieldRefresh(n)\r\n Rec \"O.\" & n\r\nEnd Sub\r\n"));
    addField(QStringLiteral("fldA"), QStringLiteral("$A$1"), QStringLiteral("Qty"));
    addField(QStringLiteral("fldB"), QStringLiteral("$B$1"), QStringLiteral("Qty"))->Control =
        QStringLiteral("Orders\\Amount");
    addField(QStringLiteral("fldC"), QStringLiteral("$C$1"), QStringLiteral("Qty"));
    build();
    Globals::ScriptHost().engine().addCode(QStringLiteral("Sub App_FieldRefresh(n)\r\n Rec \"A.\" & n\r\nEnd Sub\r\n"));
    giveScript(1, QStringLiteral("Function Form_FieldRefresh(n)\r\n Rec \"F.\" & n\r\n"
                                 " Form_FieldRefresh = (n = \"fldB\")\r\nEnd Function\r\n"));
    query(QStringLiteral("SELECT Qty FROM T"));
    EXPECT_TRUE(field(QStringLiteral("fldA"))->Refresh());
    EXPECT_TRUE(field(QStringLiteral("fldB"))->Refresh());
    EXPECT_EQ(log(), QStringLiteral("F.fldA;A.fldA;O.Amount;"));

    // All fields in tab order; the one whose handler refuses stops the walk.
    giveScript(1, QStringLiteral("Function Form_FieldRefresh(n)\r\n Rec \"F.\" & n\r\n"
                                 " Form_FieldRefresh = (n = \"fldA\")\r\nEnd Function\r\n"));
    grid().setTextRC(1, 3, QStringLiteral("old"));
    EXPECT_FALSE(view()->Fields->Refresh());
    EXPECT_EQ(grid().TextRC(1, 3), QStringLiteral("old"));
    EXPECT_TRUE(log().endsWith(QStringLiteral("O.Amount;F.fldA;"))) << log().toStdString();
}

// Row keys in fldP (products), column keys in fldM (months): each record
// lands where its keys cross; a record with an unknown key is skipped.
TEST_F(FieldBindingTest, CrossTabPlacesValuesByTheirKeys)
{
    auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE S (P TEXT, M INTEGER, Q INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO S VALUES ('a', 2, 5), ('zz', 1, 6), ('b', 1, 7), ('b', 2, 8)"));
    addField(QStringLiteral("fldP"), QStringLiteral("$A$2:$A$3"), QStringLiteral("P"), 2);
    addField(QStringLiteral("fldM"), QStringLiteral("$B$1:$C$1"), QStringLiteral("M"), 1, 2);
    auto cross = addField(QStringLiteral("fldQ"), QStringLiteral("$B$2:$C$3"), QStringLiteral("Q"), 2, 2);
    cross->RelFieldRow = QStringLiteral("fldP");
    cross->RelFieldCol = QStringLiteral("fldM");
    build();
    for (auto [r, c, text] : std::initializer_list<std::tuple<int, int, const char *>>{
             {2, 1, "a"}, {3, 1, "b"}, {1, 2, "1"}, {1, 3, "2"}})
        run().setTextRC(r, c, QString::fromLatin1(text));
    query(QStringLiteral("SELECT P, M, Q FROM S"));
    EXPECT_TRUE(field(QStringLiteral("fldQ"))->Refresh(QString(), 0, 0, QString(), 2));
    EXPECT_EQ(column(2, 2, 3), QStringLiteral(",7"));
    EXPECT_EQ(column(3, 2, 3), QStringLiteral("5,8"));
}

// The range fits the records within the design's R x C; the name is the
// only record of the new extent.
TEST_F(FieldBindingTest, SizingFitsTheRangeToTheRecords)
{
    struct Case {
        const char *name;
        QString range;
        int rows, cols, rowStep, records;
        int32_t endRow, endCol, areas;
    };
    const Case cases[] = {
        {"10x1 over 3", "$B$5:$B$14", 10, 1, 1, 3, 7, 2, 1},
        {"10x1 over 25", "$B$5:$B$14", 10, 1, 1, 25, 14, 2, 1},
        {"1x12 over 5", "$B$5:$M$5", 1, 12, 1, 5, 5, 6, 1},
        {"4x3 over 9", "$B$5:$D$8", 4, 3, 1, 9, 8, 4, 1},
        {"4x3 over 5", "$B$5:$D$8", 4, 3, 1, 5, 8, 3, 1},
        {"1x1 over 1", "$B$5", 1, 1, 1, 1, 5, 2, 1},
        {"stepped rows", "$B$5:$B$5", 10, 1, 2, 3, 9, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto design = addField(QStringLiteral("fldQ"), c.range, QStringLiteral("Qty"), c.rows, c.cols);
        design->RowStep = c.rowStep;
        form(1)->Grid()->setColWidth(2, 3000);
        build();
        grid().setColWidth(2, 500);
        query(QStringLiteral("SELECT Qty FROM T WHERE Id <= %1").arg(c.records));
        auto f = field(QStringLiteral("fldQ"));
        EXPECT_TRUE(f->RefreshFormat());
        EXPECT_EQ(f->StartRow(), 5);
        EXPECT_EQ(f->EndRow(), c.endRow);
        EXPECT_EQ(f->EndCol(), c.endCol);
        EXPECT_EQ(f->Range().count(QLatin1Char(';')) + 1, c.areas);
        EXPECT_EQ(grid().ColWidth(2), 3000);
    }
}

// With inserting, the rows below a list follow it as it shrinks and grows;
// a field to the right of a growing row of columns moves once.
TEST_F(FieldBindingTest, InsertModeMovesWhatLiesBelowOrBeside)
{
    addField(QStringLiteral("fldL"), QStringLiteral("$B$2:$B$11"), QStringLiteral("Qty"), 10);
    addField(QStringLiteral("fldH"), QStringLiteral("$B$20:$C$20"), QStringLiteral("Qty"), 1, 6);
    addField(QStringLiteral("fldR"), QStringLiteral("$E$20"), QStringLiteral("Qty"));
    build();
    grid().setTextRC(13, 1, QStringLiteral("below"));
    query(QStringLiteral("SELECT Qty FROM T WHERE Id <= 3"));
    EXPECT_TRUE(field(QStringLiteral("fldL"))->Refresh(QString(), 0, 0, QString(), 8));
    EXPECT_EQ(field(QStringLiteral("fldL"))->EndRow(), 4);
    EXPECT_EQ(grid().TextRC(6, 1), QStringLiteral("below"));
    query(QStringLiteral("SELECT Qty FROM T WHERE Id <= 8"));
    EXPECT_TRUE(field(QStringLiteral("fldL"))->Refresh(QString(), 0, 0, QString(), 8));
    EXPECT_EQ(field(QStringLiteral("fldL"))->EndRow(), 9);
    EXPECT_EQ(grid().TextRC(11, 1), QStringLiteral("below"));
    EXPECT_EQ(column(2, 2, 9), QStringLiteral("10,20,30,40,50,60,70,80"));

    // fldH sits 10 rows lower now; from 2 to 4 columns, fldR moves 2 right.
    query(QStringLiteral("SELECT Qty FROM T WHERE Id <= 4"));
    auto h = field(QStringLiteral("fldH"));
    const int32_t row = h->StartRow();
    EXPECT_TRUE(h->Refresh(QString(), 0, 0, QString(), 8));
    EXPECT_EQ(h->EndCol(), 5);
    EXPECT_EQ(field(QStringLiteral("fldR"))->StartCol(), 7);
    EXPECT_EQ(field(QStringLiteral("fldR"))->StartRow(), row);
}

// Writes go back in one transaction: a failing row, or a failing later
// field, leaves the database and the held rows as they were.
// A recordset closed under the field fails as any other filling does:
// through the form's error event, never as a script error. (Values only:
// a sizing step would fail first, quietly.)
TEST_F(FieldBindingTest, ARefreshFromAClosedRecordsetGoesThroughFormError)
{
    addField(QStringLiteral("fldQ"), QStringLiteral("$A$1:$A$3"), QStringLiteral("Qty"), 3)->DefaultValue =
        Variant(QStringLiteral("-"));
    build();
    giveScript(1, QStringLiteral("Sub Form_Error(op, num, desc, src, fld, rs, frs)\r\n"
                                 " Rec op & \"|\" & num & \"|\" & fld\r\nEnd Sub\r\n"));
    query(QStringLiteral("SELECT Qty FROM T"));
    rs()->close();
    bool refreshed = false;
    EXPECT_NO_THROW(refreshed = field(QStringLiteral("fldQ"))->Refresh(QString(), 0, 0, QString(), 2));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(log(), QStringLiteral("RefreshField|3420|fldQ;"));
    EXPECT_EQ(column(1, 1, 3), QStringLiteral("-,-,-"));
}

// Another connection still reading the file keeps SQLite from committing
// the field's write: the update says False, and neither the file nor the
// record held claims the new value.
TEST_F(FieldBindingTest, AnUpdateTheFileCannotTakeReturnsFalse)
{
    addField(QStringLiteral("fldName"), QStringLiteral("$A$1"), QStringLiteral("Name"));
    build();
    query(QStringLiteral("SELECT Id, Name FROM T ORDER BY Id"));
    rs()->moveFirst();
    grid().setTextRC(1, 1, QStringLiteral("renamed"));
    dao::Connection::setLockTimeout(50);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        QSqlQuery reading(other);
        ASSERT_TRUE(reading.exec(QStringLiteral("SELECT * FROM T")) && reading.next());
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Couldn't update; currently locked."));
        EXPECT_FALSE(field(QStringLiteral("fldName"))->Update(QString(), 0, 0, QString(), 2));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        reading.finish();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    dao::Connection::setLockTimeout(2000);
    EXPECT_FALSE(dao::DBEngine::instance().workspaces(0)->inTransaction());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM T WHERE Id = 1")), QStringLiteral("n1"));
    EXPECT_EQ(rs()->fields()->item(QStringLiteral("Name"))->value().toString(), QStringLiteral("n1"));
    // Nothing is left open to swallow the next write.
    EXPECT_TRUE(field(QStringLiteral("fldName"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM T WHERE Id = 1")), QStringLiteral("renamed"));
}

TEST_F(FieldBindingTest, UpdateWritesBackInOneTransaction)
{
    addField(QStringLiteral("fldName"), QStringLiteral("$A$1"), QStringLiteral("Name"));
    addField(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$3"), QStringLiteral("Qty"), 3);
    build();
    query(QStringLiteral("SELECT Id, Name, Qty FROM T WHERE Id <= 5 ORDER BY Id"));
    giveScript(1, QStringLiteral("Sub Form_Error(op, num, desc, src, fld, rs, frs)\r\n Rec op & \".\" & fld\r\nEnd Sub\r\n"
                                 "Sub Form_FieldUpdate(n)\r\n Rec \"U.\" & n\r\nEnd Sub\r\n"));
    // One cell: the current record only; an empty cell writes Null.
    rs()->moveFirst();
    grid().setTextRC(1, 1, QString());
    EXPECT_TRUE(field(QStringLiteral("fldName"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM T WHERE Id <= 3 ORDER BY Id")), QStringLiteral("Null,Null,n3"));
    // From record 3 on; the recordset comes back to record 1.
    for (int r = 1; r <= 3; ++r)
        grid().setTextRC(r, 2, QString::number(r * 100));
    EXPECT_TRUE(field(QStringLiteral("fldQ"))->Update(QString(), 3));
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 5 ORDER BY Id")),
              QStringLiteral("10,20,100,200,300"));
    EXPECT_EQ(rs()->absolutePosition(), 0);

    // The third cell breaks NOT NULL: nothing of the field stays; its cells
    // keep what was typed (emptied, the next update would write every row
    // empty) and the recordset is back on the record it stood on.
    const auto typeQ = [](const QString &texts) {
        const QStringList list = texts.split(QLatin1Char(','));
        for (int r = 1; r <= 3; ++r)
            grid().setTextRC(r, 2, list.at(r - 1));
    };
    typeQ(QStringLiteral("7,8,"));
    rs()->move(1);
    EXPECT_FALSE(field(QStringLiteral("fldQ"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 4 ORDER BY Id")), QStringLiteral("10,20,100,200"));
    EXPECT_EQ(column(2, 1, 3), QStringLiteral("7,8,"));
    EXPECT_EQ(rs()->absolutePosition(), 1);
    EXPECT_EQ(rs()->fields()->item(QStringLiteral("Qty"))->value().toInt(), 20);
    rs()->moveFirst();
    EXPECT_EQ(rs()->fields()->item(QStringLiteral("Qty"))->value().toInt(), 10);

    // All fields: the later field fails, the earlier one's write is taken back.
    grid().setTextRC(1, 1, QStringLiteral("first"));
    typeQ(QStringLiteral("7,,9"));
    EXPECT_FALSE(view()->Fields->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM T WHERE Id = 1")), QStringLiteral("Null"));
    EXPECT_EQ(log(), QStringLiteral("U.fldName;U.fldQ;UpdateField.fldQ;U.fldQ;U.fldName;UpdateField.fldQ;U.fldQ;"));
    EXPECT_FALSE(dao::DBEngine::instance().workspaces(0)->inTransaction());
    EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("first"));

    // A refusing handler takes its field's writes back too.
    typeQ(QStringLiteral("7,8,9"));
    giveScript(1, QStringLiteral("Function Form_FieldUpdate(n)\r\n Form_FieldUpdate = True\r\nEnd Function\r\n"));
    EXPECT_FALSE(field(QStringLiteral("fldQ"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 3 ORDER BY Id")), QStringLiteral("10,20,100"));

    // One cell of the list emptied and refused: the others still show the
    // database's values, so once the refused one is put right the next
    // update changes that row alone.
    giveScript(1, QStringLiteral("Function Form_FieldUpdate(n)\r\n Form_FieldUpdate = False\r\nEnd Function\r\n"));
    rs()->moveFirst();
    ASSERT_TRUE(field(QStringLiteral("fldQ"))->Refresh());
    grid().setTextRC(3, 2, QString());
    EXPECT_FALSE(field(QStringLiteral("fldQ"))->Update());
    EXPECT_EQ(column(2, 1, 3), QStringLiteral("10,20,"));
    grid().setTextRC(3, 2, QStringLiteral("9"));
    EXPECT_TRUE(field(QStringLiteral("fldQ"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 4 ORDER BY Id")), QStringLiteral("10,20,9,200"));
}

// A field's update handler updates another field, inside the same
// transaction: when that inner write fails its rollback takes the outer
// field's write back too, so the outer update reports failure as well.
TEST_F(FieldBindingTest, AFailedUpdateInsideAnotherFailsTheOuterOneToo)
{
    addField(QStringLiteral("fldName"), QStringLiteral("$A$1"), QStringLiteral("Name"));
    addField(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$3"), QStringLiteral("Qty"), 3);
    build();
    query(QStringLiteral("SELECT Id, Name, Qty FROM T WHERE Id <= 3 ORDER BY Id"));
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    giveScript(1, QStringLiteral("Sub Form_FieldUpdate(n)\r\n"
                                 " If n = \"fldName\" Then Rec ActiveForm.View.Fields(\"fldQ\").Update\r\nEnd Sub\r\n"));
    struct Case {
        const char *name;
        QString quantities;   // typed into B1:B3
        bool saved;
        QString names, qtys, log;
    };
    const Case cases[] = {
        {"inner write fails", ",5,6", false, "n1,Null,n3", "10,20,30", "False;"},
        {"both saved", "4,5,6", true, "renamed,Null,n3", "4,5,6", "False;True;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid().setTextRC(1, 1, QStringLiteral("renamed"));
        const QStringList typed = c.quantities.split(QLatin1Char(','));
        for (int r = 1; r <= 3; ++r)
            grid().setTextRC(r, 2, typed.at(r - 1));
        rs()->moveFirst();
        if (!c.saved) {
            // The inner field's module has no Form_Error: its refusal is shown too.
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error update field fldQ\r\n"));
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error update field fldName\r\n"));
        }
        EXPECT_EQ(field(QStringLiteral("fldName"))->Update(QString(), 0, 0, QString(), 2), c.saved);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(dbValues(QStringLiteral("SELECT Name FROM T WHERE Id <= 3 ORDER BY Id")), c.names);
        EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 3 ORDER BY Id")), c.qtys);
        EXPECT_FALSE(dao::DBEngine::instance().workspaces(0)->inTransaction());
        EXPECT_EQ(rs()->absolutePosition(), 0);
        EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("renamed"));
    }
}

// Searching under a day.month locale: dates before numbers, numbers read
// with a period whatever the locale, texts exactly.
TEST_F(FieldBindingTest, FindComparesByTheCellKind)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addField(QStringLiteral("fldW"), QStringLiteral("$B$3:$D$7"), QString())->RowStep = 2;
    addField(QStringLiteral("fldV"), QStringLiteral("$A$1:$A$6"), QString());
    build();
    auto w = field(QStringLiteral("fldW"));
    auto v = field(QStringLiteral("fldV"));
    run().setTextRC(7, 2, QStringLiteral("x"));   // value index 3
    const int32_t expected[] = {3, 3, 1, 7, 2};
    for (int option = 0; option <= 4; ++option)
        EXPECT_EQ(w->Find(Variant(QStringLiteral("x")), option), expected[option]) << option;
    EXPECT_EQ(w->Find(Variant(QStringLiteral("x")), 9), 0);

    for (auto [r, text] : std::initializer_list<std::pair<int, const char *>>{
             {1, "10"}, {2, "abc"}, {3, "01.02.2003"}, {4, "1,5"}, {5, ""}, {6, "abc"}})
        run().setTextRC(r, 1, QString::fromLatin1(text));
    struct Case {
        Variant value;
        int32_t index;
    };
    const Case cases[] = {
        {Variant(10.0), 1},
        {Variant(QStringLiteral("10")), 0},
        {Variant(QStringLiteral("abc")), 2},
        {Variant(QStringLiteral("ABC")), 0},
        {Variant(automation::OleDate{37653}), 3},   // 1 February 2003
        {Variant(1.0), 4},
        {Variant(1.5), 0},
        {Variant(), 5},
        {Variant(QString()), 5},
        {Variant::null(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(v->Find(c.value), c.index) << c.value.toString().toStdString();
}

// Positions count the cells of the range's areas; the active cell stays.
TEST_F(FieldBindingTest, LookMembersWalkTheAreasOfTheRange)
{
    addField(QStringLiteral("fldA"), QStringLiteral("$B$2:$B$3"), QString())->ColStep = 2;
    build();
    grid().setDefinedName(QStringLiteral("fldA"), QStringLiteral("$B$2:$B$3;$D$2:$D$3"));
    auto a = field(QStringLiteral("fldA"));
    grid().setColWidth(4, 1234);
    grid().setRowHeight(2, 400);
    EXPECT_EQ(a->Width(Variant(2)).toLong(), 1234);
    EXPECT_TRUE(a->Width(Variant(3)).isEmpty());
    EXPECT_EQ(a->Height(Variant(3)).toLong(), 400);
    a->setWidth(Variant::missing(), Variant(900));
    EXPECT_EQ(grid().ColWidth(2), 900);
    EXPECT_NE(grid().ColWidth(3), 900);
    EXPECT_EQ(grid().ColWidth(4), 900);
    EXPECT_THROW(a->setWidth(Variant(1), Variant(QStringLiteral("wide"))), automation::Error);
    EXPECT_EQ(grid().ColWidth(2), 900);

    a->setHide(Variant(2), false, true, true);
    EXPECT_TRUE(grid().RowHidden(3));
    EXPECT_FALSE(grid().ColHidden(2));
    EXPECT_TRUE(a->Hide(Variant(2), false, true));

    grid().SetActiveCell(9, 9);
    grid().SetSelection(3, 4, 3, 4);
    grid().setNumberFormat(QStringLiteral("0.00"));
    grid().SetActiveCell(9, 9);
    EXPECT_EQ(a->Format(Variant(4)), QStringLiteral("0.00"));
    EXPECT_EQ(grid().Row(), 9);

    a->setEnabled(false);
    EXPECT_FALSE(a->Enabled());
    a->setFontBold(true);
    a->setFontSize(14);
    EXPECT_TRUE(a->FontBold());
    EXPECT_EQ(a->FontSize(), 14);
}

// Sheet objects: handles of their own, found by ID, name or position.
TEST_F(FieldBindingTest, ViewObjectsAreFoundByIdNameOrPosition)
{
    const int32_t btn = form(1)->Grid()->ObjCreate(7, 1.1, 4.1, 1.9, 4.9);
    form(1)->Grid()->setObjName(btn, QStringLiteral("Btn1"));
    const int32_t list = form(1)->Grid()->ObjCreate(10, 5.1, 1.1, 5.9, 1.9);
    form(1)->Grid()->setObjName(list, QStringLiteral("Lst"));
    addField(QStringLiteral("fldL"), QStringLiteral("$B$5:$B$9"), QStringLiteral("Name"), 3)->RowStep = 2;
    build();
    auto objs = view()->Objs();
    auto first = objs->Item(Variant(QStringLiteral("Btn1")));
    auto second = objs->Item(Variant(int32_t(2)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), QStringLiteral("Btn1"));
    EXPECT_EQ(second->Name(), QStringLiteral("Lst"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Object 'Nope' not found"));
    EXPECT_FALSE(objs->Item(Variant(QStringLiteral("Nope"))));
    EXPECT_TRUE(objs->Has(Variant(int32_t(999)), true));
    EXPECT_TRUE(objs->Has(Variant(QStringLiteral("Chart%1").arg(btn))));
    EXPECT_FALSE(objs->Has(Variant(QStringLiteral("Chartx"))));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Object type is wrong"));
    EXPECT_EQ(objs->Add(QStringLiteral("X"), 4, Variant(0), Variant(0), Variant(1), Variant(1)), 0);
    EXPECT_FALSE(objs->Delete(Variant(QStringLiteral("Nope"))));

    query(QStringLiteral("SELECT Name FROM T WHERE Id <= 3"));
    objs->Item(Variant(QStringLiteral("Lst")))->ListAddItem(Variant(QStringLiteral("kept")));
    objs->Item(Variant(QStringLiteral("Lst")))->ListAdd(QStringLiteral("Name"));
    EXPECT_EQ(grid().ObjItems(list), QStringLiteral("kept\r\nn1\r\nn3"));

    // The copy on the third record stands two rows per record lower.
    EXPECT_TRUE(field(QStringLiteral("fldL"))->Refresh(QString(), 0, 0, QString(), 2));
    auto copy = objs->Item(Variant(QStringLiteral("Btn1:3")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRow(), 9);
    EXPECT_EQ(copy->GetNo(), 3);
    EXPECT_EQ(copy->GetNameOriginal(), QStringLiteral("Btn1"));
    EXPECT_EQ(objs->Item(Variant(QStringLiteral("Lst")))->GetNo(), 0);
}

// Each further value cell gets its copies, made once; check boxes link in
// their own row; a chart is copied too.
// A running form's object handle hands a refused rename or selection to
// the script, never fails it over a position, and numbers an object on a
// one-cell field by whether it stands on that cell.
TEST_F(FieldBindingTest, ViewObjectMembersRouteTheirErrorsAndNumberOneCellFields)
{
    const int32_t btn = form(1)->Grid()->ObjCreate(7, 3.1, 1.1, 3.9, 1.9);
    form(1)->Grid()->setObjName(btn, QStringLiteral("BtnOne"));
    addField(QStringLiteral("fldOne"), QStringLiteral("$D$2"), QStringLiteral("Name"));
    build();
    auto objs = view()->Objs();
    auto missing = objs->Item(Variant(int32_t(999)), true);
    ASSERT_TRUE(missing);
    EXPECT_ANY_THROW(missing->setName(QStringLiteral("x")));
    EXPECT_ANY_THROW(missing->SetSelection());
    Variant x1, y1, x2, y2;
    EXPECT_NO_THROW(missing->GetPosition(x1, y1, x2, y2));
    EXPECT_NO_THROW(missing->SetPosition(Variant(1.0), Variant(1.0), Variant(2.0), Variant(2.0)));

    auto one = objs->Item(Variant(QStringLiteral("BtnOne")));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetNo(), 1);
    one->SetPosition(Variant(6.1), Variant(6.1), Variant(6.9), Variant(6.9));
    EXPECT_EQ(one->GetNo(), 0) << "moved off the field's one cell";
}

TEST_F(FieldBindingTest, RefreshCopiesAnchoredObjectsOncePerRecord)
{
    sheet::F1Book &design = *form(1)->Grid();
    const int32_t btn = design.ObjCreate(7, 1.1, 1.1, 1.5, 1.9);
    design.setObjName(btn, QStringLiteral("Btn1"));
    design.setObjText(btn, QStringLiteral("..."));
    const int32_t chk = design.ObjCreate(9, 1.5, 1.1, 1.9, 1.9);
    design.setObjName(chk, QStringLiteral("Chk1"));
    design.ObjSetCell(chk, 1, 2, 5);
    const int32_t chart = design.ObjCreate(5, 1.2, 1.2, 1.8, 1.8);
    addField(QStringLiteral("fldL"), QStringLiteral("$B$2:$B$5"), QStringLiteral("Qty"), 4);
    build();
    query(QStringLiteral("SELECT Qty FROM T"));
    auto f = field(QStringLiteral("fldL"));
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(f->Refresh());
    const int count = modCommonFunctions::ObjCount(grid());
    EXPECT_EQ(count, 12);
    for (int k = 1; k <= 4; ++k) {
        const int32_t b = grid().ObjNameToID(QStringLiteral("Btn1:%1").arg(k));
        ASSERT_NE(b, 0) << k;
        EXPECT_EQ(grid().ObjText(b), QStringLiteral("..."));
        int type = 0, row = 0, col = 0;
        grid().ObjGetCell(grid().ObjNameToID(QStringLiteral("Chk1:%1").arg(k)), type, row, col);
        EXPECT_EQ(row, k + 1);
        EXPECT_EQ(col, 5);
        EXPECT_NE(grid().ObjNameToID(QStringLiteral("Chart%1:%2").arg(chart).arg(k)), 0) << k;
    }
    EXPECT_TRUE(f->HasObjs(4));
    EXPECT_FALSE(f->HasObjs(5));
    run().SetActiveCell(4, 2);
    const Variant objsAt = f->GetObjs();
    EXPECT_EQ(objsAt.array().at({1}).toString(), QStringLiteral("Btn1:3"));
    EXPECT_EQ(objsAt.array().upperBound(), 3);
    EXPECT_TRUE(f->ObjsDelete());
    EXPECT_EQ(modCommonFunctions::ObjCount(grid()), 0);
}

// Enter walks: disabled fields are passed over, a tab-stop field holds the
// cursor unless told, a gap in the tab indexes ends the walk.
TEST_F(FieldBindingTest, TabWalksPassOverDisabledFields)
{
    addField(QStringLiteral("fldA"), QStringLiteral("$A$1"), QString());
    addField(QStringLiteral("fldB"), QStringLiteral("$B$1"), QString());
    addField(QStringLiteral("fldC"), QStringLiteral("$C$1"), QString());
    build();
    auto fields = view()->Fields;
    auto at = [&](int col) {
        run().SetActiveCell(1, col);
        return col;
    };
    struct Case {
        const char *name;
        QString disabled;
        int from;
        bool next;
        int to;
    };
    const Case cases[] = {
        {"next", "", 2, true, 3},       {"wraps", "", 3, true, 1},     {"previous wraps", "", 1, false, 3},
        {"over B", "B", 1, true, 3},    {"back over B", "B", 3, false, 1}, {"all others off", "BC", 1, true, 1},
        {"all off", "ABC", 2, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *name : {"A", "B", "C"})
            field(QStringLiteral("fld") + QLatin1String(name))->setEnabled(!c.disabled.contains(QLatin1String(name)));
        at(c.from);
        c.next ? fields->SelectNextTab() : fields->SelectPrevTab();
        EXPECT_EQ(run().Col(), c.to);
        EXPECT_EQ(run().Row(), 1);
    }
    form(1)->Fields()->Item(Variant(QStringLiteral("fldB")))->TabStop = true;
    for (const char *name : {"A", "B", "C"})
        field(QStringLiteral("fld") + QLatin1String(name))->setEnabled(true);
    at(2);
    fields->SelectNextTab();
    EXPECT_EQ(run().Col(), 2);
    fields->SelectNextTab(true);
    EXPECT_EQ(run().Col(), 3);
    run().SetActiveCell(5, 5);
    fields->SelectNextTab();
    EXPECT_EQ(run().Col(), 5);
}


// Numbers from the database land as numbers when their cell shows them
// whole (to the 15 digits a Double holds: 0.1 + 0.2 is the 0.3 it shows),
// so that Calc, the cells' number format and the sheet's formulas take them
// as numbers; texts, and numbers the cell would cut short or dress up, land
// as the text they were. An update writes back what it read.
TEST_F(FieldBindingTest, RefreshedNumbersAreNumbersWhereTheirCellShowsThemWhole)
{
    {
        auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE N (Id INTEGER, V REAL, Code TEXT)"));
        db->execute(QStringLiteral("INSERT INTO N VALUES (1, 1.5, '007'), (2, 2.25, '8'), (3, 1234.5, 'x'), "
                                   "(4, 0.1 + 0.2, NULL), (5, 123456789012345.0, '9')"));
    }
    addField(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$3"), QStringLiteral("Qty"), 3);
    addField(QStringLiteral("fldV"), QStringLiteral("$C$1:$C$5"), QStringLiteral("V"), 5);
    addField(QStringLiteral("fldG"), QStringLiteral("$D$1:$D$3"), QStringLiteral("V"), 3);
    addField(QStringLiteral("fldCode"), QStringLiteral("$E$1:$E$3"), QStringLiteral("Code"), 3);
    form(1)->Grid()->setSelection(QStringLiteral("$D$1:$D$3"));
    form(1)->Grid()->setNumberFormat(QStringLiteral("#,##0.00"));
    build();
    grid().setFormulaRC(4, 2, QStringLiteral("SUM(B1:B3)"));
    query(QStringLiteral("SELECT Qty FROM T ORDER BY Id"));
    query(QStringLiteral("SELECT V, Code FROM N ORDER BY Id"), 1);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(field(QStringLiteral("fldQ"))->Refresh(QString(), 0, 0, QString(), 2));
    for (const char *name : {"fldV", "fldG", "fldCode"})
        EXPECT_TRUE(field(QString::fromLatin1(name))->Refresh(QString(), 0, 1, QString(), 2));

    auto q = field(QStringLiteral("fldQ"));
    EXPECT_EQ(column(2, 1, 4), QStringLiteral("10,20,30,60"));
    EXPECT_EQ(q->Calc(0).toDouble(), 60);
    EXPECT_EQ(q->Calc(1).toDouble(), 20);
    // Numbers show in the sheet's own style, as typed ones do; the texts
    // left are those of the user's locale, as before.
    const QStringList shown{"1.5", "2.25", "1234.5", "0.3", "123456789012345"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(grid().TextRC(r, 3), shown.at(r - 1)) << r;
    EXPECT_EQ(grid().NumberRC(4, 3), 0.3);
    // The last, which General would cut short, stays text and counts as CDbl reads it.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("fldV"))->Calc(0).toDouble(), 1238.25 + 0.3 + 123456789012345.0);
    EXPECT_EQ(grid().TextRC(1, 4), QStringLiteral("1.50"));
    EXPECT_EQ(grid().TextRC(3, 4), QStringLiteral("1234,5"));   // "1,234.50" would not read back
    EXPECT_EQ(field(QStringLiteral("fldG"))->Calc(0).toDouble(), 1238.25);
    EXPECT_EQ(column(5, 1, 3), QStringLiteral("007,8,x"));
    EXPECT_EQ(field(QStringLiteral("fldCode"))->Calc(0).toDouble(), 15);   // "007" and "8"; "x" is 0
    EXPECT_EQ(field(QStringLiteral("fldCode"))->Calc(4).toLong(), 3);

    rs(0)->moveFirst();
    EXPECT_TRUE(q->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Qty FROM T WHERE Id <= 4 ORDER BY Id")), QStringLiteral("10,20,30,40"));
}

// A number lands as a number where its cell shows what its type holds for
// sure, 15 significant digits of a Double and 7 of a Single, from a refresh,
// a script's field value and a script's SetValueOfRange alike: the 25.799999999999997 SQLite adds 18.9
// and 2 x 3.45 up to is the 25.8 its cell shows. A format that would cut the
// number short or dress it up, texts and Booleans keep the text. The export
// holds the numbers, and a sum over them adds them.
TEST_F(FieldBindingTest, NumbersAreNumbersFromARefreshAndAScriptAndInTheExport)
{
    {
        auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE L (Qty INTEGER, Price REAL)"));
        db->execute(QStringLiteral("INSERT INTO L VALUES (1, 18.9), (2, 3.45)"));
    }
    struct Case {
        const char *format;   // of the case's row
        const char *sql;      // what a refresh reads, into column B
        const char *script;   // what a script writes, into column C and D
        const char *shown;
        double number;        // 0: a text
    };
    const Case cases[] = {
        {"General", "SELECT SUM(Qty * Price) AS V FROM L", "18.9 + 2 * 3.45", "25.8", 25.8},
        {"0.00", "SELECT 0.1 + 0.2 AS V", "0.1 + 0.2", "0.30", 0.3},
        {"General", "SELECT 1.1 AS V", "CSng(1.1)", "1.1", 1.1},   // the Single is 1.100000023841858
        {"General", "SELECT 40 AS V", "CInt(40)", "40", 40},
        {"#,##0.00", "SELECT 1234.5 AS V", "1234.5", "1234.5", 0},   // "1,234.50" would not read back
        {"General", "SELECT 123.456789012345 AS V", "123.456789012345", "123.456789012345", 0},   // cut to 11
        {"General", "SELECT '25.8' AS V", "\"25.8\"", "25.8", 0},
        {"General", "SELECT 'True' AS V", "True", "True", 0},
    };
    const int count = int(std::size(cases));
    QString script = QStringLiteral("Sub Fill()\r\n Set fld = ActiveForm.View.Fields(\"fldS\")\r\n");
    for (int r = 1; r <= count; ++r) {
        const QString format = QString::fromLatin1(cases[r - 1].format);
        if (format != QLatin1String("General")) {
            form(1)->Grid()->setSelection(QStringLiteral("$B$%1:$D$%1").arg(r));
            form(1)->Grid()->setNumberFormat(format);
        }
        script += QStringLiteral(" total = %1\r\n fld.value(%2) = total\r\n"
                                 " ActiveForm.View.SetValueOfRange \"$D$1:$D$%3\", %2, 4, total\r\n")
                      .arg(QString::fromLatin1(cases[r - 1].script))
                      .arg(r)
                      .arg(count);
    }
    addField(QStringLiteral("fldR"), QStringLiteral("$B$1"), QStringLiteral("V"));
    addField(QStringLiteral("fldS"), QStringLiteral("$C$1:$C$%1").arg(count), QString(), count);
    build();
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    giveScript(1, script + QStringLiteral("End Sub\r\n"));
    auto refreshed = field(QStringLiteral("fldR"));
    for (int r = 1; r <= count; ++r) {
        refreshed->setRange(QStringLiteral("$B$%1").arg(r));
        query(QString::fromLatin1(cases[r - 1].sql));
        ASSERT_TRUE(refreshed->Refresh(QString(), 0, 0, QString(), 2)) << r;
    }
    ASSERT_TRUE(form(1)->Run(QStringLiteral("Fill")));

    double sum = 0;
    QStringList expected;
    for (int r = 1; r <= count; ++r) {
        const Case &c = cases[r - 1];
        SCOPED_TRACE(c.script);
        QStringList row;
        for (int col : {2, 3, 4}) {
            EXPECT_EQ(grid().TextRC(r, col), QString::fromLatin1(c.shown)) << col;
            EXPECT_EQ(grid().TypeRC(r, col), c.number ? 1 : 2) << col;
            if (c.number) {
                EXPECT_EQ(grid().NumberRC(r, col), c.number) << col;
            }
            row << (c.number ? QStringLiteral("n ") + QString::number(c.number, 'g', 15)
                             : QStringLiteral("s ") + QString::fromLatin1(c.shown));
        }
        sum += c.number;
        expected << row.join(QLatin1Char('|'));
    }
    const int total = count + 2;
    grid().setFormulaRC(total, 2, QStringLiteral("SUM(B1:B%1)").arg(count));
    grid().setFormulaRC(total, 3, QStringLiteral("SUM(C1:C%1)").arg(count));
    grid().setFormulaRC(total, 4, QStringLiteral("SUM(D1:D%1)").arg(count));
    for (int col : {2, 3, 4})
        EXPECT_DOUBLE_EQ(grid().NumberRC(total, col), sum) << col;

    // Read back by a second .xlsx implementation: numbers are number cells,
    // and the sums' formulas and values are there for Excel.
    view()->ExportToExcel(QStringLiteral("numbers.xlsx"), false, false);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
values = openpyxl.load_workbook(sys.argv[1], data_only=True).active
formulas = openpyxl.load_workbook(sys.argv[1]).active
def text(cell):
    return cell.data_type + ' ' + ('%.15g' % cell.value if cell.data_type == 'n' else cell.value)
for r in range(1, int(sys.argv[2]) + 1):
    print('|'.join(text(values.cell(r, c)) for c in (2, 3, 4)))
t = int(sys.argv[2]) + 2
for c in (2, 3, 4):
    print(formulas.cell(t, c).value, '%.15g' % values.cell(t, c).value)
)"),
                  path(QStringLiteral("numbers.xlsx")), QString::number(count)});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    const QString sumText = QString::number(sum, 'g', 15);
    expected << QStringLiteral("=SUM(B1:B%1) ").arg(count) + sumText
             << QStringLiteral("=SUM(C1:C%1) ").arg(count) + sumText
             << QStringLiteral("=SUM(D1:D%1) ").arg(count) + sumText;
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')), expected);
}

// SQLite's REAL is an 8-byte float: written and read back through a bound
// field, a value keeps its 15 significant digits.
TEST_F(FieldBindingTest, ARealColumnKeepsFifteenDigitsThroughABoundField)
{
    {
        auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE P (Id INTEGER PRIMARY KEY, Price REAL)"));
        db->execute(QStringLiteral("INSERT INTO P VALUES (1, 0)"));
    }
    addField(QStringLiteral("fldP"), QStringLiteral("$A$1"), QStringLiteral("Price"));
    build();
    query(QStringLiteral("SELECT Id, Price FROM P"));
    EXPECT_EQ(rs()->fields()->item(QStringLiteral("Price"))->type(), 7);
    grid().setTextRC(1, 1, QStringLiteral("1234.56789012345"));
    EXPECT_TRUE(field(QStringLiteral("fldP"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Price FROM P")), QStringLiteral("1234.56789012345"));
    query(QStringLiteral("SELECT Id, Price FROM P"));
    grid().setTextRC(1, 1, QString());
    EXPECT_TRUE(field(QStringLiteral("fldP"))->Refresh());
    EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("1234.56789012345"));
}

// Keys of 16 digits and more reach their cells as their digits, whatever the
// cell's format, and go back whole; a save of the card writes only the cell
// the user changed, so a key or a Decimal of 16 digits the user only looked
// at keeps its value in the database.
TEST_F(FieldBindingTest, LongKeysAndUnchangedValuesKeepTheirDigitsThroughASave)
{
    addField(QStringLiteral("fldId"), QStringLiteral("$A$1"), QStringLiteral("Id"));
    addField(QStringLiteral("fldRef"), QStringLiteral("$B$1"), QStringLiteral("Ref"));
    addField(QStringLiteral("fldNote"), QStringLiteral("$C$1"), QStringLiteral("Note"));
    addField(QStringLiteral("fldAmount"), QStringLiteral("$D$1"), QStringLiteral("Amount"));
    form(1)->Grid()->setSelection(QStringLiteral("$B$1"));
    form(1)->Grid()->setNumberFormat(QStringLiteral("0"));
    build();
    const QString stored = QStringLiteral(
        "SELECT CAST(Id AS TEXT) || ' ' || CAST(Ref AS TEXT) || ' ' || Note || ' ' || printf('%.4f', Amount) FROM O");
    for (const char *locale : {"C", "de_DE"}) {
        SCOPED_TRACE(locale);
        const velmotest::DefaultLocale scoped{QLocale(QString::fromLatin1(locale))};
        {
            auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
            db->execute(QStringLiteral("DROP TABLE IF EXISTS O"));
            db->execute(QStringLiteral("CREATE TABLE O (Id BIGINT PRIMARY KEY, Ref BIGINT, Note TEXT, Amount DECIMAL(18, 4))"));
            db->execute(QStringLiteral("INSERT INTO O VALUES (1234567890123456, 9007199254740993, 'old', 123456789012.3455)"));
        }
        query(QStringLiteral("SELECT * FROM O"));
        ASSERT_TRUE(view()->Fields->Refresh(0, 0, QString(), 2));
        EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("1234567890123456"));
        EXPECT_EQ(grid().TextRC(1, 2), QStringLiteral("9007199254740993"));
        EXPECT_EQ(grid().TextRC(1, 4), QStringLiteral("123456789012.3455"));

        grid().setTextRC(1, 3, QStringLiteral("new"));
        EXPECT_TRUE(view()->Fields->Update());
        EXPECT_EQ(dbValues(stored), QStringLiteral("1234567890123456 9007199254740993 new 123456789012.3455"));

        grid().setTextRC(1, 2, QStringLiteral("9007199254740995"));
        EXPECT_TRUE(view()->Fields->Update());
        EXPECT_EQ(dbValues(stored), QStringLiteral("1234567890123456 9007199254740995 new 123456789012.3455"));
    }
}

// A script's recordset is the view's own cursor: after the fields' refresh
// read it, it stands where filling started and a loop over it sees every row.
TEST_F(FieldBindingTest, AScriptLoopAfterTheFieldsRefreshSeesEveryRow)
{
    addField(QStringLiteral("fldOne"), QStringLiteral("$A$1"), QStringLiteral("Name"));
    addField(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$10"), QStringLiteral("Qty"), 10);
    build();
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(QStringLiteral(
        "Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"
        "Sub SumLines()\r\n Set v = ActiveForm.View\r\n"
        " Rec v.Fields.Refresh(0, 1)\r\n Set rs = v.RS(1)\r\n s = 0\r\n"
        " Do Until rs.EOF\r\n  s = s + rs.Fields(\"Qty\").Value\r\n  rs.MoveNext\r\n Loop\r\n Rec s\r\nEnd Sub\r\n"));
    for (int16_t type : {2, 4}) {
        SCOPED_TRACE(type);
        Variant sql(QStringLiteral("SELECT Name, Qty FROM T WHERE Id <= 4 ORDER BY Id"));
        ASSERT_TRUE(view()->Query(sql, 1, type));
        Globals::ScriptHost().engine().addCode(QStringLiteral("Log = \"\"\r\nSumLines\r\n"));
        EXPECT_EQ(log(), QStringLiteral("True;100;"));
        EXPECT_EQ(column(2, 1, 4), QStringLiteral("10,20,30,40"));
    }
    // A multi-row field given back all its rows, emptied and filled with
    // values only from a query of three rows that gives its numbers as
    // texts, then the loop and the sum over the texts.
    Globals::ScriptHost().engine().addCode(QStringLiteral(
        "Sub ShowLines()\r\n Set v = ActiveForm.View\r\n"
        " v.Query \"SELECT Name, CAST(Qty AS TEXT) AS Qty FROM T WHERE Id <= 3 ORDER BY Id\", 1, 2\r\n"
        " Set f = v.Fields(\"fldQ\")\r\n f.Range = \"$B$1:$B$10\"\r\n f.Clear\r\n"
        " Rec f.Refresh(\"\", 0, 1, \"\", vmRefreshValues)\r\n"
        " Set rs = v.RS(1)\r\n n = 0\r\n Do Until rs.EOF\r\n  n = n + 1\r\n  rs.MoveNext\r\n Loop\r\n"
        " Rec n\r\n Rec f.Calc(vmSum)\r\nEnd Sub\r\n"
        "Log = \"\"\r\nShowLines\r\n"));
    EXPECT_EQ(log(), QStringLiteral("True;3;60;"));
}

// Dates land as dates, shown through the cell's date format (or a plain
// one), and an update gives the column the day of its cell whatever the
// user's locale would make of the text shown; cells left as they were are
// not written.
TEST_F(FieldBindingTest, DatesAreDatesAndAnUpdateKeepsTheirDay)
{
    {
        auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE D (Id INTEGER PRIMARY KEY, Day DATE, Stamp DATETIME, Qty INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO D VALUES (1, '2026-01-12', '2026-01-12 08:30:00', 1), "
                                   "(2, '2025-12-03', '2025-12-03 17:05:09', 2)"));
        db->execute(QStringLiteral("CREATE TABLE Written (Id INTEGER)"));
        db->execute(QStringLiteral("CREATE TRIGGER DWritten AFTER UPDATE ON D BEGIN INSERT INTO Written VALUES (new.Id); END"));
    }
    addField(QStringLiteral("fldDay"), QStringLiteral("$A$1:$A$2"), QStringLiteral("Day"), 2);
    addField(QStringLiteral("fldIso"), QStringLiteral("$B$1:$B$2"), QStringLiteral("Day"), 2);
    addField(QStringLiteral("fldStamp"), QStringLiteral("$C$1:$C$2"), QStringLiteral("Stamp"), 2);
    form(1)->Grid()->setSelection(QStringLiteral("$B$1:$B$2"));
    form(1)->Grid()->setNumberFormat(QStringLiteral("yyyy-mm-dd"));
    build();
    query(QStringLiteral("SELECT Id, Day, Stamp, Qty FROM D ORDER BY Id"));
    // The user moves each date of fldDay and fldStamp by `days`.
    const auto moveDays = [](int days) {
        for (int col : {1, 3})
            for (int row = 1; row <= 2; ++row)
                grid().setNumberRC(row, col, grid().NumberRC(row, col) + days);
    };
    const auto updateDates = [] {
        EXPECT_TRUE(field(QStringLiteral("fldDay"))->Update());
        EXPECT_TRUE(field(QStringLiteral("fldStamp"))->Update());
    };
    const auto expectStored = [this](const char *days, const char *stamps) {
        EXPECT_EQ(dbValues(QStringLiteral("SELECT Day FROM D ORDER BY Id")), QString::fromLatin1(days));
        EXPECT_EQ(dbValues(QStringLiteral("SELECT datetime(Stamp) FROM D ORDER BY Id")), QString::fromLatin1(stamps));
    };
    for (const char *locale : {"en_GB", "en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const char *name : {"fldDay", "fldIso", "fldStamp"})
            EXPECT_TRUE(field(QString::fromLatin1(name))->Refresh(QString(), 0, 0, QString(), 2));
        EXPECT_EQ(column(1, 1, 2), QStringLiteral("12 Jan 2026,3 Dec 2025"));
        EXPECT_EQ(column(2, 1, 2), QStringLiteral("2026-01-12,2025-12-03"));
        EXPECT_EQ(column(3, 1, 2), QStringLiteral("12 Jan 2026 08:30:00,3 Dec 2025 17:05:09"));
        EXPECT_EQ(grid().TypeRC(1, 1), 1);
        EXPECT_EQ(grid().NumberRC(2, 2), 45994);   // 3 Dec 2025 as a day serial number

        rs(0)->moveFirst();
        const QString writes = dbValues(QStringLiteral("SELECT COUNT(*) FROM Written"));
        updateDates();
        EXPECT_EQ(dbValues(QStringLiteral("SELECT COUNT(*) FROM Written")), writes) << "cells left as they were";
        moveDays(1);
        updateDates();
        expectStored("2026-01-13,2025-12-04", "2026-01-13 08:30:00,2025-12-04 17:05:09");
        moveDays(-1);
        updateDates();
        expectStored("2026-01-12,2025-12-03", "2026-01-12 08:30:00,2025-12-03 17:05:09");
    }
    // A script's field value is the cell's text as shown: written to a date
    // column, it is the same day (and time) again, whatever the locale.
    for (const char *locale : {"en_GB", "en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        rs(0)->moveFirst();
        for (int row = 1; row <= 2; ++row, rs(0)->moveNext()) {
            rs(0)->edit();
            rs(0)->fields()->item(QStringLiteral("Day"))->setValue(grid().TextRC(row, 1));
            rs(0)->fields()->item(QStringLiteral("Stamp"))->setValue(grid().TextRC(row, 3));
            rs(0)->update();
        }
        EXPECT_EQ(dbValues(QStringLiteral("SELECT Day FROM D ORDER BY Id")), QStringLiteral("2026-01-12,2025-12-03"));
        EXPECT_EQ(dbValues(QStringLiteral("SELECT datetime(Stamp) FROM D ORDER BY Id")),
                  QStringLiteral("2026-01-12 08:30:00,2025-12-03 17:05:09"));
    }
    // A date typed over one is the date written.
    grid().setEntrySRC(1, 1, 1, QStringLiteral("2026-02-01"));
    rs(0)->moveFirst();
    EXPECT_TRUE(field(QStringLiteral("fldDay"))->Update());
    EXPECT_EQ(dbValues(QStringLiteral("SELECT Day FROM D WHERE Id = 1")), QStringLiteral("2026-02-01"));
}

// The help page's recipe "show the rows for a value typed on the form", run as
// written there: the typed member number stays, the list shows that member's
// loans and the status line names the same member.
TEST_F(FieldBindingTest, TheGuidesTypedValueRecipeListsTheTypedMembersRows)
{
    QFile page(QStringLiteral(VELMO_SOURCE_DIR "/program/Scripting.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch recipe =
        QRegularExpression(QStringLiteral("<pre data-recipe=\"loans\">(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption)
            .match(QString::fromUtf8(page.readAll()));
    ASSERT_TRUE(recipe.hasMatch());
    QString script = recipe.captured(1);
    script.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    script.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    {
        auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE Loans (LoanID INTEGER PRIMARY KEY, MemberID INTEGER, Title TEXT, LoanDate DATE)"));
        db->execute(QStringLiteral("INSERT INTO Loans VALUES (1, 1, 'Emma', '2026-11-02'), (2, 2, 'Dubliners', '2026-11-20'), "
                                   "(3, 2, 'Ulysses', '2026-11-03'), (4, 3, 'Walden', '2026-11-05')"));
    }
    auto member = form(1)->Fields()->Add(QStringLiteral("fldMember"), QStringLiteral("$A$1"));
    member->DefaultValue = Variant(QStringLiteral("1"));
    addField(QStringLiteral("fldLoanTitle"), QStringLiteral("$A$3:$A$12"), QStringLiteral("Title"), 10);
    addField(QStringLiteral("fldLoanDate"), QStringLiteral("$B$3:$B$12"), QStringLiteral("LoanDate"), 10);
    build();
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    giveScript(1, script);
    grid().setTextRC(1, 1, QStringLiteral("2"));
    Variant name(QStringLiteral("btnLoans")), id(int32_t(1)), no(int32_t(0)), none{QString()};
    Variant args[] = {Variant::byRef(name), Variant::byRef(id), Variant::byRef(no), Variant::byRef(none)};
    EXPECT_TRUE(form(1)->Run(QStringLiteral("Form_ObjClick"), args));
    EXPECT_EQ(grid().TextRC(1, 1), QStringLiteral("2")) << "the typed member stays";
    EXPECT_EQ(column(1, 3, 4), QStringLiteral("Ulysses,Dubliners"));
    EXPECT_EQ(grid().TextRC(5, 1), QString()) << "no other member's loans";
    EXPECT_EQ(Globals::frmMain().sbStatusPanel1->text(), QStringLiteral("2 loans of member 2"));
}
