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
#include "sheet/CellFormat.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"
#include "sheet/Workbook.h"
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
    QString extraScript;
    if (QByteArray(plan.name) == "Products") {
        // A placeholder: the list starts at the price typed into the form.
        grid->setTextSRC(1, row + 1, 1, QStringLiteral("From price"));
        const QString range = QStringLiteral("$B$%1").arg(row + 1);
        if (auto field = form.Fields()->Add(QStringLiteral("fldMinPrice"), range, 0, true))
            field->DefaultValue = automation::Variant(QStringLiteral("0"));
        // A check box: discontinued products are left out unless it is ticked.
        const int32_t box = grid->ObjCreate(sheet::ObjCheckBox, 0.05, row + 1.1, 1.0, row + 1.9);
        grid->setObjName(box, QStringLiteral("chkDiscontinued"));
        grid->setObjText(box, QStringLiteral("Show discontinued"));
        query = QStringLiteral("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}\" & ProductFilter() & \" "
                               "ORDER BY ProductName");
        extraScript = QStringLiteral(
            "' Runs before the query takes its placeholder: a from-price that is not a\r\n"
            "' number counts as 0 (an empty one would compare as text and list nothing).\r\n"
            "Function ProductFilter()\r\n"
            " Set v = ActiveForm.View\r\n"
            " If Not IsNumeric(v.Fields(\"fldMinPrice\").value) Then v.Fields(\"fldMinPrice\").value = 0\r\n"
            " ProductFilter = \"\"\r\n"
            " If v.Objs.Item(\"chkDiscontinued\").value = 0 Then ProductFilter = \" AND Discontinued = 0\"\r\n"
            "End Function\r\n"
            "' Ticking or clearing the check box lists the products afresh.\r\n"
            "Sub Form_ObjChange(Name, ID, Copy, Field)\r\n"
            " If Name <> \"chkDiscontinued\" Then Exit Sub\r\n"
            " Form_Show\r\n"
            " Sys.Status ActiveForm.View.RecordCount(0) & \" products listed\"\r\n"
            "End Sub\r\n");
    }
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate"});
    // Navigation steps records, not sheet rows.
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script = formScript(plan, query) + extraScript;
    form.ScriptModified = true;
    grid->SetColWidthTwips(1, 1, 2200, false);
    grid->SetColWidthTwips(2, 2, 3600, false);
    form.Fields()->Update();
}

// A push button on the form's first sheet; x and y count columns and rows
// from the sheet's top left corner (0-based, fractions place it in a cell).
void addButton(sheet::F1Book &grid, const QString &name, const QString &caption, double x1, double y1, double x2,
               double y2)
{
    const int32_t button = grid.ObjCreate(sheet::ObjButton, x1, y1, x2, y2);
    grid.setObjName(button, name);
    grid.setObjText(button, caption);
}

// Aligns a block of cells of the form's sheet horizontally.
void alignCells(sheet::F1Book &grid, int r1, int c1, int r2, int c2, sheet::HAlignCode align)
{
    grid.SetSelection(r1, c1, r2, c2);
    grid.setHAlign(align);
}

