// Connect strings, the tokenizer and the Jet dialect rewrites, without a database.
#include "dao/ConnectString.h"
#include "dao/Error.h"
#include "dao/SqlDialect.h"
#include "dao/SqlTokenizer.h"

#include <gtest/gtest.h>

using namespace dao;

// Checks the text handling that comes before any database call: connect strings are split into
// kind and attributes, SQL is cut into statements and freed of comments, and Jet SQL is rewritten
// for SQLite and PostgreSQL. Most tests run a table of inputs against exact expected texts, so a
// changed blank counts as a failure. Where a rewrite cannot express a construct, the result either
// carries the rest to the caller, as with TOP PERCENT, or the statement is refused with an Error.
TEST(ConnectStringTest, ParsesKindsAndAttributes)
{
    struct Case {
        const char *text;
        const char *kind;
        bool odbc;
        bool file;
        const char *dsn;
        const char *pwd;
    };
    // The kind is the part before the first semicolon, in the spelling given; an empty one means a
    // file database. Braces let a value contain a semicolon, and a doubled closing brace inside
    // them stands for one, so {a}}b} gives a}b. A value starts after the first equals sign, so
    // pwd=p=q gives p=q.
    const Case cases[] = {
        {"ODBC;DSN=Sales;UID=bob;PWD=secret", "ODBC", true, false, "Sales", "secret"},
        {"odbc;", "odbc", true, false, "", ""},
        {"", "", false, true, "", ""},
        {";", "", false, true, "", ""},
        {";UID=admin;PWD=x", "", false, true, "", "x"},
        {"Text;", "Text", false, false, "", ""},
        {"ODBC;DSN={My;Source};PWD={a}}b}", "ODBC", true, false, "My;Source", "a}b"},
        {"ODBC; dsn = Sales ;pwd=p=q", "ODBC", true, false, "Sales", "p=q"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto cs = ConnectString::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(cs.kind(), QString::fromUtf8(c.kind));
        EXPECT_EQ(cs.isOdbc(), c.odbc);
        EXPECT_EQ(cs.isFileDatabase(), c.file);
        // Blanks around the DSN are trimmed by the test, not expected to be gone from the value.
        // The lookup ignores case: DSN finds dsn, and Pwd finds PWD.
        EXPECT_EQ(cs.value(QStringLiteral("DSN")).trimmed(), QString::fromUtf8(c.dsn));
        EXPECT_EQ(cs.value(QStringLiteral("Pwd")), QString::fromUtf8(c.pwd));
    }
}

TEST(ConnectStringTest, CredentialsStayOutOfTheTexts)
{
    const auto cs = ConnectString::parse(QStringLiteral("ODBC;DSN=Sales;Database=a;b;UID=bob;PWD=s3cret"));
    // This form drops the password and keeps the user's name.
    EXPECT_FALSE(cs.withoutPassword().contains(QLatin1String("s3cret")));
    EXPECT_TRUE(cs.withoutPassword().contains(QLatin1String("UID=bob")));
    // The attributes leave out the user's name as well.
    EXPECT_FALSE(cs.odbcAttributes().contains(QLatin1String("bob")));
    // A value with ";" is brace-quoted, so it cannot add attributes of its own.
    const auto injected = ConnectString::parse(QStringLiteral("ODBC;DSN={x;DRIVER=evil}"));
    // The braces are kept when the attributes are written out again. Without them the text after
    // the semicolon would be read as a second attribute.
    EXPECT_EQ(injected.odbcAttributes(), QStringLiteral("DSN={x;DRIVER=evil}"));
    EXPECT_FALSE(injected.has(QStringLiteral("DRIVER")));
}

TEST(SqlTokenizerTest, SplitsAndStripsOutsideLiteralsOnly)
{
    // Semicolons inside quotes, brackets and double quotes do not split. The empty statement
    // between the two semicolons is dropped, and the parts are trimmed.
    EXPECT_EQ(SqlTokenizer::splitStatements(QStringLiteral("a 'x;y'; b [p;q] ;; c \"r;s\"")),
              (QStringList{QStringLiteral("a 'x;y'"), QStringLiteral("b [p;q]"), QStringLiteral("c \"r;s\"")}));
    EXPECT_EQ(SqlTokenizer::removeComments(QStringLiteral("DELETE FROM t WHERE name = '/*' OR name = '*/' -- done")),
              QStringLiteral("DELETE FROM t WHERE name = '/*' OR name = '*/'  "));
    // A comment leaves one blank behind, so the words on either side cannot run together; with the
    // blanks around it that makes three.
    EXPECT_EQ(SqlTokenizer::removeComments(QStringLiteral("a /* b ; c */ d")), QStringLiteral("a   d"));
}

TEST(SqlDialectTest, RewritesJetConstructs)
{
    struct Case {
        const char *jet;
        const char *sqlite;
        const char *postgres;
    };
    // Jet dates are read month first, so #1/5/2004# is 5 January. TOP becomes a LIMIT at the end
    // of its own SELECT, before the closing bracket of a subquery. In Like patterns * and ? become
    // % and _, while a bracketed [%] means the character itself and needs an ESCAPE clause. Text
    // inside quotes passes through untouched, even when it looks like Jet syntax.
    const Case cases[] = {
        {"select [Order Details].[Unit Price] from [Order Details]", "select \"Order Details\".\"Unit Price\" from \"Order Details\"",
         "select \"Order Details\".\"Unit Price\" from \"Order Details\""},
        {"SELECT * FROM t WHERE d >= #01/15/2004#", "SELECT * FROM t WHERE d >= '2004-01-15'",
         "SELECT * FROM t WHERE d >= DATE '2004-01-15'"},
        {"SELECT * FROM t WHERE d = #1/5/2004 2:30:00 PM#", "SELECT * FROM t WHERE d = '2004-01-05 14:30:00'",
         "SELECT * FROM t WHERE d = TIMESTAMP '2004-01-05 14:30:00'"},
        {"Select TOP 10\r\n\tName From t Order By Name Desc", "Select \r\n\tName From t Order By Name Desc LIMIT 10",
         "Select \r\n\tName From t Order By Name Desc LIMIT 10"},
        {"SELECT * FROM (SELECT TOP 2 a FROM t) x;", "SELECT * FROM (SELECT  a FROM t LIMIT 2) x;",
         "SELECT * FROM (SELECT  a FROM t LIMIT 2) x;"},
        {"SELECT * FROM t WHERE n Like '*x?'", "SELECT * FROM t WHERE n Like '%x_'", "SELECT * FROM t WHERE n Like '%x_'"},
        {"SELECT * FROM t WHERE n Like '5[%]*'", "SELECT * FROM t WHERE n Like '5\\%%' ESCAPE '\\'",
         "SELECT * FROM t WHERE n Like '5\\%%' ESCAPE '\\'"},
        {"SELECT a & ' ' & b FROM t WHERE f = True OR g = False",
         "SELECT (COALESCE(a, '') || COALESCE(' ', '') || COALESCE(b, '')) FROM t WHERE f = 1 OR g = 0",
         "SELECT concat(a , ' ' , b) FROM t WHERE f = True OR g = False"},
        {"SELECT Max(x) & '-' & (a + 1) AS L FROM t WHERE n & 'x' = 'yx'",
         "SELECT (COALESCE(Max(x), '') || COALESCE('-', '') || COALESCE((a + 1), '')) AS L FROM t WHERE (COALESCE(n, '') || COALESCE('x', '')) = 'yx'",
         "SELECT concat(Max(x) , '-' , (a + 1)) AS L FROM t WHERE concat(n , 'x') = 'yx'"},
        {"SELECT 'a & [b] #1/1/2000# TOP 5 Like ''*''' FROM t", "SELECT 'a & [b] #1/1/2000# TOP 5 Like ''*''' FROM t",
         "SELECT 'a & [b] #1/1/2000# TOP 5 Like ''*''' FROM t"},
        {"select Name, City into [Temp Copy] FROM Clients WHERE City = 'Oslo'",
         "CREATE TABLE \"Temp Copy\" AS select Name, City   FROM Clients WHERE City = 'Oslo'",
         "CREATE TABLE \"Temp Copy\" AS select Name, City   FROM Clients WHERE City = 'Oslo'"},
        {"SELECT DISTINCTROW a FROM t", "SELECT DISTINCT a FROM t", "SELECT DISTINCT a FROM t"},
        // A count beyond the 64-bit range, or infinite, is every row.
        {"SELECT TOP 1.2e29 a FROM t", "SELECT  a FROM t", "SELECT  a FROM t"},
        {"SELECT TOP 1e999 a FROM t", "SELECT  a FROM t", "SELECT  a FROM t"},
    };
    // In SQLite, joining with || gives Null as soon as one part is Null, while Jet's & treats Null
    // as empty; hence a COALESCE around the operands. True and False become 1 and 0.
    const SqlDialect sqlite(SqlDialect::SQLite);
    // This dialect is chosen by the name of the database system. PostgreSQL's concat skips Nulls
    // by itself, its dates carry a DATE or TIMESTAMP prefix, and True and False stay as they are.
    const SqlDialect postgres = SqlDialect::fromDbmsName(QStringLiteral("PostgreSQL"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.jet);
        // Blanks left where TOP or INTO was taken out are part of the expected text.
        EXPECT_EQ(sqlite.rewrite(QString::fromUtf8(c.jet)).text, QString::fromUtf8(c.sqlite));
        EXPECT_EQ(postgres.rewrite(QString::fromUtf8(c.jet)).text, QString::fromUtf8(c.postgres));
    }
}

TEST(SqlDialectTest, ReportsWhatTheRecordsetMustDo)
{
    const SqlDialect sqlite(SqlDialect::SQLite);
    // A percentage cannot become a LIMIT without knowing the number of rows, so the clause is
    // removed from the text and the 25 is handed to the caller.
    const auto percent = sqlite.rewrite(QStringLiteral("Select TOP 25 PERCENT * From t"));
    // Asserted first, because the next line reads the optional.
    ASSERT_TRUE(percent.topPercent.has_value());
    EXPECT_EQ(*percent.topPercent, 25.0);
    EXPECT_EQ(percent.text, QStringLiteral("Select  * From t"));
    EXPECT_TRUE(percent.isSelect);
    const auto into = sqlite.rewrite(QStringLiteral("SELECT * INTO [New] FROM t"));
    // A SELECT with INTO makes a table and returns no rows, so it does not count as a query.
    EXPECT_FALSE(into.isSelect);
    EXPECT_EQ(into.intoTable, QStringLiteral("New"));
    EXPECT_FALSE(sqlite.rewrite(QStringLiteral("UPDATE t SET a = 1")).isSelect);
    // A bracketed part before the dot names a destination outside the database. It is returned
    // without its brackets, apart from the table's name.
    const auto external = sqlite.rewrite(QStringLiteral("select Name into [Excel 8.0;database=/out/c.xlsx].Temp FROM Clients"));
    EXPECT_EQ(external.intoPrefix, QStringLiteral("Excel 8.0;database=/out/c.xlsx"));
    EXPECT_EQ(external.intoTable, QStringLiteral("Temp"));
}

TEST(SqlDialectTest, RefusesJetOnlyStatementsAndBadDates)
{
    const SqlDialect sqlite(SqlDialect::SQLite);
    for (const char *sql : {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", "PARAMETERS p Long; SELECT * FROM t"}) {
        SCOPED_TRACE(sql);
        try {
            sqlite.rewrite(QString::fromUtf8(sql));
            // Reached only if the rewrite accepted the statement.
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), 3219);
            EXPECT_TRUE(e.description().contains(QLatin1String("not supported")));
        }
    }
    // 30 February does not exist; the date must be refused and not roll over to 1 March.
    EXPECT_THROW(sqlite.rewrite(QStringLiteral("SELECT * FROM t WHERE d = #02/30/2004#")), Error);
    // Inside a subquery the percentage cannot be left to the recordset, which sees just the rows
    // of the outer query.
    EXPECT_THROW(sqlite.rewrite(QStringLiteral("SELECT * FROM (SELECT TOP 5 PERCENT a FROM t) x")), Error);
    // The operator & needs an operand on both sides; here the left one is missing, in the next
    // line the right one.
    EXPECT_THROW(sqlite.rewrite(QStringLiteral("SELECT & a FROM t")), Error);
    EXPECT_THROW(sqlite.rewrite(QStringLiteral("SELECT a & FROM t")), Error);
}
