/*
 * Runs scripts against SQLite databases in the test's own project folder, to show that DB, WS and
 * SQL reach the data and follow the connection. SetUp makes the demo database, connects the
 * application to it and adds a Main module whose Rec appends to Log, so a test learns what a
 * script saw by reading log(). The connection has to stand before start() is called, since a start
 * without one gives scripts none of the three objects.
 */
#include "ScriptHostFixture.h"

#include "core/AppSetting.h"
#include "data/clsODBC.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using automation::Variant;

namespace {

// The demo application's database, made from its own script.
void makeDemoDatabase(const QString &path)
{
    QFile script(QStringLiteral(VELMO_SOURCE_DIR "/examples/demo/demo.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QStringList lines;
    // Comment lines go before the text is cut at semicolons; a semicolon inside a comment would
    // otherwise split it into pieces that are no SQL.
    for (const QString &line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            lines << line;
    {
        // The inner block makes the query and the connection object go out of scope before
        // removeDatabase, which Qt requires: no object may still use a connection when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-demo"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';')))
            if (!statement.trimmed().isEmpty()) {
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make-demo"));
}

class ScriptConnectionTest : public ScriptHostFixture {
protected:
    void SetUp() override
    {
        ScriptHostFixture::SetUp();
        // The base SetUp comes first because it makes projectDir the current folder, and the
        // database is then named without a path.
        makeDemoDatabase(projectDir.filePath(QStringLiteral("demo.db")));
        connectTo(QStringLiteral("demo.db"));
        addModule(QStringLiteral("Main"), QStringLiteral("Dim Log, rs\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    }

    static void connectTo(const QString &database)
    {
        Globals::App().Settings()->Item(Variant(QStringLiteral("DBname")))->setValue(Variant(database));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Globals::App().Connect());
        ASSERT_TRUE(Globals::SQL().Connected);
    }

    static QString log() { return global(QStringLiteral("Log")).toString(); }
};

} // namespace

TEST_F(ScriptConnectionTest, FormScriptReadsTheDatabaseThroughSqlDbAndWs)
{
    auto form = scriptedForm(
        QStringLiteral("Customers"),
        QStringLiteral(
            "Sub ReadRows\r\n"
            " If SQL.Query(\"SELECT CompanyName FROM Customers WHERE CustomerID = 1\") Then"
            " Rec SQL.RS.Fields(\"CompanyName\").Value\r\n"
            " Dim rs\r\n"
            " Set rs = DB.OpenRecordset(\"SELECT City FROM Customers WHERE CustomerID = 2\")\r\n"
            " Rec rs.Fields(\"City\").Value\r\n"
            " WS.BeginTrans\r\n"
            " DB.Execute \"UPDATE Customers SET City = 'Paris' WHERE CustomerID = 3\"\r\n"
            " Set rs = WS.Databases(0).OpenRecordset(\"SELECT City FROM Customers WHERE CustomerID = 3\")\r\n"
            " Rec rs.Fields(\"City\").Value\r\n"
            " WS.Rollback\r\n"
            " Set rs = DB.OpenRecordset(\"SELECT City FROM Customers WHERE CustomerID = 3\")\r\n"
            " Rec rs.Fields(\"City\").Value\r\n"
            "End Sub\r\n"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(host().Run(form->ID, QStringLiteral("ReadRows")));
    EXPECT_FALSE(host().ErrFound);
    // Row 3 is read twice: inside the transaction the UPDATE shows as Paris, after the Rollback it
    // is London again. Log therefore proves that DB and WS share one transaction.
    EXPECT_EQ(log(), QStringLiteral("Alder & Sons;Mexico City;Paris;London;"));
}

// The three names come and go with the connection as it stands when the
// objects are added.
TEST_F(ScriptConnectionTest, ObjectsFollowDisconnectAndReconnect)
{
    const QString present = QStringLiteral("IsObject(DB) & IsObject(WS) & IsObject(SQL)");
    ASSERT_TRUE(start());
    EXPECT_EQ(global(present).toString(), QStringLiteral("TrueTrueTrue"));

    Globals::SQL().Disconnect();
    // Disconnecting is followed by a new start, because the names are checked as that start adds
    // them.
    ASSERT_TRUE(start());
    EXPECT_EQ(global(present).toString(), QStringLiteral("FalseFalseFalse"));

    // Another database: the objects added next are those of the new one.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(projectDir.filePath(QStringLiteral("other.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Other (Word TEXT)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO Other VALUES ('elsewhere')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    connectTo(QStringLiteral("other.db"));
    ASSERT_TRUE(start());
    EXPECT_EQ(global(present).toString(), QStringLiteral("TrueTrueTrue"));
    // rs is declared in the Main module, so the recordset set by this statement is still there for
    // the expression evaluated next.
    host().engine().executeStatement(QStringLiteral("Set rs = DB.OpenRecordset(\"SELECT Word FROM Other\")"));
    EXPECT_EQ(global(QStringLiteral("rs.Fields(0).Value")).toString(), QStringLiteral("elsewhere"));
}
