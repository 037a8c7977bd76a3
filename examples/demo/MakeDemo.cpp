// Builds the demo application: an SQLite database of a small trading company
// and a project with its forms (record cards, an order with its lines, a
// cross-tab, a report), a Global module and a menu tree. Usage:
//   velmo-make-demo <folder>
// Writes <folder>/demo.db, <folder>/Demo.vmp and its form files.
#include "app/Wiring.h"
#include "core/AppSettings.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/modCommonFunctions.h"
#include "core/clsApp.h"
#include "project/Branches.h"
#include "project/Component.h"
#include "project/Components.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <initializer_list>

namespace {

// Nothing may wait for a person here: every prompt is printed and refused.
class RefusingResponder : public ui::PromptResponder {
public:
    ui::PromptAnswer answer(const ui::Prompt &prompt) override
    {
        std::fprintf(stderr, "velmo-make-demo: %s\n", qPrintable(prompt.describe()));
        ++count;
        ui::PromptAnswer a;
        a.cancelled = true;
        a.code = prompt.kind == ui::Prompt::Kind::MessageBox ? ui::vbOK : 0;
        return a;
    }
    int count = 0;
};

struct Column {
    const char *name;
    const char *caption;
};

struct FormPlan {
    const char *name;
    const char *caption;
    const char *query;
    QList<Column> columns;
    const char *check; // VBScript run before an update; "Exit Sub" refuses it
};

// Record stepping for a form that keeps its query in recordset 0 and shows
// the current record through its own ShowRecord.
QString navigationScript(const QString &query)
{
    return QStringLiteral("Sub Form_Show()\r\n If ActiveForm.View.Query(\"%1\", 0, 2) Then ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n"
                          "Sub Form_GoTop()\r\n ActiveForm.View.RS(0).MoveFirst : ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoBottom()\r\n ActiveForm.View.RS(0).MoveLast : ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoNext()\r\n Set rs = ActiveForm.View.RS(0)\r\n rs.MoveNext\r\n"
                          " If rs.EOF Then rs.MoveLast\r\n ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoPrevious()\r\n Set rs = ActiveForm.View.RS(0)\r\n rs.MovePrevious\r\n"
                          " If rs.BOF Then rs.MoveFirst\r\n ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_Find()\r\n ActiveForm.View.FindDlg\r\nEnd Sub\r\n")
        .arg(query);
}

// The form's script: the record stepping the Document menu drives, showing
// the current record in the form's one-cell fields. Update first runs the
// plan's check, which may leave the procedure, and asks before it writes.
QString formScript(const FormPlan &plan, const QString &query)
{
    QString show = QStringLiteral("Sub ShowRecord()\r\n Set rs = ActiveForm.View.RS(0)\r\n"
                                  " If rs.EOF Or rs.BOF Then Exit Sub\r\n");
    for (const Column &column : plan.columns)
        show += QStringLiteral(" ActiveForm.View.Fields(\"fld%1%2\").value = rs.Fields(\"%2\").Value & \"\"\r\n")
                    .arg(QString::fromLatin1(plan.name), QString::fromLatin1(column.name));
    show += QStringLiteral("End Sub\r\n");
    return show + navigationScript(query) +
           QStringLiteral("Sub Form_Update()\r\n Set v = ActiveForm.View\r\n%1"
                          " If MsgBox(\"Save the changes to this record?\", vbYesNo + vbQuestion, \"%2\") <> vbYes Then Exit Sub\r\n"
                          " v.Fields.Update\r\nEnd Sub\r\n")
               .arg(QString::fromLatin1(plan.check), QString::fromLatin1(plan.caption));
}

bool createDatabase(const QString &path, const QString &script)
{
    QFile::remove(path);
    QFile sql(script);
    if (!sql.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QString text = QString::fromUtf8(sql.readAll());
        QStringList statements;
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QStringLiteral("--")))
                continue;
            statements.append(line);
        }
        QSqlQuery query(db);
        for (const QString &statement : statements.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    return ok;
}

void setSetting(const QString &name, const QString &value)
{
    if (auto entry = Globals::App().Settings()->Item(automation::Variant(name)))
        entry->setValue(automation::Variant(value));
}

