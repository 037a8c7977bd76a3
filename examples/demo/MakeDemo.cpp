// Builds the demo application: an SQLite database of a small trading company
// and a project with its forms (record cards, an order with its lines, a
// cross-tab, a report), a Global module and a menu tree. Usage:
//   velmo-make-demo <folder>      writes <folder>/demo.db, <folder>/Demo.vmp,
//                                 its form files and <folder>/demo-version
//   velmo-make-demo --version     prints the version of the demo it makes
//   velmo-make-demo --place-window  gives the user's main window a size that
//                                 shows the demo's forms, unless it has one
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
#include "fileio/AtomicFile.h"
#include "ui/PerUserSettings.h"
#include "ui/PromptService.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <initializer_list>

namespace {

// The demo's sources ride in the generator as the resources under ":/demo":
// its scripts, its database script and this file. The version of the demo it
// makes is their digest, so that any change to them makes tools/run-demo.sh
// replace a demo made before, and nobody has to remember to raise a number.
const QString Sources = QStringLiteral(":/demo/");

QByteArray demoVersion()
{
    QStringList names = QDir(Sources).entryList(QDir::Files);
    names.sort(Qt::CaseSensitive);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &name : names) {
        QFile file(Sources + name);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Each name and content with its length, so no two sets of files digest alike.
        for (const QByteArray &part : {name.toUtf8(), content}) {
            digest.addData(QByteArray::number(part.size()) + ':');
            digest.addData(part);
        }
    }
    return digest.result().toHex().left(16);
}

// The main window's first placement, in twips, for a user who has none:
// what an installer would write. The program's own first size is too small
// for the demo's lists.
void placeWindowOnce()
{
    const QString app = QStringLiteral("Velmora"), section = QStringLiteral("Settings");
    if (!ui::PerUserSettings::GetSetting(app, section, QStringLiteral("MainWidth")).isEmpty())
        return;
    const std::pair<const char *, int> placement[] = {
        {"MainLeft", 600}, {"MainTop", 600}, {"MainWidth", 17700}, {"MainHeight", 11400}};
    for (const auto &[key, twips] : placement)
        ui::PerUserSettings::SaveSetting(app, section, QString::fromLatin1(key), QString::number(twips));
}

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

// A column of a record card: its caption and what it holds (text, an
// amount, a whole number); figures are aligned to the right.
enum class Kind { Text, Number, Whole };

struct Column {
    const char *name;
    const char *caption;
    Kind kind = Kind::Text;
};

struct FormPlan {
    const char *name;
    const char *caption;
    const char *noun; // one record, in a sentence ("customer")
    const char *query;
    QList<Column> columns;
};

// The demo's scripts are .vbs files beside this generator, one for each
// form and one for the module, named after them, so that a newcomer reads
// them as the application's own code; the generator carries them. The
// project keeps them with the CR LF line ends of Windows.
int unreadScripts = 0;

