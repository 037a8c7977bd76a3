// Two users on one database: each test's second workspace has a connection
// of its own and stands for another desk.
#include "BackendTest.h"
#include "DaoTestEnvironment.h"
#include "TestErrors.h"

#include "dao/Connection.h"
#include "dao/DBEngine.h"
#include "dao/ErrorCode.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/Workspace.h"

#include <QDate>

namespace {

class TwoUsersTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        otherDesk = dao::DBEngine::instance().createWorkspace(QStringLiteral("other"), QStringLiteral("admin"), QString());
        other = otherDesk->openDatabase(name, 0, false, connect);
    }
    void TearDown() override
    {
        dao::Connection::setQueryTimeout(60);
        dao::Connection::setWaiter(nullptr);
        other.reset();
        otherDesk.reset();
        BackendTest::TearDown();
    }

    std::shared_ptr<dao::Recordset> customer(const std::shared_ptr<dao::Database> &database)
    {
        return database->openRecordset(QStringLiteral("SELECT ID, Name, City, Born FROM Customers WHERE ID = 1"),
                                       dao::RecordsetType::Dynaset);
    }
    static void set(dao::Recordset &rs, const char *column, const QVariant &value)
    {
        rs.fields()->item(QString::fromLatin1(column))->setValue(value);
    }
    // The error a failing action raised, with its number and description.
    static std::optional<dao::Error> failureOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const dao::Error &e) {
            return e;
        }
        return std::nullopt;
    }

    std::shared_ptr<dao::Workspace> otherDesk;
    std::shared_ptr<dao::Database> other;
};

} // namespace

// A write succeeds only on the row as it was read for what it writes.
TEST_P(TwoUsersTest, AWriteOverAValueChangedSinceItWasReadChangesNothing)
{
    auto mine = customer(db);
    auto theirs = customer(other);
    theirs->edit();
    set(*theirs, "City", QStringLiteral("Paris"));
    theirs->update();

    // The same field, read before the other user's save: refused.
    mine->edit();
    set(*mine, "City", QStringLiteral("Rome"));
    const auto refused = failureOf([&] { mine->update(); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number(), dao::ErrorCode::DataChanged);
    EXPECT_TRUE(refused->description().toLower().contains(QStringLiteral("(id = 1) in 'customers'"))) << refused->what();
    EXPECT_TRUE(refused->description().contains(QStringLiteral("another user"))) << refused->what();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Paris"));
    EXPECT_EQ(mine->editMode(), dao::EditMode::InProgress);
    EXPECT_EQ(mine->fields()->item(QStringLiteral("City"))->value().toString(), QStringLiteral("Rome"));
    mine->cancelUpdate();

    // Another field of the row: written, the other user's city kept.
    mine->edit();
    set(*mine, "Born", QDate(1981, 2, 3));
    mine->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Paris"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Born FROM Customers WHERE ID = 1")).toDate(), QDate(1981, 2, 3));

    // Read again, the same change goes through.
    mine->requery();
    mine->edit();
    set(*mine, "City", QStringLiteral("Rome"));
    mine->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Rome"));
}

