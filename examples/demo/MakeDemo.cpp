// Builds the demo application: an SQLite database and a project with a form
// per table whose fields are bound to the table's columns. Usage:
//   velmo-make-demo <folder>
// Writes <folder>/demo.db, <folder>/Demo.vmp and its form files.
#include "app/Wiring.h"
#include "core/AppSettings.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/modCommonFunctions.h"
#include "core/clsApp.h"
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
};

// The form's script: the record stepping the Document menu drives. Each
// form keeps its query in recordset 0 and shows the current record in its
// one-cell fields.
QString formScript(const FormPlan &plan, const QString &query)
{
    QString show = QStringLiteral("Sub ShowRecord()\r\n Set rs = ActiveForm.View.RS(0)\r\n"
                                  " If rs.EOF Or rs.BOF Then Exit Sub\r\n");
    for (const Column &column : plan.columns)
        show += QStringLiteral(" ActiveForm.View.Fields(\"fld%1%2\").value = rs.Fields(\"%2\").Value & \"\"\r\n")
                    .arg(QString::fromLatin1(plan.name), QString::fromLatin1(column.name));
    show += QStringLiteral("End Sub\r\n");
    return show +
           QStringLiteral("Sub Form_Show()\r\n If ActiveForm.View.Query(\"%1\", 0, 2) Then ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n"
                          "Sub Form_GoTop()\r\n ActiveForm.View.RS(0).MoveFirst : ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoBottom()\r\n ActiveForm.View.RS(0).MoveLast : ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoNext()\r\n Set rs = ActiveForm.View.RS(0)\r\n rs.MoveNext\r\n"
                          " If rs.EOF Then rs.MoveLast\r\n ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_GoPrevious()\r\n Set rs = ActiveForm.View.RS(0)\r\n rs.MovePrevious\r\n"
                          " If rs.BOF Then rs.MoveFirst\r\n ShowRecord\r\nEnd Sub\r\n"
                          "Sub Form_Find()\r\n ActiveForm.View.FindDlg\r\nEnd Sub\r\n"
                          "Sub Form_Update()\r\n ActiveForm.View.Fields.Update\r\nEnd Sub\r\n")
               .arg(query);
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

void layOutForm(Form &form, const FormPlan &plan)
{
    form.setName(QString::fromLatin1(plan.name));
    form.setCaption(QString::fromLatin1(plan.caption));
    form.setFile(QString::fromLatin1(plan.name) + QStringLiteral(".vmf"));
    // The project's component record carries the form's name too.
    Components &registry = Globals::ProjectComponents();
    if (Component *record = registry.Item(QVariant(registry.IDbyObjID(form.Key())))) {
        record->ObjName = QString::fromLatin1(plan.name);
        registry.Modified = true;
    }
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
    for (const char *setting : {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind",
                                "AllowRefresh", "AllowModify", "AllowUpdate"})
        if (auto entry = form.Settings()->Item(automation::Variant(QString::fromLatin1(setting))))
            entry->setValue(automation::Variant(QStringLiteral("1")));
    // Navigation steps records, not sheet rows.
    if (auto entry = form.Settings()->Item(automation::Variant(QStringLiteral("AllowAutoNavigating"))))
        entry->setValue(automation::Variant(QStringLiteral("0")));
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
    form.setName(QStringLiteral("Orders"));
    form.setCaption(QStringLiteral("Orders"));
    form.setFile(QStringLiteral("Orders.vmf"));
    Components &registry = Globals::ProjectComponents();
    if (Component *record = registry.Item(QVariant(registry.IDbyObjID(form.Key())))) {
        record->ObjName = QStringLiteral("Orders");
        registry.Modified = true;
    }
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
    for (const char *setting : {"AllowRefresh", "AllowModify", "AllowUpdate"})
        if (auto entry = form.Settings()->Item(automation::Variant(QString::fromLatin1(setting))))
            entry->setValue(automation::Variant(QStringLiteral("1")));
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
         {{"CompanyName", "Company"}, {"ContactName", "Contact"}, {"City", "City"}, {"Country", "Country"}, {"Phone", "Phone"}}},
        {"Products", "Products", "SELECT * FROM Products ORDER BY ProductName",
         {{"ProductName", "Product"}, {"UnitPrice", "Unit price"}, {"UnitsInStock", "Units in stock"}}},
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
    while (forms->Count() < plans.size() + 1)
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
        if (auto common = modules->Item(automation::Variant(modules->CurId))) {
            common->setName(QStringLiteral("Common"));
            common->setFile(QStringLiteral("Common.vmm"));
            common->Script = QStringLiteral(
                "'Helpers shared by the demo's forms\r\n"
                "Function Greeting(What)\r\n"
                "\tGreeting = \"Velmora Demo: \" & What\r\n"
                "End Function\r\n");
            common->ScriptModified = true;
        }
    }

    QString path = folder + QStringLiteral("/Demo.vmp");
    QFile::remove(path);
    qint16 type = 12;
    if (!velmo.SaveAs(path, type, false)) {
        std::fprintf(stderr, "velmo-make-demo: the project could not be saved\n");
        return 1;
    }
    Globals::releaseAll();
    ui::PromptService::setResponder(nullptr);
    if (responder.count > 0)
        return 1;
    std::printf("%s\n", qPrintable(path));
    return 0;
}
