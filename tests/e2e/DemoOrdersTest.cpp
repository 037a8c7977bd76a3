// The demo's Orders form in the real main window, offscreen: its buttons
// pick customers on a modal row-pick form and months in a pick list, and the
// list of orders and its cross-tab narrow to them.
#include "DemoDatabase.h"
#include "ProjectFixture.h"

#include "core/HostedControls.h"
#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "sheet/widget/SheetControl.h"
#include "ui/VbConstants.h"
#include "view/View.h"
#include "view/clsModalForm.h"
#include "view/frmPopUpList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

class DemoOrders : public ProjectFixture {
protected:
    // Makes the demo in the test's home folder, opens it and runs it (F5),
    // then shows the Orders form.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        QProcess make;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        make.setProcessEnvironment(env);
        make.start(QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo"), {home.filePath(QStringLiteral("demo"))});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        reset();
        writeIni("");
        ASSERT_EQ(modMain::Main({home.filePath(QStringLiteral("demo/Demo.vmp"))}), 0);
        frmMain &w = Globals::frmMain();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);
        QApplication::processEvents();
        ASSERT_TRUE(Globals::RunDocument().Active);
        ASSERT_TRUE(Globals::App().Forms()->Show(automation::Variant(QStringLiteral("Orders")), 0));
        ASSERT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Orders"));
    }

    static sheet::F1Book &run() { return Globals::Controls().runSheet(); }
    static sheet::SheetControl &runControl()
    {
        frmMain &w = Globals::frmMain();
        return *qobject_cast<sheet::SheetControl *>(w.widgetOf(w.ctrDocument));
    }
    // The order numbers the list shows, from its first row down to the first empty one.
    static QStringList listed()
    {
        QStringList orders;
        for (int row = 3; !run().TextRC(row, 1).isEmpty(); ++row)
            orders << run().TextRC(row, 1);
        return orders;
    }
    static QString shown() { return run().TextRC(1, 7); }
    // The order numbers the demo database gives for that condition.
    QStringList ordersWhere(const QString &condition) const
    {
        QStringList orders;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-orders"));
            db.setDatabaseName(home.filePath(QStringLiteral("demo/demo.db")));
            if (db.open()) {
                QSqlQuery query(QStringLiteral("SELECT OrderID FROM Orders WHERE ") + condition +
                                    QStringLiteral(" ORDER BY OrderID"),
                                db);
                while (query.next())
                    orders << query.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo-orders"));
        return orders;
    }
    // A left click on a button of the form, where the user sees it.
    static void clickButton(const char *name)
    {
        const int32_t id = run().ObjNameToID(QString::fromLatin1(name));
        ASSERT_NE(id, 0) << name;
        QTest::mouseClick(runControl().viewport(), Qt::LeftButton, {}, runControl().objectRect(id).center());
    }
    // Clicks the Customer button and, once the modal pick form is up, hands
    // its run sheet to `pick`; a form that never comes up ends the wait so
    // that the test fails instead of hanging.
    static void pickCustomers(const std::function<void(sheet::SheetControl &)> &pick)
    {
        bool came = false;
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (Globals::ModalForm().Mode() == 0 || Globals::ActiveForm().Name() != QStringLiteral("CustomerPick")) {
                if (waited.elapsed() > 20000)
                    Globals::ModalForm().Hide(-99);
                return;
            }
            poll.stop();
            came = true;
            EXPECT_FALSE(Globals::frmMain().tvDocs->isEnabled());
            pick(runControl());
            if (Globals::ModalForm().Mode() != 0) {
                ADD_FAILURE() << "the pick form did not end";
                Globals::ModalForm().Hide(-99);
            }
        });
        poll.start(10);
        clickButton("btnCustomer");
        EXPECT_TRUE(came);
        EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Orders"));
        EXPECT_TRUE(Globals::frmMain().tvDocs->isEnabled());
    }
    // Clicks the Months button; the pick list gets `tick` before Return.
    static void pickMonths(const std::function<void(frmPopUpList &)> &tick)
    {
        velmotest::responder().expectDialog(
            [tick](QDialog *dialog) {
                auto *list = qobject_cast<frmPopUpList *>(dialog);
                if (!list)
                    return int(QDialog::Rejected);
                list->show();
                tick(*list);
                QTest::keyClick(list->List, Qt::Key_Return);
                return list->result();
            },
            QStringLiteral("frmPopUpList"));
        clickButton("btnMonths");
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "the pick list was not shown";
    }
    static void tickEntry(frmPopUpList &list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list.List->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list.List->setCurrentItem(found.front());
        QTest::keyClick(list.List, Qt::Key_Space);
    }
};

