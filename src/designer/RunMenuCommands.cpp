/*
 * Carries out the run-mode File, View and Help commands on the main window, the run sheet and the
 * active form. Most steps run under a guard of their own, so that a failure in one does not keep
 * the later ones from running; this matters most where state is changed and must be put back, or
 * where the application is being left. Commands that leave the form first end the text being typed
 * and stop if that is refused. The View toggles set their menu ticks from the widget's actual
 * state.
 */
#include "RunMenuCommands.h"

#include "clsDocument.h"
#include "clsTemplate.h"

#include "core/AppSettings.h"
#include "core/HelpDocument.h"
#include "core/clsApp.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "core/modCommonFunctions.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Project.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/SheetProtection.h"
#include "view/clsModalForm.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using modCommonFunctions::skipOnError;

namespace {
frmMain &window()
{
    return Globals::frmMain();
}

void setChecked(const char *name, bool on)
{
    if (QAction *item = window().menuItem(QString::fromLatin1(name)))
        item->setChecked(on);
}

QString setting(const char *name)
{
    return Globals::App().Settings()->text(QString::fromLatin1(name));
}

void fire(const char *procedure)
{
    skipOnError([&] { Globals::ActiveForm().Run(QString::fromLatin1(procedure)); });
}
} // namespace

void RunMenuCommands::mndHome_Click()
{
    // Text still being typed is ended as Enter would before the form is left.
    if (!window().finishPendingEdit())
        return;
    // The setting is read inside the guard, so a failure to read it skips the showing of the form
    // but not the prompt.
    skipOnError([] { Globals::App().Forms()->Show(automation::Variant(setting("StartForm")), 0); });
    skipOnError([] { Globals::ActiveForm().SetPrompt(); });
}

void RunMenuCommands::mndFilePrintSetup_Click()
{
    skipOnError([] { window().ctrDocument->FilePrintSetupDlg(); });
}

void RunMenuCommands::mndFilePageSetup_Click()
{
    sheet::F1Book &run = *window().ctrDocument;
    // Protection is lifted for the dialog and then set from the global flag, not simply switched
    // on, so a sheet meant to be unprotected stays so. The separate guards let the last step run
    // even when the dialog throws.
    skipOnError([&] { run.setEnableProtection(false); });
    skipOnError([&] { run.PageSetupDlg(); });
    skipOnError([&] { run.setEnableProtection(Globals::SheetProtected); });
}

void RunMenuCommands::mndFileExit_Click()
{
    // The application's timer is still while the close asks its questions;
    // a close that does not happen (a text refused, Cancel, a commit the
    // database refused) leaves the application running as it was, timer
    // and all. No keystrokes: the window's own close is the one way out.
    QTimer *timer = window().appTimer();
    // Read before the timer is stopped, since afterwards it could no longer tell whether there is
    // anything to start again. A timer that was idle stays idle after a refused close.
    const bool ticking = timer->isActive();
    skipOnError([] { Globals::App().setTimer(automation::Variant(int32_t(0))); });
    if (!window().close() && ticking)
        timer->start();
}

void RunMenuCommands::mndViewProject_Click()
{
    if (!window().finishPendingEdit())
        return;
    skipOnError([] { Globals::ModalForm().setMode(0); });
    skipOnError([] {
        if (frmProgress *progress = ProgressBar().window())
            progress->close();
    });
    // The application cleans up; its answers do not keep it running.
    fire("Form_Hide");
    // The form's procedures and then App_UnLoad run before the project is loaded again, while what
    // they work on is still in place. The timer is stopped in between, ahead of the reload.
    fire("Form_UnLoad");
    skipOnError([] { Globals::ScriptHost().Run(QString(), QStringLiteral("App_UnLoad")); });
    skipOnError([] { Globals::App().setTimer(automation::Variant(int32_t(0))); });
    skipOnError([] { Globals::Project().ReLoad(); });
    // After the reload, a current form with a non-empty Lib is replaced by the first form of the
    // collection. The form editor is activated last, once that choice is made.
    skipOnError([] {
        auto forms = Globals::App().Forms();
        auto current = forms->find(forms->CurId);
        if (current && !current->Lib.isEmpty())
            forms->Item(automation::Variant(int32_t(1)))->Activate(true, true);
    });
    skipOnError([] { Globals::FormEditor().Activate(); });
}

void RunMenuCommands::mndViewTBStandard_Click()
{
    skipOnError([] { ViewMenu::StandardToolbar(window()); });
    // The tick is read back from the toolbar, so it stays true even if the switch above failed.
    // isHidden tells whether the toolbar itself was hidden, regardless of whether the main window
    // is on screen.
    setChecked("mndViewTBStandard", !window().tbToolBar->isHidden());
}

void RunMenuCommands::mndViewTabs_Click()
{
    frmMain &w = window();
    if (!w.tvDocs->isHidden()) {
        w.tvDocs->setVisible(false);
        setChecked("mndViewTabs", false);
    } else {
        w.tvDocs->setVisible(true);
        skipOnError([&] { w.tvDocs->setFocus(); });
        setChecked("mndViewTabs", true);
    }
    // The layout is worked out again in both cases, as the tabs have either given up or taken back
    // their space.
    skipOnError([&] { w.SizeControls(0); });
}

void RunMenuCommands::mndViewStatusBar_Click()
{
    skipOnError([] { ViewMenu::StatusBar(window()); });
    setChecked("mndViewStatusBar", !window().statusBar()->isHidden());
}

QString RunMenuCommands::helpPath(const QString &projectFolder, const QString &helpFile)
{
    // Settings written on Windows separate folders with backslashes.
    QString name = helpFile.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Both paths are made clean before they are compared, so ".." steps are already resolved. With
    // the folder /work/demo, "help\guide.pdf" gives /work/demo/help/guide.pdf, while
    // "../other.pdf" becomes /work/other.pdf and is refused. The slash added to the folder keeps
    // /work/demo2 from passing as a part of /work/demo.
    const QString folder = QDir::cleanPath(QDir(projectFolder).absolutePath());
    const QString joined = QDir::cleanPath(QDir(folder).filePath(name));
    if (!joined.startsWith(folder + QLatin1Char('/')))
        return {};
    return joined;
}

void RunMenuCommands::mndHelpContenst_Click()
{
    QString helpFile;
    // A setting that cannot be read leaves the name empty, which leads to the quick help just as a
    // blank one does.
    skipOnError([&] { helpFile = setting("HelpFile"); });
    if (helpFile.trimmed().isEmpty()) {
        mndHelpQuick_Click();
        return;
    }
    // No program line is started: the document goes to the desktop, and
    // only when it lies inside the project folder.
    const QString path = helpPath(Globals::App().Path(), helpFile);
    if (path.isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("File '%1' not found.").arg(Globals::App().Path() + helpFile),
                                  ui::vbOKOnly | ui::vbCritical);
        return;
    }
    HelpDocument::open(path, ui::vbCritical);
}

void RunMenuCommands::mndHelpQuick_Click()
{
    // Works as a toggle: from sheet 1 the help is shown, and from another sheet the same command
    // hides it.
    skipOnError([] {
        if (window().ctrDocument->Sheet() == 1)
            Globals::ActiveForm().ShowHelp();
        else
            Globals::ActiveForm().HideHelp();
    });
}

void RunMenuCommands::mndHelpAbout_Click()
{
    skipOnError([] { window().HelpAbout(); });
}
