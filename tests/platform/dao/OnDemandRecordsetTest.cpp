// Recordsets that read their rows only as they are reached (the data grid's).
#include "BackendTest.h"
#include "TestErrors.h"

#include "dao/Connection.h"
#include "dao/Error.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/script/ScriptRecordset.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <vector>

using namespace dao;

namespace {

constexpr int BigRows = 600; // more than two chunks

class OnDemand : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        run(QStringLiteral("CREATE TABLE Big (ID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
        QStringList rows;
        for (int i = 1; i <= BigRows; ++i)
            rows << QStringLiteral("(%1, 'n%1')").arg(i);
        run(QStringLiteral("INSERT INTO Big (ID, Name) VALUES ") + rows.join(QLatin1Char(',')));
    }

    std::shared_ptr<Recordset> openBig(const QString &where = QString())
    {
        return db->openRecordset(QStringLiteral("SELECT * FROM Big %1 ORDER BY ID").arg(where), RecordsetType::Dynaset,
                                 Option::FetchOnDemand);
    }
    static int id(const std::shared_ptr<Recordset> &rs) { return rs->fields()->item(0)->value().toInt(); }
};

} // namespace

TEST_P(OnDemand, MovesReadRowsOnlyAsTheyAreReachedAndTheServerCounts)
{
    auto rs = openBig();
    EXPECT_EQ(rs->rowsHeld(), Recordset::ChunkRows);
    EXPECT_EQ(rs->recordCount(), 1);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), BigRows);
    EXPECT_EQ(rs->rowsHeld(), Recordset::ChunkRows) << "the count did not read the rows";
    rs->moveFirst();
    EXPECT_EQ(id(rs), 1);

    rs->move(300);
    EXPECT_EQ(id(rs), 301);
    EXPECT_EQ(rs->absolutePosition(), 300);
    EXPECT_LT(rs->rowsHeld(), BigRows);

    rs->moveLast();
    EXPECT_EQ(id(rs), BigRows) << "reading the last record reads up to it";
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->canFetchMore());
    rs->movePrevious();
    EXPECT_EQ(id(rs), BigRows);
}

TEST_P(OnDemand, FindsReadOnAndBackwardFindsReadAll)
{
    auto rs = openBig();
    rs->findFirst(QStringLiteral("Name = 'n300'"));
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(id(rs), 300);
    EXPECT_LT(rs->rowsHeld(), BigRows);
    rs->findNext(QStringLiteral("ID > 598"));
    EXPECT_EQ(id(rs), 599);
    rs->findNext(QStringLiteral("ID = 3"));
    EXPECT_TRUE(rs->noMatch());

    auto other = openBig();
    other->findLast(QStringLiteral("ID < 3"));
    EXPECT_EQ(id(other), 2);
    EXPECT_EQ(other->rowsHeld(), BigRows);
}

TEST_P(OnDemand, EditsDeletesAndAddsWriteByKey)
{
    auto rs = openBig();
    ASSERT_TRUE(rs->updatable());
    rs->moveLast(); // counted, not read
    rs->edit();
    rs->fields()->item(1)->setValue(QStringLiteral("last"));
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Big WHERE ID = 600")).toString(), "last");

    rs->moveFirst();
    rs->deleteRecord();
    EXPECT_EQ(rs->heldValue(0, 0), QVariant()) << "a deleted row shows no values";
    EXPECT_TRUE(rs->heldRowDeleted(0));
    rs->moveNext();
    EXPECT_EQ(id(rs), 2);

    rs->addNew();
    rs->fields()->item(0)->setValue(1000);
    rs->fields()->item(1)->setValue(QStringLiteral("new"));
    rs->update();
    EXPECT_EQ(rs->rowsHeld(), BigRows + 1) << "the new row comes after every row of the result";
    rs->moveLast();
    EXPECT_EQ(id(rs), 1000);
    EXPECT_EQ(rs->recordCount(), BigRows);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Big")).toInt(), BigRows);
}

