// Data entry in the demo as a user does it, in the real program on its own X
// server: records added, deleted and refused, order lines inserted and
// removed, every order listed, and numbers kept as numbers from the report
// to its export. Results are read from the database and the exported files.
#include "../platform/dao/FileReader.h"
#include "DemoDatabase.h"
#include "XSession.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The cells of the first sheet of an .xlsx file by reference ("C4"), each as
// "n:" + number or "s:" + shared-string index, read through unzip.
QMap<QString, QString> xlsxCells(const QString &file)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    QMap<QString, QString> cells;
    if (!unzip.waitForFinished(30000))
        return cells;
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QString ref, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            cells.insert(ref, (type.isEmpty() || type == QLatin1String("n") ? QStringLiteral("n:") : QStringLiteral("s:"))
                                  + xml.readElementText());
        }
    }
    return cells;
}

class DemoEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        project = x.makeDemo();
        ASSERT_FALSE(project.isEmpty()) << "the demo could not be made";
        database = x.path(QStringLiteral("demo/demo.db"));
    }

    // Opens the demo, runs it (F5) and gives the window a size at which the
    // points below are the same on every run.
    qulonglong openAndRun()
    {
        const qulonglong window = x.openAndRunDemo(project);
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        if (window) {
            EXPECT_TRUE(x.resize(window, 1200, 850));
        }
        return window;
    }

    // A label of the menu tree clicked, and the form it opens shown.
    bool openForm(qulonglong window, int y, const QString &caption)
    {
        x.click(window, 97, y);
        return XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - ") + caption; }, XSession::StepTimeoutMs);
    }

    // Runs the demo, opens the form of that menu tree label and turns Modify
    // on (Ctrl+F2); the main window, 0 when the form did not come.
    qulonglong modifyForm(int y, const QString &caption)
    {
        const qulonglong window = openAndRun();
        if (!window || !openForm(window, y, caption))
            return 0;
        // Modify shows on the form (its toolbar and cells change).
        return x.keysAndSee(window, {QStringLiteral("ctrl+F2")}) ? window : 0;
    }

    // Waits for a message box of that title, copies its text and answers it
    // with the keys; the text, or "" when none came.
    QString answer(const QString &title, const QStringList &keys)
    {
        const qulonglong box = x.waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"), XSession::StepTimeoutMs);
        if (!box)
            return {};
        x.settle(box);
        x.keys(box, {QStringLiteral("ctrl+c")});
        const QString text = x.clipboard();
        x.keys(box, keys);
        XSession::waitUntil([&] { return x.waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"), 0) != box; }, XSession::StepTimeoutMs);
        return text;
    }

    QVariant value(const QString &sql) const { return demodb::valueOf(database, sql); }

    // The database as it was before, but for the orders (their rows in the
    // Orders table, from 1), which now read as given; "" when so.
    std::string onlyOrdersChanged(const QMap<QString, QStringList> &before, const QMap<int, QString> &now) const
    {
        QMap<QString, QStringList> after = demodb::contentsOf(database);
        QStringList &rows = after[QStringLiteral("Orders")];
        for (auto it = now.begin(); it != now.end(); ++it) {
            const int order = it.key();
            if (rows.size() <= order)
                return "the orders are gone";
            if (rows[order] != it.value())
                return "order " + std::to_string(order) + " reads " + rows[order].toStdString();
            rows[order] = before.value(QStringLiteral("Orders")).value(order);
        }
        for (int order = 1; order < rows.size(); ++order)
            if (rows[order] != before.value(QStringLiteral("Orders")).value(order))
                return "order " + std::to_string(order) + " changed too: " + rows[order].toStdString();
        return after == before ? std::string() : "more than the orders changed";
    }
    std::string onlyOrderChanged(const QMap<QString, QStringList> &before, int order, const QString &now) const
    {
        return onlyOrdersChanged(before, {{order, now}});
    }
    // The order's row as it was, with the quantity given.
    static QString withQuantity(const QMap<QString, QStringList> &before, int order, int quantity)
    {
        QString row = before.value(QStringLiteral("Orders")).value(order);
        return row.replace(QRegularExpression(QStringLiteral("\\|qlonglong:\\d+$")), QStringLiteral("|qlonglong:%1").arg(quantity));
    }

    XSession x;
    QString project;
    QString database;
};

} // namespace

