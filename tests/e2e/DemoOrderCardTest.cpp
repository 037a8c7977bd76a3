// The demo's order card, product list and chart driven in the real main
// window (offscreen): a product picked from the modal pick list fills an
// order line, quantities are checked and summed, Update writes the lines to
// the database; the Products check box and the sales chart.
#include "DemoDatabase.h"
#include "ProjectFixture.h"

#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/ActiveForm.h"
#include "sheet/F1BookListener.h"
#include "sheet/SheetObject.h"
#include "sheet/widget/SheetControl.h"
#include "view/View.h"
#include "view/clsModalForm.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "ui/VbConstants.h"

#include "dao/Recordset.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>

using automation::Variant;

// Texts readable in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class DemoForms : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        const QString folder = home.filePath(QStringLiteral("demo"));
        QProcess make;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMO_HOME"), home.path());
        make.setProcessEnvironment(env);
        make.start(QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo"), {folder});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        database = folder + QStringLiteral("/demo.db");

        reset();
        writeIni("");
        ASSERT_EQ(modMain::Main({folder + QStringLiteral("/Demo.vmp")}), 0);
        frmMain &w = window();
        w.activateWindow();
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);
        QApplication::processEvents();
        ASSERT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Customers"));
    }

    static frmMain &window() { return Globals::frmMain(); }
    static sheet::F1Book &run() { return *window().ctrDocument; }
    static void command(const char *entry)
    {
        QAction *action = window().menuItem(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        QApplication::processEvents();
    }
    static void show(const char *form)
    {
        ASSERT_TRUE(Globals::App().Forms()->Show(Variant(QString::fromLatin1(form))));
        ASSERT_EQ(Globals::ActiveForm().Name(), QString::fromLatin1(form));
    }
    static QString value(const char *form, const char *field, int index = 0)
    {
        auto view = Globals::App().Forms()->Item(Variant(QString::fromLatin1(form)))->View();
        auto f = view->Fields->Item(Variant(QString::fromLatin1(field)));
        return f ? f->value(Variant(int32_t(index))).toString() : QStringLiteral("<no field>");
    }
    static QString line(int index)
    {
        QStringList cells;
        for (const char *field : {"fldLineProduct", "fldLineQuantity", "fldLinePrice", "fldLineAmount"})
            cells << value("OrderCard", field, index);
        return cells.join(QLatin1Char('|'));
    }
    // Types into a cell of the run sheet as a user does: edit, text, commit.
    static void type(int row, int col, const QString &text)
    {
        run().SetActiveCell(row, col);
        ASSERT_TRUE(run().StartEdit());
        run().setEditText(text);
        run().EndEdit();
        QApplication::processEvents();
    }
    // While the pick list waits, does what the user does there.
    static void whilePicking(std::function<void()> user)
    {
        QTimer::singleShot(0, [user] {
            EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("ProductPick"));
            EXPECT_NE(Globals::ModalForm().Mode() & clsModalForm::vmMenu, 0);
            user();
        });
    }
    // The first chart object of the run sheet, 0 when there is none.
    static int32_t firstChart()
    {
        int32_t chart = 0;
        try {
            // The walk ends with an error past the last object.
            for (int32_t id = run().ObjFirstID(); !chart; id = run().ObjNextID(id))
                if (run().ObjGetType(id) == sheet::ObjChart)
                    chart = id;
        } catch (...) {
        }
        return chart;
    }
    // The row of the pick list that shows the product.
    static int pickRow(const QString &product)
    {
        for (int k = 1; k <= 300; ++k)
            if (value("ProductPick", "fldPickName", k) == product)
                return k + 2;
        return 0;
    }
    void sql(const QString &statement) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("order-change"));
            db.setDatabaseName(database);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("order-change"));
    }
    QList<QStringList> orderLines(int order) const
    {
        QList<QStringList> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("order-check"));
            db.setDatabaseName(database);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT ProductID, Quantity, UnitPrice FROM OrderLines WHERE OrderID = ? "
                                         "ORDER BY LineID"));
                q.addBindValue(order);
                if (q.exec())
                    while (q.next())
                        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("order-check"));
        return rows;
    }

    QString database;
};

