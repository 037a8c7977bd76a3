// The roads a new user takes through the demo application, driven in the
// real program on its own X server with synthetic keys; results are read
// from the database file, the project's files and the window titles.
#include "XSession.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

QString companyOf(const QString &database, int customer)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-read"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT CompanyName FROM Customers WHERE CustomerID = ?"));
            query.addBindValue(customer);
            if (query.exec() && query.next())
                value = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-read"));
    return value;
}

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
        EXPECT_TRUE(x.start({project}));
        const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Demo "));
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        if (!window)
            return 0;
        x.settle(window);
        // The window may be mapped before it takes keys: F5 again when the
        // run-mode caption has not come (a busy machine starts slowly).
        bool running = false;
        for (int attempt = 0; attempt < 3 && !running; ++attempt) {
            x.keys(window, {QStringLiteral("F5")});
            running = XSession::waitUntil([&] { return x.title(window) == QStringLiteral("Velmora Demo - Customers"); }, 15000);
        }
        EXPECT_TRUE(running) << x.title(window).toStdString();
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
    x.keys(window, {QStringLiteral("alt+d"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Return")});
    // Modify, then the company cell (B3) clicked and typed over.
    x.keys(window, {QStringLiteral("ctrl+F2")});
    x.click(window, 400, 99);
    x.type(window, QStringLiteral("Bluebell Trading Co"));
    x.keys(window, {QStringLiteral("Return"), QStringLiteral("F12")});

    // The form's script asks before it writes; Yes is the default button.
    const qulonglong question = x.waitForWindow(QStringLiteral("^Customers$"), 10000);
    ASSERT_NE(question, 0u) << "no confirmation was asked";
    x.settle(question);
    x.keys(question, {QStringLiteral("Return")});

    EXPECT_TRUE(XSession::waitUntil([&] { return companyOf(database, 2) == QStringLiteral("Bluebell Trading Co"); }, 10000))
        << companyOf(database, 2).toStdString();
    EXPECT_EQ(companyOf(database, 1), QStringLiteral("Alder & Sons")) << "only the current record changes";
}

// A runtime error in App_Load stops the start with the error report, and the
// code editor opens on the module that holds the faulty line.
TEST_F(DemoRoads, ScriptErrorShowsTheReportAndOpensTheModule)
{
    const QString module = x.path(QStringLiteral("demo/Global.vmm"));
    QFile file(module);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray greeting = "\tSys.Status Greeting(\"welcome\")\r\n";
    ASSERT_TRUE(text.contains(greeting));
    text.replace(greeting, greeting + "\tx = 1 / 0\r\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    ASSERT_TRUE(x.start({project}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Demo "));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    x.keys(window, {QStringLiteral("F5")});

    const qulonglong report = x.waitForWindow(QStringLiteral("^Velmora$"), 15000);
    ASSERT_NE(report, 0u) << "no error report";
    x.settle(report);
    x.screenshot(report, x.path(QStringLiteral("error-report.png")));
    x.keys(report, {QStringLiteral("Return")});
    // The report may come once more (the start is tried again); each is closed.
    for (int more = 0; more < 3; ++more) {
        const qulonglong again = x.waitForWindow(QStringLiteral("^Velmora$"), 3000);
        if (!again)
            break;
        x.settle(again);
        x.keys(again, {QStringLiteral("Return")});
    }
    EXPECT_TRUE(XSession::waitUntil([&] { return x.title(window).endsWith(QStringLiteral("- Module (Global.vmm)")); }, 10000))
        << x.title(window).toStdString();
}

} // namespace
