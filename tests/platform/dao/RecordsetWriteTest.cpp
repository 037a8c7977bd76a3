// Finding, editing, adding and deleting on every back end, and the failures that must leave data alone.
#include "BackendTest.h"
#include "DefaultLocale.h"
#include "TestErrors.h"

#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/FieldType.h"
#include "dao/TableDefs.h"

#include <QDate>

using namespace dao;

namespace {

// Runs recordsets through finds, edits, additions and deletions, and checks the outcome both in
// the open recordset and in the database behind it. A write goes through edit() or addNew(), then
// set() for the columns, then update(). set() refuses a value that does not fit the column's type
// or length, update() meets the constraints of the table, and cancelUpdate() drops a write that
// failed. The fixture supplies the connection, and run() and scalar() reach the tables without
// passing through the recordset under test. Errors are compared by their DAO number.
class Writing : public BackendTest {
protected:
    // The tests rely on this order: the six rows hold IDs 1 to 6, so position and ID go together
    // until a test changes the table. Dynaset is the default because a snapshot or a forward-only
    // recordset refuses writes.
    std::shared_ptr<Recordset> customers(int type = RecordsetType::Dynaset)
    {
        return db->openRecordset(QStringLiteral("SELECT * FROM Customers ORDER BY ID"), type);
    }
    // Reads from the current record, so it raises 3021 when there is none and 3167 when that
    // record was deleted. Several tests call it just for that error.
    static QVariant value(const std::shared_ptr<Recordset> &rs, const char *field)
    {
        return rs->fields()->item(QString::fromLatin1(field))->value();
    }
    // Needs an edit() or addNew() in progress, otherwise it raises 3020. A value that cannot be
    // converted fails here, before update() sends anything.
    static void set(const std::shared_ptr<Recordset> &rs, const char *field, const QVariant &v)
    {
        rs->fields()->item(QString::fromLatin1(field))->setValue(v);
    }
};

} // namespace

TEST_P(Writing, FindMovesToMatchesAndKeepsPlaceOnNoMatch)
{
    auto rs = customers();
    rs->findFirst(QStringLiteral("City = 'Oslo'"));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(value(rs, "ID").toInt(), 1);
    // Oslo is the city of IDs 1, 3 and 6, so the four searches land on 1, 3, 6 and, going back
    // from 6, on 3 again.
    rs->findNext(QStringLiteral("City = 'Oslo'"));
    EXPECT_EQ(value(rs, "ID").toInt(), 3);
    rs->findLast(QStringLiteral("City = 'Oslo'"));
    EXPECT_EQ(value(rs, "ID").toInt(), 6);
    rs->findPrevious(QStringLiteral("City = 'Oslo'"));
    EXPECT_EQ(value(rs, "ID").toInt(), 3);
    rs->findNext(QStringLiteral("Born >= #01/01/1990# And Name Like 'O*'"));
    EXPECT_TRUE(rs->noMatch()) << "O'Brien is the current record, the search starts after it";
    EXPECT_EQ(value(rs, "ID").toInt(), 3);
    // The doubled quotes make this one literal, x' Or 'a'='a. Were the literal to end at the first
    // of them, the Or would be true for any row and noMatch() would be false.
    rs->findFirst(QStringLiteral("Name = 'x'' Or ''a''=''a'"));
    EXPECT_TRUE(rs->noMatch());
    // An unknown column and a malformed criterion have different numbers: 3070 for the name, 3077
    // for the syntax.
    EXPECT_EQ(daoErrorOf([&] { rs->findFirst(QStringLiteral("Nope = 1")); }), 3070);
    EXPECT_EQ(daoErrorOf([&] { rs->findFirst(QStringLiteral("ID = = 1")); }), 3077);
}