// A record another user holds in an open transaction: the write waits at
// most the query time-out and then says who holds what.
TEST_P(TwoUsersTest, AWriteWaitsForAHeldRecordAtMostTheQueryTimeout)
{
    if (!isPostgres())
        GTEST_SKIP() << "a server's row locks";
    dao::Connection::setQueryTimeout(1);
    otherDesk->beginTrans();
    other->execute(QStringLiteral("UPDATE Customers SET City = 'Held' WHERE ID = 1"), 128);

    auto mine = customer(db);
    mine->edit();
    set(*mine, "Name", QStringLiteral("Mine"));
    const auto refused = failureOf([&] { mine->update(); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number(), dao::ErrorCode::Locked);
    EXPECT_TRUE(refused->description().toLower().contains(QStringLiteral("(id = 1) in 'customers' is held by another user")))
        << refused->what();
    EXPECT_EQ(mine->editMode(), dao::EditMode::InProgress);

    // Once the other user lets go, the same save goes through.
    otherDesk->rollback();
    mine->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Mine"));
}

// The server stops and starts again: meanwhile every call names the lost
// connection and the server's reason; afterwards the next call opens the
// connection again by itself.
// A statement that is no write and outlasts the query time-out waited on
// nobody's record: it says the database did not answer in time, never that
// a record is locked.
TEST_P(TwoUsersTest, AReadThatOutlastsTheQueryTimeoutSaysSoAndNamesNoLock)
{
    if (!isPostgres())
        GTEST_SKIP() << "a server's statement time-out";
    dao::Connection::setQueryTimeout(1);
    for (const auto &[what, action] : std::vector<std::pair<const char *, std::function<void()>>>{
             {"a recordset", [&] { db->openRecordset(QStringLiteral("SELECT pg_sleep(30)"), dao::RecordsetType::Snapshot); }},
             {"an execute", [&] {
                  db->execute(QStringLiteral("UPDATE Customers SET City = City WHERE pg_sleep(30) IS NOT NULL"), 128);
              }}}) {
        const auto refused = failureOf(action);
        ASSERT_TRUE(refused) << what;
        EXPECT_EQ(refused->number(), dao::ErrorCode::OdbcCallFailed) << what << ": " << refused->what();
        EXPECT_TRUE(refused->description().contains(QStringLiteral("did not answer within the query time-out")))
            << what << ": " << refused->what();
        EXPECT_FALSE(refused->description().contains(dao::Error::standardText(dao::ErrorCode::Locked))) << what;
    }
    // The connection is still of use.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Customers WHERE ID = 1")).toInt(), 1);
}

TEST_P(TwoUsersTest, ALostConnectionOpensAgainOnceTheServerAnswers)
{
    if (!isPostgres())
        GTEST_SKIP() << "a server that stops and starts";
    QString reason;
    PostgresServer *server = DaoTestEnvironment::postgres(&reason);
    auto mine = customer(db);
    ASSERT_TRUE(server->halt());
    mine->edit();
    set(*mine, "Name", QStringLiteral("Mine"));
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { mine->update(); }, [&] { db->openRecordset(QStringLiteral("SELECT * FROM Customers"), 2); }}) {
        const auto failed = failureOf(call);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->number(), dao::ErrorCode::OdbcCallFailed);
        EXPECT_TRUE(failed->description().contains(QStringLiteral("lost"))) << failed->what();
    }
    EXPECT_EQ(mine->editMode(), dao::EditMode::InProgress);
    ASSERT_TRUE(server->resume());
    mine->update();
    EXPECT_FALSE(db->connection()->lost());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Mine"));
}

// While a statement waits, the program's events run: a statement they start
// on the waiting one's connection is refused, never run beside it from
// another thread; one on another connection runs.
TEST_P(TwoUsersTest, AStatementStartedDuringAWaitOnItsConnectionIsRefused)
{
    if (GetParam() == Backend::SqliteFile)
        GTEST_SKIP() << "a file database's statements do not wait";
    std::optional<dao::Error> nested;
    dao::Connection::setWaiter([&](const std::function<void()> &work, const std::function<void()> &) {
        nested = failureOf([&] { db->execute(QStringLiteral("UPDATE Customers SET City = 'Nested' WHERE ID = 1"), 128); });
        other->execute(QStringLiteral("UPDATE Customers SET Name = 'Other' WHERE ID = 3"), 128);
        work();
    });
    db->execute(QStringLiteral("UPDATE Customers SET City = 'Waited' WHERE ID = 2"), 128);
    dao::Connection::setWaiter(nullptr);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->number(), dao::ErrorCode::OdbcCallFailed);
    EXPECT_TRUE(nested->description().contains(QStringLiteral("busy with another statement"))) << nested->what();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers ORDER BY ID")).toString(), QStringLiteral("Oslo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 2")).toString(), QStringLiteral("Waited"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Customers WHERE ID = 3")).toString(), QStringLiteral("Other"));
    // The wait over, the connection takes statements again.
    db->execute(QStringLiteral("UPDATE Customers SET City = 'After' WHERE ID = 1"), 128);
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QStringLiteral("After"));
}

VELMO_ALL_BACKENDS(TwoUsersTest);