TEST_F(DemoForms, PickListFillsAnOrderLineAndUpdateWritesTheLines)
{
    show("OrderCard");
    ASSERT_EQ(value("OrderCard", "fldOrderNo"), QStringLiteral("1"));
    EXPECT_EQ(line(1), QStringLiteral("Chai|10|18.00|180.00"));
    // Only the quantities take typing.
    for (const char *field : {"fldOrderNo", "fldCustomer", "fldTotal", "fldLineProduct", "fldLinePrice", "fldLineAmount",
                              "fldLineProductID", "fldLineID", "fldLineQuantity"})
        EXPECT_EQ(Globals::ActiveForm().View()->Fields->Item(Variant(QString::fromLatin1(field)))->Enabled(),
                  QByteArray(field) == "fldLineQuantity")
            << field;
    EXPECT_EQ(line(2), QStringLiteral("Boysenberry Spread|4|25.00|100.00"));
    EXPECT_EQ(line(3), QStringLiteral("|||"));
    EXPECT_EQ(value("OrderCard", "fldTotal"), QStringLiteral("280.00"));

    // Outside edit mode the button only says how to change the lines.
    const int32_t button = run().ObjNameToID(QStringLiteral("btnPickProduct"));
    ASSERT_NE(button, 0);
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Document > Modify"));
    run().raise([&](sheet::F1BookListener &l) { l.objClick(run(), QStringLiteral("btnPickProduct"), button); });
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);

    command("mndDocumentModify");
    // The button with the cursor outside the lines: the first empty line.
    run().SetActiveCell(3, 2);
    int chang = 0;
    whilePicking([&] {
        chang = pickRow(QStringLiteral("Chang"));
        EXPECT_EQ(pickRow(QStringLiteral("Olive Oil")), 0) << "a discontinued product is not offered";
        run().SetActiveCell(chang, 1);
        run().raise([&](sheet::F1BookListener &l) { l.dblClick(run(), chang, 1); });
    });
    run().raise([&](sheet::F1BookListener &l) { l.objClick(run(), QStringLiteral("btnPickProduct"), button); });
    ASSERT_NE(chang, 0);
    ASSERT_EQ(Globals::ActiveForm().Name(), QStringLiteral("OrderCard"));
    EXPECT_EQ(Globals::ModalForm().Mode(), 0);
    EXPECT_EQ(line(3), QStringLiteral("Chang|1|19.00|19.00"));
    EXPECT_EQ(value("OrderCard", "fldLineProductID", 3), QStringLiteral("2"));
    EXPECT_EQ(value("OrderCard", "fldTotal"), QStringLiteral("299.00"));

    // F4 on line 1 and Esc in the pick list: nothing changes.
    run().SetActiveCell(8, 2);
    whilePicking([] { QTest::keyClick(window().focusWidget() ? window().focusWidget() : &window(), Qt::Key_Escape); });
    QTest::keyClick(window().focusWidget() ? window().focusWidget() : &window(), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(Globals::ModalForm().Mode(), 0);
    EXPECT_EQ(line(1), QStringLiteral("Chai|10|18.00|180.00"));

    // Quantities: anything but a positive whole number is refused and the
    // cell keeps its text; an accepted one re-computes amount and total.
    for (const char *wrong : {"2.5", "0", "-3", "abc", "1e3"}) {
        SCOPED_TRACE(wrong);
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("positive whole number"));
        type(10, 2, QString::fromLatin1(wrong));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(value("OrderCard", "fldLineQuantity", 3), QStringLiteral("1"));
    }
    type(10, 2, QStringLiteral("4"));
    type(8, 2, QStringLiteral("12"));
    EXPECT_EQ(line(3), QStringLiteral("Chang|4|19.00|76.00"));
    EXPECT_EQ(line(1), QStringLiteral("Chai|12|18.00|216.00"));
    EXPECT_EQ(value("OrderCard", "fldTotal"), QStringLiteral("392.00"));
    // Amounts and total are numbers their cells show with two decimals, so
    // that the card's export and a sum over them take them as numbers.
    for (const auto &[row, number] : {std::pair{8, 216.0}, {10, 76.0}, {18, 392.0}}) {
        EXPECT_EQ(run().TypeRC(row, 4), 1) << row;
        EXPECT_EQ(run().NumberRC(row, 4), number) << row;
    }

    // Update asks first; No writes nothing, Yes writes and confirms.
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("Save the 3 lines of order 1?"));
    command("mndDocumentUpdate");
    EXPECT_EQ(orderLines(1).size(), 2);
    // A write the database refuses half-way undoes the lines written before it.
    sql(QStringLiteral("CREATE TRIGGER NoNewLines BEFORE INSERT ON OrderLines BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save the 3 lines of order 1?"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The lines of order 1 were not saved"));
    command("mndDocumentUpdate");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(orderLines(1), (QList<QStringList>{{"1", "10", "18"}, {"6", "4", "25"}}));
    EXPECT_EQ(line(1), QStringLiteral("Chai|12|18.00|216.00")) << "the card keeps what the user typed";
    sql(QStringLiteral("DROP TRIGGER NoNewLines"));

    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save the 3 lines of order 1?"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The lines of order 1 were saved."));
    command("mndDocumentUpdate");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    const QList<QStringList> stored = orderLines(1);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0], (QStringList{"1", "12", "18"}));
    EXPECT_EQ(stored[1], (QStringList{"6", "4", "25"}));
    EXPECT_EQ(stored[2], (QStringList{"2", "4", "19"}));
    // The card shows what was stored, the new line with its number.
    EXPECT_NE(value("OrderCard", "fldLineID", 3), QString());
    EXPECT_EQ(value("OrderCard", "fldTotal"), QStringLiteral("392.00"));
    EXPECT_EQ(orderLines(2).size(), 2) << "other orders keep their lines";
}