TEST_P(Writing, EditAddDeleteRoundTripKeepsQuotesAsData)
{
    auto rs = customers();
    rs->findFirst(QStringLiteral("ID = 2"));
    rs->edit();
    set(rs, "Name", QStringLiteral("Jones'); DROP TABLE Customers; --"));
    set(rs, "Balance", QStringLiteral("42.25")); // text converts to the column's type
    set(rs, "City", QVariant());                  // Empty stores Null
    // These are DAO's optional arguments spelled out: 1 is the regular kind of update, false means
    // no forcing over another user's change.
    rs->update(1, false);
    EXPECT_EQ(value(rs, "Name").toString(), QStringLiteral("Jones'); DROP TABLE Customers; --"));

    rs->addNew();
    set(rs, "ID", 7);
    set(rs, "Name", QStringLiteral("D'Arcy \"Q\""));
    set(rs, "Born", QStringLiteral("2001-05-06"));
    set(rs, "Active", QStringLiteral("True"));
    rs->update();
    EXPECT_EQ(value(rs, "ID").toInt(), 2) << "the record current before AddNew stays current";
    // The record was added after the recordset was opened and is still reached as the last one;
    // the count goes from 6 to 7.
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 7);
    EXPECT_EQ(value(rs, "Name").toString(), QStringLiteral("D'Arcy \"Q\""));

    rs->findFirst(QStringLiteral("ID = 4"));
    rs->deleteRecord();
    EXPECT_EQ(daoErrorOf([&] { value(rs, "ID"); }), 3167) << "the deleted record stays current until a move";
    // Moving on from the deleted record lands on the next one left, ID 5.
    rs->moveNext();
    EXPECT_EQ(value(rs, "ID").toInt(), 5);

    // A new recordset after reopening shows what was stored, not the rows that rs held in memory.
    reopen();
    auto again = customers(RecordsetType::Snapshot);
    again->moveLast();
    // Six rows, one added and one deleted, make six again.
    EXPECT_EQ(again->recordCount(), 6);
    again->findFirst(QStringLiteral("ID = 2"));
    EXPECT_EQ(value(again, "Name").toString(), QStringLiteral("Jones'); DROP TABLE Customers; --"));
    EXPECT_DOUBLE_EQ(value(again, "Balance").toDouble(), 42.25);
    EXPECT_TRUE(value(again, "City").isNull());
    again->findFirst(QStringLiteral("ID = 7"));
    EXPECT_EQ(value(again, "Name").toString(), QStringLiteral("D'Arcy \"Q\""));
    // Born was given as text in ISO form and comes back as a date, as Active comes back as a
    // Boolean from the text True.
    EXPECT_EQ(value(again, "Born").toDate(), QDate(2001, 5, 6));
    EXPECT_TRUE(value(again, "Active").toBool());
    again->findFirst(QStringLiteral("ID = 4"));
    EXPECT_TRUE(again->noMatch());
}

TEST_P(Writing, DeletedRowsLeaveCountsPositionsAndBookmarks)
{
    auto rs = customers();
    // Two steps on from the first record, so ID 3 is current. Its bookmark has to be taken now,
    // while the record still exists.
    rs->move(2);
    const QVariant third = rs->bookmark();
    rs->deleteRecord();
    // A deleted record that is still current has no position.
    EXPECT_EQ(rs->absolutePosition(), -1);
    rs->movePrevious();
    EXPECT_EQ(value(rs, "ID").toInt(), 2);
    rs->moveNext();
    EXPECT_EQ(value(rs, "ID").toInt(), 4) << "moves pass over the deleted row";
    // Positions count from 0 over the rows left: IDs 1, 2 and 4 are at 0, 1 and 2, so ID 4 takes
    // the place ID 3 had.
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(daoErrorOf([&] { rs->setBookmark(third); }), 3167);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 5);
    rs->findFirst(QStringLiteral("ID = 3"));
    EXPECT_TRUE(rs->noMatch());
}

TEST_P(Writing, TableWithoutKeyIsWrittenByItsOriginalValues)
{
    // Notes has two rows and no key, so a write can find its row only by the values that were read
    // from it.
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Notes ORDER BY N"), RecordsetType::Dynaset);
    ASSERT_TRUE(rs->updatable());
    rs->moveLast();
    rs->edit();
    set(rs, "Txt", QStringLiteral("changed"));
    rs->update();
    rs->moveFirst();
    rs->deleteRecord();
    // The edit went to the last row and the delete to the first. One row left, holding the changed
    // text, shows that neither write touched the other row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Txt FROM Notes")).toString(), QStringLiteral("changed"));
}

