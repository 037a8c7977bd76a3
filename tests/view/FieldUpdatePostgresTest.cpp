#include "../project/RunTimeFixture.h"

#include "DaoTestEnvironment.h"
#include "dao/Connection.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "ui/BusyWait.h"
#include "ui/ScriptedResponder.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>

#include <QLocale>

using automation::Variant;

namespace {

// A field over three Qty cells of a table on a PostgreSQL server: a row the
// server refuses leaves the table and the cells as they were.
class FieldUpdatePostgresTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        QString reason;
        PostgresServer *server = DaoTestEnvironment::postgres(&reason);
        if (!server) {
            if (DaoTestEnvironment::inCi())
                FAIL() << "PostgreSQL server needed in CI: " << reason.toStdString();
            GTEST_SKIP() << "PostgreSQL server not available: " << reason.toStdString();
        }
        m_server = server;
        m_connect = server->connectString(server->createDatabase());
        clsODBC &sql = Globals::SQL();
        ASSERT_EQ(sql.Connect(QString(), m_connect), 0) << sql.lastErrorText().toStdString();
        ASSERT_TRUE(sql.Execute(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER NOT NULL, Name TEXT)")));
        ASSERT_TRUE(sql.Execute(QStringLiteral("INSERT INTO T VALUES (1, 10, 'a'), (2, 20, 'b'), (3, 30, 'c')")));
    }

    static QString quantities(const QString &column = QStringLiteral("Qty"))
    {
        clsODBC &sql = Globals::SQL();
        if (!sql.Query(QStringLiteral("SELECT %1 FROM T ORDER BY Id").arg(column)))
            return QStringLiteral("(query failed)");
        QStringList out;
        for (; !sql.RS->eof(); sql.RS->moveNext())
            out << sql.RS->fields()->item(0)->value().toString();
        return out.join(QLatin1Char(','));
    }

    void TearDown() override
    {
        dao::Connection::setWaiter(nullptr);
        ui::BusyWait::setWindowAfter(m_windowAfter);
        RunTimeFixture::TearDown();
    }

    // A card of two one-cell fields over the first row of T, whose
    // Form_Error records what it is told.
    automation::Ref<View> card()
    {
        for (const char *name : {"Name", "Qty"}) {
            auto field = form(1)->Fields()->Add(QStringLiteral("fld") + QString::fromLatin1(name),
                                                name[0] == 'N' ? QStringLiteral("$A$1") : QStringLiteral("$B$1"));
            field->DataField = QString::fromLatin1(name);
        }
        giveScript(1, QStringLiteral("Sub Form_Error(op, num, desc, src, fld, rs, frs)\r\n"
                                     " Rec op & \"|\" & num & \"|\" & desc\r\nEnd Sub\r\n"));
        auto view = form(1)->View();
        EXPECT_TRUE(view->Build());
        EXPECT_TRUE(view->Query(cardQuery(), 0, 2));
        EXPECT_TRUE(view->Fields->Refresh());
        return view;
    }
    static Variant &cardQuery()
    {
        static Variant text;
        text = Variant(QStringLiteral("SELECT Id, Qty, Name FROM T ORDER BY Id"));
        return text;
    }

    const int m_windowAfter = ui::BusyWait::windowAfter();
    PostgresServer *m_server = nullptr;
    QString m_connect;
};

} // namespace