TEST_F(DemoOrders, CustomersPickedOnAModalListAndMonthsTickedNarrowTheList)
{
    const QStringList all = ordersWhere(QStringLiteral("1 = 1"));
    ASSERT_EQ(listed(), all);
    EXPECT_EQ(shown(), QStringLiteral("All orders"));

    // A double click on Bluebell Trading's row takes that customer.
    pickCustomers([](sheet::SheetControl &sheet) {
        ASSERT_EQ(run().TextRC(4, 2), QStringLiteral("Bluebell Trading"));
        QTest::mouseDClick(sheet.viewport(), Qt::LeftButton, {}, sheet.cellRect(4, 2).center());
    });
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID = 2")));
    EXPECT_EQ(shown(), QStringLiteral("Customers: Bluebell Trading"));
    EXPECT_FALSE(Globals::frmMain().ctrPopup->Visible());
    // The cursor on the first quantity: order numbers and dates are locked.
    EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(3, 3));

    // Esc leaves the filter as it was; the list is read again all the same.
    pickCustomers([](sheet::SheetControl &sheet) { QTest::keyClick(sheet.viewport(), Qt::Key_Escape); });
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID = 2")));
    EXPECT_EQ(shown(), QStringLiteral("Customers: Bluebell Trading"));

    // Enter on the last row takes the last customer: the list's rows end
    // with its records.
    QString lastId, lastName;
    pickCustomers([&](sheet::SheetControl &sheet) {
        const int last = run().MaxRow();
        lastId = run().TextRC(last, 1);
        lastName = run().TextRC(last, 2);
        EXPECT_TRUE(run().TextRC(last + 1, 1).isEmpty());
        run().SetActiveCell(last, 2);
        QTest::keyClick(sheet.viewport(), Qt::Key_Return);
    });
    ASSERT_FALSE(lastId.isEmpty());
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID = ") + lastId));
    EXPECT_EQ(shown(), QStringLiteral("Customers: ") + lastName);

    // Two rows marked by right clicks, taken with Enter.
    pickCustomers([](sheet::SheetControl &sheet) {
        ASSERT_EQ(run().TextRC(5, 2), QStringLiteral("Cedar Point Foods"));
        ASSERT_EQ(run().TextRC(7, 2), QStringLiteral("Elmwood Market"));
        for (int row : {5, 7})
            QTest::mouseClick(sheet.viewport(), Qt::RightButton, {}, sheet.cellRect(row, 2).center());
        QTest::keyClick(sheet.viewport(), Qt::Key_Return);
    });
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID IN (3, 5)")));
    EXPECT_EQ(shown(), QStringLiteral("Customers: Cedar Point Foods, Elmwood Market"));

    // April ticked in the pick list beside the button.
    pickMonths([](frmPopUpList &list) { tickEntry(list, QStringLiteral("2026-04")); });
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID IN (3, 5) AND strftime('%m', OrderDate) = '04'")));
    EXPECT_EQ(shown(), QStringLiteral("Customers: Cedar Point Foods, Elmwood Market; months: 2026-04"));
    // The cross-tab keeps to them: April alone heads its columns.
    EXPECT_EQ(run().TextRC(2, 7), QStringLiteral("Apr"));
    EXPECT_TRUE(run().TextRC(2, 8).isEmpty());

    // The ticks stay in the list; an entry that is no month never reaches
    // the query, so April unticked and only that one ticked shows every month.
    pickMonths([this](frmPopUpList &list) {
        EXPECT_EQ(list.List->findItems(QStringLiteral("2026-04"), Qt::MatchExactly).front()->checkState(), Qt::Checked);
        tickEntry(list, QStringLiteral("2026-04"));
        list.List->addItem(QStringLiteral("2026-0) OR (1=1"));
        tickEntry(list, QStringLiteral("2026-0) OR (1=1"));
    });
    EXPECT_EQ(listed(), ordersWhere(QStringLiteral("CustomerID IN (3, 5)")));
    EXPECT_EQ(shown(), QStringLiteral("Customers: Cedar Point Foods, Elmwood Market"));

    // In Modify, Popup (F4) on the list's second record tells its order.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Order ") + listed().value(1) + QStringLiteral(" of "));
    Globals::frmMain().menuItem(QStringLiteral("mndDocumentModify"))->trigger();
    run().SetActiveCell(4, 3);
    Globals::frmMain().menuItem(QStringLiteral("mndDocumentPopup"))->trigger();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);

    clickButton("btnAllOrders");
    EXPECT_EQ(listed(), all);
    EXPECT_EQ(shown(), QStringLiteral("All orders"));
}