TEST_P(Writing, RefusalsLeaveTheDatabaseUnchanged)
{
    // Read-only kinds of recordset.
    for (int type : {RecordsetType::Snapshot, RecordsetType::ForwardOnly}) {
        auto rs = customers(type);
        // The refusal comes from edit() itself, before any value could be set.
        EXPECT_EQ(daoErrorOf([&] { rs->edit(); }), 3027);
        EXPECT_EQ(daoErrorOf([&] { rs->addNew(); }), 3027);
        EXPECT_EQ(daoErrorOf([&] { rs->deleteRecord(); }), 3027);
    }
    // Rows that combine two tables can be opened as a dynaset but not written.
    auto joined = db->openRecordset(QStringLiteral("SELECT c.Name, n.Txt FROM Customers c, Notes n"), RecordsetType::Dynaset);
    EXPECT_FALSE(joined->updatable());

    auto rs = customers();
    EXPECT_EQ(daoErrorOf([&] { set(rs, "Name", QStringLiteral("x")); }), 3020) << "no Edit in progress";
    rs->edit();
    // A refused value does not end the edit: the sets that follow run under the same edit().
    EXPECT_EQ(daoErrorOf([&] { set(rs, "Balance", QStringLiteral("lots")); }), 3421);
    // The text is a valid number, but 1.5e20 lies far outside the range of an integer, even one of
    // 64 bits (about 9.2e18).
    EXPECT_EQ(daoErrorOf([&] { set(rs, "ID", QStringLiteral("1.5e20")); }), 3421);
    // The refusal names the value, the column and its type.
    try {
        set(rs, "Born", QStringLiteral("next Tuesday"));
        // Reached only when set() raised nothing; without it the test would pass in silence.
        ADD_FAILURE() << "a text that is no date was taken";
    } catch (const dao::Error &e) {
        EXPECT_EQ(e.number(), 3421);
        for (const char *part : {"\"next Tuesday\"", "Born", "Date"})
            EXPECT_TRUE(e.description().contains(QLatin1String(part), Qt::CaseInsensitive)) << e.description().toStdString();
    }
    // 41 characters are one too many. The length is checked when the value is set, not left to the
    // database.
    EXPECT_EQ(daoErrorOf([&] { set(rs, "City", QString(41, QLatin1Char('x'))); }), 3163) << "City is VARCHAR(40)";
    set(rs, "Name", QVariant()); // NOT NULL: the back end refuses at Update
    // This refusal is the database's own, so the test asks only for some error and not for one
    // number.
    EXPECT_NE(daoErrorOf([&] { rs->update(); }), 0);
    EXPECT_EQ(rs->editMode(), 1) << "a failed Update keeps the edit";
    // Dropping the edit brings back the stored values, so Name reads Smith and not the Null that
    // was refused.
    rs->cancelUpdate();
    EXPECT_EQ(value(rs, "Name").toString(), QStringLiteral("Smith"));

    rs->addNew();
    set(rs, "ID", 1); // duplicate key
    set(rs, "Name", QStringLiteral("Twin"));
    EXPECT_EQ(daoErrorOf([&] { rs->update(); }), 3022);
    rs->cancelUpdate();
    // The refused addition must show neither in the recordset's count nor in the table, and the
    // row that owns the key must keep its name.
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Smith"));
    // The recordset is still usable after the failures.
    rs->moveFirst();
    rs->edit();
    set(rs, "City", QStringLiteral("Tromsø"));
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QStringLiteral("Tromsø"));
}

// The boundaries of a write: a text exactly as long as its column fits; a
// record added while the recordset stood past its end leaves it there, one
// added on the last record leaves that record current.
TEST_P(Writing, WritesAtTheirBoundaries)
{
    auto rs = customers();
    // A newly opened recordset stands on its first record, so this edits ID 1.
    rs->edit();
    set(rs, "City", QString(40, QLatin1Char('x')));
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 1")).toString(), QString(40, QLatin1Char('x')));

    rs->moveLast();
    rs->moveNext();
    ASSERT_TRUE(rs->eof());
    // Adding needs no current record, so it works at the end of the recordset as well.
    rs->addNew();
    set(rs, "ID", 7);
    set(rs, "Name", QStringLiteral("Past the end"));
    rs->update();
    EXPECT_TRUE(rs->eof());
    // Still past the end after the addition, so there is no current record to read (3021).
    EXPECT_EQ(daoErrorOf([&] { value(rs, "ID"); }), 3021);
    rs->moveLast();
    EXPECT_EQ(value(rs, "Name").toString(), QStringLiteral("Past the end"));

    rs->addNew();
    set(rs, "ID", 8);
    set(rs, "Name", QStringLiteral("On the last"));
    rs->update();
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(value(rs, "ID").toInt(), 7);
    // The new record comes after the one that stayed current, so moveLast() goes from ID 7 to ID
    // 8.
    rs->moveLast();
    EXPECT_EQ(value(rs, "ID").toInt(), 8);
}

