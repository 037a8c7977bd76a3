// Navigation, RecordCount, AbsolutePosition and bookmarks on every back end.
#include "BackendTest.h"
#include "TestErrors.h"

#include "dao/Error.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"

#include <QDate>

using namespace dao;

namespace {

class Navigation : public BackendTest {};

// The name of the current row. The lower-case key also finds a column selected as "Name", since
// field lookup ignores case.
QString nameOf(const std::shared_ptr<Recordset> &rs)
{
    return rs->fields()->item(QStringLiteral("name"))->value().toString();
}

} // namespace

TEST_P(Navigation, OpeningSequenceAndRecordCountRule)
{
    // The program's sequence after opening: MoveLast 0 then MoveFirst, errors ignored.
    for (int type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(type);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Customers ORDER BY ID"), type);
        // The count covers the rows reached so far, not the size of the result: 1 after opening, 3
        // after two moves, and all 6 once moveLast has been to the end.
        EXPECT_EQ(rs->recordCount(), 1) << "only the first row is reached after opening";
        rs->moveNext();
        rs->moveNext();
        EXPECT_EQ(rs->recordCount(), 3);
        rs->moveLast(0);
        EXPECT_EQ(rs->recordCount(), 6);
        // Going back to the first row must leave the usual starting state: position 0, counted
        // from zero, and not at BOF.
        rs->moveFirst();
        EXPECT_EQ(nameOf(rs), QStringLiteral("Smith"));
        EXPECT_EQ(rs->absolutePosition(), 0);
        EXPECT_FALSE(rs->bof());
    }
    // A table-type recordset knows its count at once.
    auto table = db->openRecordset(QStringLiteral("Customers"));
    // The conditional binds last: PostgreSQL and SQLite over ODBC give a dynaset, any other back
    // end a table. The count is checked for the table alone, as a dynaset has only reached its
    // first row here.
    EXPECT_EQ(table->type(), isPostgres() || GetParam() == Backend::SqliteOdbc ? RecordsetType::Dynaset : RecordsetType::Table);
    if (table->type() == RecordsetType::Table) {
        EXPECT_EQ(table->recordCount(), 6);
    }
}

TEST_P(Navigation, BofEofAndMoves)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT ID, Name FROM Customers ORDER BY ID"), RecordsetType::Snapshot);
    // Stepping back from the first row is allowed and lands on BOF, at position -1. Only the next
    // step back, with no record to leave, raises 3021, and moveNext then returns to the first row.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(daoErrorOf([&] { rs->movePrevious(); }), 3021);
    rs->moveNext();
    EXPECT_EQ(nameOf(rs), QStringLiteral("Smith"));

    // Move is relative; RsGo is MoveFirst + Move(n - 1); beyond the end is EOF.
    rs->moveFirst();
    // From ID 1, three forward is ID 4 and two back is ID 2. Ten more would pass the sixth row, so
    // the move stops at EOF without an error; reading a value or moving on from there raises 3021.
    rs->move(3);
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 4);
    rs->move(-2);
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 2);
    rs->move(10);
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(daoErrorOf([&] { rs->fields()->item(0)->value(); }), 3021);
    EXPECT_EQ(daoErrorOf([&] { rs->moveNext(); }), 3021);

    // After MoveLast, Move 1 leaves the recordset at EOF.
    rs->moveLast();
    rs->move(1);
    EXPECT_TRUE(rs->eof());
    // EOF lies just after the last row, so one step back is ID 6 again.
    rs->movePrevious();
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 6);
}

TEST_P(Navigation, EmptyRecordsetIsAtBofAndEof)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Customers WHERE ID > 100"), RecordsetType::Dynaset);
    // With no rows both ends are true at once, which is how a caller recognises an empty result.
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(daoErrorOf([&] { rs->moveLast(); }), 3021);
    EXPECT_EQ(daoErrorOf([&] { rs->moveFirst(); }), 3021);
    EXPECT_EQ(daoErrorOf([&] { rs->findFirst(QStringLiteral("ID = 1")); }), 3021);
    // The failed moves and the failed search must not have changed the count.
    EXPECT_EQ(rs->recordCount(), 0);
}

