/*
 * Builds the project's property dialog, fills it from the application settings and writes the
 * edits back. The constructor gives the controls object names, and load, save and the handlers
 * find them again through those names, so a name has to change in both places. load fills the
 * start form list before it shows the settings, then brings the dependent controls into line. save
 * runs the checks, takes a password out of the connect text and then writes the boxes to the
 * store. The compress level and the menu width can also reach the store before save, from load and
 * from typing.
 */
#include "frmOptionsApp.h"

#include "core/AppSetting.h"
#include "core/AppSettings.h"
#include "core/AppWindow.h"
#include "core/ProgramFileDialog.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "data/clsODBC.h"
#include "data/frmODBCLogon.h"
#include "project/Form.h"
#include "project/Forms.h"

#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

using automation::Ref;
using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {

// A text box with a "..." button at its right.
QLineEdit *addPicked(QFormLayout *form, const QString &name, const QString &label, const QString &buttonName,
                     QPushButton *&button)
{
    // The new button goes back through the reference parameter so that the caller can wire its
    // click; the box is the return value. Box and button belong to the row widget, and addRow
    // hands that widget to the page.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QLineEdit(row);
    box->setObjectName(name);
    button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(buttonName);
    // An auto-default button in a dialog can take the Enter key while a text box has the focus,
    // which would open the file picker by surprise.
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    layout->addWidget(box);
    layout->addWidget(button);
    form->addRow(label, row);
    return box;
}

// The group box takes a whole row of the page. The returned layout is the one inside the box, so
// rows added to it appear within the frame and not on the page itself.
QFormLayout *addFrame(QFormLayout *page, const QString &title, const QString &name)
{
    auto *frame = new QGroupBox(title);
    frame->setObjectName(name);
    auto *form = new QFormLayout(frame);
    page->addRow(frame);
    return form;
}

// One part of a connect text cut at ";" outside braces.
QStringList connectParts(const QString &connect)
{
    // Braces and empty parts are kept, so joining the parts with ";" gives back the same text.
    // "A=1;PWD={x;y};" becomes "A=1", "PWD={x;y}" and an empty last part.
    QStringList parts;
    QString part;
    bool braced = false;
    for (qsizetype i = 0; i < connect.size(); ++i) {
        const QChar c = connect[i];
        if (braced) {
            part += c;
            if (c == u'}') {
                // Inside braces "}}" stands for one literal brace and does not end the value. Both
                // characters are copied and skipped together, so "{a}};b}" stays one part although
                // it holds a ";".
                if (i + 1 < connect.size() && connect[i + 1] == u'}')
                    part += connect[++i];
                else
                    braced = false;
            }
        } else if (c == u';') {
            parts << part;
            part.clear();
        } else {
            if (c == u'{')
                braced = true;
            part += c;
        }
    }
    // The text after the last ";" is a part too. An empty connect text therefore gives one empty
    // part, not an empty list.
    parts << part;
    return parts;
}

} // namespace

