// The roads a new user takes through the demo application, driven in the
// real program on its own X server with synthetic keys; results are read
// from the database file, the project's files and the window titles.
#include "DemoDatabase.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString companyOf(const QString &database, int customer)
{
    return demodb::valueOf(database, QStringLiteral("SELECT CompanyName FROM Customers WHERE CustomerID = %1").arg(customer))
        .toString();
}

using demodb::contentsOf;
using demodb::valueOf;

class DemoRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        project = x.makeDemo();
        ASSERT_FALSE(project.isEmpty()) << "the demo could not be made";
    }

    // Opens the demo in the designer and runs it with F5; the main window.
    qulonglong openAndRun()
    {
        const qulonglong window = x.openAndRunDemo(project);
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        return window;
    }

    XSession x;
    QString project;
};

TEST_F(DemoRoads, RunNavigateEditAndUpdateChangesTheRowInTheDatabase)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    const QString database = x.path(QStringLiteral("demo/demo.db"));
    ASSERT_EQ(companyOf(database, 2), QStringLiteral("Bluebell Trading"));

    // Document > Go Next: from the first customer by name to the second.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("alt+d"), QStringLiteral("Down"), QStringLiteral("Down"),
                                      QStringLiteral("Down"), QStringLiteral("Return")}))
        << "Go Next showed nothing";
    // Modify, then the company cell (B3) clicked and typed over.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 400, 99);
    x.type(window, QStringLiteral("Bluebell Trading Co"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});

    // The form's script asks before it writes; Yes is the default button.
    const qulonglong question = x.waitForWindow(QStringLiteral("^Customers$"), XSession::StepTimeoutMs);
    ASSERT_NE(question, 0u) << "no confirmation was asked";
    x.settle(question);
    x.keys(question, {QStringLiteral("Return")});

    EXPECT_TRUE(XSession::waitUntil([&] { return companyOf(database, 2) == QStringLiteral("Bluebell Trading Co"); }, XSession::StepTimeoutMs))
        << companyOf(database, 2).toStdString();
    EXPECT_EQ(companyOf(database, 1), QStringLiteral("Alder & Sons")) << "only the current record changes";
}