// Relative luminance and contrast ratio of two colours, as the common
// readability guidelines measure them.
double luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pick form stands framed over the Orders form, and a row marked with a
// right click keeps its text readable on the mark: on screen, the text's
// pixels stand out from the fill around them.
TEST_F(DemoOrders, ThePickFormIsFramedAndItsMarkedRowsReadable)
{
    int frameWidth = 0;
    double frameContrast = 0;
    double textContrast = 0;
    pickCustomers([&](sheet::SheetControl &sheet) {
        QTest::mouseClick(sheet.viewport(), Qt::RightButton, {}, sheet.cellRect(5, 2).center());
        ASSERT_EQ(Globals::ModalForm().ParamCount, 1);
        frameWidth = sheet.frameWidth();
        const QImage control = sheet.grab().toImage();
        const QRgb background = QColor(QRgb(0xFFFFFF)).rgb();
        frameContrast = contrast(control.pixel(0, control.height() / 2), background);

        // The cell's most common colour is its fill; the one furthest from
        // it in brightness is the text.
        sheet.viewport()->repaint();
        const QImage shown = sheet.viewport()->grab().toImage();
        const QRect cell = sheet.cellRect(5, 2).adjusted(1, 1, -2, -2) & shown.rect();
        QHash<QRgb, int> counts;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++counts[shown.pixel(x, y)];
        QRgb fill = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most)
                std::tie(fill, most) = std::pair(it.key(), it.value());
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            textContrast = std::max(textContrast, contrast(it.key(), fill));
        QTest::keyClick(sheet.viewport(), Qt::Key_Escape);
    });
    EXPECT_GE(frameWidth, 1) << "no frame around the pick form";
    EXPECT_GE(frameContrast, 3.0) << "the frame does not stand out";
    EXPECT_GE(textContrast, 4.5) << "a marked row's text is hard to read on its fill";
    EXPECT_EQ(runControl().frameWidth(), 0) << "the Orders form itself is not framed";
}

} // namespace

// The view's ClearData empties the list fields whole, every order row, also
// where the form's locked cells keep the run sheet's selection off them.
TEST_F(DemoOrders, ClearDataEmptiesTheListWhole)
{
    const int shownRows = int(listed().size());
    ASSERT_GT(shownRows, 1);
    Globals::ActiveForm().View()->ClearData();
    for (int row = 3; row < 3 + shownRows; ++row)
        for (int col = 1; col <= 3; ++col)
            ASSERT_TRUE(run().TextRC(row, col).isEmpty()) << "row " << row << ", column " << col;
}