frmOptionsApp::frmOptionsApp()
    : OptionsDialog(QStringLiteral("frmOptionsApp"), QStringLiteral("Project Properties"))
{
    QFormLayout *general = formOf(addPage(QStringLiteral("General")));
    addText(general, QStringLiteral("Name"), QStringLiteral("Name"));
    addText(general, QStringLiteral("Caption"), QStringLiteral("Caption"));
    addText(general, QStringLiteral("Author"), QStringLiteral("Author"));
    addText(general, QStringLiteral("Company"), QStringLiteral("Company"));
    QPushButton *helpButton = nullptr;
    QPushButton *iniButton = nullptr;
    addPicked(general, QStringLiteral("HelpFile"), QStringLiteral("Help File"), QStringLiteral("cmdGetHelpFile"), helpButton);
    addPicked(general, QStringLiteral("INIFile"), QStringLiteral("INI File"), QStringLiteral("cmdGetIniFile"), iniButton);
    addText(general, QStringLiteral("Version"), QStringLiteral("Version"));
    addMemo(general, QStringLiteral("Comments"), QStringLiteral("Comments"))
        ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The version file and the ID are there to be read: a disabled box shows its value but takes
    // no typing.
    addText(general, QStringLiteral("VerFile"), QStringLiteral("Version File"))->setEnabled(false);
    addText(general, QStringLiteral("ID"), QStringLiteral("ID"))->setEnabled(false);
    connect(helpButton, &QPushButton::clicked, this,
            [this] { pickFile(QStringLiteral("HelpFile"), QStringLiteral("Help Files (*.chm)|*.chm")); });
    connect(iniButton, &QPushButton::clicked, this,
            [this] { pickFile(QStringLiteral("INIFile"), QStringLiteral("INI Files (*.ini)|*.ini")); });

    QFormLayout *database = formOf(addPage(QStringLiteral("Database")));
    addText(database, QStringLiteral("DBname"), QStringLiteral("DBname"));
    addText(database, QStringLiteral("Connect"), QStringLiteral("Connect"));
    addText(database, QStringLiteral("DSN"), QStringLiteral("DSN"));
    addText(database, QStringLiteral("DefaultUserID"), QStringLiteral("DefaultUserID"));
    QLineEdit *password = addText(database, QStringLiteral("DefaultPassword"), QStringLiteral("DefaultPassword"));
    // Shown as "*" and never copied, cut or dragged out.
    password->setEchoMode(QLineEdit::Password);
    password->setContextMenuPolicy(Qt::NoContextMenu);
    password->setDragEnabled(false);
    addText(database, QStringLiteral("CurDir"), QStringLiteral("Current Dir"));
    auto *connectButton = new QPushButton(QStringLiteral("Connect..."));
    connectButton->setObjectName(QStringLiteral("cmdConnect"));
    connectButton->setAutoDefault(false);
    database->addRow(connectButton);
    connect(connectButton, &QPushButton::clicked, this, &frmOptionsApp::cmdConnect_Click);

    QFormLayout *options = formOf(addPage(QStringLiteral("Options")));
    // The list stays empty here because its entries are the project's forms, which load reads when
    // the dialog is filled.
    auto *startForm = new QComboBox;
    startForm->setObjectName(QStringLiteral("StartForm"));
    options->addRow(QStringLiteral("Startup Form"), startForm);
    QFormLayout *menu = addFrame(options, QStringLiteral("Menu"), QStringLiteral("fraMenu"));
    QCheckBox *menuEnabled = addCheck(nullptr, QStringLiteral("MenuEnabled"), QStringLiteral("Enabled"));
    menu->addRow(menuEnabled);
    menu->addRow(addCheck(nullptr, QStringLiteral("MenuShow"), QStringLiteral("Show")));
    menu->addRow(addCheck(nullptr, QStringLiteral("MenuEnsureVisible"), QStringLiteral("Ensure Visible")));
    // The limits 0 and 20000 are the ones menuWidthChanged clamps to; change them together.
    QLineEdit *width =
        addNumber(menu, QStringLiteral("MenuWidth"), QStringLiteral("Width"), QStringLiteral("updMenuWidth"), 100, 0, 20000);
    // clicked reports the user's own clicks and not a setChecked from code. That is why load calls
    // menuSwitch and compressSwitch itself after it has set the boxes.
    connect(menuEnabled, &QCheckBox::clicked, this, &frmOptionsApp::menuSwitch);
    // textChanged also fires when code sets the text, so a new width takes effect at once and does
    // not wait for save.
    connect(width, &QLineEdit::textChanged, this, &frmOptionsApp::menuWidthChanged);
    QFormLayout *print = addFrame(options, QStringLiteral("Print"), QStringLiteral("fraPrint"));
    addText(print, QStringLiteral("PrintHeader"), QStringLiteral("Header"));
    addText(print, QStringLiteral("PrintFooter"), QStringLiteral("Footer"));
    QFormLayout *compile = addFrame(options, QStringLiteral("Compile"), QStringLiteral("fraCompile"));
    QCheckBox *compress = addCheck(nullptr, QStringLiteral("chkCompress"), QStringLiteral("Compress enabled"));
    compile->addRow(compress);
    QLineEdit *level = addNumber(compile, QStringLiteral("CompressLevel"), QStringLiteral("Level compress"),
                                 QStringLiteral("updCompressLevel"), 1, 0, 9);
    level->setText(QStringLiteral("0"));
    connect(compress, &QCheckBox::clicked, this, [this](bool on) { compressSwitch(on); });
    checkOnLeave(level, [this] { return checkCompressLevel(); });
    finish();
}