void nameForm(Form &form, const QString &name, const QString &caption)
{
    form.setName(name);
    form.setCaption(caption);
    form.setFile(name + QStringLiteral(".vmf"));
    // The project's component record carries the form's name too.
    Components &registry = Globals::ProjectComponents();
    if (Component *record = registry.Item(QVariant(registry.IDbyObjID(form.Key())))) {
        record->ObjName = name;
        registry.Modified = true;
    }
}

void allow(Form &form, std::initializer_list<const char *> settings, const char *value = "1")
{
    for (const char *setting : settings)
        if (auto entry = form.Settings()->Item(automation::Variant(QString::fromLatin1(setting))))
            entry->setValue(automation::Variant(QString::fromLatin1(value)));
}

void layOutForm(Form &form, const FormPlan &plan)
{
    nameForm(form, QString::fromLatin1(plan.name), QString::fromLatin1(plan.caption));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QString::fromLatin1(plan.caption));
    grid->setSheet(3);
    grid->setTextSRC(3, 1, 1, QString::fromLatin1(plan.query));
    grid->setSheet(1);
    int row = 3;
    for (const Column &column : plan.columns) {
        grid->setTextSRC(1, row, 1, QString::fromUtf8(column.caption));
        const QString fieldName = QStringLiteral("fld") + QString::fromLatin1(plan.name) + QString::fromLatin1(column.name);
        const QString range = QStringLiteral("$B$%1").arg(row);
        if (auto field = form.Fields()->Add(fieldName, range, 0, true)) {
            field->DataField = QString::fromLatin1(column.name);
            field->RowsCount = 1;
            field->ColsCount = 1;
        }
        ++row;
    }
    QString query = QString::fromLatin1(plan.query);
    if (QByteArray(plan.name) == "Products") {
        // A placeholder: the list starts at the price typed into the form.
        grid->setTextSRC(1, row + 1, 1, QStringLiteral("From price"));
        const QString range = QStringLiteral("$B$%1").arg(row + 1);
        if (auto field = form.Fields()->Add(QStringLiteral("fldMinPrice"), range, 0, true))
            field->DefaultValue = automation::Variant(QStringLiteral("0"));
        query = QStringLiteral("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice} ORDER BY ProductName");
    }
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate"});
    // Navigation steps records, not sheet rows.
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script = formScript(plan, query);
    form.ScriptModified = true;
    grid->SetColWidthTwips(1, 1, 2200, false);
    grid->SetColWidthTwips(2, 2, 3600, false);
    form.Fields()->Update();
}