// The filter line above the cross-tab shows whole when the cross-tab has
// narrowed to one month: the sheet reaches as far as the text runs on.
TEST_F(DemoOrders, TheFilterLineShowsWholeOverANarrowCrossTab)
{
    pickCustomers([](sheet::SheetControl &sheet) {
        for (int row : {5, 7})
            QTest::mouseClick(sheet.viewport(), Qt::RightButton, {}, sheet.cellRect(row, 2).center());
        QTest::keyClick(sheet.viewport(), Qt::Key_Return);
    });
    pickMonths([](frmPopUpList &list) { tickEntry(list, QStringLiteral("2026-04")); });
    ASSERT_EQ(shown(), QStringLiteral("Customers: Cedar Point Foods, Elmwood Market; months: 2026-04"));
    ASSERT_TRUE(run().TextRC(2, 8).isEmpty());

    run().SetActiveCell(1, 7);
    const sheet::CellFormat format = run().GetCellFormat();
    QFont font(format.fontName);
    font.setPointSizeF(format.fontSizeTwips / 20.0 * run().ViewScale() / 100.0);
    const int room = runControl().cellRect(1, run().MaxCol()).right() - runControl().cellRect(1, 7).left();
    EXPECT_GE(room, QFontMetrics(font, runControl().viewport()).horizontalAdvance(shown()))
        << "the sheet ends at column " << run().MaxCol();
}

// Nothing on an order's row reads as another order's value: the column headed
// "Product" beside the quantities shows each order's own product.
TEST_F(DemoOrders, EachRowShowsItsOwnOrdersProduct)
{
    QMap<QString, QString> products;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-products"));
        db.setDatabaseName(home.filePath(QStringLiteral("demo/demo.db")));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT o.OrderID, p.ProductName FROM Orders o JOIN Products p ON p.ProductID = o.ProductID"),
                            db);
            while (query.next())
                products.insert(query.value(0).toString(), query.value(1).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-products"));
    ASSERT_EQ(products.size(), listed().size());

    QList<int> productColumns;
    for (int col = 1; col <= run().MaxCol(); ++col)
        if (run().TextRC(2, col) == QStringLiteral("Product"))
            productColumns << col;
    ASSERT_EQ(productColumns.size(), 1);
    const int col = productColumns.front();
    for (int row = 3; !run().TextRC(row, 1).isEmpty(); ++row)
        ASSERT_EQ(run().TextRC(row, col), products.value(run().TextRC(row, 1))) << "order " << run().TextRC(row, 1).toStdString();
}

// Update on the list checks a quantity still being typed (committed without
// the change event) before anything is written, asks as the cards do, and
// says "Saved".
TEST_F(DemoOrders, UpdateChecksWhatIsStillTypedAsksAndSaysSaved)
{
    const QString database = home.filePath(QStringLiteral("demo/demo.db"));
    const QString quantity = QStringLiteral("SELECT Quantity FROM Orders WHERE OrderID = 2");
    const int was = demodb::valueOf(database, quantity).toInt();
    ASSERT_NE(was, 9);
    frmMain &w = Globals::frmMain();
    w.menuItem(QStringLiteral("mndDocumentModify"))->trigger();
    auto typeUnfinished = [](const QString &text) {
        run().SetActiveCell(4, 3);
        ASSERT_TRUE(run().StartEdit());
        run().setEditText(text);
    };
    for (const char *typed : {"0", "-3", "2.5"}) {
        SCOPED_TRACE(typed);
        typeUnfinished(QString::fromLatin1(typed));
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The quantity must be a positive whole number."));
        w.menuItem(QStringLiteral("mndDocumentUpdate"))->trigger();
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(demodb::valueOf(database, quantity).toInt(), was);
    }
    typeUnfinished(QStringLiteral("9"));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save the changes to the orders?"));
    w.menuItem(QStringLiteral("mndDocumentUpdate"))->trigger();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(demodb::valueOf(database, quantity).toInt(), 9);
    EXPECT_EQ(w.sbStatusPanel1->text().toStdString(), "Saved");
}