TEST_P(Navigation, ForwardOnlyKeepsDaoLimits)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT ID FROM Customers ORDER BY ID"), RecordsetType::ForwardOnly);
    // Everything that needs an earlier row or a jump to the end raises 3251. These calls are made
    // on the first row, and the check on ID 1 further down proves that none of them moved the
    // cursor.
    EXPECT_EQ(daoErrorOf([&] { rs->moveLast(); }), 3251);
    EXPECT_EQ(daoErrorOf([&] { rs->moveFirst(); }), 3251);
    EXPECT_EQ(daoErrorOf([&] { rs->movePrevious(); }), 3251);
    EXPECT_EQ(daoErrorOf([&] { rs->move(-1); }), 3251);
    EXPECT_EQ(daoErrorOf([&] { rs->findFirst(QStringLiteral("ID = 2")); }), 3251);
    EXPECT_EQ(daoErrorOf([&] { rs->bookmark(); }), 3251);
    EXPECT_FALSE(rs->bookmarkable());
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 1) << "stays on its first record";
    EXPECT_EQ(rs->recordCount(), 1);
    // Two forward from ID 1 is ID 3, and one more is ID 4, so four rows have been visited.
    rs->move(2);
    rs->moveNext();
    EXPECT_EQ(rs->recordCount(), 4) << "counts only the records visited";
    // Rows come as the cursor moves; other statements may run meanwhile.
    int walked = 0;
    // The walk starts on ID 4 and passes 4, 5 and 6, which makes three rounds. Each runs an update
    // while the cursor is still open.
    while (!rs->eof()) {
        db->execute(QStringLiteral("UPDATE Notes SET N = N + 1"), 128);
        rs->moveNext();
        ++walked;
    }
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(rs->recordCount(), 6);
    // Three updates added 1 each, so the highest N was 2 before the loop; a lost or repeated
    // update would show here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(N) FROM Notes")).toInt(), 5);
    // Requery is the one way back to the first row for this type, as moveFirst is refused.
    rs->requery();
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 1);
}

// A row the back end fails to produce part-way through a forward-only read:
// each move after it fails too, none goes on past the lost row as if it had
// been read, and a requery reads from the start again.
TEST_P(Navigation, ForwardOnlyNeverSkipsARowThatFailedToRead)
{
    if (isPostgres())
        GTEST_SKIP() << "the server fails the whole statement before any row comes";
    // SQLite computes each row as it is stepped to: the second one overflows.
    auto rs = db->openRecordset(
        QStringLiteral("SELECT ID, CASE WHEN ID = 2 THEN abs(-9223372036854775808) ELSE ID END AS X FROM Customers "
                       "ORDER BY ID"),
        RecordsetType::ForwardOnly);
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 1);
    // The exact code is not fixed by the test; it must be an error, and the later moves must
    // repeat the same one.
    const int failure = daoErrorOf([&] { rs->moveNext(); });
    EXPECT_NE(failure, 0);
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(daoErrorOf([&] { rs->moveNext(); }), failure) << "move " << again;
        // A failed read must not look like the end of the data, or a loop on eof() would take a
        // cut result for a complete one.
        EXPECT_FALSE(rs->eof());
    }
    rs->requery();
    EXPECT_EQ(rs->fields()->item(0)->value().toInt(), 1);
}

TEST_P(Navigation, BookmarksRestoreAndExpireOnRequery)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Customers ORDER BY ID"), RecordsetType::Dynaset);
    ASSERT_TRUE(rs->bookmarkable());
    // Two forward from the first row puts the bookmark on ID 3; after moveLast has gone to the
    // end, setting it must come back there.
    rs->move(2);
    const QVariant mark = rs->bookmark();
    rs->moveLast();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->fields()->item(QStringLiteral("ID"))->value().toInt(), 3);
    EXPECT_EQ(daoErrorOf([&] { rs->setBookmark(QByteArray("junk")); }), 3159);
    // A requery builds the rows anew and starts at the first one. The old bookmark is then refused
    // with 3159, just like the junk bytes, although the row with ID 3 still exists.
    rs->requery();
    EXPECT_EQ(rs->fields()->item(QStringLiteral("ID"))->value().toInt(), 1);
    EXPECT_EQ(daoErrorOf([&] { rs->setBookmark(mark); }), 3159);
}

