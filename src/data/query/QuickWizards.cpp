#include "QuickWizards.h"

#include "clsSQLBrowser.h"

#include "core/MenuStep.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Forms.h"
#include "script/clsPubFunc.h"

#include "sheet/CellArea.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using automation::Variant;

namespace {

struct SettingValue {
    const char *name;
    int value;
};

// The settings of each layout, in the order they are written; RecordSet is a
// 32-bit value, the others 16-bit.
void writeSettings(const QList<SettingValue> &values)
{
    auto settings = Globals::ActiveForm().Settings();
    for (const SettingValue &entry : values) {
        const QString name = QString::fromLatin1(entry.name);
        const Variant value = name == QLatin1String("RecordSet") ? Variant(int32_t(entry.value))
                                                                  : Variant(int16_t(entry.value));
        if (auto setting = settings->Item(Variant(name)))
            setting->setValue(value);
    }
}

QList<SettingValue> settingsOf(int column)
{
    // Columns: Quick Form, Quick Browse, Quick Report; -1 = not written.
    static const QList<std::pair<const char *, std::array<int, 3>>> table = {
        {"RecordSet", {2, 2, 2}},       {"ShowColHeading", {0, 1, 0}},  {"ShowGridLines", {0, 1, 0}},
        {"Protection", {1, 0, 1}},      {"AllowModify", {0, 0, 0}},     {"AllowGoTop", {0, 1, 0}},
        {"AllowGoBottom", {0, 1, 0}},   {"AllowGoNext", {0, 1, 0}},     {"AllowGoPrevious", {0, 1, 0}},
        {"AllowInsertRow", {0, 1, 0}},  {"AllowDeleteRow", {0, 1, 0}},  {"AllowRefresh", {1, 1, 1}},
        {"AllowNew", {0, 0, 0}},        {"AllowDelete", {0, 0, 0}},     {"AllowUpdate", {0, 0, 0}},
        {"AllowPopup", {0, 0, 0}},      {"AllowAutoNavigating", {-1, 1, -1}},
    };
    QList<SettingValue> values;
    for (const auto &[name, columns] : table)
        if (columns[size_t(column)] >= 0)
            values.append({name, columns[size_t(column)]});
    return values;
}

// A new current form with the wizard's script and settings.
void createForm(const QString &sql, bool report, int settingsColumn)
{
    Globals::App().Forms()->Create();
    Globals::ActiveForm().setScript(QuickWizards::BuildScript(sql, report));
    writeSettings(settingsOf(settingsColumn));
}

// A one-cell field bound to the column; nothing when its name is taken on
// the form (another column gave the same name) or refused by the sheet.
automation::Ref<Field> addField(const QString &column, int row, int col)
{
    const QString name = QuickWizards::GetFieldNormalName(column);
    auto fields = Globals::ActiveForm().Fields();
    if (fields->Has(Variant(name))) {
        ui::PromptService::msgBox(QStringLiteral("Field '") + ui::quoted(name) + QStringLiteral("' already exists"),
                                  ui::vbCritical, QStringLiteral("Velmora"));
        return nullptr;
    }
    Variant r{int32_t(row)};
    Variant c{int32_t(col)};
    if (!fields->Add(name, Globals::Sys().CellRange(r, c).toString(), 0, true))
        return nullptr;
    auto field = fields->Item(Variant(name));
    if (field)
        field->DataField = column;
    return field;
}

// A picked entry's column without its table: "Orders.OrderDate" and
// "[Order Details].[Unit Price]" give "OrderDate" and "Unit Price".
QString columnOfEntry(const QString &entry)
{
    if (entry.endsWith(QLatin1Char(']'))) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('['));
        if (open >= 0)
            return entry.mid(open + 1, entry.size() - open - 2);
    }
    return entry.section(QLatin1Char('.'), -1);
}

// The field a group row names for a picked entry. The entry's own normal
// name stands when it is a field of the form (a result names a column that
// several tables share with its table, "Orders.OrderDate"); otherwise the
// field made for the result's column the entry names, which most databases
// name by the column alone ("OrderDate").
QString groupFieldFor(const QString &entry, const QList<std::pair<QString, QString>> &made)
{
    const QString normal = QuickWizards::GetFieldNormalName(entry);
    if (Globals::ActiveForm().Fields()->Has(Variant(normal)))
        return normal;
    QString whole = entry;
    whole.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (const QString &name : {whole, columnOfEntry(entry)})
        for (const auto &[column, field] : made)
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                return field;
    return normal;
}

// A layout of one column per field takes what fits across the sheet.
QStringList fittingAcross(const QStringList &columns)
{
    return columns.size() > sheet::kMaxCol ? columns.first(sheet::kMaxCol) : columns;
}

// Said once the form is laid out: the columns a layout across the sheet left out.
void sayLeftOut(const QStringList &columns)
{
    if (columns.size() > sheet::kMaxCol)
        ui::PromptService::msgBox(QStringLiteral("%1 of the %2 columns do not fit on the sheet and were left out")
                                      .arg(columns.size() - sheet::kMaxCol)
                                      .arg(columns.size()),
                                  ui::vbExclamation, QStringLiteral("Velmora"));
}

} // namespace