// The Orders form: a list of up to 20 orders (number, date, quantity) with a
// "..." button on every record, and beside it the quantities by product and
// month as a cross-tab placed by its two key fields.
void layOutOrders(Form &form)
{
    nameForm(form, QStringLiteral("Orders"), QStringLiteral("Orders"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QStringLiteral("Orders"));
    const struct {
        const char *name, *caption, *column;
        int col;
    } list[] = {{"fldOrderID", "Order", "OrderID", 1}, {"fldOrderDate", "Date", "OrderDate", 2},
                {"fldQuantity", "Quantity", "Quantity", 3}};
    for (const auto &item : list) {
        grid->setTextSRC(1, 2, item.col, QString::fromLatin1(item.caption));
        const QString cell = modCommonFunctions::CellRef(3, item.col);
        auto field = form.Fields()->Add(QString::fromLatin1(item.name),
                                        cell + QLatin1Char(':') + modCommonFunctions::CellRef(22, item.col), 0, true);
        if (!field)
            continue;
        field->DataField = QString::fromLatin1(item.column);
        field->RowsCount = 20;
    }
    const int32_t button = grid->ObjCreate(7, 0.7, 2.05, 0.98, 2.95);
    grid->setObjName(button, QStringLiteral("btnOrder"));
    grid->setObjText(button, QStringLiteral("..."));

    grid->setTextSRC(1, 2, 6, QStringLiteral("Product"));
    if (auto products = form.Fields()->Add(QStringLiteral("fldProduct"), QStringLiteral("$F$3:$F$8"), 0, true)) {
        products->DataField = QStringLiteral("ProductName");
        products->RowsCount = 6;
    }
    if (auto months = form.Fields()->Add(QStringLiteral("fldMonth"), QStringLiteral("$G$2:$J$2"), 0, true)) {
        months->DataField = QStringLiteral("Mon");
        months->ColsCount = 4;
    }
    if (auto quantities = form.Fields()->Add(QStringLiteral("fldByMonth"), QStringLiteral("$G$3:$J$8"), 0, true)) {
        quantities->DataField = QStringLiteral("Qty");
        quantities->RowsCount = 6;
        quantities->ColsCount = 4;
        quantities->RelFieldRow = QStringLiteral("fldProduct");
        quantities->RelFieldCol = QStringLiteral("fldMonth");
    }
    allow(form, {"AllowRefresh", "AllowModify", "AllowUpdate"});
    form.Settings()->Update();
    form.Script = QStringLiteral(
        "Sub Form_Show()\r\n"
        " Set v = ActiveForm.View\r\n"
        " v.Query \"SELECT OrderID, OrderDate, Quantity FROM Orders ORDER BY OrderID\", 0, 2\r\n"
        " v.Query \"SELECT ProductName FROM Products ORDER BY ProductName\", 1\r\n"
        " v.Query \"SELECT DISTINCT CAST(strftime('%m', OrderDate) AS INTEGER) AS Mon FROM Orders ORDER BY Mon\", 2\r\n"
        " v.Query \"SELECT p.ProductName, CAST(strftime('%m', o.OrderDate) AS INTEGER) AS Mon, SUM(o.Quantity) AS Qty \" & _\r\n"
        "  \"FROM Orders o JOIN Products p ON p.ProductID = o.ProductID GROUP BY p.ProductName, Mon\", 3\r\n"
        " v.Fields(\"fldOrderID\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldOrderDate\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldQuantity\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldProduct\").Refresh \"\", 0, 1\r\n"
        " v.Fields(\"fldMonth\").Refresh \"\", 0, 2\r\n"
        " v.Fields(\"fldByMonth\").Refresh \"\", 0, 3\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n"
        "Sub Form_Update()\r\n"
        " If Not ActiveForm.View.Fields(\"fldQuantity\").Update(\"\", 0, 0, \"\", vmUpdateShowError) Then Exit Sub\r\n"
        " Form_Show\r\n"
        "End Sub\r\n");
    form.ScriptModified = true;
    form.Fields()->Update();
}

// A bound field of one cell or a block of rows.
void addField(Form &form, const QString &name, const QString &range, const QString &dataField, int rows = 1)
{
    if (auto field = form.Fields()->Add(name, range, 0, true)) {
        field->DataField = dataField;
        field->RowsCount = rows;
        field->ColsCount = 1;
    }
}

// One order at a time (master) with its lines below (detail): the lines come
// from a query whose {fldOrderNo} placeholder takes the order number shown,
// and a second query sums them into the total.
void layOutOrderCard(Form &form)
{
    nameForm(form, QStringLiteral("OrderCard"), QStringLiteral("Order"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QStringLiteral("Order"));
    const struct {
        const char *caption, *name, *column;
    } header[] = {{"Order no.", "fldOrderNo", "OrderID"}, {"Date", "fldOrderDate", "OrderDate"},
                  {"Customer", "fldCustomer", "CompanyName"}};
    int row = 3;
    for (const auto &item : header) {
        grid->setTextSRC(1, row, 1, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name), QStringLiteral("$B$%1").arg(row), QString::fromLatin1(item.column));
        ++row;
    }
    const struct {
        const char *caption, *name, *column;
    } lines[] = {{"Product", "fldLineProduct", "ProductName"}, {"Quantity", "fldLineQuantity", "Quantity"},
                 {"Unit price", "fldLinePrice", "UnitPrice"}, {"Amount", "fldLineAmount", "Amount"}};
    int col = 1;
    for (const auto &item : lines) {
        grid->setTextSRC(1, 7, col, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name),
                 modCommonFunctions::CellRef(8, col) + QLatin1Char(':') + modCommonFunctions::CellRef(17, col),
                 QString::fromLatin1(item.column), 10);
        ++col;
    }
    grid->setTextSRC(1, 5, 3, QStringLiteral("Total"));
    form.Fields()->Add(QStringLiteral("fldTotal"), QStringLiteral("$D$5"), 0, true);
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh"});
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script =
        QStringLiteral(
            "Sub ShowRecord()\r\n"
            " Set v = ActiveForm.View\r\n"
            " Set rs = v.RS(0)\r\n"
            " If rs.EOF Or rs.BOF Then Exit Sub\r\n"
            " v.Fields(\"fldOrderNo\").value = rs.Fields(\"OrderID\").Value\r\n"
            " v.Fields(\"fldOrderDate\").value = rs.Fields(\"OrderDate\").Value & \"\"\r\n"
            " v.Fields(\"fldCustomer\").value = rs.Fields(\"CompanyName\").Value & \"\"\r\n"
            " v.Query \"SELECT p.ProductName, l.Quantity, l.UnitPrice, l.Quantity * l.UnitPrice AS Amount \" & _\r\n"
            "  \"FROM OrderLines l JOIN Products p ON p.ProductID = l.ProductID \" & _\r\n"
            "  \"WHERE l.OrderID = {fldOrderNo} ORDER BY l.LineID\", 1, 2\r\n"
            " v.Fields(\"fldLineProduct\").Refresh \"\", 0, 1\r\n"
            " v.Fields(\"fldLineQuantity\").Refresh \"\", 0, 1\r\n"
            " v.Fields(\"fldLinePrice\").Refresh \"\", 0, 1\r\n"
            " v.Fields(\"fldLineAmount\").Refresh \"\", 0, 1\r\n"
            " ' The order's total, summed from its lines\r\n"
            " v.Query \"SELECT SUM(Quantity * UnitPrice) AS Total FROM OrderLines WHERE OrderID = {fldOrderNo}\", 2, 2\r\n"
            " v.Fields(\"fldTotal\").value = FormatNumber(v.RS(2).Fields(\"Total\").Value, 2)\r\n"
            "End Sub\r\n") +
        navigationScript(QStringLiteral("SELECT o.OrderID, o.OrderDate, c.CompanyName FROM Orders o \" & _\r\n"
                                        "  \"JOIN Customers c ON c.CustomerID = o.CustomerID ORDER BY o.OrderID"));
    form.ScriptModified = true;
    grid->SetColWidthTwips(1, 1, 3200, false);
    grid->SetColWidthTwips(2, 4, 1500, false);
    form.Fields()->Update();
}