// A row added while rows of the result are still to be read comes after
// all of them, once.
TEST_P(OnDemand, ARowAddedWhileRowsArePendingComesAfterThemOnce)
{
    auto rs = openBig();
    ASSERT_LT(rs->rowsHeld(), BigRows);
    rs->addNew();
    rs->fields()->item(0)->setValue(1000);
    rs->fields()->item(1)->setValue(QStringLiteral("new"));
    rs->update();
    EXPECT_EQ(rs->rowsHeld(), BigRows + 1);
    QList<int> ids;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        ids << id(rs);
    ASSERT_EQ(ids.size(), BigRows + 1);
    EXPECT_EQ(ids.value(BigRows - 1), BigRows);
    EXPECT_EQ(ids.last(), 1000);
}

TEST_P(OnDemand, EmptyResultsAndRequery)
{
    auto rs = openBig(QStringLiteral("WHERE ID > 5000"));
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(daoErrorOf([&] { rs->moveLast(); }), 3021);
    EXPECT_EQ(rs->recordCount(), 0);

    auto all = openBig();
    all->moveLast();
    run(QStringLiteral("DELETE FROM Big WHERE ID > 10"));
    all->requery();
    EXPECT_EQ(all->rowsHeld(), 10);
    all->moveLast();
    EXPECT_EQ(all->recordCount(), 10);
    EXPECT_EQ(id(all), 10);
}