TEST_P(Navigation, FieldsByNameAndPosition)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT ID, Name, City, Born, Balance, Active, Name & '/' & City AS Label FROM Customers ORDER BY ID"),
                                RecordsetType::Snapshot);
    auto fields = rs->fields();
    ASSERT_EQ(fields->count(), 7);
    // Names match whatever their case, and positions count from 0, so City is 2.
    EXPECT_EQ(fields->item(QStringLiteral("CITY"))->ordinalPosition(), 2);
    EXPECT_EQ(daoErrorOf([&] { fields->item(QStringLiteral("Customers.City")); }), 3265) << "a qualified name is not the column";
    // Seven columns have positions 0 to 6, so 7 is the first one out of range.
    EXPECT_EQ(daoErrorOf([&] { fields->item(7); }), 3265);
    struct Expected {
        const char *name;
        int type;
        int size;
    };
    // The type code and size expected for each column taken straight from Customers. Label is left
    // out because it is computed and has no source table.
    const Expected expected[] = {{"ID", 4, 4}, {"Name", 10, 50}, {"City", 10, 40}, {"Born", 8, 8}, {"Balance", 7, 8}, {"Active", 1, 1}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        auto f = fields->item(QString::fromLatin1(e.name));
        EXPECT_EQ(f->type(), e.type);
        EXPECT_EQ(f->size(), e.size);
        // Compared in lower case because back ends differ here: PostgreSQL folds unquoted names to
        // lower case.
        EXPECT_EQ(f->sourceTable().toLower(), QStringLiteral("customers"));
    }
    EXPECT_EQ(fields->item(QStringLiteral("Label"))->value().toString(), QStringLiteral("Smith/Oslo"));
    EXPECT_EQ(fields->item(QStringLiteral("Born"))->value().toDate(), QDate(1980, 1, 15));
    EXPECT_TRUE(fields->item(QStringLiteral("Active"))->value().toBool());
    // Moves from ID 1 to ID 4, a customer without a city. The fields object fetched at the start
    // follows the current row, so it is not fetched again.
    rs->move(3);
    EXPECT_TRUE(fields->item(QStringLiteral("City"))->value().isNull());
    EXPECT_EQ(fields->item(QStringLiteral("Label"))->value().toString(), QStringLiteral("Adams/")) << "& treats Null as \"\"";
}

VELMO_ALL_BACKENDS(Navigation);

TEST_P(Navigation, LongTextInComputedColumnsIsNotCut)
{
    // Body is read both directly and through an expression. The added letter makes the second
    // value 1001 characters, so a cut at either length shows in the size.
    const QString longText(1000, QLatin1Char('x'));
    run(QStringLiteral("CREATE TABLE Memo (ID INTEGER PRIMARY KEY, Body TEXT)"));
    run(QStringLiteral("INSERT INTO Memo VALUES (1, '%1')").arg(longText));
    auto rs = db->openRecordset(QStringLiteral("SELECT Body, Body & 'y' AS Longer FROM Memo"), RecordsetType::Snapshot);
    EXPECT_EQ(rs->fields()->item(0)->value().toString().size(), 1000);
    EXPECT_EQ(rs->fields()->item(QStringLiteral("Longer"))->value().toString().size(), 1001);
}