// Products in Modify: the from-price is the list's filter, not a change of
// the product, so Refresh asks nothing; with the help page shown (F1), Delete
// first brings the card back, so its question names a product in sight and
// what is typed next lands on the card; a value the database would refuse
// (a letter in the price, a name another product has) is named before
// anything is written, and nothing in the database changes.
TEST_F(DemoEditing, ProductsCheckWhatIsTypedOnTheCardTheUserSees)
{
    const QMap<QString, QStringList> before = demodb::contentsOf(database);
    const QString first = value(QStringLiteral("SELECT ProductName FROM Products WHERE UnitPrice >= 20 AND Discontinued = 0 "
                                               "ORDER BY ProductName LIMIT 1")).toString();
    ASSERT_FALSE(first.isEmpty());
    const qulonglong window = modifyForm(103, QStringLiteral("Products"));
    ASSERT_NE(window, 0u);
    x.click(window, 400, 171);   // From price (B7)
    x.type(window, QStringLiteral("20"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F11")});
    // The price (B4) clicked, the help page shown, then Delete: the first
    // message is Delete's, about the first product from that price on.
    x.click(window, 400, 117);
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F1")})) << "the help page did not show";
    x.keys(window, {QStringLiteral("F6")});
    const QString deleting = answer(QStringLiteral("Products"), {QStringLiteral("Return")});
    EXPECT_TRUE(deleting.contains(QStringLiteral("\"") + first + QStringLiteral("\""))) << deleting.toStdString();

    x.type(window, QStringLiteral("12x"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    const QString check = answer(QStringLiteral("Products"), {QStringLiteral("Return")});
    EXPECT_TRUE(check.contains(QStringLiteral("is not a number"))) << check.toStdString();

    x.click(window, 400, 99);   // the name (B3)
    x.type(window, QStringLiteral("Chai"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    const QString taken = answer(QStringLiteral("Products"), {QStringLiteral("Return")});
    EXPECT_TRUE(taken.contains(QStringLiteral("The name \"Chai\" is taken by another product."))) << taken.toStdString();
    EXPECT_TRUE(demodb::contentsOf(database) == before) << "the database changed";
}

// In Modify, New (F5) gives an empty card whose Update adds the customer;
// Delete (F6) deletes it again after asking.
TEST_F(DemoEditing, NewAndDeleteChangeTheDatabaseAsShown)
{
    const int customers = value(QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt();
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    // Modify, then New: the cursor stands on the company: each value, then Enter to the next.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F5")})) << "New showed no empty card";
    x.type(window, QStringLiteral("Quince Traders"));
    x.keys(window, {QStringLiteral("Return")});
    x.type(window, QStringLiteral("Ann Quince"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("Return")}).contains(QStringLiteral("Add this customer")));
    ASSERT_TRUE(XSession::waitUntil(
        [&] { return value(QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt() == customers + 1; }, XSession::StepTimeoutMs));
    EXPECT_EQ(value(QStringLiteral("SELECT ContactName FROM Customers WHERE CompanyName = 'Quince Traders'")).toString(),
              QStringLiteral("Ann Quince"));

    // The card shows the new customer; Delete asks (No is the default) and deletes it.
    x.keys(window, {QStringLiteral("F6")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("y")}).contains(QStringLiteral("Delete \"Quince Traders\"")));
    EXPECT_TRUE(XSession::waitUntil(
        [&] { return value(QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt() == customers; }, XSession::StepTimeoutMs));
    // A customer with orders stays.
    x.keys(window, {QStringLiteral("F6")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("Return")}).contains(QStringLiteral("cannot be deleted")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt(), customers);
}

// Find (F7) takes the start of a name, as the program's SQL writes patterns
// (Jet's "*"): the card shows the customer found. Typed wildcards are letters.
TEST_F(DemoEditing, FindShowsTheCustomerWhoseNameBeginsWithTheText)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    auto find = [&](const QString &text) {
        x.keys(window, {QStringLiteral("F7")});
        const qulonglong box = x.waitForWindow(QStringLiteral("^Find$"), XSession::StepTimeoutMs);
        if (!box)
            return false;
        x.settle(box);
        x.type(box, text);
        x.keys(box, {QStringLiteral("Return")});
        return XSession::waitUntil([&] { return x.waitForWindow(QStringLiteral("^Find$"), 0) != box; }, XSession::StepTimeoutMs);
    };
    x.keys(window, {QStringLiteral("ctrl+F2")});
    ASSERT_TRUE(find(QStringLiteral("elm")));
    // Delete names the customer shown; No keeps it.
    x.keys(window, {QStringLiteral("F6")});
    const QString shown = answer(QStringLiteral("Customers"), {QStringLiteral("Return")});
    EXPECT_TRUE(shown.contains(QStringLiteral("\"Elmwood Market\""))) << shown.toStdString();

    ASSERT_TRUE(find(QStringLiteral("*")));
    const QString none = answer(QStringLiteral("Find"), {QStringLiteral("Return")});
    EXPECT_TRUE(none.contains(QStringLiteral("No customer begins with \"*\""))) << none.toStdString();
}

// On the order card Insert Row (F9) adds a line through the product list and
// Delete Row (F8) takes the line clicked off; Update saves both.
TEST_F(DemoEditing, InsertRowAndDeleteRowChangeTheOrdersLines)
{
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM OrderLines WHERE OrderID = 1");
    ASSERT_EQ(value(lines).toInt(), 2);
    const int first = value(QStringLiteral("SELECT MIN(LineID) FROM OrderLines WHERE OrderID = 1")).toInt();
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(openForm(window, 139, QStringLiteral("Order")));

    x.keys(window, {QStringLiteral("ctrl+F2"), QStringLiteral("F9")});
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Choose a product"); }, XSession::StepTimeoutMs))
        << x.title(window).toStdString();
    x.click(window, 340, 228, 2);   // Chang, the fifth product by name
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Order"); }, XSession::StepTimeoutMs));
    x.keys(window, {QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Order"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the 3 lines")));
    EXPECT_TRUE(answer(QStringLiteral("Order"), {QStringLiteral("Return")}).contains(QStringLiteral("were saved")));
    EXPECT_EQ(value(lines).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT p.ProductName FROM OrderLines l JOIN Products p ON p.ProductID = l.ProductID "
                                   "WHERE l.OrderID = 1 ORDER BY l.LineID DESC")).toString(),
              QStringLiteral("Chang"));

    // The first line's quantity clicked, Delete Row, Update.
    x.click(window, 440, 181);
    x.keys(window, {QStringLiteral("F8"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Order"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the 2 lines")));
    EXPECT_TRUE(answer(QStringLiteral("Order"), {QStringLiteral("Return")}).contains(QStringLiteral("were saved")));
    EXPECT_EQ(value(lines).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrderLines WHERE LineID = %1").arg(first)).toInt(), 0);
}

// The Orders form lists every order (exported, its order numbers are the
// database's, as numbers), and a quantity typed over and saved leaves the
// order's date as it was.
TEST_F(DemoEditing, OrdersListsEveryOrderAndAnEditKeepsItsDate)
{
    const QMap<QString, QStringList> before = demodb::contentsOf(database);
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(openForm(window, 121, QStringLiteral("Orders")));
    // Reports > Export to Excel writes the form shown beside the project.
    x.click(window, 115, 193);
    EXPECT_TRUE(answer(QStringLiteral("Export"), {QStringLiteral("Return")}).contains(QStringLiteral("Orders.xlsx")));
    const QString exported = x.path(QStringLiteral("demo/Orders.xlsx"));
    const QMap<QString, QString> cells = xlsxCells(exported);
    const int orders = value(QStringLiteral("SELECT COUNT(*) FROM Orders")).toInt();
    ASSERT_EQ(orders, 400);
    int listed = 0;
    for (int row = 3; cells.contains(QStringLiteral("A%1").arg(row)); ++row, ++listed)
        EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(row)), QStringLiteral("n:%1").arg(row - 2)) << row;
    EXPECT_EQ(listed, orders);

    // A second export asks before it replaces the file: No keeps it, Yes writes it.
    auto fileHolds = [&] {
        QFile file(exported);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("kept");
    }
    x.click(window, 115, 193);
    const QString asked = answer(QStringLiteral("Export"), {QStringLiteral("Return")});
    EXPECT_TRUE(asked.contains(QStringLiteral("Orders.xlsx already exists."))) << asked.toStdString();
    EXPECT_TRUE(fileHolds() == "kept") << "the file was replaced without asking";
    x.click(window, 115, 193);
    EXPECT_TRUE(answer(QStringLiteral("Export"), {QStringLiteral("y")}).contains(QStringLiteral("already exists")));
    EXPECT_TRUE(answer(QStringLiteral("Export"), {QStringLiteral("Return")}).contains(QStringLiteral("Exported to")));
    EXPECT_TRUE(xlsxCells(exported) == cells) << "the second export differs from the first";

    // Modify, the first order's quantity (C3) typed over, Update: it asks first.
    ASSERT_TRUE(openForm(window, 121, QStringLiteral("Orders")));
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 400, 110);
    x.type(window, QStringLiteral("11"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Orders"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    ASSERT_TRUE(XSession::waitUntil([&] { return value(QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 1")).toInt() == 11; },
                                    10000));
    EXPECT_EQ(onlyOrderChanged(before, 1, QStringLiteral("qlonglong:1|qlonglong:1|QString:2026-01-12|qlonglong:1|qlonglong:11")),
              "");
}

