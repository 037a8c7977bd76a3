/*
 * Edits the settings of one form together with the component record that belongs to it. load takes
 * the current form, remembers its key and name, and turns stored values into list positions, check
 * marks and lines of text. save finds the form again by that key, tests what can stop it, and then
 * runs the same conversions backwards. The two must change together, or opening and saving the
 * dialog would alter a value nobody touched.
 */
#include "frmOptionsForm.h"

#include "core/clsApp.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Components.h"
#include "project/Form.h"
#include "project/Forms.h"

#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

using automation::Ref;
using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {

// The name becomes the check box's object name, the caption its visible text.
struct Check {
    const char *name;
    const char *caption;
};

// The order here is the order on the page, four to a row. The 19 entries fill cells 0 to 18, and
// the separate "Tools" box follows as number 19, in row 4, column 3, counted from 0.
const Check commandChecks[] = {
    {"AllowGoTop", "Go Top"},         {"AllowGoBottom", "Go Bottom"},
    {"AllowGoPrevious", "Go Previous"}, {"AllowGoNext", "Go Next"},
    {"AllowModify", "Modify"},        {"AllowFind", "Find"},
    {"AllowNew", "New"},              {"AllowDelete", "Delete"},
    {"AllowRefresh", "Refresh"},      {"AllowUpdate", "Update"},
    {"AllowInsertRow", "Insert Row"}, {"AllowDeleteRow", "Delete Row"},
    {"AllowPopup", "Popup"},          {"AllowExportToExcel", "Export To Excel"},
    {"AllowZoom", "Zoom"},            {"AllowHome", "Home"},
    {"AllowPrint", "Print"},          {"AllowPageSetup", "Page Setup"},
    {"AllowMail", "Mail"},
};

// Laid out three to a row in this order, so the thirteenth entry stands alone in row 4, counted
// from 0.
const Check optionChecks[] = {
    {"AllowEdit", "Allow Edit"},
    {"AllowFormulas", "Allow Formulas"},
    {"Protection", "Allow Protection"},
    {"ShowColHeading", "Show Column Heading"},
    {"ShowRowHeading", "Show Row Heading"},
    {"ShowEditBar", "Show Edit Bar"},
    {"AllowSelection", "Allow Selection"},
    {"AllowAutoNavigating", "Allow Auto Navigating"},
    {"PrintObjects", "Allow Print Objects"},
    {"ShowVScrollBar", "Show VScrollBar"},
    {"ShowHScrollBar", "Show HScrollBar"},
    {"ShowZeroValues", "Show Zero Values"},
    {"ShowGridLines", "Show Grid Lines"},
};

void critical(const QString &text)
{
    ui::PromptService::msgBox(text, ui::vbCritical, QStringLiteral("Velmora"));
}

// Compares object names without regard to case, unlike findChild, which needs the exact spelling.
bool is(const QWidget *control, const char *name)
{
    return control->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// An A1 cell reference, either part optionally absolute ("C7", "$C$7").
bool isCellReference(const QString &text)
{
    // One or two letters, then a row of one to seven digits that does not start with 0. "AB12" and
    // "$C$7" match; "A0", "ABC1" and the range "A1:B2" do not. The pattern is static, so it is
    // built once.
    static const QRegularExpression cell(QStringLiteral("^\\$?[A-Za-z]{1,2}\\$?[1-9][0-9]{0,6}$"));
    return cell.match(text.trimmed()).hasMatch();
}

} // namespace

frmOptionsForm::frmOptionsForm()
    : OptionsDialog(QStringLiteral("frmOptionsForm"), QStringLiteral("Form Properties"))
{
    QFormLayout *general = formOf(addPage(QStringLiteral("General")));
    QLineEdit *name = addText(general, QStringLiteral("Name"), QStringLiteral("Name"));
    addText(general, QStringLiteral("Caption"), QStringLiteral("Caption"));
    addText(general, QStringLiteral("Author"), QStringLiteral("Author"));
    addText(general, QStringLiteral("Company"), QStringLiteral("Company"));
    addText(general, QStringLiteral("Version"), QStringLiteral("Version"));
    addMemo(general, QStringLiteral("Comments"), QStringLiteral("Comments"))
        ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addText(general, QStringLiteral("VerFile"), QStringLiteral("Version File"))->setEnabled(false);
    addText(general, QStringLiteral("ID"), QStringLiteral("ID"))->setEnabled(false);
    general->addRow(addCheck(nullptr, QStringLiteral("ControlContainer"), QStringLiteral("Controls Container")));

    QFormLayout *database = formOf(addPage(QStringLiteral("Database")));
    // The order must match RecordSetValues in the header, because load and save translate between
    // list position and stored kind through that array. A new entry needs a value at the same
    // place there.
    addList(database, QStringLiteral("RecordSet"), QStringLiteral("Record Set"),
            {QStringLiteral("Table"), QStringLiteral("Dynaset"), QStringLiteral("SnapShot"), QStringLiteral("ForwardOnly"),
             QStringLiteral("Dynamic")});

    QFormLayout *commands = formOf(addPage(QStringLiteral("Commands")));
    auto *commandGrid = new QWidget;
    auto *grid = new QGridLayout(commandGrid);
    int n = 0;
    for (const Check &c : commandChecks) {
        // The running number gives the cell: the sixth box has n = 5 and goes to row 1, column 1.
        grid->addWidget(addCheck(commandGrid, QLatin1String(c.name), QLatin1String(c.caption)), n / 4, n % 4);
        ++n;
    }
    // Kept out of the table because its pointer is needed below, to switch the tools list with it.
    QCheckBox *tools = addCheck(commandGrid, QStringLiteral("AllowTools"), QStringLiteral("Tools"));
    grid->addWidget(tools, n / 4, n % 4);
    commands->addRow(commandGrid);
    QPlainTextEdit *toolsList = addMemo(commands, QStringLiteral("ToolsList"), QString());
    // One line is one tool, since save turns line breaks into separators. Without wrapping, a long
    // entry cannot look like two.
    toolsList->setLineWrapMode(QPlainTextEdit::NoWrap);
    toolsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    toolsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(tools, &QCheckBox::clicked, this, &frmOptionsForm::toolsSwitch);

    QFormLayout *options = formOf(addPage(QStringLiteral("Options")));
    auto *optionGrid = new QWidget;
    grid = new QGridLayout(optionGrid);
    n = 0;
    for (const Check &c : optionChecks) {
        grid->addWidget(addCheck(optionGrid, QLatin1String(c.name), QLatin1String(c.caption)), n / 3, n % 3);
        ++n;
    }
    options->addRow(optionGrid);
    // Here the list position itself is the stored number: 0 for "Stop", 1 for "Resume", 2 for
    // "Ask". Reordering the texts would change the meaning of stored forms.
    addList(options, QStringLiteral("OnError"), QStringLiteral("On Error"),
            {QStringLiteral("Stop"), QStringLiteral("Resume"), QStringLiteral("Ask")});
    // save looks this box up as "Activecell" but asks the settings for "ActiveCell". The lookup of
    // controls respects case, so this spelling has to stay in step with the one in save.
    addText(options, QStringLiteral("Activecell"), QStringLiteral("Active Cell"));

    checkOnLeave(name, [this] { return checkName(); });
    finish();
}

void frmOptionsForm::load()
{
    // The facade gives the collection's message when no form is current.
    Ref<Settings> store = Globals::ActiveForm().Settings();
    auto forms = Globals::App().Forms();
    // The key ties the dialog to this form, so save does not depend on which form is current by
    // then. The name is kept for the message shown if the form is gone.
    m_formId = forms->CurId;
    m_formName = store->text(QStringLiteral("Name"));

    forEachSetting(*store, [](QWidget *control, const Ref<Setting> &setting) {
        const Variant value = setting->value();
        auto *list = qobject_cast<QComboBox *>(control);
        if (is(control, "ToolsList")) {
            // Stored as one comma-separated text and shown one tool per line: "a,b" appears as two
            // lines. save does the reverse.
            QString text = value.toString();
            showValue(control, Variant(text.replace(QLatin1Char(','), QLatin1Char('\n'))));
        } else if (list) {
            const qint16 stored = value.toInteger();
            int position = stored;
            // The record set kind is stored as a value of its own and has to be searched: a stored
            // 4 is found at position 2. A stored 3 is not in the array and gives -1.
            if (is(control, "RecordSet")) {
                const auto *kinds = std::begin(RecordSetValues);
                const auto *found = std::find(kinds, std::end(RecordSetValues), stored);
                position = found == std::end(RecordSetValues) ? -1 : int(found - kinds);
            }
            // A position outside the list shows no selection rather than a wrong one, and save
            // then leaves the stored number as it is.
            list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
        } else {
            showValue(control, value);
        }
    });

    // The component record decides whether the form is a control container.
    skipOnError([&] {
        // Runs after the loop so that the record has the last word on this box. If the record is
        // missing or cannot be read, the box keeps its present state.
        Components &registry = Globals::ProjectComponents();
        if (Component *record = registry.Item(QVariant(registry.IDbyObjID(store->text(QStringLiteral("ID"))))))
            setCheckValue(findChild<QCheckBox *>(QStringLiteral("ControlContainer")), Variant(qint16(record->AutoLoad ? 1 : 0)));
    });
    // Must follow the loop, which sets the "Tools" box from code and so does not trigger its
    // clicked signal.
    toolsSwitch();
}

// The list is disabled but not emptied, so ticking "Tools" again brings the same entries back. A
// partly checked box counts as on.
void frmOptionsForm::toolsSwitch()
{
    const auto *tools = findChild<QCheckBox *>(QStringLiteral("AllowTools"));
    findChild<QPlainTextEdit *>(QStringLiteral("ToolsList"))->setEnabled(tools->checkState() != Qt::Unchecked);
}

// A blank name or one that reads as a number, such as "12", is refused without a message; a name
// in use gets one. The form's own key goes along with the name, to tell the test which form is
// being edited.
bool frmOptionsForm::checkName()
{
    const QString name = findChild<QLineEdit *>(QStringLiteral("Name"))->text();
    if (name.trimmed().isEmpty() || Variant(name).isNumeric())
        return false;
    if (modCommonFunctions::FormNameTaken(name, m_formId)) {
        critical(QStringLiteral("Name conflicts with existings form"));
        return false;
    }
    return true;
}

bool frmOptionsForm::save()
{
    if (!runChecks())
        return false;

    // Everything is checked before anything is written.
    Ref<Form> form = Globals::App().Forms()->find(m_formId);
    if (!form) {
        critical(QStringLiteral("Form '") + m_formName + QStringLiteral("' not found"));
        return false;
    }
    Ref<Settings> store = form->Settings();
    auto *activeCell = findChild<QLineEdit *>(QStringLiteral("Activecell"));
    // The cell is checked if the form has such a setting. An empty box then fails the pattern too
    // and stops the save, with the focus put back on the box.
    const bool hasCell = store->Has(Variant(QStringLiteral("ActiveCell")));
    if (hasCell && !isCellReference(activeCell->text())) {
        critical(QStringLiteral("Active Cell '") + activeCell->text() + QStringLiteral("' is not a cell reference"));
        focusBox(activeCell);
        return false;
    }
    Components &registry = Globals::ProjectComponents();
    const QString objId = store->text(QStringLiteral("ID"));
    // An empty key means that no component carries this ID, so the registry is not asked for a
    // record. Without a record the save stops here, before the settings and the record could come
    // to disagree.
    const QString recordKey = registry.IDbyObjID(objId);
    Component *record = recordKey.isEmpty() ? nullptr : registry.Item(QVariant(recordKey));
    if (!record) {
        critical(QStringLiteral("Component '") + objId + QStringLiteral("' not found"));
        return false;
    }

    // Has to be read before the loop overwrites the name; formRenamed needs both the old and the
    // new one.
    const QString formerName = store->text(QStringLiteral("Name"));
    forEachSetting(*store, [](QWidget *control, const Ref<Setting> &setting) {
        if (is(control, "ToolsList")) {
            // A comma typed within a line acts as a separator as well, so that line comes back as
            // two on the next load.
            QString text = static_cast<QPlainTextEdit *>(control)->toPlainText();
            assign(*setting, Variant(text.replace(QLatin1Char('\n'), QLatin1Char(','))));
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            const int position = list->currentIndex();
            // No selection keeps what is stored (a kind the list does not offer).
            if (position >= 0)
                assign(*setting, is(control, "RecordSet") ? Variant(RecordSetValues[position]) : Variant(qint16(position)));
        } else if (const auto value = valueOf(control)) {
            assign(*setting, *value);
        }
    });

    const auto *container = findChild<QCheckBox *>(QStringLiteral("ControlContainer"));
    // The component record repeats the container flag and the form's name, so both are updated
    // along with the settings. load reads the flag back from here.
    record->AutoLoad = container->checkState() != Qt::Unchecked;
    record->ObjName = findChild<QLineEdit *>(QStringLiteral("Name"))->text();
    if (hasCell) {
        // Read back from the store after the loop, so the form's current column and row follow the
        // reference just saved.
        const QString cell = store->text(QStringLiteral("ActiveCell"));
        form->CurCol = modCommonFunctions::CellRefCol(cell);
        form->CurRow = modCommonFunctions::CellRefRow(cell);
    }
    // Settings and component registry carry separate flags, and both were changed above.
    store->Modified = true;
    registry.Modified = true;
    // Later messages and a second save from the same dialog start from the new name.
    m_formName = store->text(QStringLiteral("Name"));
    skipOnError([&] { Globals::App().formRenamed(formerName, m_formName); });
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    // The title names the current form: a new Name shows at once.
    skipOnError([] { Globals::App().updateCaption(); });
    return true;
}
