// Jet filter expressions evaluated on rows, as FindFirst and its siblings use them.
#include "dao/Error.h"
#include "dao/FilterExpression.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

using namespace dao;

namespace {

// Columns: ID, Name, City, Born, Balance, Active
const QStringList columns = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("City"),
                             QStringLiteral("Born"), QStringLiteral("Balance"), QStringLiteral("Active")};
// Values follow the order of `columns`, and a default QVariant() stands for Null. Row 3 has no
// Balance, row 4 no City or Born, while row 4's Balance is a real 0.0, so a criterion that mixes
// up Null and zero picks the wrong rows.
const QList<QVariantList> rows = {
    {1, QStringLiteral("Smith"), QStringLiteral("Oslo"), QDate(1980, 1, 15), 100.5, true},
    {2, QStringLiteral("Jones"), QStringLiteral("Bergen"), QDate(1975, 3, 2), 20.0, false},
    {3, QStringLiteral("O'Brien"), QStringLiteral("Oslo"), QDate(1990, 12, 31), QVariant(), true},
    {4, QStringLiteral("Adams"), QVariant(), QVariant(), 0.0, false},
    {5, QStringLiteral("Brown"), QStringLiteral("Trondheim"), QDate(1966, 7, 4), 300.0, true},
    {6, QStringLiteral("Smythe 2"), QStringLiteral("Oslo"), QDate(2000, 2, 29), 50.0, true},
};

// Takes a criterion all the way: parse the text, resolve its column names, test each row. Ids come
// out in row order, so expected lists must be ascending. An Error from any stage passes through to
// the caller, which the error test relies on.
QList<int> matchingIds(const QString &criteria)
{
    FilterExpression e = FilterExpression::parse(criteria);
    // Resolves a name to its index in `columns`, or -1 when there is no such column. The rows are
    // read by the same index below.
    e.bind([](const QString &name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    QList<int> ids;
    for (const auto &row : rows)
        if (e.matches([&](int c) { return row[c]; }))
            ids << row[0].toInt();
    return ids;
}

} // namespace

TEST(FilterExpressionTest, OperatorsTypesAndNull)
{
    struct Case {
        const char *criteria;
        QList<int> ids;
    };
    // Null drops a row from a test and from its negation: row 4, without a City, is in neither
    // City = 'Oslo' nor Not City = 'Oslo'. Limits are exact: Balance 50.0 passes >= 50 but not >
    // 50. In '[!A-J]*' the range includes J, so Jones is out along with Adams and Brown.
    const Case cases[] = {
        {"ID = 5", {5}},
        {"[ID] <> 5 And ID < 3", {1, 2}},
        {"Name = 'smith'", {1}}, // text compares without case
        {"Name = \"Jones\"", {2}},
        {"Name = 'O''Brien'", {3}},
        {"Name = 'x'' OR ''1''=''1'", {}}, // an injection attempt is just text
        {"City = 'Oslo' Or City = 'Bergen'", {1, 2, 3, 6}},
        {"Not City = 'Oslo'", {2, 5}}, // Null is neither
        {"City Is Null", {4}},
        {"City Is Not Null And Balance > 50", {1, 5}},
        {"Balance >= 50", {1, 5, 6}},
        {"Balance = Null", {}},
        {"Name Like 'Sm*'", {1, 6}},
        {"Name Like 'S?ith'", {1}},
        {"Name Like '*#'", {6}},
        {"Name Like '[A-B]*'", {4, 5}},
        {"Name Like '[!A-J]*'", {1, 3, 6}},
        {"Name Not Like '*o*'", {1, 4, 6}},
        {"ID In (1, 3, 9)", {1, 3}},
        {"City Not In ('Oslo')", {2, 5}},
        {"ID Between 2 And 4", {2, 3, 4}},
        {"Born > #01/01/1980#", {1, 3, 6}},
        {"Born = #2/29/2000#", {6}},
        {"Active = True", {1, 3, 5, 6}},
        {"Active", {1, 3, 5, 6}},
        {"Name & '/' & City = 'Adams/'", {4}}, // & treats Null as ""
        {"ID * 2 + 1 = 7", {3}},
        {"(ID = 1 Or ID = 2) And Not (Name = 'Jones')", {1}},
        {"-ID = -4", {4}},
        {"ID = '5'", {5}}, // a number against a text compares as numbers
        {"Balance = 100.50 Or Balance = ' 20 '", {1, 2}},
        {"ID > 1e0 And ID < 2.5", {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.criteria);
        EXPECT_EQ(matchingIds(QString::fromUtf8(c.criteria)), c.ids);
    }
}

TEST(FilterExpressionTest, ErrorsCarryDaoNumbers)
{
    struct Case {
        const char *criteria;
        int error;
    };
    // Text that does not parse gives 3077, a well-formed name that matches no column 3070.
    // Customers.ID fails although ID exists, so a qualifier is not simply dropped.
    const Case cases[] = {
        {"", 3077},       {"ID =", 3077},        {"ID = 1 And", 3077}, {"(ID = 1", 3077},
        {"ID = 'x", 3077}, {"Missing = 1", 3070}, {"Customers.ID = 1", 3070}, {"Name Is 1", 3077},
    };
    // The parentheses balance, so only the depth can be refused. It has to arrive as an Error, not
    // as an exhausted stack.
    const std::string deep = std::string(5000, '(') + "ID = 1" + std::string(5000, ')');
    try {
        matchingIds(QString::fromStdString(deep));
        ADD_FAILURE() << "no error for deep nesting";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 3077);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.criteria);
        try {
            matchingIds(QString::fromUtf8(c.criteria));
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}
