// The steps of entering run mode: the window's switch, the application's
// load, its menu settings and the start form.
#include "RunStart.h"

#include "RunMenus.h"
#include "clsDocument.h"

#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "data/clsSQLEditor.h"
#include "editor/clsEditor.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"
#include "propgrid/PropertyGrid.h"
#include "project/ActiveForm.h"
#include "project/Component.h"
#include "project/Components.h"
#include "project/Forms.h"
#include "project/Project.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/AppIniFile.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>
#include <utility>
#include <vector>

using modCommonFunctions::skipOnError;

namespace {
QString setting(const char *name)
{
    return Globals::App().Settings()->text(QString::fromLatin1(name));
}

// A numeric setting is tested by the value of its text: empty counts as 0.
double number(const char *name)
{
    // Text that is no number counts as 0 too, and the decimal sign is a point whatever the
    // system's locale.
    return setting(name).trimmed().toDouble();
}

// The setter is passed as a member pointer, so one helper serves both setVisible and setChecked; a
// name the menus do not have is passed over.
void setItem(frmMain &window, const char *name, void (QAction::*set)(bool), bool on)
{
    if (QAction *item = window.menuItem(QString::fromLatin1(name)))
        (item->*set)(on);
}

// Leaving a start that already switched the window: back to the designer.
bool backToDesign()
{
    // The false is handed on by showStartForm as its own result, so each refusal there is one
    // return statement.
    skipOnError([] { Globals::Project().Modify(); });
    return false;
}
} // namespace

// Each step stands in its own skipOnError, so that one failing pane does not keep the others from
// being switched. Nothing is reported to the caller.
void RunStart::switchWindow(frmMain &window)
{
    skipOnError([] {
        Globals::ScriptHost().ErrFound = false;
        Globals::ScriptEditor().AllowDebug = true;
    });
    // The menu tree leads the focus chain, before the run sheet.
    skipOnError([&] { QWidget::setTabOrder(window.tvDocs, window.widgetOf(window.ctrDocument)); });
    skipOnError([&] {
        for (QWidget *tree : {static_cast<QWidget *>(window.tvProject), static_cast<QWidget *>(window.tvDatabase),
                              static_cast<QWidget *>(window.tvDocs)})
            tree->setVisible(false);
    });
    skipOnError([] { Globals::SQLEditor().Hide(); });
    skipOnError([&] {
        // editorIfBuilt gives null while no editor exists, which avoids building one only to hide
        // it. isHidden asks for the editor's own state: it is false for an editor that is merely
        // covered by a hidden parent, and that one is hidden as well.
        if (codeedit::CodeEditControl *editor = window.editorIfBuilt(); editor && !editor->isHidden())
            Globals::ScriptEditor().Hide();
    });
    skipOnError([&] {
        window.ctrTemplate->setVisible(false);
        window.ctrTemplate->setSheet(1);
    });
    skipOnError([&] { window.ctrProfile->setVisible(false); });
    // The popup sheet and the property grid are design panes here as well.
    skipOnError([&] { window.ctrPopup->setVisible(false); });
    skipOnError([&] {
        window.pProp->setVisible(false);
        window.imgSplitter2->setVisible(false);
    });
    // The standard toolbar is hidden only for the time of the start: its buttons are set below,
    // and showStartForm shows it again once a form is up.
    skipOnError([&] {
        window.tbToolbarFormat->setVisible(false);
        window.tbToolBar->setVisible(false);
    });
    // Steps 8 and 9: the design menus leave the bar, the run menus come.
    skipOnError([&] { RunMenus::setRunMode(window, true); });
    KeyedToolBar &bar = KeyedToolBar::of(window.tbToolBar);
    skipOnError([&] {
        for (const char *key : {"Tree", "Home"})
            bar.setVisible(QString::fromLatin1(key), true);
        for (const char *key : {"New", "Save", "Open", "SQL", "Editor", "Project", "Database", "Menu", "Cut", "Copy",
                                "Paste", "Undo", "Redo", "AppProperty", "FormProperty", "DBOpen", "DBBuild", "DBQuery"})
            bar.setVisible(QString::fromLatin1(key), false);
    });
    // The "Doc…" buttons are the form's view's to set.
    for (int i = 1; i <= bar.Count(); ++i)
        skipOnError([&] {
            // Buttons count from 1. Keys are compared in upper case by their beginning, so "Edit"
            // and "Editor" are both hidden; a button with none of these three beginnings keeps the
            // state it had.
            QAction *button = bar.button(i);
            const QString key = KeyedToolBar::Key(button).toUpper();
            if (key.startsWith(QLatin1String("PH")))
                button->setVisible(true);
            if (key.startsWith(QLatin1String("EDIT")))
                button->setVisible(false);
            if (key.startsWith(QLatin1String("PRINT")))
                button->setVisible(true);
        });
}