// A banded report: the amounts ordered by every customer, grouped by
// country with a total per country and a grand total.
void layOutSalesReport(Form &form)
{
    nameForm(form, QStringLiteral("SalesReport"), QStringLiteral("Sales by country"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    const char *headings[] = {"Header", "Header", "Group1=fldCountry", "Detail", "Group1", "Summary"};
    for (int row = 1; row <= 6; ++row)
        grid->setRowText(row, QString::fromLatin1(headings[row - 1]));
    grid->setTextSRC(1, 1, 1, QStringLiteral("Sales by country"));
    grid->setTextSRC(1, 2, 1, QStringLiteral("Country"));
    grid->setTextSRC(1, 2, 2, QStringLiteral("Customer"));
    grid->setTextSRC(1, 2, 3, QStringLiteral("Amount"));
    addField(form, QStringLiteral("fldCountry"), QStringLiteral("$A$3"), QStringLiteral("Country"));
    addField(form, QStringLiteral("fldCompany"), QStringLiteral("$B$4"), QStringLiteral("CompanyName"));
    addField(form, QStringLiteral("fldAmount"), QStringLiteral("$C$4"), QStringLiteral("Amount"));
    addField(form, QStringLiteral("fldCountryName"), QStringLiteral("$A$5"), QStringLiteral("Country"));
    grid->setTextSRC(1, 5, 2, QStringLiteral("Country total"));
    addField(form, QStringLiteral("fldCountryTotal?SUM"), QStringLiteral("$C$5"), QStringLiteral("Amount"));
    grid->setTextSRC(1, 6, 1, QStringLiteral("Grand total"));
    addField(form, QStringLiteral("fldCustomers?CNT"), QStringLiteral("$B$6"), QStringLiteral("CompanyName"));
    addField(form, QStringLiteral("fldGrandTotal?SUM"), QStringLiteral("$C$6"), QStringLiteral("Amount"));
    allow(form, {"AllowRefresh", "AllowPrint"});
    form.Settings()->Update();
    form.Script = QStringLiteral(
        "Sub Form_Show()\r\n"
        " ActiveForm.View.Report.Create \"SELECT c.Country, c.CompanyName, ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Amount \" & _\r\n"
        "  \"FROM Customers c JOIN Orders o ON o.CustomerID = c.CustomerID \" & _\r\n"
        "  \"JOIN OrderLines l ON l.OrderID = o.OrderID GROUP BY c.Country, c.CompanyName \" & _\r\n"
        "  \"ORDER BY c.Country, c.CompanyName\"\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n");
    form.ScriptModified = true;
    grid->SetColWidthTwips(1, 1, 1800, false);
    grid->SetColWidthTwips(2, 2, 3600, false);
    grid->SetColWidthTwips(3, 3, 1600, false);
    form.Fields()->Update();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wiring::install();
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmo-make-demo <folder>\n");
        return 2;
    }
    RefusingResponder responder;
    ui::PromptService::setResponder(&responder);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const QString script = QStringLiteral(VELMO_DEMO_SOURCE_DIR "/demo.sql");
    if (!createDatabase(folder + QStringLiteral("/demo.db"), script)) {
        std::fprintf(stderr, "velmo-make-demo: the demo database could not be made\n");
        return 1;
    }

    const QList<FormPlan> plans = {
        {"Customers", "Customers", "SELECT * FROM Customers ORDER BY CompanyName",
         {{"CompanyName", "Company"}, {"ContactName", "Contact"}, {"City", "City"}, {"Country", "Country"}, {"Phone", "Phone"}},
         " If Trim(v.Fields(\"fldCustomersCompanyName\").value) = \"\" Then\r\n"
         "  MsgBox \"The company name must not be empty.\", vbExclamation, \"Customers\"\r\n"
         "  Exit Sub\r\n"
         " End If\r\n"},
        {"Products", "Products", "SELECT * FROM Products ORDER BY ProductName",
         {{"ProductName", "Product"}, {"UnitPrice", "Unit price"}, {"UnitsInStock", "Units in stock"}},
         " price = v.Fields(\"fldProductsUnitPrice\").value\r\n"
         " If Not IsNumeric(price) Then\r\n"
         "  MsgBox \"The unit price must be a number.\", vbExclamation, \"Products\"\r\n"
         "  Exit Sub\r\n"
         " End If\r\n"
         " If CDbl(price) < 0 Then\r\n"
         "  MsgBox \"The unit price must not be negative.\", vbExclamation, \"Products\"\r\n"
         "  Exit Sub\r\n"
         " End If\r\n"},
    };

    CurrentFolder::set(folder);
    clsApp &velmo = Globals::App();
    velmo.Create();
    setSetting(QStringLiteral("Name"), QStringLiteral("Demo"));
    setSetting(QStringLiteral("Caption"), QStringLiteral("Velmora Demo"));
    setSetting(QStringLiteral("Company"), QStringLiteral("Velmora"));
    setSetting(QStringLiteral("DBname"), QStringLiteral("demo.db"));
    setSetting(QStringLiteral("StartForm"), QStringLiteral("Customers"));

    auto forms = velmo.Forms();
    // Every form first, then their names: a new form's default name must not
    // meet a renamed one.
    while (forms->Count() < plans.size() + 3)
        forms->Create();
    for (int i = 0; i < plans.size(); ++i) {
        auto form = forms->Item(automation::Variant(qint32(i + 1)));
        if (!form) {
            std::fprintf(stderr, "velmo-make-demo: form %d missing\n", i + 1);
            return 1;
        }
        layOutForm(*form, plans[i]);
    }
    if (auto orders = forms->Item(automation::Variant(qint32(plans.size() + 1))))
        layOutOrders(*orders);
    if (auto card = forms->Item(automation::Variant(qint32(plans.size() + 2))))
        layOutOrderCard(*card);
    if (auto report = forms->Item(automation::Variant(qint32(plans.size() + 3))))
        layOutSalesReport(*report);

    // One form script and one module, so the code view and the debugger have something to walk.
    if (auto customers = forms->Item(automation::Variant(QStringLiteral("Customers")))) {
        // Its record stepping stays; the load calls into the module.
        customers->Script = QStringLiteral(
                                "'Customers form\r\n"
                                "Function Form_Load()\r\n"
                                "\tSys.Status Greeting(\"customers\")\r\n"
                                "\tForm_Load = False\r\n"
                                "End Function\r\n"
                                "'An empty company name is refused: the cell keeps its former text\r\n"
                                "Function Form_FieldChange(Value, Field)\r\n"
                                "\tIf Field = \"fldCustomersCompanyName\" And Trim(Value) = \"\" Then\r\n"
                                "\t\tSys.Status \"A customer needs a company name\"\r\n"
                                "\t\tForm_FieldChange = True\r\n"
                                "\tEnd If\r\n"
                                "End Function\r\n") +
                            customers->Script;
        // A link cell: a click on it in run mode opens the page.
        customers->Grid()->setTextSRC(1, 9, 1, QStringLiteral("URL:https://www.example.org/"));
        customers->ScriptModified = true;
    }
    auto modules = velmo.Modules();
    if (modules->Create()) {
        if (auto global = modules->Item(automation::Variant(modules->CurId))) {
            global->setName(QStringLiteral("Global"));
            global->setFile(QStringLiteral("Global.vmm"));
            global->Script = QStringLiteral(
                "'The application's own events and helpers shared by its forms\r\n"
                "Function Greeting(What)\r\n"
                "\tGreeting = \"Velmora Demo: \" & What\r\n"
                "End Function\r\n"
                "\r\n"
                "Sub App_Load()\r\n"
                "\tSys.Status Greeting(\"welcome\")\r\n"
                "End Sub\r\n"
                "\r\n"
                "' A label without a form runs its command here; True keeps a\r\n"
                "' label's form from being shown.\r\n"
                "Function App_MenuClick(ID, Name, FormName)\r\n"
                "\tIf ID = \"Export\" Then\r\n"
                "\t\tfile = App.Path & ActiveForm.Name & \".xlsx\"\r\n"
                "\t\tActiveForm.View.ExportToExcel file, True, False\r\n"
                "\t\tMsgBox \"Exported to \" & file, vbInformation, \"Export\"\r\n"
                "\t\tApp_MenuClick = True\r\n"
                "\tEnd If\r\n"
                "End Function\r\n");
            global->ScriptModified = true;
        }
    }

    QString path = folder + QStringLiteral("/Demo.vmp");
    QFile::remove(path);
    qint16 type = 12;
    if (!velmo.SaveAs(path, type, false)) {
        std::fprintf(stderr, "velmo-make-demo: the project could not be saved\n");
        return 1;
    }
    // The menu tree of the running application, with an icon per label. Its
    // labels link the forms by key, and saving a form under a new name gives
    // it a new key: so the labels come after the first save.
    auto branches = velmo.Branches();
    auto formKey = [&](const char *name) {
        auto form = forms->Item(automation::Variant(QString::fromLatin1(name)));
        return form ? form->Key() : QString();
    };
    branches->Add(QStringLiteral("Sales"), QStringLiteral("Sales"), {}, {}, 1);
    branches->Add(QStringLiteral("Customers"), QStringLiteral("Customers"), QStringLiteral("Sales"), formKey("Customers"), 2);
    branches->Add(QStringLiteral("Products"), QStringLiteral("Products"), QStringLiteral("Sales"), formKey("Products"), 3);
    branches->Add(QStringLiteral("Orders"), QStringLiteral("Orders"), QStringLiteral("Sales"), formKey("Orders"), 4);
    branches->Add(QStringLiteral("OrderCard"), QStringLiteral("Order card"), QStringLiteral("Sales"), formKey("OrderCard"), 5);
    branches->Add(QStringLiteral("Reports"), QStringLiteral("Reports"), {}, {}, 6);
    branches->Add(QStringLiteral("SalesReport"), QStringLiteral("Sales by country"), QStringLiteral("Reports"),
                  formKey("SalesReport"), 7);
    branches->Add(QStringLiteral("Export"), QStringLiteral("Export to Excel"), QStringLiteral("Reports"), {}, 8);
    branches->Modified = true;

    if (!velmo.Save(false)) {
        std::fprintf(stderr, "velmo-make-demo: the menu tree could not be saved\n");
        return 1;
    }
    Globals::releaseAll();
    ui::PromptService::setResponder(nullptr);
    if (responder.count > 0)
        return 1;
    std::printf("%s\n", qPrintable(path));
    return 0;
}