TEST_P(Writing, ChangedByAnotherUserIsReported)
{
    auto rs = customers();
    // Deletes the row behind the recordset's back; rs was opened before and still stands on ID 1.
    run(QStringLiteral("DELETE FROM Customers WHERE ID = 1"));
    // edit() succeeds although the row is gone. The loss shows at update(), when the row to change
    // cannot be found.
    rs->edit();
    set(rs, "Name", QStringLiteral("Ghost"));
    EXPECT_EQ(daoErrorOf([&] { rs->update(); }), 3197);
    rs->cancelUpdate();
    // A delete that finds no row must be reported as well, not pass as done.
    EXPECT_EQ(daoErrorOf([&] { rs->deleteRecord(); }), 3197);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 5);
}

TEST_P(Writing, AddNewReadsBackTheKeyTheDatabaseMade)
{
    // SQLite numbers an INTEGER PRIMARY KEY by itself; PostgreSQL needs SERIAL for that.
    run(isPostgres() ? QStringLiteral("CREATE TABLE Auto (ID SERIAL PRIMARY KEY, V VARCHAR(10) DEFAULT 'new')")
                     : QStringLiteral("CREATE TABLE Auto (ID INTEGER PRIMARY KEY, V VARCHAR(10) DEFAULT 'new')"));
    auto rs = db->openRecordset(QStringLiteral("Auto"), RecordsetType::Dynaset);
    for (int i = 0; i < 2; ++i) {
        // No column is set, so the key and the default of V both come from the database.
        rs->addNew();
        rs->update();
    }
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(value(rs, "ID").toInt(), 2);
    // This update can reach the right row only if the key made by the database was read back into
    // the recordset.
    rs->edit();
    set(rs, "V", QStringLiteral("second"));
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT V FROM Auto WHERE ID = 2")).toString(), QStringLiteral("second"));
}

// SQLite keeps REAL as an 8-byte float: the field is a Double and keeps all 15
// digits. PostgreSQL's real is a 4-byte float and stays a Single.
TEST_P(Writing, RealColumnsKeepTheirBackEndsPrecision)
{
    run(QStringLiteral("CREATE TABLE Prices (ID INTEGER PRIMARY KEY, Price REAL)"));
    const double price = 1234.56789012345;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Prices"), RecordsetType::Dynaset);
    rs->addNew();
    set(rs, "ID", 1);
    set(rs, "Price", price);
    rs->update();
    // Reopening makes sure the price is read from the database and not from the row just written.
    reopen();
    rs = db->openRecordset(QStringLiteral("SELECT * FROM Prices"), RecordsetType::Dynaset);
    const auto field = rs->fields()->item(QStringLiteral("Price"));
    if (isPostgres()) {
        EXPECT_EQ(field->type(), FieldType::Single);
        // The 4-byte float keeps about seven digits, so price is narrowed in the same way before
        // the two are compared.
        EXPECT_FLOAT_EQ(float(field->value().toDouble()), float(price));
        return;
    }
    EXPECT_EQ(field->type(), FieldType::Double);
    // Compared exactly: an 8-byte float must come back without any loss.
    EXPECT_EQ(field->value().toDouble(), price);
    // The table's definition must name the same type as the recordset's field.
    EXPECT_EQ(db->tableDefs()->item(QStringLiteral("Prices"))->fields()->item(QStringLiteral("Price"))->type(),
              FieldType::Double);
}