QString QuickWizards::GetFieldNormalName(const QString &strField)
{
    QString name = strField;
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.remove(QLatin1Char('.'));
    return QStringLiteral("fld") + modCommonFunctions::ProperCase(name);
}

QString QuickWizards::QueryExpression(const QString &sql, int Col)
{
    // Each line its own string with its quotation marks doubled; the lines
    // are joined by vbCrLf, so the script passes on exactly the editor's text.
    QString body = sql;
    body.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString joint = QStringLiteral("\" & vbCrLf & _\r\n") + QString(qMax(Col, 0), QLatin1Char(' '))
                          + QStringLiteral("\t\"");
    body.replace(QLatin1Char('\n'), joint);
    return QLatin1Char('"') + body + QLatin1Char('"');
}

QString QuickWizards::BuildScript(const QString &sql, bool report)
{
    const QString head = QStringLiteral("\r\nSub Form_Build\r\n\tWith ActiveForm.View\r\n");
    const QString tail = QStringLiteral("\tEnd With\r\nEnd Sub");
    if (report)
        return head + QStringLiteral("\t\t.Report.Create ") + QueryExpression(sql, 22) + QStringLiteral("\r\n")
               + tail;
    return head + QStringLiteral("\t\t.Query ") + QueryExpression(sql, 12)
           + QStringLiteral("\r\n\t\t.Fields.Refresh\r\n") + tail;
}

void QuickWizards::QForm(const QString &sql, const QStringList &columns)
{
    createForm(sql, false, 0);
    sheet::F1Book &grid = *Globals::ActiveForm().Grid();
    int row = 3;
    for (const QString &column : columns) {
        grid.setTextRC(row, 2, modCommonFunctions::ProperCase(column));
        addField(column, row, 3);
        row += 2;
    }
}

void QuickWizards::QBrowse(const QString &sql, const QStringList &columns)
{
    createForm(sql, false, 1);
    sheet::F1Book &grid = *Globals::ActiveForm().Grid();
    grid.setSheetOption(60, 1);
    grid.setSheetOption(35, 1);
    int col = 1;
    for (const QString &column : fittingAcross(columns)) {
        grid.setColText(col, modCommonFunctions::ProperCase(column));
        if (auto field = addField(column, 1, col))
            field->RowsCount = 0x10000;
        grid.SetColWidthAuto(1, col, 1, col, true);
        ++col;
    }
    sayLeftOut(columns);
}

void QuickWizards::QReport(const QString &sql, const QStringList &columns)
{
    clsSQLBrowser &browser = Globals::SQLBrowser();
    const int groups = browser.SelFields(Variant(QStringLiteral("Select Group Fields"))) ? browser.SelFieldsCount() : 0;
    if (groups > MaxGroupFields) {
        ui::PromptService::msgBox(QStringLiteral("A report takes at most %1 group fields").arg(MaxGroupFields),
                                  ui::vbCritical, QStringLiteral("Velmora"));
        browser.SelFieldsClose();
        return;
    }
    createForm(sql, true, 2);
    sheet::F1Book &grid = *Globals::ActiveForm().Grid();
    grid.setRowText(10, QStringLiteral("Detail"));
    grid.setRowText(9 - groups, QStringLiteral("Header"));
    grid.setRowText(11 + groups, QStringLiteral("Summary"));
    grid.setHdrWidth(5000);
    // The fields first: a group row names one of them.
    QList<std::pair<QString, QString>> made;
    int col = 1;
    for (const QString &column : fittingAcross(columns)) {
        grid.setTextRC(9 - groups, col, modCommonFunctions::ProperCase(column));
        if (auto field = addField(column, 10, col))
            made.append({column, field->Name});
        grid.SetColWidthAuto(10, col, 10, col, true);
        ++col;
    }
    for (int g = 1; g <= groups; ++g) {
        const QString group = QStringLiteral("Group") + QString::number(g);
        grid.setRowText(10 - g, group + QLatin1Char('=')
                                    + groupFieldFor(browser.GetSelField(Variant(int32_t(g))), made));
        grid.setRowText(10 + g, group);
    }
    browser.SelFieldsClose();
    sayLeftOut(columns);
}

void QuickWizards::AddMenuButton(QToolBar *toolbar, std::function<void(QString)> run)
{
    QAction *button = toolbar->addAction(QStringLiteral("Wizard"));
    button->setObjectName(QStringLiteral("Wizard"));
    button->setToolTip(QStringLiteral("Wizards"));
    auto *menu = new QMenu(toolbar);
    menu->setObjectName(QStringLiteral("Wizard"));
    button->setMenu(menu);
    const QList<std::array<const char *, 3>> entries = {{"Quick Form", "wiz:form", "QForm"},
                                                        {"Quick Browse", "wiz:browse", "QBrowse"},
                                                        {"Quick Report", "wiz:report", "QReport"}};
    for (const auto &[text, key, tag] : entries) {
        QAction *entry = menu->addAction(QString::fromLatin1(text));
        entry->setData(QString::fromLatin1(key));
        entry->setProperty("tag", QString::fromLatin1(tag));
    }
    MenuStep::onPick(menu, [run = std::move(run)](QAction *entry) {
        if (entry->data().toString().section(QLatin1Char(':'), 0, 0) == QLatin1String("wiz"))
            run(entry->property("tag").toString());
    });
}