QString demoScript(const QString &name)
{
    QFile file(Sources + name + QStringLiteral(".vbs"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmo-make-demo: the script %s cannot be read\n", qPrintable(file.fileName()));
        ++unreadScripts;
        return QString();
    }
    QString script = QString::fromUtf8(file.readAll());
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return script.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The form's script, from the file of its name.
void giveScript(Form &form)
{
    form.Script = demoScript(form.Name());
    form.ScriptModified = true;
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

// The length of the longest text a query's first column gives.
int longestText(const QString &database, const QString &sql)
{
    int length = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lengths"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(sql, db);
            if (query.next())
                length = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lengths"));
    return length;
}

// A column width in twips that shows that many characters of the sheet's
// default font, with a little room.
int textWidth(int characters)
{
    return characters * 130 + 300;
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

// The form's quick-help page (its Help sheet): a title and one line a row,
// what Help > Contents shows in run mode.
void writeHelp(Form &form, const QStringList &lines)
{
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(5);
    for (int i = 0; i < lines.size(); ++i)
        grid->setTextSRC(5, i + 1, 1, lines.at(i));
    grid->SetSelection(1, 1, 1, 1);
    grid->setFontBold(true);
    grid->SetColWidthTwips(1, 1, 12000, false);
    grid->setSheet(1);
}

// Aligns a block of cells of the form's sheet horizontally.
void alignCells(sheet::F1Book &grid, int r1, int c1, int r2, int c2, sheet::HAlignCode align)
{
    grid.SetSelection(r1, c1, r2, c2);
    grid.setHAlign(align);
}

void layOutForm(Form &form, const FormPlan &plan, int valueWidth)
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
        // Figures read to the right, amounts with two decimals.
        if (column.kind != Kind::Text) {
            alignCells(*grid, row, 2, row, 2, sheet::HAlignRight);
            if (column.kind == Kind::Number)
                grid->setNumberFormat(QStringLiteral("0.00"));
        }
        ++row;
    }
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
    }
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate", "AllowNew", "AllowDelete"});
    // Navigation steps records, not sheet rows.
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    giveScript(form);
    grid->SetColWidthTwips(1, 1, 2200, false);
    grid->SetColWidthTwips(2, 2, qMax(3600, valueWidth), false);
    const QString noun = QString::fromLatin1(plan.noun);
    writeHelp(form, {QString::fromLatin1(plan.caption),
                     QStringLiteral("One %1 at a time, from the database's %2 table.").arg(noun, QString::fromLatin1(plan.caption)),
                     QString(),
                     QStringLiteral("Document > Go Top, Go Previous, Go Next, Go Bottom step through the %1s.").arg(noun),
                     QStringLiteral("Document > Find (F7) finds the first %1 whose name begins with what you type.").arg(noun),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you type over the values; Update (F12) checks and saves them."),
                     QStringLiteral("In Modify, Document > New (F5) gives an empty card; Update (F12) adds it."),
                     QStringLiteral("In Modify, Document > Delete (F6) deletes the %1 shown, after asking; one that orders use stays.").arg(noun),
                     QStringLiteral("Document > Refresh (F11) reads the %1s again and stays on the one shown.").arg(noun),
                     QStringLiteral("In Modify, a move, Find, New or Refresh first asks whether to save what you typed: "
                                    "No drops it, Cancel stays."),
                     QStringLiteral("A value the database would refuse is named before anything is saved, and stays for you to correct."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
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

// The Orders form: a list of up to 20 orders (number, date, quantity) with a
// "..." button on every record, and beside it the quantities by product and
// month as a cross-tab placed by its two key fields. Above the list, one
// button picks customers on a modal row-pick form and one ticks months in a
// pick list beside it; both narrow the list and the cross-tab, a third shows
// every order again.
void layOutOrders(Form &form, int productWidth)
{
    nameForm(form, QStringLiteral("Orders"), QStringLiteral("Orders"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QStringLiteral("Orders"));
    // Each list field starts as one cell and grows to its records on every
    // refresh, up to its rows count: the sheet scrolls through all of them.
    const struct {
        const char *name, *caption, *column;
        int col;
    } list[] = {{"fldOrderID", "Order", "OrderID", 1}, {"fldOrderDate", "Date", "OrderDate", 2},
                {"fldQuantity", "Quantity", "Quantity", 3}};
    for (const auto &item : list) {
        grid->setTextSRC(1, 2, item.col, QString::fromLatin1(item.caption));
        auto field = form.Fields()->Add(QString::fromLatin1(item.name), modCommonFunctions::CellRef(3, item.col), 0, true);
        if (!field)
            continue;
        field->DataField = QString::fromLatin1(item.column);
        field->RowsCount = 5000;
    }
    // Enter keeps the cursor in the quantities, where the sheet puts it: left
    // to the tab order, it would wrap to the first order's quantity, and what
    // is typed next would overwrite that order.
    if (auto quantity = form.Fields()->Item(automation::Variant(QStringLiteral("fldQuantity"))))
        quantity->TabStop = true;
    // Each order's own product beside its quantity, from a query of its own.
    grid->setTextSRC(1, 2, 4, QStringLiteral("Product"));
    if (auto product = form.Fields()->Add(QStringLiteral("fldOrderProduct"), QStringLiteral("$D$3"), 0, true)) {
        product->DataField = QStringLiteral("ProductName");
        product->RowsCount = 5000;
    }
    grid->SetRowHeight(1, 1, 420, false);
    addButton(*grid, QStringLiteral("btnCustomer"), QStringLiteral("Customer..."), 1.05, 0.1, 2.95, 0.9);
    addButton(*grid, QStringLiteral("btnMonths"), QStringLiteral("Months..."), 3.05, 0.1, 4.95, 0.9);
    addButton(*grid, QStringLiteral("btnAllOrders"), QStringLiteral("All orders"), 5.05, 0.1, 5.95, 0.9);
    // What the list shows: every order, or the filters in force.
    form.Fields()->Add(QStringLiteral("fldFilter"), QStringLiteral("$G$1"), 0, true);

    // The cross-tab is a table of its own, set apart by an empty column and
    // headed so that its product names never read as the orders' beside them.
    grid->setTextSRC(1, 2, 6, QStringLiteral("Quantities by month"));
    if (auto products = form.Fields()->Add(QStringLiteral("fldProduct"), QStringLiteral("$F$3"), 0, true)) {
        products->DataField = QStringLiteral("ProductName");
        products->RowsCount = 1000;
    }
    if (auto months = form.Fields()->Add(QStringLiteral("fldMonth"), QStringLiteral("$G$2"), 0, true)) {
        months->DataField = QStringLiteral("Mon");
        months->RowsCount = 1;
        months->ColsCount = 12;
    }
    if (auto quantities = form.Fields()->Add(QStringLiteral("fldByMonth"), QStringLiteral("$G$3"), 0, true)) {
        quantities->DataField = QStringLiteral("Qty");
        quantities->RowsCount = 1000;
        quantities->ColsCount = 12;
        quantities->RelFieldRow = QStringLiteral("fldProduct");
        quantities->RelFieldCol = QStringLiteral("fldMonth");
    }
    grid->SetColWidthTwips(1, 1, 900, false);
    grid->SetColWidthTwips(2, 2, 1500, false);
    grid->SetColWidthTwips(3, 3, 1000, false);
    grid->SetColWidthTwips(4, 4, productWidth, false);
    grid->SetColWidthTwips(5, 5, 900, false);
    grid->SetColWidthTwips(6, 6, productWidth, false);
    grid->SetColWidthTwips(7, 18, 700, false);
    // Figures to the right under headings to the right.
    alignCells(*grid, 2, 1, 3, 3, sheet::HAlignRight);
    alignCells(*grid, 2, 7, 3, 7, sheet::HAlignRight);
    allow(form, {"AllowRefresh", "AllowModify", "AllowUpdate", "AllowPopup"});
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Orders"),
                     QStringLiteral("Every order (number, date, quantity, product), and to the right the quantities of each product by month."),
                     QString(),
                     QStringLiteral("\"Customer...\" picks customers on a list: double click one, or mark several with right clicks "
                                    "and press Enter."),
                     QStringLiteral("\"Months...\" ticks months in a list; \"All orders\" shows every order again."),
                     QStringLiteral("In Modify (Ctrl+F2), Document > Popup (F4) tells the order of the row clicked: its customer and product."),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you type over the quantities; Update (F12) saves them."),
                     QStringLiteral("Order numbers, dates and products are not changed here: they are locked."),
                     QStringLiteral("Document > Refresh (F11) reads the orders again."),
                     QStringLiteral("In Modify, Refresh and the buttons above the list first ask whether to save the quantities "
                                    "you typed: No drops them, Cancel stays."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    giveScript(form);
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
    // The total under the amounts, clear of the customer's name.
    grid->setTextSRC(1, 18, 1, QStringLiteral("Total"));
    form.Fields()->Add(QStringLiteral("fldTotal"), QStringLiteral("$D$18"), 0, true);
    // Enter walks down the quantities; the form's script locks every other
    // field, so only the quantities take typing.
    if (auto quantity = form.Fields()->Item(automation::Variant(QStringLiteral("fldLineQuantity"))))
        quantity->TabStop = true;
    grid->setTextSRC(1, 20, 1, QStringLiteral("Document > Modify (Ctrl+F2); Insert Row (F9) adds a line, Delete Row (F8) "
                                              "removes the line clicked; Update (F12) saves."));
    const int32_t button = grid->ObjCreate(sheet::ObjButton, 6.1, 7.05, 6.95, 7.95);
    grid->setObjName(button, QStringLiteral("btnPickProduct"));
    grid->setObjText(button, QStringLiteral("Choose product..."));
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate", "AllowPopup", "AllowInsertRow", "AllowDeleteRow"});
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    giveScript(form);
    // The lines' numbers and their headings to the right, as figures read;
    // prices and amounts with two decimals.
    alignCells(*grid, 7, 2, 18, 6, sheet::HAlignRight);
    // The order's number, date and customer read as one column, from the left.
    alignCells(*grid, 3, 2, 5, 2, sheet::HAlignLeft);
    grid->SetSelection(8, 3, 18, 4);
    grid->setNumberFormat(QStringLiteral("0.00"));
    writeHelp(form, {QStringLiteral("Order"),
                     QStringLiteral("One order at a time: its number, date and customer, its lines and their total."),
                     QString(),
                     QStringLiteral("Document > Go Top, Go Previous, Go Next, Go Bottom step through the orders."),
                     QStringLiteral("Document > Find (F7) shows the order of the number you type."),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you change the lines; type a quantity over the old one."),
                     QStringLiteral("In Modify, Document > Insert Row (F9) adds a line and opens the product list: double click a product."),
                     QStringLiteral("\"Choose product...\" or Document > Popup (F4) sets the product of the line clicked."),
                     QStringLiteral("Document > Delete Row (F8) takes the line clicked off the order."),
                     QStringLiteral("Document > Update (F12) checks every line and saves the order's lines in one go."),
                     QStringLiteral("Document > Refresh (F11) reads the order again."),
                     QStringLiteral("In Modify, a move, Find or Refresh first asks whether to save the lines you changed: "
                                    "No drops the changes, Cancel stays."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    grid->SetColWidthTwips(1, 1, 3200, false);
    grid->SetColWidthTwips(2, 6, 1500, false);
    grid->SetColWidthTwips(7, 7, 2200, false);
    form.Fields()->Update();
}

// A list shown modally to pick rows from: a hint in row 1, the captions in
// row 2 and one field per column from row 3 on, which the script's Form_Show
// fills from its query; the caller reads the picked rows back by their
// position in the list.
struct PickColumn {
    const char *name, *caption, *column;
    int width;
};

void layOutPickList(Form &form, const QString &name, const QString &caption, const QString &hint,
                    std::initializer_list<PickColumn> columns, int rows)
{
    nameForm(form, name, caption);
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, hint);
    int col = 1;
    for (const PickColumn &item : columns) {
        grid->setTextSRC(1, 2, col, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name),
                 modCommonFunctions::CellRef(3, col) + QLatin1Char(':') + modCommonFunctions::CellRef(2 + rows, col),
                 QString::fromLatin1(item.column), rows);
        grid->SetColWidthTwips(col, col, item.width, false);
        ++col;
    }
    giveScript(form);
}

// The modal pick list of the products still sold: a double click or Enter on
// a row picks it, Esc cancels. The order card reads the picked row back.
void layOutProductPick(Form &form)
{
    layOutPickList(form, QStringLiteral("ProductPick"), QStringLiteral("Choose a product"),
                   QStringLiteral("Double click a product, or select it and press Enter; Esc cancels."),
                   {{"fldPickName", "Product", "ProductName", 3600},
                    {"fldPickPrice", "Unit price", "UnitPrice", 1500},
                    {"fldPickID", "Product no.", "ProductID", 1500}},
                   300);
    // Prices with two decimals, to the right, as on the order card.
    alignCells(*form.Grid(), 2, 2, 3, 2, sheet::HAlignRight);
    form.Grid()->setNumberFormat(QStringLiteral("0.00"));
    allow(form, {"AllowFind"});
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Choose a product"),
                     QStringLiteral("The products still sold, by name, over the order card."),
                     QString(),
                     QStringLiteral("Double click a product, or select it and press Enter; Esc leaves without choosing."),
                     QStringLiteral("Document > Find (F7) searches the list for a text.")});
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
    writeHelp(form, {QStringLiteral("Sales by month"),
                     QStringLiteral("A bar for each month: the amounts of all order lines of the orders of that month."),
                     QString(),
                     QStringLiteral("Document > Refresh (F11) draws it again from the database."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the chart.")});
    giveScript(form);
    form.Fields()->Update();
}

// A banded report: the amounts ordered by every customer, grouped by
// country with a total per country and a grand total.
void layOutSalesReport(Form &form, int customerWidth)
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
    giveScript(form);
    // Amounts are numbers: right-aligned with two decimals and thousands
    // grouped, the grand total as wide as it needs.
    grid->SetSelection(2, 3, 6, 3);
    grid->setHAlign(sheet::HAlignRight);
    grid->SetSelection(4, 3, 6, 3);
    grid->setNumberFormat(QStringLiteral("#,##0.00"));
    grid->SetColWidthTwips(1, 1, 1800, false);
    grid->SetColWidthTwips(2, 2, qMax(3600, customerWidth), false);
    grid->SetColWidthTwips(3, 3, 1800, false);
    writeHelp(form, {QStringLiteral("Sales by country"),
                     QStringLiteral("What every customer ordered, grouped by country, with a total per country and a grand total."),
                     QString(),
                     QStringLiteral("Document > Refresh (F11) writes the report again from the database."),
                     QStringLiteral("File > Print (F3) prints it, Print Preview (Ctrl+F3) shows the pages first."),
                     QStringLiteral("\"Export to Excel\" in the menu tree writes it to an .xlsx file beside the project."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    form.Fields()->Update();
}

// The customers as a list to pick from: shown modally by the Orders form,
// whose script reads the picked rows' customers from this form's recordset,
// so the list's rows must follow its records from row 3 on.
void layOutCustomerPick(Form &form)
{
    layOutPickList(form, QStringLiteral("CustomerPick"), QStringLiteral("Pick a customer"),
                   QStringLiteral("Double-click a customer, or mark several with right clicks and press Enter"),
                   {{"fldPickID", "No.", "CustomerID", 700},
                    {"fldPickCompany", "Company", "CompanyName", 3600},
                    {"fldPickCity", "City", "City", 1800},
                    {"fldPickCountry", "Country", "Country", 1600}},
                   500);
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Pick a customer"),
                     QStringLiteral("Every customer, by name, over the Orders form."),
                     QString(),
                     QStringLiteral("Double click a customer, or mark several with right clicks and press Enter; Esc leaves.")});
    form.Fields()->Update();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    wiring::install();
    static const char usage[] = "usage: velmo-make-demo <folder> | --version | --place-window | --help\n";
    if (argc >= 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // An option it does not know is never taken for a folder's name.
    const bool knownOption = argc >= 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "--place-window") == 0);
    if (argc < 2 || (argv[1][0] == '-' && !knownOption) || argc > 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (qstrcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", demoVersion().constData());
        return 0;
    }
    if (qstrcmp(argv[1], "--place-window") == 0) {
        placeWindowOnce();
        return 0;
    }
    RefusingResponder responder;
    ui::PromptService::setResponder(&responder);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const QString script = Sources + QStringLiteral("demo.sql");
    if (!createDatabase(folder + QStringLiteral("/demo.db"), script)) {
        std::fprintf(stderr, "velmo-make-demo: the demo database could not be made\n");
        return 1;
    }

    const QList<FormPlan> plans = {
        {"Customers", "Customers", "customer", "SELECT * FROM Customers ORDER BY CompanyName",
         {{"CompanyName", "Company"}, {"ContactName", "Contact"}, {"City", "City"}, {"Country", "Country"},
          {"Phone", "Phone"}}},
        {"Products", "Products", "product", "SELECT * FROM Products ORDER BY ProductName",
         {{"ProductName", "Product"}, {"UnitPrice", "Unit price", Kind::Number},
          {"UnitsInStock", "Units in stock", Kind::Whole}}},
    };
    // Name columns are as wide as the longest name the database holds.
    const QString database = folder + QStringLiteral("/demo.db");
    const int valueWidth = textWidth(longestText(database, QStringLiteral("SELECT MAX(LENGTH(CompanyName)) FROM Customers")));
    const int productWidth = textWidth(longestText(database, QStringLiteral("SELECT MAX(LENGTH(ProductName)) FROM Products")));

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
        layOutForm(*form, plans[i], valueWidth);
    }
    if (auto orders = forms->Item(automation::Variant(qint32(plans.size() + 1))))
        layOutOrders(*orders, productWidth);
    if (auto card = forms->Item(automation::Variant(qint32(plans.size() + 2))))
        layOutOrderCard(*card);
    if (auto report = forms->Item(automation::Variant(qint32(plans.size() + 3))))
        layOutSalesReport(*report, valueWidth);
    if (auto pick = forms->Item(automation::Variant(qint32(plans.size() + 4))))
        layOutProductPick(*pick);
    if (auto chart = forms->Item(automation::Variant(qint32(plans.size() + 5))))
        layOutSalesChart(*chart);
    if (auto customerPick = forms->Item(automation::Variant(qint32(plans.size() + 6))))
        layOutCustomerPick(*customerPick);

    // A link cell: a click on it in run mode opens the page.
    if (auto customers = forms->Item(automation::Variant(QStringLiteral("Customers"))))
        customers->Grid()->setTextSRC(1, 9, 1, QStringLiteral("URL:https://www.example.org/"));
    // One module besides the forms' scripts, so the code view and the debugger have something to walk.
    auto modules = velmo.Modules();
    if (modules->Create()) {
        if (auto global = modules->Item(automation::Variant(modules->CurId))) {
            global->setName(QStringLiteral("Global"));
            global->setFile(QStringLiteral("Global.vmm"));
            global->Script = demoScript(QStringLiteral("Global"));
            global->ScriptModified = true;
        }
    }
    if (unreadScripts > 0)
        return 1;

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
    if (!fileio::AtomicFile::write(folder + QStringLiteral("/demo-version"), demoVersion() + "\n")) {
        std::fprintf(stderr, "velmo-make-demo: the demo's version could not be written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