// Order matters here. The start form list must be filled before the settings are shown, since the
// stored name is looked up in it, and the two switches run last because they read or follow the
// values just loaded.
void frmOptionsApp::load()
{
    Ref<AppSettings> store = Globals::App().Settings();

    auto *startForm = findChild<QComboBox *>(QStringLiteral("StartForm"));
    // Clearing first keeps a second load from listing the forms twice.
    startForm->clear();
    QStringList names;
    auto forms = Globals::App().Forms();
    // The collection counts from 1. The error guard sits inside the loop, so a form that cannot be
    // read is left out and the others are still listed.
    for (int i = 1; i <= forms->Count(); ++i) {
        skipOnError([&] {
            Ref<Form> form = forms->Item(Variant(int32_t(i)));
            // A form that serves as a container for controls is not offered as the startup form.
            if (!form->ControlContainer())
                names << form->Name();
        });
    }
    names.sort(Qt::CaseInsensitive);
    startForm->addItems(names);
    // A combo box selects its first entry by itself when entries are added to an empty list.
    // Without this reset, a project with no stored start form would show the first form, and save
    // would then store it.
    startForm->setCurrentIndex(-1);

    // A stored form name that is no longer in the list gives index -1, which shows as no
    // selection. The match respects case, so "main" does not select "Main".
    forEachSetting(*store, [](QWidget *control, const Ref<AppSetting> &setting) {
        if (auto *list = qobject_cast<QComboBox *>(control))
            list->setCurrentIndex(list->findText(setting->value().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        else
            showValue(control, setting->value());
    });

    skipOnError([&] {
        const QString levelKey = QStringLiteral("CompressLevel");
        if (!store->Has(Variant(levelKey)))
            return;
        // An empty, null, blank or zero level is brought to the integer 0 in the store itself, so
        // the test below has one form of "off" to deal with.
        Ref<AppSetting> level = store->Item(Variant(levelKey));
        const Variant stored = level->value();
        if (stored.isEmpty() || stored.isNull() || stored.toString().isEmpty()
            || (stored.isNumeric() && stored.toDouble() == 0))
            level->setValue(Variant(qint16(0)));
        // The check box is derived from the level: a stored 6 ticks it, while an empty value has
        // become 0 and leaves it clear. A value that is not a number also counts as on.
        const bool on = !(level->value().isNumeric() && level->value().toDouble() == 0);
        findChild<QCheckBox *>(QStringLiteral("chkCompress"))->setChecked(on);
        compressSwitch(on);
    });
    menuSwitch();
}

// Brings the menu controls into line with the "Enabled" box, where a partly checked state counts
// as on. Switching off also clears "Show"; switching on again does not bring the tick back.
void frmOptionsApp::menuSwitch()
{
    const bool on = findChild<QCheckBox *>(QStringLiteral("MenuEnabled"))->checkState() != Qt::Unchecked;
    auto *show = findChild<QCheckBox *>(QStringLiteral("MenuShow"));
    if (!on) {
        // Leaving tristate first makes this a plain two-state box again, so the next click goes
        // straight to checked.
        show->setTristate(false);
        show->setCheckState(Qt::Unchecked);
    }
    for (const char *name : {"MenuShow", "MenuEnsureVisible", "MenuWidth", "updMenuWidth"})
        findChild<QWidget *>(QLatin1String(name))->setEnabled(on);
}

// Level 0 and a cleared box mean the same to load, so switching off writes "0" into the box.
// Switching on keeps the number that is there and opens the box and its steps for editing.
void frmOptionsApp::compressSwitch(bool on)
{
    auto *level = findChild<QLineEdit *>(QStringLiteral("CompressLevel"));
    level->setEnabled(on);
    findChild<QWidget *>(QStringLiteral("updCompressLevel"))->setEnabled(on);
    if (!on)
        level->setText(QStringLiteral("0"));
}

// Blank or non-numeric text is refused without a message; a number outside 0 to 9 is refused with
// one. So "abc" fails quietly, "12" shows "Invalid value", and "9" passes.
bool frmOptionsApp::checkCompressLevel()
{
    const Variant text(findChild<QLineEdit *>(QStringLiteral("CompressLevel"))->text());
    if (text.toString().trimmed().isEmpty() || !text.isNumeric())
        return false;
    const double level = text.toDouble();
    if (level < 0 || level > 9) {
        ui::PromptService::msgBox(QStringLiteral("Invalid value"), ui::vbCritical, QStringLiteral("Velmora"));
        return false;
    }
    return true;
}

void frmOptionsApp::menuWidthChanged(const QString &text)
{
    // Kept within what the width box's steps allow, so the number always
    // fits the pane layout's integer widths.
    const double width = qBound(0.0, modCommonFunctions::LeadingValue(text), 20000.0);
    // The width goes to the store while the user types, provided the setting exists. The box keeps
    // the typed text: "25000" stays visible but is applied as 20000.
    skipOnError([&] {
        Ref<AppSettings> store = Globals::App().Settings();
        if (store->Has(Variant(QStringLiteral("MenuWidth"))))
            store->Item(Variant(QStringLiteral("MenuWidth")))->setValue(Variant(width));
    });
    // The layout works with whole units, so 150.6 becomes 151. The new width must be in place
    // before SizeControls lays out the window, and a failed layout does not disturb the typing.
    CurMenuWidth = float(std::lround(width));
    skipOnError([] { Globals::Window().SizeControls(0); });
}

// Takes over the connection chosen in the logon dialog; cancelling leaves the boxes as they are.
// The result lands in the boxes and reaches the settings on save.
void frmOptionsApp::cmdConnect_Click()
{
    if (!frmODBCLogon::ShowModal())
        return;
    const clsODBC &sql = Globals::SQL();
    auto *connectBox = findChild<QLineEdit *>(QStringLiteral("Connect"));
    auto *dbName = findChild<QLineEdit *>(QStringLiteral("DBname"));
    auto *dsn = findChild<QLineEdit *>(QStringLiteral("DSN"));
    // All three boxes are emptied first because a connection is described either by its DSN or by
    // connect text and database name. Leftovers of the former kind would otherwise stay beside the
    // new one.
    connectBox->clear();
    dbName->clear();
    dsn->clear();
    if (!sql.DSN.isEmpty()) {
        dsn->setText(sql.DSN);
    } else {
        // The recorded connect text never holds the user name or password.
        connectBox->setText(sql.Connection);
        dbName->setText(sql.DBname);
    }
    update();
}

// A cancelled dialog, an empty choice or a file that does not exist leaves the box unchanged.
void frmOptionsApp::pickFile(const QString &boxName, const QString &filter)
{
    const auto chosen = ProgramFileDialog::open(QStringLiteral("Open"), QString(), filter);
    if (!chosen || chosen->isEmpty() || !modCommonFunctions::FileExists(*chosen))
        return;
    // The box gets a token of the path cut at "/", not the full path that was chosen.
    findChild<QLineEdit *>(boxName)->setText(modCommonFunctions::GetToken(-1, *chosen, QStringLiteral("/")));
}

// For "DSN=x;UID=u;PWD={a;b}" the result is "DSN=x;UID=u" and the password is "a;b". Works on the
// parts from connectParts, so a ";" inside braces does not cut a password in two.
QString frmOptionsApp::withoutPassword(const QString &connect, QString &password)
{
    QStringList kept;
    bool found = false;
    for (const QString &part : connectParts(connect)) {
        // The first "=" ends the key, so a value may hold further ones. A part without "=" gets an
        // empty key and is kept as it is.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : part.left(equals).trimmed();
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
            QString value = part.mid(equals + 1).trimmed();
            // Undoes the brace quoting: the outer pair is dropped and each doubled "}}" becomes
            // one, so "{a}}b}" yields "a}b".
            if (value.startsWith(u'{') && value.endsWith(u'}'))
                value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
            // The first password wins, but later ones are removed from the text as well:
            // "PWD=a;Password=b" gives "a" and an empty text.
            if (!found)
                password = value;
            found = true;
        } else {
            kept << part;
        }
    }
    // The caller's variable is reset even when nothing was found, so an old value cannot pass for
    // a password from this text.
    if (!found)
        password.clear();
    return found ? kept.join(QLatin1Char(';')) : connect;
}

// Returns false, with the settings not yet written, when a check fails. After that the boxes are
// put in their final state first and then copied to the store in one pass.
bool frmOptionsApp::save()
{
    if (!runChecks())
        return false;
    Ref<AppSettings> store = Globals::App().Settings();

    // A password typed into the connect text is never stored there.
    auto *connectBox = findChild<QLineEdit *>(QStringLiteral("Connect"));
    QString password;
    const QString connect = withoutPassword(connectBox->text(), password);
    // The boxes are corrected before the loop below reads them, so the connect setting is written
    // without the password. The password moves to its own box if that is empty; a default password
    // already there has priority.
    if (connect != connectBox->text()) {
        connectBox->setText(connect);
        auto *passwordBox = findChild<QLineEdit *>(QStringLiteral("DefaultPassword"));
        if (passwordBox->text().isEmpty())
            passwordBox->setText(password);
    }

    forEachSetting(*store, [](QWidget *control, const Ref<AppSetting> &setting) {
        // No selection is written as an empty name, which clears the startup form. A control for
        // which valueOf has no value leaves its setting alone.
        if (auto *list = qobject_cast<QComboBox *>(control))
            assign(*setting, Variant(list->currentIndex() < 0 ? QString() : list->currentText()));
        else if (const auto value = valueOf(control))
            assign(*setting, *value);
    });
    // The values are stored by now. The refreshes that follow are each guarded, so a failing
    // display update does not turn a finished save into a failed one.
    store->Modified = true;
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    // The title names the project: a new Name shows at once.
    skipOnError([] { Globals::App().updateCaption(); });
    return true;
}
