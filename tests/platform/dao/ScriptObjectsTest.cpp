// The engine as scripts reach it: members by name, default members, For Each, Variants and errors.
#include "BackendTest.h"

#include "dao/script/DaoTypeLibrary.h"
#include "dao/script/ScriptDBEngine.h"

#include "automation/Dispatch.h"
#include "automation/Enumerator.h"
#include "automation/OleDate.h"

using namespace automation;

namespace {

// Reaches the DAO objects the way a script does: members are called by name through dispatch,
// values travel as Variants, and failures arrive as automation errors. The fixture wraps its open
// connection in a ScriptDatabase; recordsets, fields and collections are then obtained from that
// object by further calls. Writes are checked with scalar(), past the script layer. The last test
// needs no database and looks at the type library.
class ScriptObjects : public BackendTest {
protected:
    Variant database() { return Variant(makeRef<dao::script::ScriptDatabase>(db)); }
};

// Returns 0 when the action raises nothing, which matches none of the expected numbers. Exceptions
// of another type are not caught and fail the test.
int scriptErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const automation::Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_P(ScriptObjects, RecordsetWalkThroughDefaultMembers)
{
    const Variant dbs = database();
    const Variant rs = dispatch::call(dbs, u"OpenRecordset", {Variant("SELECT ID, Name, Born, Balance FROM Customers ORDER BY ID")});
    // DAO counts the records visited so far, so the recordset goes to its end before RecordCount
    // is read, then back for the walk below.
    dispatch::call(rs, u"MoveLast", {});
    dispatch::call(rs, u"MoveFirst", {});
    EXPECT_EQ(dispatch::get(rs, u"RecordCount").toLong(), 6);
    // rs("Name") is rs.Fields.Item("Name").Value
    Variant name("name");
    // The inner call looks up the field by name, the outer one reads its value. The lower-case
    // name finds the column Name, so case does not matter.
    EXPECT_EQ(dispatch::getDefault(dispatch::getDefault(rs, Args(&name, 1))).toString(), QStringLiteral("Smith"));
    Variant born("Born");
    const Variant date = dispatch::getDefault(dispatch::getDefault(rs, Args(&born, 1)));
    EXPECT_EQ(date.type(), VarType::Date);
    // The column arrives as a Date Variant and not as text, so the day can be compared without
    // parsing.
    EXPECT_EQ(date.rawDate().toDateTime().date(), QDate(1980, 1, 15));
    QStringList names;
    while (!dispatch::get(rs, u"EOF").toBool()) {
        // Args takes the address of the argument, so it has to be a named variable that outlives
        // the call.
        Variant n("Name");
        names << dispatch::getDefault(dispatch::getDefault(rs, Args(&n, 1))).toString();
        dispatch::call(rs, u"MoveNext", {});
    }
    EXPECT_EQ(names.size(), 6);
    Variant balance("Balance");
    // The walk above ended at EOF; FindFirst searches from the beginning all the same.
    dispatch::call(rs, u"FindFirst", {Variant("ID = 3")});
    EXPECT_TRUE(dispatch::getDefault(dispatch::getDefault(rs, Args(&balance, 1))).isNull());
}

TEST_P(ScriptObjects, ForEachOverCollectionsAndErrors)
{
    const Variant dbs = database();
    auto tables = Enumerator::of(dispatch::get(dbs, u"TableDefs"));
    QStringList names;
    Variant table;
    // Tables with any bit of the mask set in their Attributes are left out of the list.
    while (tables->next(table))
        if ((dispatch::get(table, u"Attributes").toLong() & 0x80000002) == 0)
            names << dispatch::get(table, u"Name").toString().toLower();
    // Names are compared in lower case because PostgreSQL folds unquoted names that way.
    EXPECT_TRUE(names.contains(QStringLiteral("customers")));
    EXPECT_TRUE(names.contains(QStringLiteral("notes")));

    Variant customers("Customers");
    const Variant fields = dispatch::get(dispatch::getDefault(dispatch::get(dbs, u"TableDefs"), Args(&customers, 1)), u"Fields");
    auto each = Enumerator::of(fields);
    Variant field;
    int count = 0;
    while (each->next(field))
        ++count;
    // Walking the collection and asking for its Count must agree: ID, Name, Born, Balance, City
    // and Active.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(dispatch::get(fields, u"Count").toLong(), 6);

    // Engine errors reach the script with DAO's number and the driver's text.
    EXPECT_EQ(scriptErrorOf([&] { dispatch::call(dbs, u"Execute", {Variant("SELECT * INTO Customers FROM Notes")}); }), 3010);
    EXPECT_EQ(scriptErrorOf([&] { dispatch::call(dbs, u"OpenRecordset", {Variant("NoSuchTable")}); }), 3078);
    // This engine object is created after the failures and still lists them, so the errors are not
    // tied to the object that raised them.
    const Variant engine(makeRef<dao::script::ScriptDBEngine>());
    auto errors = Enumerator::of(dispatch::get(engine, u"Errors"));
    Variant last;
    // The first entry belongs to the latest failure, 3078, and not to the 3010 before it.
    ASSERT_TRUE(errors->next(last));
    EXPECT_EQ(dispatch::get(last, u"Number").toLong(), 3078);
}

TEST_P(ScriptObjects, WritingThroughScriptsConvertsAndStoresEmptyAsNull)
{
    const Variant dbs = database();
    // 2 is DAO's dbOpenDynaset, a kind of recordset that can be edited.
    const Variant rs = dispatch::call(dbs, u"OpenRecordset", {Variant("SELECT * FROM Customers WHERE ID = 2"), Variant(std::int32_t(2))});
    dispatch::call(rs, u"Edit", {});
    Variant balance("Balance");
    Variant city("City");
    dispatch::let(dispatch::getDefault(rs, Args(&balance, 1)), u"Value", Variant("12.5"));
    // A Variant without a value is Empty; the column must end up Null, not as an empty text.
    dispatch::let(dispatch::getDefault(rs, Args(&city, 1)), u"Value", Variant());
    dispatch::call(rs, u"Update", {});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Balance FROM Customers WHERE ID = 2")).toDouble(), 12.5);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT City FROM Customers WHERE ID = 2")).isNull());

    const Variant mark = dispatch::get(rs, u"Bookmark");
    dispatch::call(rs, u"Requery", {});
    // Requery reads the rows anew, so a bookmark taken before it is no longer valid.
    EXPECT_EQ(scriptErrorOf([&] { dispatch::let(rs, u"Bookmark", mark); }), 3159);
}