// The report's amounts are numbers: exported, they sum to the database's
// total to the cent.
TEST_F(DemoEditing, TheReportsAmountsAreNumbersThatSumToTheDatabasesTotal)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    x.click(window, 115, 175);
    ASSERT_TRUE(XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Sales by country"); }, XSession::StepTimeoutMs));
    x.click(window, 115, 193);
    EXPECT_TRUE(answer(QStringLiteral("Export"), {QStringLiteral("Return")}).contains(QStringLiteral("SalesReport.xlsx")));
    const QMap<QString, QString> cells = xlsxCells(x.path(QStringLiteral("demo/SalesReport.xlsx")));
    ASSERT_FALSE(cells.isEmpty());
    // Detail rows: a customer in B, its amount in C; the totals rows have no customer.
    double details = 0;
    int amounts = 0;
    QString grand;
    int last = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QRegularExpressionMatch cell = QRegularExpression(QStringLiteral("^C(\\d+)$")).match(it.key());
        if (!cell.hasMatch() || cell.captured(1).toInt() < 3)
            continue;
        const int row = cell.captured(1).toInt();
        EXPECT_TRUE(it.value().startsWith(QStringLiteral("n:"))) << "C" << row << " is no number";
        if (!cells.contains(QStringLiteral("A%1").arg(row)) && cells.contains(QStringLiteral("B%1").arg(row))) {
            details += it.value().mid(2).toDouble();
            ++amounts;
        }
        if (row > last) {   // the summary is the last row
            last = row;
            grand = it.value().mid(2);
        }
    }
    const double sales = value(QStringLiteral("SELECT ROUND(SUM(Quantity * UnitPrice), 2) FROM OrderLines")).toDouble();
    EXPECT_GT(amounts, 100);
    EXPECT_EQ(std::llround(details * 100), std::llround(sales * 100));
    EXPECT_EQ(std::llround(grand.toDouble() * 100), std::llround(sales * 100));
}