// The Products check box brings the discontinued products into the list and
// takes them out again.
TEST_F(DemoForms, ShowDiscontinuedCheckBoxFiltersTheProducts)
{
    show("Products");
    auto view = Globals::ActiveForm().View();
    const int32_t box = run().ObjNameToID(QStringLiteral("chkDiscontinued"));
    ASSERT_NE(box, 0);
    EXPECT_EQ(view->RecordCount(0), 213);
    run().userSetObjValue(box, 1);
    QApplication::processEvents();
    EXPECT_EQ(view->RecordCount(0), 240);
    EXPECT_EQ(window().sbStatusPanel1->text(), QStringLiteral("240 products listed"));
    run().userSetObjValue(box, 0);
    QApplication::processEvents();
    EXPECT_EQ(view->RecordCount(0), 213);
}

// The sales chart is fed by its query: one bar per month.
TEST_F(DemoForms, SalesChartIsDrawnFromItsQuery)
{
    show("SalesChart");
    const int32_t chart = firstChart();
    ASSERT_NE(chart, 0);
    EXPECT_EQ(run().ObjChartRange(chart), QStringLiteral("DATA!$A$1:$B$13"));
    EXPECT_EQ(run().TextSRC(6, 1, 2), QStringLiteral("Sales"));
    EXPECT_EQ(run().TextSRC(6, 2, 1), QStringLiteral("Jan"));
    EXPECT_EQ(run().TextSRC(6, 13, 1), QStringLiteral("Dec"));
    EXPECT_GT(run().TextSRC(6, 2, 2).toDouble(), 0.0);
}