// A 64-bit integer reaches a BIGINT column whole, given as its digits or as
// an integer, in any locale: through a double 9007199254740995 would be stored
// as its neighbour 9007199254740996. One past the column's range is refused.
TEST_P(Writing, BigIntegersAreStoredWhole)
{
    run(QStringLiteral("CREATE TABLE Keys (ID INTEGER PRIMARY KEY, Big BIGINT)"));
    run(QStringLiteral("INSERT INTO Keys VALUES (1, 0)"));
    struct Case {
        QVariant given;
        const char *stored;
    };
    // Above 2^53, which is 9007199254740992, a double steps by two, so the odd values ending in
    // 993 and 995 betray a detour through one. The cases also cover both ends of the 64-bit range,
    // blanks around the digits, and an exponent that yields a whole number.
    const Case cases[] = {
        {QStringLiteral("9007199254740995"), "9007199254740995"},
        {QStringLiteral(" -9223372036854775808 "), "-9223372036854775808"},
        {QVariant(qlonglong(9223372036854775807)), "9223372036854775807"},
        {QVariant(qulonglong(9007199254740993)), "9007199254740993"},
        {QStringLiteral("1.5e3"), "1500"},
    };
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Keys"), RecordsetType::Dynaset);
    for (const char *locale : {"C", "de_DE"}) {
        // German writes the decimal point as a comma and groups digits with a point, so 1.5e3 must
        // still be read as 1500 there.
        const velmotest::DefaultLocale scoped{QLocale(QString::fromLatin1(locale))};
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.stored);
            rs->edit();
            set(rs, "Big", c.given);
            rs->update();
            // Cast to text in the database, so the comparison is made digit by digit and no number
            // type can round it on the way.
            EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Big AS TEXT) FROM Keys")).toString(),
                      QString::fromLatin1(c.stored));
            EXPECT_EQ(QString::number(value(rs, "Big").toLongLong()), QString::fromLatin1(c.stored));
        }
    }
    // The range ends at 9223372036854775807. The first and third values are one past it, as text
    // and as an unsigned integer; 1e19 is past it as a double.
    for (const QVariant &past : {QVariant(QStringLiteral("9223372036854775808")), QVariant(1e19),
                                 QVariant(qulonglong(9223372036854775808ULL))}) {
        rs->edit();
        EXPECT_EQ(daoErrorOf([&] { set(rs, "Big", past); }), 3421) << past.toString().toStdString();
        rs->cancelUpdate();
    }
    // 1500 is the last value the loop above stored; the refused ones left it alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Big AS TEXT) FROM Keys")).toString(), QStringLiteral("1500"));
}

// Googletest pairs tests with their parameters at start-up, so the TEST_P below this line runs as
// well.
VELMO_ALL_BACKENDS(Writing);

// SQLite keeps any value in any column: what a number column holds that is
// no number of its type reads as it is stored, on every road to the file,
// and a write of another column leaves it as it was.
TEST_P(Writing, ValuesAColumnsTypeCannotHoldReadAsStored)
{
    if (isPostgres())
        GTEST_SKIP() << "a server keeps every value in its column's type";
    run(QStringLiteral("CREATE TABLE t (id INTEGER, n INTEGER)"));
    // SQLite turns a value into an integer only if nothing is lost, so abc and 12abc stay text and
    // 1.5 stays a float. A reader that converted them would show 0, 12 and 1 or 2.
    run(QStringLiteral("INSERT INTO t VALUES (1, 'abc'), (2, '12abc'), (3, 1.5), (4, 7), (5, NULL)"));
    std::shared_ptr<Recordset> rs;
    // The locale must not change what is shown: under de_DE a formatted 1.5 would become 1,5.
    for (const char *locale : {"C", "de_DE"}) {
        SCOPED_TRACE(locale);
        const velmotest::DefaultLocale numbers{QLocale(QString::fromLatin1(locale))};
        rs = db->openRecordset(QStringLiteral("SELECT id, n FROM t ORDER BY id"), RecordsetType::Dynaset);
        QStringList shown;
        for (; !rs->eof(); rs->moveNext())
            shown << (value(rs, "n").isNull() ? QStringLiteral("Null") : value(rs, "n").toString());
        EXPECT_EQ(shown, QStringList({"abc", "12abc", "1.5", "7", "Null"}));
    }
    // Back to the row that holds abc, the one whose n must survive a change of id.
    rs->moveFirst();
    rs->edit();
    set(rs, "id", 10);
    rs->update();
    // typeof shows how SQLite stores the value, so writing n back as a number would be noticed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(n) || ':' || n FROM t WHERE id = 10")).toString(),
              QStringLiteral("text:abc"));
}