// The Orders form: a list of up to 20 orders (number, date, quantity) with a
// "..." button on every record, and beside it the quantities by product and
// month as a cross-tab placed by its two key fields. Above the list, one
// button picks customers on a modal row-pick form and one ticks months in a
// pick list beside it; both narrow the list and the cross-tab, a third shows
// every order again.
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
    addButton(*grid, QStringLiteral("btnOrder"), QStringLiteral("..."), 0.7, 2.05, 0.98, 2.95);
    grid->SetRowHeight(1, 1, 420, false);
    addButton(*grid, QStringLiteral("btnCustomer"), QStringLiteral("Customer..."), 1.05, 0.1, 2.95, 0.9);
    addButton(*grid, QStringLiteral("btnMonths"), QStringLiteral("Months..."), 3.05, 0.1, 4.95, 0.9);
    addButton(*grid, QStringLiteral("btnAllOrders"), QStringLiteral("All orders"), 5.05, 0.1, 5.95, 0.9);
    // What the list shows: every order, or the filters in force.
    grid->setTextSRC(1, 24, 1, QStringLiteral("Shown"));
    form.Fields()->Add(QStringLiteral("fldFilter"), QStringLiteral("$B$24"), 0, true);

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
    grid->SetColWidthTwips(2, 2, 1500, false);
    grid->SetColWidthTwips(6, 6, 3000, false);
    // Order numbers land as numbers: kept left, clear of the "..." buttons on
    // the right of their cells; the quantities' heading stands over them.
    alignCells(*grid, 3, 1, 22, 1, sheet::HAlignLeft);
    alignCells(*grid, 2, 3, 2, 3, sheet::HAlignRight);
    allow(form, {"AllowRefresh", "AllowModify", "AllowUpdate"});
    form.Settings()->Update();
    // The filters reach the SQL only as numbers: customer numbers read from
    // the pick form's recordset and months made from the ticked "yyyy-mm"
    // entries, each through CLng.
    form.Script = QStringLiteral(
        "'Filters of the list: the customers picked (numbers) and their names, the months ticked (yyyymm numbers)\r\n"
        "'and their entries\r\n"
        "Dim Customers, CustomerNames, Months, MonthNames\r\n"
        "Function OrderFilter(Prefix)\r\n"
        " w = \"\"\r\n"
        " If Customers <> \"\" Then w = w & \" AND \" & Prefix & \"CustomerID IN (\" & Customers & \")\"\r\n"
        " If Months <> \"\" Then w = w & \" AND CAST(strftime('%Y%m', \" & Prefix & \"OrderDate) AS INTEGER) IN (\" & Months & \")\"\r\n"
        " OrderFilter = w\r\n"
        "End Function\r\n"
        "Function FilterText()\r\n"
        " t = \"\"\r\n"
        " If Customers <> \"\" Then t = \"Customers: \" & CustomerNames\r\n"
        " If Months <> \"\" Then\r\n"
        "  If t <> \"\" Then t = t & \"; \"\r\n"
        "  t = t & \"months: \" & MonthNames\r\n"
        " End If\r\n"
        " If t = \"\" Then t = \"All orders\"\r\n"
        " FilterText = t\r\n"
        "End Function\r\n"
        "Sub Form_Show()\r\n"
        " Set v = ActiveForm.View\r\n"
        " 'A shorter list must not keep the rows of a longer one.\r\n"
        " v.ClearData\r\n"
        " f = OrderFilter(\"o.\")\r\n"
        " v.Query \"SELECT OrderID, OrderDate, Quantity FROM Orders WHERE 1 = 1\" & OrderFilter(\"\") & \" ORDER BY OrderID\", 0, 2\r\n"
        " v.Query \"SELECT DISTINCT p.ProductName FROM Orders o JOIN Products p ON p.ProductID = o.ProductID \" & _\r\n"
        "  \"WHERE 1 = 1\" & f & \" ORDER BY p.ProductName\", 1\r\n"
        " v.Query \"SELECT DISTINCT CAST(strftime('%m', o.OrderDate) AS INTEGER) AS Mon FROM Orders o \" & _\r\n"
        "  \"WHERE 1 = 1\" & f & \" ORDER BY Mon\", 2\r\n"
        " v.Query \"SELECT p.ProductName, CAST(strftime('%m', o.OrderDate) AS INTEGER) AS Mon, SUM(o.Quantity) AS Qty \" & _\r\n"
        "  \"FROM Orders o JOIN Products p ON p.ProductID = o.ProductID WHERE 1 = 1\" & f & \" GROUP BY p.ProductName, Mon\", 3\r\n"
        " v.Fields(\"fldOrderID\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldOrderDate\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldQuantity\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldProduct\").Refresh \"\", 0, 1\r\n"
        " v.Fields(\"fldMonth\").Refresh \"\", 0, 2\r\n"
        " v.Fields(\"fldByMonth\").Refresh \"\", 0, 3\r\n"
        " v.Fields(\"fldFilter\").value = FilterText()\r\n"
        " 'The cursor back on the list's first order, not on the last field filled.\r\n"
        " r = 0 : c = 0\r\n"
        " v.Fields(\"fldOrderID\").Activate r, c\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n"
        "Sub Form_Update()\r\n"
        " If Not ActiveForm.View.Fields(\"fldQuantity\").Update(\"\", 0, 0, \"\", vmUpdateShowError) Then Exit Sub\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'Customers picked on a modal list: a double click or Enter takes the row, right clicks mark more rows\r\n"
        "'first, Esc leaves; Show gives how many were picked and Param(i) their row numbers.\r\n"
        "Sub PickCustomers()\r\n"
        " ModalForm.ParamClear\r\n"
        " r = ModalForm.Show(\"CustomerPick\", vmModal + vmMenu, 0.1, 0.05, 0.9, 0.95)\r\n"
        " If r = -1000001 Then Exit Sub\r\n"
        " If r >= 1 Then\r\n"
        "  Set rs = App.Forms(\"CustomerPick\").View.RS(0)\r\n"
        "  ids = \"\" : names = \"\"\r\n"
        "  For i = 1 To r\r\n"
        "   n = CLng(ModalForm.Param(i)) - 2\r\n"
        "   If n >= 1 Then\r\n"
        "    rs.MoveFirst\r\n"
        "    If n > 1 Then rs.Move n - 1\r\n"
        "    If Not rs.EOF Then\r\n"
        "     If ids <> \"\" Then ids = ids & \",\" : names = names & \", \"\r\n"
        "     ids = ids & CLng(rs.Fields(\"CustomerID\").Value)\r\n"
        "     names = names & rs.Fields(\"CompanyName\").Value\r\n"
        "    End If\r\n"
        "   End If\r\n"
        "  Next\r\n"
        "  If ids <> \"\" Then Customers = ids : CustomerNames = names\r\n"
        " End If\r\n"
        " 'The list comes back without its records: it is read again either way.\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'Months ticked in a pick list beside the button; none ticked shows every month.\r\n"
        "Sub PickMonths()\r\n"
        " ActiveForm.View.Query \"SELECT DISTINCT strftime('%Y-%m', OrderDate) AS Period FROM Orders ORDER BY Period\", 4\r\n"
        " PopupMenu.Clear\r\n"
        " PopupMenu.LoadFromRS \"Period\", 4\r\n"
        " For i = 0 To PopupMenu.ItemsCount - 1\r\n"
        "  If InStr(\",\" & Months & \",\", \",\" & Replace(PopupMenu.ItemText(i), \"-\", \"\") & \",\") > 0 Then PopupMenu.ItemSelected(i) = True\r\n"
        " Next\r\n"
        " PopupMenu.Show \"Months\", True\r\n"
        " If Not PopupMenu.Ok Then Exit Sub\r\n"
        " m = \"\" : names = \"\"\r\n"
        " For i = 0 To PopupMenu.ItemsCount - 1\r\n"
        "  t = PopupMenu.ItemText(i)\r\n"
        "  If PopupMenu.ItemSelected(i) And Len(t) = 7 And Mid(t, 5, 1) = \"-\" And IsNumeric(Left(t, 4)) And IsNumeric(Right(t, 2)) Then\r\n"
        "   If m <> \"\" Then m = m & \",\" : names = names & \", \"\r\n"
        "   m = m & (CLng(Left(t, 4)) * 100 + CLng(Right(t, 2))) : names = names & t\r\n"
        "  End If\r\n"
        " Next\r\n"
        " Months = m : MonthNames = names\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'The order of the clicked \"...\" button: its copy number counts the list's records.\r\n"
        "Sub ShowOrder(No)\r\n"
        " id = ActiveForm.View.Fields(\"fldOrderID\").value(No)\r\n"
        " If Not IsNumeric(id) Or id = \"\" Then Exit Sub\r\n"
        " Set rs = ActiveForm.View.RS(0)\r\n"
        " ActiveForm.View.Query \"SELECT o.OrderID, o.OrderDate, o.Quantity, c.CompanyName, p.ProductName \" & _\r\n"
        "  \"FROM Orders o JOIN Customers c ON c.CustomerID = o.CustomerID JOIN Products p ON p.ProductID = o.ProductID \" & _\r\n"
        "  \"WHERE o.OrderID = \" & CLng(id), 5\r\n"
        " Set o = ActiveForm.View.RS(5)\r\n"
        " If o.EOF Then Exit Sub\r\n"
        " MsgBox \"Order \" & o.Fields(\"OrderID\").Value & \" of \" & o.Fields(\"OrderDate\").Value & vbCrLf & _\r\n"
        "  o.Fields(\"CompanyName\").Value & vbCrLf & o.Fields(\"Quantity\").Value & \" x \" & o.Fields(\"ProductName\").Value, _\r\n"
        "  vbInformation, \"Orders\"\r\n"
        "End Sub\r\n"
        "Sub Form_ObjClick(Name, ID, No, Field)\r\n"
        " Select Case Name\r\n"
        "  Case \"btnCustomer\": PickCustomers\r\n"
        "  Case \"btnMonths\": PickMonths\r\n"
        "  Case \"btnAllOrders\": Customers = \"\" : CustomerNames = \"\" : Months = \"\" : MonthNames = \"\" : Form_Show\r\n"
        "  Case Else: If Left(Name, 8) = \"btnOrder\" Then ShowOrder No\r\n"
        " End Select\r\n"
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
// from a query whose {fldOrderNo} placeholder takes the order number shown.
// In edit mode (Document > Modify) a line's quantity is typed in, checked and
// summed at once; "Choose product..." (or F4) opens the product pick list for
// the line of the active cell, or the first empty one; Update (F12) writes the
// lines to OrderLines in one transaction after asking.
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
    // Ten line slots; the product and line numbers tell a stored line from a new one.
    const struct {
        const char *caption, *name, *column;
    } lines[] = {{"Product", "fldLineProduct", "ProductName"}, {"Quantity", "fldLineQuantity", "Quantity"},
                 {"Unit price", "fldLinePrice", "UnitPrice"},  {"Amount", "fldLineAmount", "Amount"},
                 {"Product no.", "fldLineProductID", "ProductID"}, {"Line no.", "fldLineID", "LineID"}};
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
    // Enter walks down the quantities; the form's script locks every other
    // field, so only the quantities take typing.
    if (auto quantity = form.Fields()->Item(automation::Variant(QStringLiteral("fldLineQuantity"))))
        quantity->TabStop = true;
    grid->setTextSRC(1, 19, 1, QStringLiteral("Document > Modify, then click a line's quantity and \"Choose product...\" (F4)."));
    const int32_t button = grid->ObjCreate(sheet::ObjButton, 6.1, 7.05, 6.95, 7.95);
    grid->setObjName(button, QStringLiteral("btnPickProduct"));
    grid->setObjText(button, QStringLiteral("Choose product..."));
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate", "AllowPopup"});
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script =
        QStringLiteral(
            "Const LineSlots = 10\r\n"
            "Sub ShowRecord()\r\n"
            " Set v = ActiveForm.View\r\n"
            " Set rs = v.RS(0)\r\n"
            " If rs.EOF Or rs.BOF Then Exit Sub\r\n"
            " v.Fields(\"fldOrderNo\").value = rs.Fields(\"OrderID\").Value\r\n"
            " v.Fields(\"fldOrderDate\").value = rs.Fields(\"OrderDate\").Value & \"\"\r\n"
            " v.Fields(\"fldCustomer\").value = rs.Fields(\"CompanyName\").Value & \"\"\r\n"
            " v.Query \"SELECT l.LineID, l.ProductID, p.ProductName, l.Quantity, l.UnitPrice, \" & _\r\n"
            "  \"l.Quantity * l.UnitPrice AS Amount FROM OrderLines l JOIN Products p ON p.ProductID = l.ProductID \" & _\r\n"
            "  \"WHERE l.OrderID = {fldOrderNo} ORDER BY l.LineID\", 1, 2\r\n"
            " ShowLines \"fldLineProduct\"\r\n"
            " ShowLines \"fldLineQuantity\"\r\n"
            " ShowLines \"fldLinePrice\"\r\n"
            " ShowLines \"fldLineAmount\"\r\n"
            " ShowLines \"fldLineProductID\"\r\n"
            " ShowLines \"fldLineID\"\r\n"
            " ShowTotal 0, \"\"\r\n"
            "End Sub\r\n"
            "' The design's locks do not come through the build: the form sets its own.\r\n"
            "Sub Form_Build()\r\n"
            " Set v = ActiveForm.View\r\n"
            " v.Fields(\"fldOrderNo\").Enabled = False\r\n"
            " v.Fields(\"fldOrderDate\").Enabled = False\r\n"
            " v.Fields(\"fldCustomer\").Enabled = False\r\n"
            " v.Fields(\"fldTotal\").Enabled = False\r\n"
            "End Sub\r\n"
            "' The field takes all its slots again and is emptied before the lines fill it,\r\n"
            "' so an order with fewer lines leaves no old ones behind and has room for new ones.\r\n"
            "Sub ShowLines(Name)\r\n"
            " Set f = ActiveForm.View.Fields(Name)\r\n"
            " c = \"$\" & Chr(64 + f.StartCol) & \"$\"\r\n"
            " f.Range = c & f.StartRow & \":\" & c & (f.StartRow + f.MaxRowsCount - 1)\r\n"
            " f.Enabled = Name = \"fldLineQuantity\"\r\n"
            " f.Clear\r\n"
            " f.Refresh \"\", 0, 1, \"\", vmRefreshValues\r\n"
            "End Sub\r\n"
            "Function IsQuantity(Text)\r\n"
            " IsQuantity = False\r\n"
            " t = Trim(Text)\r\n"
            " If t = \"\" Or Not IsNumeric(t) Then Exit Function\r\n"
            " If InStr(t, \".\") > 0 Or InStr(t, \",\") > 0 Or InStr(LCase(t), \"e\") > 0 Then Exit Function\r\n"
            " If CDbl(t) < 1 Or CDbl(t) > 100000 Then Exit Function\r\n"
            " IsQuantity = True\r\n"
            "End Function\r\n"
            "' The amounts and the total from the cells; line Changed counts with\r\n"
            "' Quantity, the text being typed that the cell does not hold yet.\r\n"
            "Sub ShowTotal(Changed, Quantity)\r\n"
            " Set v = ActiveForm.View\r\n"
            " total = 0\r\n"
            " For i = 1 To LineSlots\r\n"
            "  q = v.Fields(\"fldLineQuantity\").value(i)\r\n"
            "  If i = Changed Then q = Quantity\r\n"
            "  p = v.Fields(\"fldLinePrice\").value(i)\r\n"
            "  If IsQuantity(q) And IsNumeric(p) Then\r\n"
            "   amount = Round(CDbl(q) * CDbl(p), 2)\r\n"
            "   v.Fields(\"fldLineAmount\").value(i) = amount\r\n"
            "   total = total + amount\r\n"
            "  End If\r\n"
            " Next\r\n"
            " v.Fields(\"fldTotal\").value = FormatNumber(total, 2)\r\n"
            "End Sub\r\n"
            "' A quantity must be a positive whole number; a refused one keeps the cell's former text.\r\n"
            "Function Form_FieldChange(Value, Field)\r\n"
            " If Field <> \"fldLineQuantity\" Then Exit Function\r\n"
            " If Trim(Value) <> \"\" And Not IsQuantity(Value) Then\r\n"
            "  MsgBox \"The quantity must be a positive whole number.\", vbExclamation, \"Order\"\r\n"
            "  Form_FieldChange = True\r\n"
            "  Exit Function\r\n"
            " End If\r\n"
            " ShowTotal ActiveForm.View.Fields(\"fldLineQuantity\").GetIndex(Grid.Row, 2), Value\r\n"
            "End Function\r\n"
            "' The line of the active cell, or else the first line without a product; 0 when none.\r\n"
            "Function ChosenLine()\r\n"
            " Set v = ActiveForm.View\r\n"
            " ChosenLine = v.Fields(\"fldLineQuantity\").GetIndex(Grid.Row, 2)\r\n"
            " If ChosenLine > 0 Then Exit Function\r\n"
            " For i = 1 To LineSlots\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(i)) = \"\" Then\r\n"
            "   ChosenLine = i\r\n"
            "   Exit Function\r\n"
            "  End If\r\n"
            " Next\r\n"
            "End Function\r\n"
            "' The pick list of products, shown modally; a double click or Enter picks a row, Esc cancels.\r\n"
            "Sub PickProduct()\r\n"
            " If Not ActiveForm.EditEnabled Then\r\n"
            "  MsgBox \"Choose Document > Modify to change the order's lines.\", vbInformation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " Set v = ActiveForm.View\r\n"
            " n = ChosenLine()\r\n"
            " If n = 0 Then\r\n"
            "  MsgBox \"Every line of this order is taken.\", vbExclamation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " ' Over the middle of the order card, which stays in sight around it.\r\n"
            " If ModalForm.Show(\"ProductPick\", vmModal + vmMenu, 0.1, 0.08, 0.9, 0.92) < 1 Then Exit Sub\r\n"
            " Set pick = Forms.Item(\"ProductPick\").View\r\n"
            " k = ModalForm.Param(1) - 2\r\n"
            " id = Trim(pick.Fields(\"fldPickID\").value(k))\r\n"
            " If k < 1 Or id = \"\" Then Exit Sub\r\n"
            " v.Fields(\"fldLineProductID\").value(n) = id\r\n"
            " v.Fields(\"fldLineProduct\").value(n) = pick.Fields(\"fldPickName\").value(k)\r\n"
            " v.Fields(\"fldLinePrice\").value(n) = pick.Fields(\"fldPickPrice\").value(k)\r\n"
            " If Not IsQuantity(v.Fields(\"fldLineQuantity\").value(n)) Then v.Fields(\"fldLineQuantity\").value(n) = 1\r\n"
            " ShowTotal 0, \"\"\r\n"
            "End Sub\r\n"
            "Sub Form_ObjClick(Name, ID, Copy, Field)\r\n"
            " If Name = \"btnPickProduct\" Then PickProduct\r\n"
            "End Sub\r\n"
            "Sub Form_Popup()\r\n"
            " PickProduct\r\n"
            "End Sub\r\n"
            "' Every line is checked before anything is written; the writes are one transaction.\r\n"
            "Sub Form_Update()\r\n"
            " Set v = ActiveForm.View\r\n"
            " If v.EndEdit Then Exit Sub\r\n"
            " count = 0\r\n"
            " For i = 1 To LineSlots\r\n"
            "  q = Trim(v.Fields(\"fldLineQuantity\").value(i))\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(i)) = \"\" Then\r\n"
            "   If q <> \"\" Then\r\n"
            "    MsgBox \"Line \" & i & \" has no product: choose one first.\", vbExclamation, \"Order\"\r\n"
            "    Exit Sub\r\n"
            "   End If\r\n"
            "  ElseIf Not IsQuantity(q) Then\r\n"
            "   MsgBox \"The quantity of line \" & i & \" must be a positive whole number.\", vbExclamation, \"Order\"\r\n"
            "   Exit Sub\r\n"
            "  Else\r\n"
            "   count = count + 1\r\n"
            "  End If\r\n"
            " Next\r\n"
            " order = v.Fields(\"fldOrderNo\").value\r\n"
            " If MsgBox(\"Save the \" & count & \" lines of order \" & order & \"?\", vbYesNo + vbQuestion, \"Order\") <> vbYes Then Exit Sub\r\n"
            " v.Query \"SELECT LineID, OrderID, ProductID, Quantity, UnitPrice FROM OrderLines WHERE OrderID = {fldOrderNo}\", 3, 2\r\n"
            " Set rs = v.RS(3)\r\n"
            " WS.BeginTrans\r\n"
            " On Error Resume Next\r\n"
            " For i = 1 To LineSlots\r\n"
            "  id = Trim(v.Fields(\"fldLineProductID\").value(i))\r\n"
            "  If id <> \"\" And Err.Number = 0 Then\r\n"
            "   line = Trim(v.Fields(\"fldLineID\").value(i))\r\n"
            "   If line = \"\" Then\r\n"
            "    rs.AddNew\r\n"
            "    rs.Fields(\"OrderID\").Value = CLng(order)\r\n"
            "   Else\r\n"
            "    rs.FindFirst \"LineID = \" & CLng(line)\r\n"
            "    rs.Edit\r\n"
            "   End If\r\n"
            "   rs.Fields(\"ProductID\").Value = CLng(id)\r\n"
            "   rs.Fields(\"Quantity\").Value = CLng(Trim(v.Fields(\"fldLineQuantity\").value(i)))\r\n"
            "   rs.Fields(\"UnitPrice\").Value = CDbl(v.Fields(\"fldLinePrice\").value(i))\r\n"
            "   rs.Update\r\n"
            "  End If\r\n"
            " Next\r\n"
            " If Err.Number <> 0 Then\r\n"
            "  problem = Err.Description\r\n"
            "  On Error GoTo 0\r\n"
            "  WS.Rollback\r\n"
            "  MsgBox \"The lines of order \" & order & \" were not saved: \" & problem, vbCritical, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " On Error GoTo 0\r\n"
            " WS.CommitTrans\r\n"
            " MsgBox \"The lines of order \" & order & \" were saved.\", vbInformation, \"Order\"\r\n"
            " ShowRecord\r\n"
            "End Sub\r\n") +
        navigationScript(QStringLiteral("SELECT o.OrderID, o.OrderDate, c.CompanyName FROM Orders o \" & _\r\n"
                                        "  \"JOIN Customers c ON c.CustomerID = o.CustomerID ORDER BY o.OrderID"));
    form.ScriptModified = true;
    // The lines' numbers and their headings to the right, as figures read.
    alignCells(*grid, 7, 2, 17, 6, sheet::HAlignRight);
    grid->SetColWidthTwips(1, 1, 3200, false);
    grid->SetColWidthTwips(2, 6, 1500, false);
    grid->SetColWidthTwips(7, 7, 2200, false);
    form.Fields()->Update();
}