// Printed or previewed, the chart is one page: no empty second one.
TEST_F(DemoForms, SalesChartPrintsOnOnePage)
{
    show("SalesChart");
    QImage page(425, 550, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    EXPECT_EQ(run().PreviewPage(painter, QRectF(page.rect()), 1), 1);
}

// The chart shows its bars on the screen (drawn by the chart module).
TEST_F(DemoForms, SalesChartPaintsItsBars)
{
    show("SalesChart");
    const int32_t chart = firstChart();
    ASSERT_NE(chart, 0);
    auto *control = qobject_cast<sheet::SheetControl *>(window().widgetOf(&run()));
    ASSERT_NE(control, nullptr);
    const QImage image = control->viewport()->grab().toImage();
    const QRect r = control->objectRect(chart).intersected(image.rect());
    ASSERT_FALSE(r.isEmpty());
    int coloured = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            coloured += image.pixelColor(x, y).saturation() > 80 ? 1 : 0;
    EXPECT_GT(coloured, 100) << "bars are drawn";
}

} // namespace

// A value the database would refuse is named before anything is saved, with
// the field and the reason (a name another product has is taken); the record
// stays as it was and the card keeps what was typed, to be corrected.
TEST_F(DemoForms, ARefusedSaveNamesTheFieldAndKeepsWhatWasTyped)
{
    show("Products");
    const QString first = value("Products", "fldProductsProductName");
    ASSERT_EQ(first, QStringLiteral("Aniseed Syrup"));
    command("mndDocumentModify");
    type(3, 2, QStringLiteral("Chai"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The name \"Chai\" is taken by another product."));
    command("mndDocumentUpdate");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(value("Products", "fldProductsProductName"), QStringLiteral("Chai"));
    EXPECT_EQ(value("Products", "fldProductsUnitPrice"), QStringLiteral("10.00"));

    // Checked before the save: too long a name, letters in a number.
    const struct {
        int row;
        QString text;
        const char *message;
    } refused[] = {{3, QString(61, QLatin1Char('x')), "Product takes at most 60 characters"},
                   {4, QStringLiteral("12x"), "is not a number"},
                   // A decimal comma the database would refuse after the question.
                   {4, QStringLiteral("12,5"), "is not a number"},
                   {5, QStringLiteral("2.5"), "Units in stock must be a whole number"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        type(c.row, 2, c.text);
        velmotest::responder().expectMsgBox(ui::vbOK, QString::fromLatin1(c.message));
        command("mndDocumentUpdate");
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(run().TextRC(c.row, 2), c.text);
        type(c.row, 2, c.row == 3 ? first : c.row == 4 ? QStringLiteral("10") : QStringLiteral("13"));
    }
    EXPECT_EQ(demodb::valueOf(database, QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName = 'Aniseed Syrup'")).toInt(),
              1);
}

// A name with a blank after it is the name itself: "Chai " is refused as
// taken, not saved beside "Chai".
TEST_F(DemoForms, ANameIsSavedTrimmed)
{
    show("Products");
    command("mndDocumentModify");
    type(3, 2, QStringLiteral("Chai "));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The name \"Chai\" is taken by another product."));
    command("mndDocumentUpdate");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    type(3, 2, QStringLiteral("  Aniseed Cordial "));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save the changes to this record?"));
    command("mndDocumentUpdate");
    EXPECT_EQ(demodb::valueOf(database, QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName LIKE 'Chai%' "
                                                       "OR ProductName = 'Aniseed Cordial'"))
                  .toInt(),
              2);
}

// Delete on a product in use names how many orders use it, each order once
// whether the product is its own or on one of its lines.
TEST_F(DemoForms, DeletingAProductInUseCountsItsOrders)
{
    const int orders = demodb::valueOf(database, QStringLiteral("SELECT COUNT(DISTINCT OrderID) FROM (SELECT OrderID, ProductID "
                                                                "FROM Orders UNION ALL SELECT OrderID, ProductID FROM OrderLines) "
                                                                "WHERE ProductID = 3"))
                           .toInt();
    ASSERT_GT(orders, 1);
    show("Products");   // Aniseed Syrup, product 3, first by name
    command("mndDocumentModify");
    velmotest::responder().expectMsgBox(
        ui::vbOK, QStringLiteral("\"Aniseed Syrup\" is used by %1 orders and cannot be deleted.").arg(orders));
    command("mndDocumentDelete");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}