TEST_F(FieldUpdatePostgresTest, ARefusedRowLeavesTableAndCellsAsTheyWere)
{
    auto field = form(1)->Fields()->Add(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$3"));
    field->DataField = QStringLiteral("Qty");
    field->RowsCount = 3;
    auto view = form(1)->View();
    ASSERT_TRUE(view->Build());
    Variant text(QStringLiteral("SELECT Id, Qty FROM T ORDER BY Id"));
    ASSERT_TRUE(view->Query(text, 0, 2));
    sheet::F1Book &grid = *view->Grid();
    auto viewField = view->Fields->Item(Variant(QStringLiteral("fldQ")));

    for (int r = 1; r <= 3; ++r)
        grid.setTextRC(r, 2, QString::number(r * 100));
    EXPECT_TRUE(viewField->Update());
    EXPECT_EQ(quantities(), QStringLiteral("100,200,300"));

    grid.setTextRC(1, 2, QStringLiteral("7"));
    grid.setTextRC(3, 2, QString());
    // No Form_Error handler takes the report: the user is told.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error update field fldQ"));
    EXPECT_FALSE(viewField->Update());
    EXPECT_EQ(quantities(), QStringLiteral("100,200,300"));
    // Not saved, and the typed texts stay to be put right: the next update
    // writes them again, never empty rows in their place.
    EXPECT_EQ(grid.TextRC(1, 2), QStringLiteral("7"));
    EXPECT_EQ(grid.TextRC(2, 2), QStringLiteral("200"));
}

// An update handler's own update that the server refuses rolls the shared
// transaction back: the outer field's write goes too, and it says so.
TEST_F(FieldUpdatePostgresTest, ARefusedInnerUpdateFailsTheOuterOne)
{
    auto name = form(1)->Fields()->Add(QStringLiteral("fldName"), QStringLiteral("$A$1"));
    name->DataField = QStringLiteral("Name");
    auto qty = form(1)->Fields()->Add(QStringLiteral("fldQ"), QStringLiteral("$B$1:$B$3"));
    qty->DataField = QStringLiteral("Qty");
    qty->RowsCount = 3;
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    giveScript(1, QStringLiteral("Sub Form_FieldUpdate(n)\r\n"
                                 " If n = \"fldName\" Then ActiveForm.View.Fields(\"fldQ\").Update\r\nEnd Sub\r\n"));
    auto view = form(1)->View();
    ASSERT_TRUE(view->Build());
    Variant text(QStringLiteral("SELECT Id, Qty, Name FROM T ORDER BY Id"));
    ASSERT_TRUE(view->Query(text, 0, 2));
    sheet::F1Book &grid = *view->Grid();
    grid.setTextRC(1, 1, QStringLiteral("renamed"));
    grid.setTextRC(1, 2, QStringLiteral("5"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error update field fldQ"));
    EXPECT_FALSE(view->Fields->Item(Variant(QStringLiteral("fldName")))->Update());
    EXPECT_EQ(quantities(QStringLiteral("Name")), QStringLiteral("a,b,c"));
    EXPECT_EQ(quantities(), QStringLiteral("10,20,30"));
}

// A date moved in its cell goes to the server as the cell's day, with its time.
TEST_F(FieldUpdatePostgresTest, DatesGoBackAsTheSameDay)
{
    clsODBC &sql = Globals::SQL();
    ASSERT_TRUE(sql.Execute(QStringLiteral("CREATE TABLE D (Id INTEGER PRIMARY KEY, Day DATE, Stamp TIMESTAMP)")));
    ASSERT_TRUE(sql.Execute(QStringLiteral("INSERT INTO D VALUES (1, '2026-01-12', '2026-01-12 08:30:00'), "
                                           "(2, '2025-12-03', '2025-12-03 17:05:09')")));
    for (const char *name : {"fldDay", "fldStamp"}) {
        auto field = form(1)->Fields()->Add(QString::fromLatin1(name),
                                            name[3] == 'D' ? QStringLiteral("$A$1:$A$2") : QStringLiteral("$B$1:$B$2"));
        field->DataField = QString::fromLatin1(name + 3);
        field->RowsCount = 2;
    }
    auto view = form(1)->View();
    ASSERT_TRUE(view->Build());
    Variant text(QStringLiteral("SELECT Id, Day, Stamp FROM D ORDER BY Id"));
    ASSERT_TRUE(view->Query(text, 0, 2));
    sheet::F1Book &grid = *view->Grid();
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    for (const char *name : {"fldDay", "fldStamp"})
        EXPECT_TRUE(view->Fields->Item(Variant(QString::fromLatin1(name)))->Refresh(QString(), 0, 0, QString(), 2));
    EXPECT_EQ(grid.TextRC(2, 1), QStringLiteral("3 Dec 2025"));
    for (int col : {1, 2})
        for (int row = 1; row <= 2; ++row)
            grid.setNumberRC(row, col, grid.NumberRC(row, col) + 1);
    for (const char *name : {"fldDay", "fldStamp"})
        EXPECT_TRUE(view->Fields->Item(Variant(QString::fromLatin1(name)))->Update());
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(sql.Query(QStringLiteral("SELECT CAST(Day AS TEXT) || ' ' || CAST(Stamp AS TEXT) FROM D ORDER BY Id")));
    QStringList stored;
    for (; !sql.RS->eof(); sql.RS->moveNext())
        stored << sql.RS->fields()->item(0)->value().toString();
    EXPECT_EQ(stored, QStringList({"2026-01-13 2026-01-13 08:30:00", "2025-12-04 2025-12-04 17:05:09"}));
}

// An order whose key and customer reference have 16 digits and more: a save
// of its note alone leaves key, reference and a Decimal of 16 digits as they
// were, and a reference typed over goes in whole.
TEST_F(FieldUpdatePostgresTest, ASaveOfTheNoteLeavesLongKeysAndDecimalsAsTheyWere)
{
    clsODBC &sql = Globals::SQL();
    ASSERT_TRUE(sql.Execute(QStringLiteral(
        "CREATE TABLE Orders (Id BIGINT PRIMARY KEY, Customer BIGINT, Note TEXT, Amount NUMERIC(20, 4))")));
    ASSERT_TRUE(sql.Execute(
        QStringLiteral("INSERT INTO Orders VALUES (1234567890123456, 9007199254740993, 'old', 123456789012.3455)")));
    const char *columns[] = {"Id", "Customer", "Note", "Amount"};
    for (int c = 0; c < 4; ++c) {
        const QString name = QString::fromLatin1(columns[c]);
        auto field = form(1)->Fields()->Add(QStringLiteral("fld") + name, QStringLiteral("$%1$1").arg(QChar(u'A' + c)));
        field->DataField = name;
    }
    auto view = form(1)->View();
    ASSERT_TRUE(view->Build());
    Variant text(QStringLiteral("SELECT * FROM Orders"));
    ASSERT_TRUE(view->Query(text, 0, 2));
    ASSERT_TRUE(view->Fields->Refresh(0, 0, QString(), 2));
    sheet::F1Book &grid = *view->Grid();
    EXPECT_EQ(grid.TextRC(1, 1), QStringLiteral("1234567890123456"));
    EXPECT_EQ(grid.TextRC(1, 2), QStringLiteral("9007199254740993"));
    EXPECT_EQ(grid.TextRC(1, 4), QStringLiteral("123456789012.3455"));
    const auto stored = [&] {
        if (!sql.Query(QStringLiteral("SELECT Id::text || ' ' || Customer::text || ' ' || Note || ' ' || Amount::text "
                                      "FROM Orders")))
            return QStringLiteral("(query failed)");
        return sql.RS->fields()->item(0)->value().toString();
    };

    grid.setTextRC(1, 3, QStringLiteral("new"));
    EXPECT_TRUE(view->Fields->Update());
    EXPECT_EQ(stored(), QStringLiteral("1234567890123456 9007199254740993 new 123456789012.3455"));
    grid.setTextRC(1, 2, QStringLiteral("9007199254740995"));
    EXPECT_TRUE(view->Fields->Update());
    EXPECT_EQ(stored(), QStringLiteral("1234567890123456 9007199254740995 new 123456789012.3455"));
}

// Another user's open transaction holds the record: the save waits with the
// windows painting under a busy cursor, the waiting window's Cancel ends
// it, and the form hears of the held record; the typed text stays to be
// saved once the record is free.
TEST_F(FieldUpdatePostgresTest, ASaveMeetingAHeldRecordWaitsPaintingAndCanBeGivenUp)
{
    auto view = card();
    auto otherDesk = dao::DBEngine::instance().createWorkspace(QStringLiteral("other"), QStringLiteral("admin"), QString());
    auto other = otherDesk->openDatabase(QString(), 0, false, m_connect);
    otherDesk->beginTrans();
    other->execute(QStringLiteral("UPDATE T SET Name = 'theirs' WHERE Id = 1"), 128);

    dao::Connection::setWaiter(&ui::BusyWait::run);
    ui::BusyWait::setWindowAfter(0);
    bool busyCursor = false;
    velmotest::responder().expectDialog(
        [&](QDialog *) {
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // Cancel once the save's statement waits on the lock (the window
            // may come before the statement reached the server).
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 30000
                   && other->openRecordset(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"), 4)
                              ->fields()->item(0)->value().toInt() == 0)
                QThread::msleep(10);
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmWait"));
    view->Grid()->setTextRC(1, 1, QStringLiteral("mine"));
    EXPECT_FALSE(view->Fields->Update());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(log().startsWith(QStringLiteral("UpdateField|3260|"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("is held by another user"))) << log().toStdString();
    EXPECT_EQ(view->Grid()->TextRC(1, 1), QStringLiteral("mine"));
    EXPECT_EQ(view->Grid()->TextRC(1, 2), QStringLiteral("10"));

    dao::Connection::setWaiter(nullptr);
    otherDesk->rollback();
    EXPECT_TRUE(view->Fields->Update());
    EXPECT_EQ(quantities(QStringLiteral("Name")), QStringLiteral("mine,b,c"));
}

// The server stops and starts again while a card is open: the failed save
// and the failed query name the lost connection and keep every cell; once
// the server answers, the same save and query work without a restart.
TEST_F(FieldUpdatePostgresTest, AfterTheServerRestartsTheCardSavesAgain)
{
    auto view = card();
    view->Grid()->setTextRC(1, 1, QStringLiteral("renamed"));
    ASSERT_TRUE(m_server->halt());
    EXPECT_FALSE(view->Fields->Update());
    EXPECT_TRUE(log().startsWith(QStringLiteral("UpdateField|3146|"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("lost"))) << log().toStdString();
    EXPECT_EQ(view->Grid()->TextRC(1, 1), QStringLiteral("renamed"));
    EXPECT_EQ(view->Grid()->TextRC(1, 2), QStringLiteral("10"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("lost"));
    EXPECT_FALSE(view->Query(cardQuery(), 0, 2));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);

    ASSERT_TRUE(m_server->resume());
    EXPECT_TRUE(view->Fields->Update());
    EXPECT_EQ(quantities(QStringLiteral("Name")), QStringLiteral("renamed,b,c"));
    EXPECT_TRUE(view->Query(cardQuery(), 0, 2));
}

// Another desk saved the record since the card read it: a save of another
// field keeps that desk's value; a save of the same field changes nothing,
// the form hears that another user changed the record, and the typed text
// stays to be looked at.
TEST_F(FieldUpdatePostgresTest, ASaveOverAValueAnotherDeskSavedMeanwhileIsRefused)
{
    auto view = card();
    auto otherDesk = dao::DBEngine::instance().createWorkspace(QStringLiteral("other"), QStringLiteral("admin"), QString());
    auto other = otherDesk->openDatabase(QString(), 0, false, m_connect);
    other->execute(QStringLiteral("UPDATE T SET Qty = 99 WHERE Id = 1"), 128);
    view->Grid()->setTextRC(1, 1, QStringLiteral("mine"));
    EXPECT_TRUE(view->Fields->Update());
    EXPECT_EQ(quantities(QStringLiteral("Name")), QStringLiteral("mine,b,c"));
    EXPECT_EQ(quantities(), QStringLiteral("99,20,30"));

    other->execute(QStringLiteral("UPDATE T SET Name = 'theirs' WHERE Id = 1"), 128);
    view->Grid()->setTextRC(1, 1, QStringLiteral("again"));
    EXPECT_FALSE(view->Fields->Update());
    EXPECT_TRUE(log().startsWith(QStringLiteral("UpdateField|3197|"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("changed or deleted by another user"))) << log().toStdString();
    EXPECT_EQ(quantities(QStringLiteral("Name")), QStringLiteral("theirs,b,c"));
    EXPECT_EQ(view->Grid()->TextRC(1, 1), QStringLiteral("again"));
}
