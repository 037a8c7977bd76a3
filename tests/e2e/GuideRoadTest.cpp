// The help's road beyond the demo, walked in the real program as a new user
// would: on a database of one's own, a report with a group per country, its
// totals and a grand total, laid out with typed field markers and the
// property inspector, its bands set by the script the help gives; and a list
// of an order's lines with a computed amount column and a total under it.
// Both run and print; the printed totals are checked against the database.
#include "DemoDatabase.h"
#include "DesignerSteps.h"
#include "HelpRecipes.h"
#include "XSession.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The main window's size at which the points below are taken.
constexpr int Width = 1200;
constexpr int Height = 900;

// Window coordinates of a cell of the design sheet (column and row from 1).
QPoint cell(int col, int row)
{
    return {281 + (col - 1) * 70, 124 + (row - 1) * 17};
}

// Rows of the property inspector while it shows a field: their value column.
constexpr int InspectorValueX = 150;
constexpr int DataFieldY = 295;
constexpr int RowsCountY = 351;

bool makeShop(const QString &file)
{
    return demodb::create(
        file, {QStringLiteral("CREATE TABLE Sales (ID INTEGER PRIMARY KEY, Country TEXT, CompanyName TEXT, Amount REAL)"),
               QStringLiteral("INSERT INTO Sales (Country, CompanyName, Amount) VALUES ('Germany', 'Blauer See', 40.5), "
                              "('France', 'Bon app', 20), ('Germany', 'Alfreds', 30.25), ('Spain', 'Romero', 12)"),
               QStringLiteral("CREATE TABLE OrderLines (LineID INTEGER PRIMARY KEY, OrderID INTEGER, Quantity INTEGER, "
                              "UnitPrice REAL)"),
               QStringLiteral("INSERT INTO OrderLines VALUES (1, 7, 2, 4.5), (2, 7, 3, 10), (3, 8, 1, 99)")});
}

// The lines of a help example, to be typed into the code view.
QStringList lines(const QString &recipe)
{
    QStringList out = helprecipes::recipe(recipe).split(QStringLiteral("\r\n"));
    for (QString &line : out)
        line = line.trimmed();
    return out;
}

class GuideRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        shop = x.path(QStringLiteral("shop"));
        ASSERT_TRUE(QDir().mkpath(shop));
        database = QDir(shop).filePath(QStringLiteral("shop.db"));
        ASSERT_TRUE(makeShop(database));
    }

    // A field made as the help says: its name typed in brackets into the
    // cell, then its DataField (and the rows a list shows) in the inspector.
    void field(qulonglong window, int col, int row, const QString &name, const QString &column, int rows = 1)
    {
        const QPoint at = cell(col, row);
        ASSERT_TRUE(x.clickAndSee(window, at.x(), at.y())) << "the cell of " << name.toStdString() << " was not chosen";
        x.type(window, QLatin1Char('[') + name + QLatin1Char(']'));
        x.keys(window, {QStringLiteral("Return")});
        // Back on the marker: the inspector shows the new field.
        ASSERT_TRUE(x.clickAndSee(window, at.x(), at.y())) << name.toStdString() << " was not made";
        if (!column.isEmpty())
            setInspectorValue(window, DataFieldY, column);
        if (rows > 1)
            setInspectorValue(window, RowsCountY, QString::number(rows));
    }
    void setInspectorValue(qulonglong window, int y, const QString &value)
    {
        // A double click opens the value's editor at once; what it holds is replaced.
        ASSERT_TRUE(x.clickAndSee(window, InspectorValueX, y, 2)) << "the inspector's row at " << y << " was not reached";
        x.keys(window, {QStringLiteral("ctrl+a")});
        x.type(window, value);
        x.keys(window, {QStringLiteral("Return")});
    }
    // The form's script in the code view (F7), then back to its sheet (F6).
    void writeScript(qulonglong window, const QStringList &code)
    {
        ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F7")})) << "the code view did not show";
        // A click may place the caret where it was: the code typed shows.
        x.click(window, 600, 300);
        ASSERT_TRUE(x.step(window, [&] { designersteps::typeCode(x, window, code); })) << "the code was not reached";
        ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F6")})) << "the sheet did not show again";
    }
    QString sum(const QString &sql) const { return demodb::valueOf(database, sql).toString(); }

    XSession x;
    QString shop;
    QString database;
};