// A field or fields collection taken from a recordset nobody else holds keeps
// that recordset alive: DB.OpenRecordset(q).Fields(0).Value.
TEST_P(ScriptObjects, FieldsKeepATemporaryRecordsetAlive)
{
    const Variant dbs = database();
    // No variable holds the recordset here; from this statement on the collection alone keeps it
    // alive.
    Variant fields = dispatch::get(dispatch::call(dbs, u"OpenRecordset", {Variant("SELECT Name FROM Customers ORDER BY ID")}),
                                   u"Fields");
    Variant first(std::int32_t(0));
    const Variant field = dispatch::getDefault(fields, Args(&first, 1));
    EXPECT_EQ(dispatch::get(fields, u"Count").toLong(), 1);
    // Now the field is the last holder, and its value must still be readable.
    fields = Variant();
    EXPECT_EQ(dispatch::get(field, u"Value").toString(), QStringLiteral("Smith"));

    // rs("Name") on a temporary recordset: the default members' chain.
    Variant name("Name");
    // The temporary recordset is released at the end of this statement, before the value is read
    // below.
    const Variant byName = dispatch::getDefault(
        dispatch::call(dbs, u"OpenRecordset", {Variant("SELECT Name FROM Customers ORDER BY ID")}), Args(&name, 1));
    EXPECT_EQ(dispatch::getDefault(byName).toString(), QStringLiteral("Smith"));
}

VELMO_ALL_BACKENDS(ScriptObjects);

// A plain TEST: the library is described without a connection, so one run is enough for all back
// ends.
TEST(DaoTypeLibraryTest, ListsTheClassesAndConstantsScriptsReach)
{
    const auto &lib = dao::script::daoTypeLibrary();
    for (const char *name : {"DBEngine", "Workspace", "Database", "Recordset", "Field", "Fields", "TableDef", "QueryDef"})
        EXPECT_NE(lib.findClass(QString::fromLatin1(name)), nullptr) << name;
    const auto *recordset = lib.findClass(u"Recordset");
    // An assertion and not an expectation, because the pointer is used in the next lines.
    ASSERT_NE(recordset, nullptr);
    for (const char *member : {"MoveFirst", "EOF", "FindFirst", "Bookmark", "RecordCount", "Update"})
        EXPECT_NE(recordset->memberByName(QString::fromLatin1(member)), nullptr) << member;
    const auto *types = lib.findEnum(u"RecordsetTypeEnum");
    ASSERT_NE(types, nullptr);
    // Scripts may pass the bare number, so the constant has to keep DAO's value.
    EXPECT_EQ(types->member(u"dbOpenForwardOnly")->value, 8);
}