// The order card: in Modify, a line's quantity cell is clicked and the modal
// pick list chooses its product; Update asks, writes the new line with
// quantity 1 and the product's price, and the rest of the database is as it was.
TEST_F(DemoRoads, PickListFillsAnOrderLine)
{
    const QString database = x.path(QStringLiteral("demo/demo.db"));
    const QMap<QString, QStringList> before = contentsOf(database);
    ASSERT_TRUE(before.contains(QStringLiteral("OrderLines")));
    const QVariant chang = valueOf(database, QStringLiteral("SELECT ProductID FROM Products WHERE ProductName = 'Chang'"));
    const QVariant price = valueOf(database, QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductName = 'Chang'"));
    ASSERT_TRUE(chang.isValid() && price.isValid());
    ASSERT_EQ(valueOf(database, QStringLiteral("SELECT COUNT(*) FROM OrderLines WHERE OrderID = 1")).toInt(), 2)
        << "the third line of order 1 is the empty one";

    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    // The card's lines, its button and the pick list all show at this size.
    ASSERT_TRUE(x.resize(window, 1200, 850));
    // Sales > Order card in the menu tree: order 1 shows.
    x.click(window, 97, 139);
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Order"); }, XSession::StepTimeoutMs))
        << x.title(window).toStdString();

    // Document > Modify, the quantity of the third line, then F4 opens the
    // pick list on the same window.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 440, 217);
    x.keys(window, {QStringLiteral("F4")});
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Choose a product"); }, XSession::StepTimeoutMs))
        << x.title(window).toStdString();
    // The list is sorted by name: Chang is its fifth product.
    x.click(window, 340, 228, 2);
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Order"); }, XSession::StepTimeoutMs))
        << "the pick list did not close: " << x.title(window).toStdString();
    EXPECT_EQ(contentsOf(database), before) << "nothing is written before Update";

    // Update asks first; Yes is the default button.
    x.keys(window, {QStringLiteral("F12")});
    const qulonglong question = x.waitForWindow(QStringLiteral("^Order$"), XSession::StepTimeoutMs);
    ASSERT_NE(question, 0u) << "Update asked nothing";
    x.settle(question);
    x.keys(question, {QStringLiteral("Return")});

    const QString added = QStringLiteral("SELECT COUNT(*) FROM OrderLines WHERE OrderID = 1");
    ASSERT_TRUE(XSession::waitUntil([&] { return valueOf(database, added).toInt() == 3; }, XSession::StepTimeoutMs)) << "no line was written";
    // The confirmation follows the write; its text, copied, says so.
    qulonglong saved = 0;
    XSession::waitUntil(
        [&] {
            saved = x.waitForWindow(QStringLiteral("^Order$"), 1000);
            return saved != 0 && saved != question;
        },
        10000);
    ASSERT_TRUE(saved != 0 && saved != question) << "no confirmation after the write";
    x.settle(saved);
    x.keys(saved, {QStringLiteral("ctrl+c")});
    EXPECT_TRUE(x.clipboard().contains(QStringLiteral("The lines of order 1 were saved."))) << x.clipboard().toStdString();
    x.keys(saved, {QStringLiteral("Return")});
    EXPECT_TRUE(XSession::waitUntil([&] { return x.waitForWindow(QStringLiteral("^Order$"), 0) == 0; }, XSession::StepTimeoutMs));
    EXPECT_EQ(x.title(window), QStringLiteral("Velmora Demo - Order"));

    // One new row, the chosen product at its price; every other row as before.
    QMap<QString, QStringList> after = contentsOf(database);
    ASSERT_EQ(after.value(QStringLiteral("OrderLines")).size(), before.value(QStringLiteral("OrderLines")).size() + 1);
    const QString line = after[QStringLiteral("OrderLines")].takeLast();
    const QStringList values = line.split(QLatin1Char('|'));
    ASSERT_EQ(values.size(), 5) << line.toStdString();
    EXPECT_EQ(values.at(1).section(QLatin1Char(':'), 1), QStringLiteral("1")) << line.toStdString();
    EXPECT_EQ(values.at(2).section(QLatin1Char(':'), 1), chang.toString()) << line.toStdString();
    EXPECT_EQ(values.at(3).section(QLatin1Char(':'), 1), QStringLiteral("1")) << line.toStdString();
    EXPECT_DOUBLE_EQ(values.at(4).section(QLatin1Char(':'), 1).toDouble(), price.toDouble()) << line.toStdString();
    EXPECT_EQ(after, before);
}

// A runtime error in App_Load stops the start with the error report naming
// the faulty line, and the code editor opens on the module that holds it.
TEST_F(DemoRoads, ScriptErrorShowsTheReportAndOpensTheModule)
{
    const QString module = x.path(QStringLiteral("demo/Global.vmm"));
    QFile file(module);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray greeting = "\tSys.Status Greeting(\"welcome\")\r\n";
    ASSERT_TRUE(text.contains(greeting));
    const int faultyLine = text.left(text.indexOf(greeting)).count("\r\n") + 2;
    text.replace(greeting, greeting + "\tx = 1 / 0\r\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    ASSERT_TRUE(x.start({project}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Demo "));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    x.keys(window, {QStringLiteral("F5")});

    const qulonglong report = x.waitForWindow(QStringLiteral("^Velmora$"), XSession::StepTimeoutMs);
    ASSERT_NE(report, 0u) << "no error report";
    x.settle(report);
    // The report's text, copied as a user would to mail it, names the line.
    x.keys(report, {QStringLiteral("ctrl+c")});
    const QString copied = x.clipboard();
    EXPECT_TRUE(copied.contains(QStringLiteral("Division by zero"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("Line: %1 ").arg(faultyLine))) << copied.toStdString();
    x.keys(report, {QStringLiteral("Return")});
    // The report may come once more (the start is tried again); each is closed.
    for (int more = 0; more < 3; ++more) {
        const qulonglong again = x.waitForWindow(QStringLiteral("^Velmora$"), 3000);
        if (!again)
            break;
        x.settle(again);
        x.keys(again, {QStringLiteral("Return")});
    }
    EXPECT_TRUE(XSession::waitUntil([&] { return x.title(window).endsWith(QStringLiteral("- Module (Global.vmm)")); }, XSession::StepTimeoutMs))
        << x.title(window).toStdString();
}

// The report of sales by country, printed from the run with no printer
// about, lands in a PDF file whose text shows the totals of the database.
TEST_F(DemoRoads, ReportPrintsToPdfWithItsTotals)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    // Reports > Sales by country in the menu tree.
    x.click(window, 115, 175);
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Sales by country"); }, XSession::StepTimeoutMs))
        << x.title(window).toStdString();
    // File > Print (F3); without a printer the pages go to the user's documents.
    const QString text = x.printedText(window);
    ASSERT_FALSE(text.isEmpty()) << "no PDF was printed";
    const QString database = x.path(QStringLiteral("demo/demo.db"));
    const double sales = valueOf(database, QStringLiteral("SELECT SUM(Quantity * UnitPrice) FROM OrderLines")).toDouble();
    const int customers =
        valueOf(database, QStringLiteral("SELECT COUNT(DISTINCT o.CustomerID) FROM Orders o JOIN OrderLines l ON l.OrderID = o.OrderID"))
            .toInt();
    const int countries = valueOf(database, QStringLiteral("SELECT COUNT(DISTINCT c.Country) FROM Customers c JOIN Orders o "
                                                           "ON o.CustomerID = c.CustomerID JOIN OrderLines l ON l.OrderID = o.OrderID"))
                              .toInt();
    const QRegularExpressionMatch grand =
        QRegularExpression(QStringLiteral("Grand total\\s+(\\d+)\\s+([\\d,.]+)")).match(text);
    ASSERT_TRUE(grand.hasMatch()) << text.toStdString();
    EXPECT_EQ(grand.captured(1).toInt(), customers);
    // Amounts are numbers under a money format: "613,902.40".
    EXPECT_NEAR(grand.captured(2).remove(QLatin1Char(',')).toDouble(), sales, 0.005);
    // One total per country, and together they make the grand total.
    double byCountry = 0;
    int totals = 0;
    auto lines = QRegularExpression(QStringLiteral("Country total\\s+([\\d,.]+)")).globalMatch(text);
    while (lines.hasNext()) {
        byCountry += lines.next().captured(1).remove(QLatin1Char(',')).toDouble();
        ++totals;
    }
    EXPECT_EQ(totals, countries);
    EXPECT_NEAR(byCountry, sales, 0.05);
}