TEST_F(GuideRoad, AReportWithTotalsAndAListWithAComputedColumnPrintTheDatabasesSums)
{
    const qulonglong window = x.startAt({}, QStringLiteral("^Velmora - Project \\(\\) - Form1"), {Width, Height});
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    designersteps::nameAndConnect(x, window, QStringLiteral("Shop"), database);
    ASSERT_FALSE(HasFatalFailure());

    // Form1, the report: the country on the group's header row, a line per
    // sale, the country's total under it and the grand total at the end.
    field(window, 1, 2, QStringLiteral("fldCountry"), QStringLiteral("Country"));
    field(window, 2, 3, QStringLiteral("fldCompany"), QStringLiteral("CompanyName"));
    field(window, 3, 3, QStringLiteral("fldAmount"), QStringLiteral("Amount"));
    field(window, 3, 4, QStringLiteral("fldCountryTotal?SUM"), QStringLiteral("Amount"));
    field(window, 3, 5, QStringLiteral("fldGrandTotal?SUM"), QStringLiteral("Amount"));
    ASSERT_FALSE(HasFatalFailure());
    writeScript(window, lines(QStringLiteral("report")));
    ASSERT_FALSE(HasFatalFailure());

    // Form2, an order's lines: quantities and prices of ten rows, the amount
    // beside them, the total under them; the help's script shows order 7.
    x.keys(window, {QStringLiteral("alt+p"), QStringLiteral("n")});
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Velmora - Shop \\(\\) - Form2")));
    field(window, 2, 3, QStringLiteral("fldQty"), QStringLiteral("Quantity"), 10);
    field(window, 3, 3, QStringLiteral("fldPrice"), QStringLiteral("UnitPrice"), 10);
    field(window, 4, 3, QStringLiteral("fldAmount"), QString(), 10);
    field(window, 4, 14, QStringLiteral("fldTotal"), QString());
    ASSERT_FALSE(HasFatalFailure());
    writeScript(window, lines(QStringLiteral("amounts")) + QStringList{QStringLiteral("Sub Form_Show()"),
                                                                     QStringLiteral("ShowLines 7"),
                                                                     QStringLiteral("End Sub")});
    ASSERT_FALSE(HasFatalFailure());

    // Saved into the shop folder.
    x.keys(window, {QStringLiteral("alt+f")});
    x.press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    designersteps::answerFileDialog(x, QStringLiteral("Save Project As"), QDir(shop).filePath(QStringLiteral("Shop")));
    designersteps::answerFileDialog(x, QStringLiteral("Save Form Form1 As"), QStringLiteral("Sales"));
    designersteps::answerFileDialog(x, QStringLiteral("Save Form Form2 As"), QStringLiteral("Lines"));
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo::exists(QDir(shop).filePath(QStringLiteral("Shop.vmp"))); },
                                    XSession::StepTimeoutMs));

    // Shift+F5 runs the list (the current form): amounts 9 and 30, total 39.
    x.keys(window, {QStringLiteral("shift+F5")});
    ASSERT_TRUE(x.titled(window, QStringLiteral(" - Form2$")));
    const QString list = x.printedText(window);
    const QString lineTotal =
        QString::number(sum(QStringLiteral("SELECT SUM(Quantity * UnitPrice) FROM OrderLines WHERE OrderID = 7")).toDouble());
    ASSERT_EQ(lineTotal, QStringLiteral("39"));
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b2\\s+4\\.5\\s+9\\b")))) << list.toStdString();
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b3\\s+10\\s+30\\b")))) << list.toStdString();
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b") + lineTotal + QStringLiteral("\\b")))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("99"))) << "order 8's line";

    // Back in the designer, F5 runs the report (the start form): each
    // country's total and the grand total are the database's.
    x.keys(window, {QStringLiteral("ctrl+F11")});
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Velmora - Shop")));
    x.keys(window, {QStringLiteral("F5")});
    ASSERT_TRUE(x.titled(window, QStringLiteral(" - Form1$")));
    const QString report = x.printedText(window);
    for (const char *country : {"France", "Germany", "Spain"}) {
        const QString total =
            sum(QStringLiteral("SELECT SUM(Amount) FROM Sales WHERE Country = '%1'").arg(QLatin1String(country)));
        const QRegularExpression group(QLatin1String(country) + QStringLiteral("(?:(?!France|Germany|Spain).)*?\\b")
                                           + QRegularExpression::escape(QString::number(total.toDouble())) + QStringLiteral("\\b"),
                                       QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(report.contains(group)) << country << " " << total.toStdString() << "\n" << report.toStdString();
    }
    const double grand = sum(QStringLiteral("SELECT SUM(Amount) FROM Sales")).toDouble();
    EXPECT_DOUBLE_EQ(grand, 102.75);
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\b102\\.75\\b")))) << report.toStdString();
}

} // namespace