// The order matters: objects, then code, then the auto-load forms, then the INI file name, and
// "App_Load" last, so that the procedure finds all of them in place. The first of the three loads
// to fail ends the start.
bool RunStart::loadApplication()
{
    clsScript &host = Globals::ScriptHost();
    bool loaded = false;
    skipOnError([&] { loaded = host.LoadObj(); });
    if (!loaded)
        return false;
    // Set back before each load: if the next one throws, the true of the load before it would
    // otherwise pass for its result.
    loaded = false;
    skipOnError([&] { loaded = host.LoadCode(); });
    if (!loaded)
        return false;
    loaded = false;
    skipOnError([&] { loaded = loadAutoLoadForms(); });
    if (!loaded)
        return false;
    openAppIniFile();
    // A missing "App_Load" lets the start go on; True from it refuses it.
    bool goOn = true;
    // goOn is assigned only when Run returns, so an error thrown out of it leaves true and the
    // start goes on.
    skipOnError([&] { goOn = host.Run(QString(), QStringLiteral("App_Load")); });
    return goOn;
}

bool RunStart::loadAutoLoadForms()
{
    // Records count from 1. The first form that cannot be loaded ends the loop, and the forms
    // loaded before it are not unloaded here; a project without auto-load forms gives true.
    Components &records = Globals::ProjectComponents();
    for (int i = 1; i <= records.Count(); ++i) {
        const Component *record = records.Item(QVariant(i));
        if (record && record->AutoLoad && record->ObjType == Components::FormType)
            if (!Globals::App().Forms()->Load(record->ObjName))
                return false;
    }
    return true;
}

void RunStart::openAppIniFile()
{
    skipOnError([] {
        const QString file = setting("INIFile");
        // The setting is appended to the application's path as it stands, with no separator added.
        // An empty setting leaves the INI file name untouched.
        if (!file.isEmpty())
            Globals::AppINIFile().setFileName(Globals::App().Path() + file);
    });
}

void RunStart::applyMenuSettings(frmMain &window)
{
    // Comes first, so that the visibility and check marks set below have the last word.
    skipOnError([] { Globals::App().RefreshMenu(false); });
    // The switch M is applied for this session by MenuSetting: the project's
    // own settings are neither written nor marked modified.
    skipOnError([&] {
        setItem(window, "mndHelpContenst", &QAction::setVisible, true);
        setItem(window, "mndHelpQuick", &QAction::setVisible, !setting("HelpFile").isEmpty());
    });
    skipOnError([&] {
        const bool enabled = clsDocument::MenuSetting(QStringLiteral("MenuEnabled"));
        setItem(window, "mndViewTabs", &QAction::setVisible, enabled);
        setItem(window, "mndViewBar2", &QAction::setVisible, enabled);
        // Overrides the "Tree" button that switchWindow has shown, so this has to run after it.
        KeyedToolBar::of(window.tbToolBar).setVisible(QStringLiteral("Tree"), enabled);
    });
    skipOnError([&] {
        if (clsDocument::MenuSetting(QStringLiteral("MenuShow"))) {
            // Rounded to a whole number, halves to the even one by default: "200.5" gives 200,
            // "201.5" gives 202. showStartForm lays the window out with this width; with MenuShow
            // off it keeps its former value and the tree stays hidden.
            CurMenuWidth = float(std::nearbyint(number("MenuWidth")));
            window.tvDocs->setVisible(true);
            setItem(window, "mndViewTabs", &QAction::setChecked, true);
        } else {
            setItem(window, "mndViewTabs", &QAction::setChecked, false);
        }
    });
}