// A list shown modally to pick rows from: a hint in row 1, the captions in
// row 2 and one field per column from row 3 on, which Form_Show fills from the
// query; the caller reads the picked rows back by their position in the list.
struct PickColumn {
    const char *name, *caption, *column;
    int width;
};

void layOutPickList(Form &form, const QString &name, const QString &caption, const QString &hint,
                    const QString &query, std::initializer_list<PickColumn> columns, int rows)
{
    nameForm(form, name, caption);
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, hint);
    QString show = QStringLiteral("Sub Form_Show()\r\n Set v = ActiveForm.View\r\n"
                                  " If Not v.Query(\"%1\", 0, 2) Then Exit Sub\r\n")
                       .arg(query);
    int col = 1;
    for (const PickColumn &item : columns) {
        grid->setTextSRC(1, 2, col, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name),
                 modCommonFunctions::CellRef(3, col) + QLatin1Char(':') + modCommonFunctions::CellRef(2 + rows, col),
                 QString::fromLatin1(item.column), rows);
        grid->SetColWidthTwips(col, col, item.width, false);
        show += QStringLiteral(" v.Fields(\"%1\").Refresh \"\", 0, 0\r\n").arg(QString::fromLatin1(item.name));
        ++col;
    }
    form.Script = show + QStringLiteral("End Sub\r\n");
    form.ScriptModified = true;
}