TEST_P(Navigation, ManyRowsReadBackWhereverTheyAreHeld)
{
    constexpr int Rows = 900; // 4 500 values: the rows held span several blocks
    run(QStringLiteral("CREATE TABLE Many (ID INTEGER PRIMARY KEY, Name VARCHAR(20), City VARCHAR(20), "
                       "Born DATE, Balance DOUBLE PRECISION)"));
    // These three functions give the values for row i, both for the insert and for the checks, so
    // the two cannot drift apart. City is NULL for every fifth row; otherwise row 12 gets "c2".
    const auto city = [](int i) { return i % 5 == 0 ? QString() : QStringLiteral("c%1").arg(i % 10); };
    // The day stays within 1 to 28, so it exists in every month. Row 1 gives 2 February 1951.
    const auto born = [](int i) { return QDate(1950 + i % 50, i % 12 + 1, i % 28 + 1); };
    // Quarters are exact in binary, so the values survive the trip through SQL text. Row 3 gives
    // 0.75, row 7 NULL.
    const auto balance = [](int i) { return i % 7 == 0 ? QVariant() : QVariant(i * 0.25); };
    QStringList rows;
    // Builds one tuple per row, to be sent in a single INSERT. The first is (1, 'n1', 'c1',
    // #02/02/1951#, 0.25); date literals put the month first.
    for (int i = 1; i <= Rows; ++i)
        rows << QStringLiteral("(%1, 'n%1', %2, #%3#, %4)")
                    .arg(i)
                    .arg(city(i).isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + city(i) + QLatin1Char('\''))
                    .arg(born(i).toString(QStringLiteral("MM/dd/yyyy")))
                    .arg(balance(i).isNull() ? QStringLiteral("NULL") : balance(i).toString());
    run(QStringLiteral("INSERT INTO Many (ID, Name, City, Born, Balance) VALUES ") + rows.join(QLatin1Char(',')));

    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Many ORDER BY ID"), RecordsetType::Dynaset);
    const auto fields = rs->fields();
    int i = 0;
    for (; !rs->eof(); rs->moveNext()) {
        ++i;
        SCOPED_TRACE(i);
        // An assertion that stops the test, because once the ID is off by one row each check after
        // it would fail too.
        ASSERT_EQ(fields->item(0)->value().toInt(), i);
        EXPECT_EQ(fields->item(1)->value().toString(), QStringLiteral("n%1").arg(i));
        // Null is checked on its own, since a Null also reads as an empty text or as 0 and the
        // value checks alone would not tell them apart.
        EXPECT_EQ(fields->item(2)->value().isNull(), city(i).isNull());
        EXPECT_EQ(fields->item(2)->value().toString(), city(i));
        EXPECT_EQ(fields->item(3)->value().toDate(), born(i));
        EXPECT_EQ(fields->item(4)->value().isNull(), balance(i).isNull());
        EXPECT_DOUBLE_EQ(fields->item(4)->value().toDouble(), balance(i).toDouble());
    }
    // Without this, a recordset that ended early would pass, as the loop checks only the rows it
    // gets.
    EXPECT_EQ(i, Rows);

    // A row far into the store is written and read back, and so after Requery.
    rs->moveFirst();
    // 700 rows on from ID 1 is ID 701. The new value is read back first from the open recordset,
    // then after requery() from freshly fetched rows.
    rs->move(700);
    rs->edit();
    fields->item(QStringLiteral("Name"))->setValue(QStringLiteral("changed"));
    rs->update();
    EXPECT_EQ(fields->item(QStringLiteral("Name"))->value().toString(), QStringLiteral("changed"));
    rs->requery();
    // Requery went back to the first row, so the same move is needed to reach ID 701 again, as the
    // ID check below confirms.
    rs->move(700);
    EXPECT_EQ(fields->item(QStringLiteral("Name"))->value().toString(), QStringLiteral("changed"));
    EXPECT_EQ(fields->item(0)->value().toInt(), 701);

    // TOP n PERCENT keeps the first rows only.
    auto top = db->openRecordset(QStringLiteral("SELECT TOP 50 PERCENT * FROM Many ORDER BY ID"), RecordsetType::Snapshot);
    // The count is complete only after the last row has been reached. Half of 900 is 450, so the
    // last row kept must be ID 450, named n450.
    top->moveLast();
    EXPECT_EQ(top->recordCount(), Rows / 2);
    EXPECT_EQ(top->fields()->item(0)->value().toInt(), Rows / 2);
    EXPECT_EQ(top->fields()->item(1)->value().toString(), QStringLiteral("n%1").arg(Rows / 2));
}