// Project > Compile... packs the application; another user, new on the
// machine, starts velmo on the package and the application runs.
TEST_F(DemoRoads, CompiledPackageRunsForANewUser)
{
    ASSERT_TRUE(x.start({project}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Demo "));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    x.keys(window, {QStringLiteral("alt+p"), QStringLiteral("c")});
    const qulonglong dialog = x.waitForWindow(QStringLiteral("^Compile$"), XSession::StepTimeoutMs);
    ASSERT_NE(dialog, 0u) << "Project > Compile... asked for no file";
    x.settle(dialog);
    const QString package = x.path(QStringLiteral("demo/Demo.vmx"));
    x.type(dialog, package);
    x.keys(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo(package).size() > 0; }, XSession::StepTimeoutMs)) << "no package was built";

    ASSERT_TRUE(x.switchToNewUser(QStringLiteral("newcomer")));
    ASSERT_TRUE(x.start({package}));
    EXPECT_NE(x.waitForWindow(QStringLiteral("^Velmora Demo - Customers$")), 0u) << x.errorOutput().toStdString();
    EXPECT_TRUE(x.running());
}

// Design mode: a column dragged from the database browser onto an empty cell
// of the form becomes a field; the project is saved, and the field is in the
// saved form when the project is opened again.
TEST_F(DemoRoads, DroppedColumnBecomesAFieldThatIsSaved)
{
    const QString form = x.path(QStringLiteral("demo/Customers.vmf"));
    auto saved = [&] {
        QFile file(form);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_FALSE(saved().contains("fldCustomersCustomerid"));
    ASSERT_FALSE(saved().contains("CustomerID"));

    ASSERT_TRUE(x.start({project}));
    const QString title = QStringLiteral("^Velmora - Demo .* - Customers \\(Customers.vmf\\)$");
    const qulonglong window = x.waitForWindow(title);
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    // View > Database Browser, then Customers > Fields opened by their
    // branch marks (a click on the chosen name would start renaming it);
    // each step waits until the pane shows what it did, so the next one
    // meets it.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F11")})) << "the database browser did not show";
    ASSERT_TRUE(x.clickAndSee(window, 10, 106)) << "Customers did not open";
    ASSERT_TRUE(x.clickAndSee(window, 30, 124)) << "its Fields did not open";
    // The CustomerID column onto the empty cell B12.
    ASSERT_TRUE(x.dragAndSee(window, {100, 142}, {510, 308})) << "the drop showed nothing";
    x.keys(window, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(XSession::waitUntil([&] { return saved().contains("fldCustomersCustomerid"); }, XSession::StepTimeoutMs))
        << "the dropped field was not saved";
    EXPECT_TRUE(saved().contains("CustomerID")) << "the field is bound to the column by its exact name";

    x.stop();
    ASSERT_TRUE(x.start({project}));
    EXPECT_NE(x.waitForWindow(title), 0u) << x.errorOutput().toStdString();
    EXPECT_TRUE(saved().contains("fldCustomersCustomerid"));
}

} // namespace