// Orders in Modify: a click on a locked cell (an order's date) takes the
// cursor to that order's quantity, never to the first order's, so what is
// typed next changes the order the user chose.
TEST_F(DemoEditing, AClickOnALockedDateTypesIntoThatOrdersQuantity)
{
    const QMap<QString, QStringList> before = demodb::contentsOf(database);
    const qulonglong window = modifyForm(121, QStringLiteral("Orders"));
    ASSERT_NE(window, 0u);
    x.click(window, 400, 128);   // the second order's quantity (C4)
    x.click(window, 320, 272);   // the date of order 10 (B12), locked
    x.type(window, QStringLiteral("2026"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Orders"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    ASSERT_TRUE(XSession::waitUntil(
        [&] { return value(QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 10")).toInt() == 2026; }, XSession::StepTimeoutMs))
        << "order 1: " << value(QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 1")).toInt()
        << ", order 2: " << value(QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 2")).toInt();
    EXPECT_EQ(onlyOrderChanged(before, 10, withQuantity(before, 10, 2026)), "");
}

// Orders in Modify: a quantity the order card would refuse is refused here
// too, with the same reason; the cell keeps its value and Update writes
// nothing the user did not type.
TEST_F(DemoEditing, OrdersRefuseTheQuantitiesTheOrderCardRefuses)
{
    const QMap<QString, QStringList> before = demodb::contentsOf(database);
    const qulonglong window = modifyForm(121, QStringLiteral("Orders"));
    ASSERT_NE(window, 0u);
    for (const char *typed : {"abc", "-3", "0", "2.5", "99999999999"}) {
        x.click(window, 400, 110);   // the first order's quantity (C3)
        x.type(window, QString::fromLatin1(typed));
        x.keys(window, {QStringLiteral("Return")});
        const QString refusal = answer(QStringLiteral("Orders"), {QStringLiteral("Return")});
        EXPECT_TRUE(refusal.contains(QStringLiteral("positive whole number"))) << typed << ": " << refusal.toStdString();
    }
    x.keys(window, {QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Orders"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    // Update read the list again: the quantity typed next is saved, nothing else.
    x.click(window, 400, 110);
    x.type(window, QStringLiteral("7"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Orders"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    ASSERT_TRUE(XSession::waitUntil(
        [&] { return value(QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 1")).toInt() == 7; }, XSession::StepTimeoutMs));
    EXPECT_EQ(onlyOrderChanged(before, 1, QStringLiteral("qlonglong:1|qlonglong:1|QString:2026-01-12|qlonglong:1|qlonglong:7")),
              "");
}

// A card in Modify: Refresh with a value typed and not saved asks first; No
// drops it, Yes saves it.
TEST_F(DemoEditing, RefreshAsksBeforeDroppingWhatWasTyped)
{
    const QString contact = QStringLiteral("SELECT ContactName FROM Customers WHERE CustomerID = 1");
    const QString was = value(contact).toString();
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    x.keys(window, {QStringLiteral("ctrl+F2")});
    const struct {
        const char *typed, *key, *saved;
    } cases[] = {{"Ann Quince", "n", nullptr}, {"Bo Quince", "y", "Bo Quince"}};
    for (const auto &c : cases) {
        x.click(window, 400, 117);   // the contact (B4) of the first customer
        x.type(window, QString::fromLatin1(c.typed));
        x.keys(window, {QStringLiteral("Return"), QStringLiteral("F11")});
        const QString question = answer(QStringLiteral("Customers"), {QString::fromLatin1(c.key)});
        EXPECT_TRUE(question.contains(QStringLiteral("Save the changes first?"))) << question.toStdString();
        const QString expected = c.saved ? QString::fromLatin1(c.saved) : was;
        EXPECT_TRUE(XSession::waitUntil([&] { return value(contact).toString() == expected; }, XSession::StepTimeoutMs))
            << c.typed << ": " << value(contact).toString().toStdString();
    }
}

// The Products card after a save takes what is typed next, without a click:
// back to the price with the keyboard, and a new product typed value by value.
TEST_F(DemoEditing, TheProductsCardTakesTypingAfterASave)
{
    const QString price = QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductID = 3");
    const int products = value(QStringLiteral("SELECT COUNT(*) FROM Products")).toInt();
    const qulonglong window = modifyForm(103, QStringLiteral("Products"));
    ASSERT_NE(window, 0u);
    x.click(window, 400, 117);   // the price (B4)
    x.type(window, QStringLiteral("40"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Products"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    ASSERT_TRUE(XSession::waitUntil([&] { return value(price).toDouble() == 40; }, XSession::StepTimeoutMs));
    x.keys(window, {QStringLiteral("Up")});
    x.type(window, QStringLiteral("41"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    EXPECT_TRUE(answer(QStringLiteral("Products"), {QStringLiteral("Return")}).contains(QStringLiteral("Save the changes")));
    EXPECT_TRUE(XSession::waitUntil([&] { return value(price).toDouble() == 41; }, XSession::StepTimeoutMs)) << value(price).toDouble();

    // New: the name, Enter, the price, Enter, the stock, Enter, Update.
    x.keys(window, {QStringLiteral("F5")});
    for (const char *typed : {"Quince Jelly", "7.5", "12"}) {
        x.type(window, QString::fromLatin1(typed));
        x.keys(window, {QStringLiteral("Return")});
    }
    x.keys(window, {QStringLiteral("F12")});
    const QString question = answer(QStringLiteral("Products"), {QStringLiteral("Return")});
    EXPECT_TRUE(question.contains(QStringLiteral("Add this product"))) << question.toStdString();
    EXPECT_TRUE(XSession::waitUntil(
        [&] { return value(QStringLiteral("SELECT COUNT(*) FROM Products")).toInt() == products + 1; }, XSession::StepTimeoutMs));
    EXPECT_EQ(value(QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductName = 'Quince Jelly'")).toDouble(), 7.5);
}

// A price typed with the desktop's decimal sign (a comma under de_DE) is a
// number to the Products card: Update saves it, and the database holds it as
// a number.
TEST_F(DemoEditing, TheProductsCardTakesAPriceTypedTheDesktopsWay)
{
    const QString price = QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductID = 3");
    const qulonglong window = modifyForm(103, QStringLiteral("Products"));
    ASSERT_NE(window, 0u);
    x.click(window, 400, 117);   // the price (B4)
    x.type(window, QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("50"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    const QString question = answer(QStringLiteral("Products"), {QStringLiteral("Return")});
    EXPECT_TRUE(question.contains(QStringLiteral("Save the changes"))) << question.toStdString();
    EXPECT_TRUE(XSession::waitUntil([&] { return value(price).toDouble() == 12.5; }, XSession::StepTimeoutMs))
        << value(price).toString().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT typeof(UnitPrice) FROM Products WHERE ProductID = 3")).toString(),
              QStringLiteral("real"));
}

// Find on the order card: a number too large for an order number is told so,
// not a script error; a real one shows its order.
TEST_F(DemoEditing, FindOnTheOrderCardChecksTheNumberFirst)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(openForm(window, 139, QStringLiteral("Order")));
    const struct {
        const char *typed, *told;
    } cases[] = {{"99999999999", "There is no order 99999999999."}, {"12x", "An order number is a whole number."}};
    for (const auto &c : cases) {
        x.keys(window, {QStringLiteral("F7")});
        const qulonglong box = x.waitForWindow(QStringLiteral("^Find$"), XSession::StepTimeoutMs);
        ASSERT_NE(box, 0u);
        x.settle(box);
        x.type(box, QString::fromLatin1(c.typed));
        x.keys(box, {QStringLiteral("Return")});
        XSession::waitUntil([&] { return x.waitForWindow(QStringLiteral("^Find$"), 0) != box; }, XSession::StepTimeoutMs);
        const QString told = answer(QStringLiteral("Find"), {QStringLiteral("Return")});
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << c.typed << ": " << told.toStdString();
    }
    EXPECT_FALSE(x.errorOutput().contains(QStringLiteral("Script runtime error")));
}

// Orders in Modify: Enter after a quantity keeps the cursor in the list's
// quantities, so what is typed next never lands in the first order; Update asks as the cards do. A quantity still being typed when
// Update (F12) comes is checked like one ended with Enter: refused, nothing
// written.
TEST_F(DemoEditing, OrdersKeepTypingInTheOrderChosenAndCheckItAtUpdate)
{
    const QMap<QString, QStringList> before = demodb::contentsOf(database);
    const QString quantity = QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = %1");
    const qulonglong window = modifyForm(121, QStringLiteral("Orders"));
    ASSERT_NE(window, 0u);
    x.click(window, 400, 128);   // the second order's quantity (C4)
    x.type(window, QStringLiteral("8"));
    x.keys(window, {QStringLiteral("Return")});
    x.type(window, QStringLiteral("77"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});
    const QString question = answer(QStringLiteral("Orders"), {QStringLiteral("Return")});
    EXPECT_TRUE(question.contains(QStringLiteral("Save the changes"))) << question.toStdString();
    auto typedAt = [&](int order) { return value(quantity.arg(order)).toInt(); };
    ASSERT_TRUE(XSession::waitUntil([&] { return typedAt(2) == 77 || typedAt(3) == 77; }, XSession::StepTimeoutMs))
        << "order 1: " << typedAt(1) << ", order 2: " << typedAt(2);
    // What was typed went to the order clicked or the next: order 1 and all
    // the others are as they were.
    const QMap<int, QString> saved = {{2, withQuantity(before, 2, typedAt(2))}, {3, withQuantity(before, 3, typedAt(3))}};
    EXPECT_EQ(onlyOrdersChanged(before, saved), "");

    for (const char *typed : {"-3", "0", "2.5"}) {
        x.click(window, 400, 110);   // the first order's quantity (C3)
        x.type(window, QString::fromLatin1(typed));
        x.keys(window, {QStringLiteral("F12")});
        const QString refusal = answer(QStringLiteral("Orders"), {QStringLiteral("Return")});
        EXPECT_TRUE(refusal.contains(QStringLiteral("The quantity must be a positive whole number.")))
            << typed << ": " << refusal.toStdString();
    }
    EXPECT_EQ(onlyOrdersChanged(before, saved), "");
}

// What was typed and not saved is never dropped unasked: another form from
// the menu tree asks first (Cancel stays, No drops, Yes saves), and so does
// closing the window (Yes saves, and the program ends).
TEST_F(DemoEditing, AnotherFormOrTheCloseAsksAboutWhatWasTyped)
{
    const QString city = QStringLiteral("SELECT City FROM Customers WHERE CustomerID = 1");
    const QString price = QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductID = 3");
    const QString quantity = QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 1");
    const QString was = value(city).toString();
    ASSERT_EQ(was, QStringLiteral("Berlin"));
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 400, 135);   // the first customer's city (B5)
    x.type(window, QStringLiteral("Paris"));
    x.keys(window, {QStringLiteral("Return")});
    x.click(window, 97, 103);   // Products in the menu tree
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("Escape")}).contains(QStringLiteral("Save the changes first?")));
    // Cancel kept the form and what was typed: the next click asks again.
    EXPECT_EQ(x.title(window).toStdString(), "Velmora Demo - Customers");
    x.click(window, 97, 103);
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("n")}).contains(QStringLiteral("Save the changes first?")));
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Velmora Demo - Products$")));
    EXPECT_EQ(value(city).toString(), was);

    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 400, 117);   // the price (B4)
    x.type(window, QStringLiteral("40"));
    x.keys(window, {QStringLiteral("Return")});
    x.click(window, 97, 121);   // Orders
    EXPECT_TRUE(answer(QStringLiteral("Products"), {QStringLiteral("y")}).contains(QStringLiteral("Save the changes first?")));
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Velmora Demo - Orders$")));
    EXPECT_TRUE(XSession::waitUntil([&] { return value(price).toDouble() == 40; }, XSession::StepTimeoutMs)) << value(price).toDouble();

    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    x.click(window, 400, 110);   // the first order's quantity (C3)
    x.type(window, QStringLiteral("6"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("alt+F4")});
    EXPECT_TRUE(answer(QStringLiteral("Orders"), {QStringLiteral("y")}).contains(QStringLiteral("Save the changes first?")));
    EXPECT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0);
    EXPECT_EQ(value(quantity).toInt(), 6);
}

// On the customers' card in Modify, the City typed over and not ended with
// Enter: each command that leaves the record, the form or the program, or
// prints, ends the typing as Enter would first, so the card knows that it
// changed. Go Next asks "Save the changes first?" and Yes saves it; a label
// of the menu tree asks, and No drops it; Print prints it; the window's close
// asks, and Yes saves it before the program ends.
TEST_F(DemoEditing, TextStillBeingTypedOnTheCardIsAskedForPrintedAndSaved)
{
    const auto city = [&](int customer) {
        return value(QStringLiteral("SELECT City FROM Customers WHERE CustomerID = %1").arg(customer)).toString();
    };
    const QString second = city(2);
    const qulonglong window = modifyForm(85, QStringLiteral("Customers"));
    ASSERT_NE(window, 0u);
    // City (B5) of the card shown, clicked and typed over; the step waits until it shows.
    const auto typeCity = [&](const QString &text) {
        return x.step(window, [&] {
            x.click(window, 400, 132);
            x.type(window, text);
        });
    };
    ASSERT_TRUE(typeCity(QStringLiteral("Qzz"))) << "the typing showed nothing";
    x.click(window, 347, 38);   // Go Next on the toolbar
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("y")}).contains(QStringLiteral("Save the changes first?")));
    EXPECT_TRUE(XSession::waitUntil([&] { return city(1) == QStringLiteral("Qzz"); }, XSession::StepTimeoutMs)) << city(1).toStdString();

    ASSERT_TRUE(typeCity(QStringLiteral("Qxx"))) << "the typing showed nothing";
    x.click(window, 92, 103);   // Products in the menu tree
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("n")}).contains(QStringLiteral("Save the changes first?")));
    ASSERT_TRUE(openForm(window, 103, QStringLiteral("Products")));
    EXPECT_EQ(city(2), second);
    ASSERT_TRUE(openForm(window, 85, QStringLiteral("Customers")));

    ASSERT_TRUE(typeCity(QStringLiteral("Qyy"))) << "the typing showed nothing";
    const QString printed = x.printedText(window);
    EXPECT_TRUE(printed.contains(QStringLiteral("Qyy"))) << printed.toStdString();
    // Refresh drops it again (No), so that the card holds no change.
    x.keys(window, {QStringLiteral("F11")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("n")}).contains(QStringLiteral("Save the changes first?")));

    ASSERT_TRUE(typeCity(QStringLiteral("Qww"))) << "the typing showed nothing";
    x.keys(window, {QStringLiteral("alt+F4")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("y")}).contains(QStringLiteral("Save the changes first?")));
    EXPECT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0);
    EXPECT_EQ(city(1), QStringLiteral("Qww"));
}