// The modal pick list of the products still sold: a double click or Enter on
// a row picks it, Esc cancels. The order card reads the picked row back.
void layOutProductPick(Form &form)
{
    layOutPickList(form, QStringLiteral("ProductPick"), QStringLiteral("Choose a product"),
                   QStringLiteral("Double click a product, or select it and press Enter; Esc cancels."),
                   QStringLiteral("SELECT ProductID, ProductName, UnitPrice FROM Products WHERE Discontinued = 0 "
                                  "ORDER BY ProductName"),
                   {{"fldPickName", "Product", "ProductName", 3600},
                    {"fldPickPrice", "Unit price", "UnitPrice", 1500},
                    {"fldPickID", "Product no.", "ProductID", 1500}},
                   300);
    allow(form, {"AllowFind"});
    form.Settings()->Update();
    form.Script += QStringLiteral("Sub Form_Find()\r\n ActiveForm.View.FindDlg\r\nEnd Sub\r\n");
    form.Fields()->Update();
}

// A bar chart of the sales by month, drawn from a query into the chart's data sheet.
void layOutSalesChart(Form &form)
{
    nameForm(form, QStringLiteral("SalesChart"), QStringLiteral("Sales by month"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    const int32_t chart = grid->ObjCreate(sheet::ObjChart, 0.05, 0.2, 10.0, 26.0);
    grid->setObjName(chart, QStringLiteral("chtSales"));
    sheet::SheetObject *object = grid->book().current().object(chart);
    if (object) {
        object->chartOptions.insert(QStringLiteral("type"), QStringLiteral("bar"));
        object->chartOptions.insert(QStringLiteral("title"), QStringLiteral("Sales by month"));
    }
    // Ten default columns are a little wider than a portrait page: printed,
    // the chart is scaled to one page instead of losing its right edge to a
    // second, empty one.
    grid->SetPrintScale(100, true, 1, 1);
    allow(form, {"AllowRefresh"});
    form.Settings()->Update();
    form.Script = QStringLiteral(
        "Sub Form_Show()\r\n"
        " Chart.Load \"SELECT substr('JanFebMarAprMayJunJulAugSepOctNovDec', \" & _\r\n"
        "  \"3 * CAST(strftime('%m', o.OrderDate) AS INTEGER) - 2, 3) AS Month, \" & _\r\n"
        "  \"ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Sales FROM Orders o \" & _\r\n"
        "  \"JOIN OrderLines l ON l.OrderID = o.OrderID \" & _\r\n"
        "  \"GROUP BY strftime('%m', o.OrderDate) ORDER BY strftime('%m', o.OrderDate)\", 0\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n");
    form.ScriptModified = true;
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

// The customers as a list to pick from: shown modally by the Orders form,
// whose script reads the picked rows' customers from this form's recordset,
// so the list's rows must follow its records from row 3 on.
void layOutCustomerPick(Form &form)
{
    layOutPickList(form, QStringLiteral("CustomerPick"), QStringLiteral("Pick a customer"),
                   QStringLiteral("Double-click a customer, or mark several with right clicks and press Enter"),
                   QStringLiteral("SELECT CustomerID, CompanyName, City, Country FROM Customers "
                                  "ORDER BY CompanyName, CustomerID"),
                   {{"fldPickID", "No.", "CustomerID", 700},
                    {"fldPickCompany", "Company", "CompanyName", 3600},
                    {"fldPickCity", "City", "City", 1800},
                    {"fldPickCountry", "Country", "Country", 1600}},
                   500);
    form.Settings()->Update();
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
    while (forms->Count() < plans.size() + 6)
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
    if (auto pick = forms->Item(automation::Variant(qint32(plans.size() + 4))))
        layOutProductPick(*pick);
    if (auto chart = forms->Item(automation::Variant(qint32(plans.size() + 5))))
        layOutSalesChart(*chart);
    if (auto customerPick = forms->Item(automation::Variant(qint32(plans.size() + 6))))
        layOutCustomerPick(*customerPick);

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
    branches->Add(QStringLiteral("SalesChart"), QStringLiteral("Sales by month"), QStringLiteral("Reports"),
                  formKey("SalesChart"), 7);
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