// A row the back end fails to produce part-way through the result: the rows
// held are never taken for the whole set. Each read past them raises the same
// error, MoveLast among them; a count once taken stays; Requery starts over.
TEST_P(OnDemand, ARowThatFailedToReadEndsNoResultAsIfComplete)
{
    if (isPostgres())
        GTEST_SKIP() << "the server fails the whole statement before any row comes";
    constexpr int Failing = 300; // in the second chunk
    // SQLite computes each row as it is stepped to: that one overflows its column's type.
    run(QStringLiteral("CREATE VIEW Cut AS SELECT ID, CASE WHEN ID = %1 THEN abs(-9223372036854775808) ELSE ID END "
                       "AS X FROM Big")
            .arg(Failing));
    const auto open = [this] {
        // In the table's order, unsorted: the server counts the rows without computing them.
        return db->openRecordset(QStringLiteral("SELECT * FROM Cut"), RecordsetType::Dynaset,
                                 Option::FetchOnDemand);
    };
    const struct {
        const char *title;
        bool countedFirst; // the server counted the rows before the failing one was reached
    } cases[] = {{"read in order", false}, {"counted first", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        auto rs = open();
        if (c.countedFirst) {
            rs->moveLast();
            ASSERT_EQ(rs->recordCount(), BigRows);
            rs->moveFirst();
        }
        int failure = 0;
        QString text;
        for (int read = 1; read <= BigRows && failure == 0; ++read) {
            try {
                ASSERT_EQ(id(rs), read);
                rs->moveNext();
            } catch (const Error &e) {
                failure = e.number();
                text = e.description();
                EXPECT_EQ(read, Failing - 1) << "raised by the move onto the failing row";
            }
        }
        ASSERT_NE(failure, 0) << "the failing row was read as if it were there";
        EXPECT_TRUE(text.contains(QStringLiteral("overflow"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_EQ(rs->rowsHeld(), Failing - 1);
        EXPECT_FALSE(rs->canFetchMore());
        EXPECT_TRUE(rs->readFailure());

        const std::vector<std::pair<const char *, std::function<void()>>> pastTheRows{
            {"MoveNext", [&] { rs->moveNext(); }},
            {"MoveLast", [&] { rs->moveLast(); }},
            {"Move", [&] { rs->move(5); }},
            {"FindLast", [&] { rs->findLast(QStringLiteral("ID > 0")); }},
            {"FindNext", [&] { rs->findNext(QStringLiteral("ID = 599")); }},
        };
        for (const auto &[move, action] : pastTheRows) {
            rs->moveToRow(rs->rowsHeld() - 1); // the last row read
            EXPECT_EQ(daoErrorOf(action), failure) << move;
            EXPECT_FALSE(rs->eof()) << move;
        }
        EXPECT_EQ(rs->recordCount(), c.countedFirst ? BigRows : Failing - 1) << "never fewer rows as if all";

        rs->requery();
        EXPECT_FALSE(rs->readFailure());
        EXPECT_EQ(id(rs), 1);
        EXPECT_EQ(rs->recordCount(), 1);
    }
}

// A script's MoveLast goes on to the last row's values: a row on the way
// that cannot be read raises its error at the move, and the current record
// stays where it was.
TEST_P(OnDemand, AScriptsMoveLastRaisesTheErrorOfARowItCannotReach)
{
    if (isPostgres())
        GTEST_SKIP() << "the server fails the whole statement before any row comes";
    run(QStringLiteral("CREATE VIEW Cut AS SELECT ID, CASE WHEN ID = 300 THEN abs(-9223372036854775808) ELSE ID END "
                       "AS X FROM Big"));
    script::ScriptRecordset rs(
        db->openRecordset(QStringLiteral("SELECT * FROM Cut"), RecordsetType::Dynaset, Option::FetchOnDemand));
    std::string text;
    try {
        rs.MoveLast(0);
    } catch (const Error &e) {
        text = e.description().toStdString();
    }
    EXPECT_NE(text.find("overflow"), std::string::npos) << text;
    EXPECT_EQ(rs.AbsolutePosition(), 0);
}

// A table opened on demand whose row fails to read within the first rows
// read: its count is still the server's, not the rows before the failure
// taken for the whole table.
TEST_P(OnDemand, ATableWhoseRowFailsToReadStillHasTheServersCount)
{
    if (isPostgres())
        GTEST_SKIP() << "the server fails the whole statement before any row comes";
    constexpr int Failing = 100; // in the first chunk, read as the table opens
    // A computed column added to the rows: SQLite computes it as each row is
    // read, and that row's overflows; the count does not compute it.
    run(QStringLiteral("CREATE TABLE Cut (ID INTEGER PRIMARY KEY)"));
    run(QStringLiteral("INSERT INTO Cut (ID) SELECT ID FROM Big"));
    run(QStringLiteral("ALTER TABLE Cut ADD COLUMN X INTEGER GENERATED ALWAYS AS "
                       "(CASE WHEN ID = %1 THEN abs(-9223372036854775808) ELSE ID END) VIRTUAL")
            .arg(Failing));
    auto rs = db->openRecordset(QStringLiteral("Cut"), RecordsetType::Table, Option::FetchOnDemand);
    ASSERT_EQ(rs->type(), RecordsetType::Table);
    EXPECT_EQ(rs->rowsHeld(), Failing - 1);
    EXPECT_TRUE(rs->readFailure());
    EXPECT_EQ(rs->recordCount(), BigRows);
}

TEST_P(OnDemand, StatementsRunWhileRowsArePendingAreKept)
{
    auto rs = openBig();
    ASSERT_TRUE(rs->canFetchMore());
    db->execute(QStringLiteral("UPDATE Big SET Name = 'kept' WHERE ID = 1"), Option::FailOnError);
    rs->moveLast();
    rs.reset();
    reopen();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Big WHERE ID = 1")).toString(), "kept");
}

namespace {
// Whether the process maps the file (SQLite's memory-mapped reads).
bool fileIsMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFileInfo(path).canonicalFilePath().toUtf8());
}
} // namespace

TEST_P(OnDemand, TheCountLeavesNoMapOfTheFileBehind)
{
    auto rs = openBig();
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), BigRows);
    if (GetParam() != Backend::SqliteFile)
        return;
    EXPECT_FALSE(fileIsMapped(name)) << "reads after the count go through plain reads again";
    QSqlQuery mapSize(db->connection()->database());
    ASSERT_TRUE(mapSize.exec(QStringLiteral("PRAGMA mmap_size")) && mapSize.next());
    EXPECT_EQ(mapSize.value(0).toLongLong(), 0);
    rs->move(-BigRows + 1);
    EXPECT_EQ(id(rs), 1) << "the rows read before the count are kept";
    rs->move(400);
    EXPECT_EQ(id(rs), 401) << "the rows after them are read on";
}

VELMO_ALL_BACKENDS(OnDemand);

// The count reads the pages the statement has not reached: a file cut short
// under it (a copy over it, a sync client) is an error naming the file, not
// a signal that ends the program.
TEST_P(OnDemand, ACountOverAFileCutShortUnderItNamesTheFile)
{
    if (GetParam() != Backend::SqliteFile)
        GTEST_SKIP() << "a file of this process's own";
    run(QStringLiteral("UPDATE Big SET Name = '%1'").arg(QString(200, QLatin1Char('x'))));
    reopen(); // no page of the table held in memory
    auto rs = openBig();
    ASSERT_TRUE(rs->canFetchMore()) << "the statement is still open";
    {
        QFile file(name);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    try {
        rs->moveLast();
        ADD_FAILURE() << "counted a file cut short";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 3043);
        EXPECT_TRUE(e.description().contains(name)) << e.what();
    }
    EXPECT_FALSE(fileIsMapped(name));
}