QString RunStart::startFormName(frmMain &window)
{
    // The active form goes before a switch already set, and the switch before the StartForm
    // setting. Flag and switch are used up by the call: with the flag set, "Orders" active and
    // StartForm "Main", the first call gives "Orders" and the next "Main". An empty active form
    // name falls through to StartForm.
    if (window.blnStartActiveForm) {
        window.blnStartActiveForm = false;
        modMain::StartFormSwitch = window.strProjectActiveForm;
    }
    QString name = modMain::StartFormSwitch;
    if (!name.isEmpty())
        modMain::StartFormSwitch.clear();
    else
        skipOnError([&] { name = setting("StartForm"); });
    return name;
}

bool RunStart::showStartForm(frmMain &window, const QString &name)
{
    if (name.trimmed().isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form not selected"), ui::vbCritical);
        return backToDesign();
    }
    if (!Globals::ProjectComponents().HasObjName(name)) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form '") + ui::quoted(name) + QStringLiteral("' not found"),
                                  ui::vbCritical);
        return backToDesign();
    }
    bool shown = false;
    skipOnError([&] { shown = Globals::App().Forms()->Show(automation::Variant(name), 0); });
    // With the code editor active the return skips backToDesign, so the user stays at the failing
    // line.
    if (!shown) {
        // A script error has opened the code editor at the failing line.
        if (Globals::ScriptEditor().Active())
            return false;
        return backToDesign();
    }
    skipOnError([] { Globals::ActiveForm().SetPrompt(); });
    skipOnError([&] {
        window.tbToolBar->setVisible(true);
        if (QAction *standard = window.menuItem(QStringLiteral("mndViewTBStandard")))
            standard->setChecked(true);
    });
    skipOnError([&] {
        // Laid out after the toolbar is back, with the width applyMenuSettings has read.
        window.SizeControls(CurMenuWidth);
        window.SizeControls2(0, false);
    });
    skipOnError([&] { window.HideCoolBar(); });
    skipOnError([&] { window.ctrDocument->SetFocus(); });
    // The form is up by now, so a failure in one of the finishing steps above does not turn the
    // start into a failed one.
    return true;
}

namespace {
// A count and not a flag, since starts can nest: with one start inside another it goes 1, 2, 1, 0,
// and only the last step to 0 releases what waits.
int startsInProgress = 0;
std::vector<std::function<void()>> &afterStart()
{
    static std::vector<std::function<void()>> waiting;
    return waiting;
}
} // namespace

bool RunStart::inProgress()
{
    return startsInProgress > 0;
}

void RunStart::whenDone(std::function<void()> afterwards)
{
    // An empty function is dropped here, because calling it later from the timer would throw.
    if (!afterwards)
        return;
    if (!inProgress()) {
        afterwards();
        return;
    }
    afterStart().push_back(std::move(afterwards));
}

RunStart::Running::Running()
{
    ++startsInProgress;
}

RunStart::Running::~Running()
{
    // Runs on every way out of the start, so the waiting functions are released after a refused
    // start too. The list is emptied as it is taken, so each function is queued once and the next
    // start begins with none.
    if (--startsInProgress > 0)
        return;
    // Queued, so that what the start's caller does on its return comes first.
    for (auto &afterwards : std::exchange(afterStart(), {}))
        QTimer::singleShot(0, std::move(afterwards));
}