// A transaction started in the data view changes a customer's city, and the
// card reads it in run mode; the phone is typed over (Enter). At Exit the
// commit is refused (another program reads the file) and undone: the card,
// as printed, shows the city the database holds again and keeps the typed
// phone, and the next Exit's "Save the changes first?" saves the phone
// beside the city the database holds.
TEST_F(DemoEditing, AnUndoneTransactionsValuesAreReadAgainBeforeTheCardIsSaved)
{
    const auto customer = [&] {
        return value(QStringLiteral("SELECT City || ' / ' || Phone FROM Customers WHERE CustomerID = 2")).toString();
    };
    const QString before = customer();
    const QString city = value(QStringLiteral("SELECT City FROM Customers WHERE CustomerID = 2")).toString();
    ASSERT_TRUE(x.start({project}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Demo "));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    ASSERT_TRUE(x.resize(window, 1200, 900));
    // The data view (F12), Database > Transactions > Start Transaction, the statement run (F9).
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F12")})) << "the data view did not show";
    x.keys(window, {QStringLiteral("alt+d")});
    x.press({QStringLiteral("t")});
    x.press({QStringLiteral("s")});
    ASSERT_TRUE(x.step(window, [&] {
        x.click(window, 700, 300);
        x.type(window, QStringLiteral("UPDATE Customers SET City = 'TxR2' WHERE CustomerID = 2"));
    })) << "the statement did not show";
    x.keys(window, {QStringLiteral("F9"), QStringLiteral("F5")});
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Velmora Demo - Customers$")));
    ASSERT_TRUE(x.resize(window, 1200, 850));
    ASSERT_TRUE(x.clickAndSee(window, 347, 38)) << "Go Next showed nothing";
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    ASSERT_TRUE(x.step(window, [&] {
        x.click(window, 400, 166);   // Phone
        x.type(window, QStringLiteral("555-0199"));
        x.keys(window, {QStringLiteral("Return")});
    })) << "the phone showed nothing";
    {
        FileReader reading(database, QStringLiteral("Customers"));
        ASSERT_TRUE(reading.holding());
        x.keys(window, {QStringLiteral("alt+F4")});
        EXPECT_TRUE(answer(QStringLiteral("Velmora"), {QStringLiteral("y")}).contains(QStringLiteral("Commit it?")));
        EXPECT_TRUE(answer(QStringLiteral("Velmora"), {QStringLiteral("Return")}).contains(QStringLiteral("they were undone")));
    }
    EXPECT_EQ(customer(), before) << "nothing is written yet";
    // The card as printed (F3): the city the database holds, the phone typed.
    const QString printed = x.printedText(window);
    EXPECT_TRUE(printed.contains(city) && printed.contains(QStringLiteral("555-0199"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("TxR2"))) << printed.toStdString();
    x.keys(window, {QStringLiteral("alt+F4")});
    EXPECT_TRUE(answer(QStringLiteral("Customers"), {QStringLiteral("y")}).contains(QStringLiteral("Save the changes first?")));
    EXPECT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0);
    EXPECT_EQ(customer(), city + QStringLiteral(" / 555-0199"));
}