namespace {
QVariant pageCacheSize(const std::shared_ptr<Database> &db)
{
    QSqlQuery size(db->connection()->database());
    return size.exec(QStringLiteral("PRAGMA cache_size")) && size.next() ? size.value(0) : QVariant();
}
} // namespace

// The count of one table runs with a small page cache of its own; the
// connection's setting, whatever it is, comes back after any count.
TEST_P(OnDemand, ACountGivesTheConnectionItsPageCacheBack)
{
    if (GetParam() != Backend::SqliteFile)
        GTEST_SKIP() << "SQLite's page cache";
    const std::vector<std::pair<const char *, QString>> counted{
        {"one table", QStringLiteral("SELECT * FROM Big ORDER BY ID")},
        {"one table with a subquery", QStringLiteral("SELECT * FROM Big WHERE ID IN (SELECT ID FROM Big WHERE ID > 10)")},
        {"a join", QStringLiteral("SELECT a.ID FROM Big a JOIN Big b ON b.ID = a.ID")},
    };
    for (const auto &[what, sql] : counted) {
        run(QStringLiteral("PRAGMA cache_size = -3000"));
        auto rs = db->openRecordset(sql, RecordsetType::Dynaset, Option::FetchOnDemand);
        ASSERT_TRUE(rs->canFetchMore()) << what;
        rs->moveLast();
        EXPECT_GT(rs->recordCount(), 0) << what;
        EXPECT_EQ(pageCacheSize(db).toInt(), -3000) << what;
    }

    // A count the file refuses gives it back too.
    run(QStringLiteral("UPDATE Big SET Name = '%1'").arg(QString(200, QLatin1Char('x'))));
    reopen();
    run(QStringLiteral("PRAGMA cache_size = -3000"));
    auto rs = openBig();
    {
        QFile file(name);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    EXPECT_THROW(rs->moveLast(), Error);
    EXPECT_EQ(pageCacheSize(db).toInt(), -3000) << "after a file cut short";
}

// Inside a transaction the count keeps the connection's page cache: a smaller
// one, full of the transaction's changed pages, would make SQLite write them
// into the file before the commit to find room for the pages it counts.
TEST_P(OnDemand, ACountInsideATransactionWritesNothingToTheFile)
{
    if (GetParam() != Backend::SqliteFile)
        GTEST_SKIP() << "SQLite's page cache";
    run(QStringLiteral("CREATE TABLE Wide (ID INTEGER PRIMARY KEY, Note VARCHAR(1000))"));
    QStringList rows;
    for (int i = 1; i <= 1000; ++i)
        rows << QStringLiteral("(%1, '%2')").arg(i).arg(QString(1000, QLatin1Char('w')));
    run(QStringLiteral("INSERT INTO Wide (ID, Note) VALUES ") + rows.join(QLatin1Char(',')));
    struct Transaction {
        const char *whose;
        std::function<void()> begin, rollback;
    };
    const std::vector<Transaction> transactions{
        {"the workspace's", [this] { db->connection()->beginTransaction(); }, [this] { db->connection()->rollback(); }},
        {"one a statement began", [this] { run(QStringLiteral("BEGIN")); }, [this] { run(QStringLiteral("ROLLBACK")); }},
    };
    for (const auto &[whose, begin, rollback] : transactions) {
        reopen(); // no page of Wide held in memory
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        begin();
        // Many more changed pages than a small cache holds.
        run(QStringLiteral("UPDATE Big SET Name = '%1'").arg(QString(2000, QLatin1Char('y'))));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Wide"), RecordsetType::Dynaset, Option::FetchOnDemand);
        ASSERT_TRUE(rs->canFetchMore()) << whose;
        rs->moveLast();
        EXPECT_EQ(rs->recordCount(), 1000) << whose;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == before) << whose << ": the file holds only what was committed";
        file.close();
        rs.reset();
        rollback();
    }
}
