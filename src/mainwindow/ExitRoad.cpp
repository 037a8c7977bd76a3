#include "ExitRoad.h"

#include "MenuSetup.h"
#include "WindowPlacement.h"
#include "frmMain.h"

#include "core/FailureText.h"
#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modErrorHandling.h"
#include "core/modMain.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"
#include "designer/clsDocument.h"
#include "project/ActiveForm.h"
#include "script/clsScript.h"
#include "ui/PromptService.h"
#include "view/clsModalForm.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScopeGuard>
#include <QWidget>

namespace {
bool onTheRoad = false;

template <typename F> void ignoringErrors(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

void logFailure(const QString &what, std::exception_ptr error = nullptr)
{
    qint32 number = 0;
    const QString reason = error ? FailureText::reasonOf(error) : QString();
    ignoringErrors([&] {
        modErrorHandling::LogError(number, reason.isEmpty() ? what : what + QStringLiteral(": ") + reason,
                                   QStringLiteral("frmMain.Unload"));
    });
}

} // namespace

void ExitRoad::addExitItem(frmMain &window)
{
    QMenu *file = MenuSetup::menu(window, QStringLiteral("mnpFile"));
    file->addSeparator()->setObjectName(QStringLiteral("mnpFileBarExit"));
    QAction *exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnpFileExit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    MenuStep::onTrigger(exit, [&window] { window.close(); });
}

bool ExitRoad::mayCloseProject()
{
    try {
        return Globals::App().UnLoad();
    } catch (...) {
        const QString text = QStringLiteral("The project could not be closed")
                             + FailureText::reasonLine(std::current_exception());
        ignoringErrors([&] { ui::PromptService::msgBox(text, ui::vbCritical, QStringLiteral("Velmora")); });
        return false;
    }
}

bool ExitRoad::running()
{
    return onTheRoad;
}

bool ExitRoad::Unload(frmMain &window)
{
    onTheRoad = true;
    const auto leave = qScopeGuard([] { onTheRoad = false; });

    if (Globals::ModalForm().Mode() != 0)
        return true;
    // Text still being typed is ended as Enter would, so that the form's
    // unload events (and the project's question) see it; a refused one
    // keeps the program open for its correction.
    if (!window.finishPendingEdit())
        return true;
    const bool running = Globals::RunDocument().Active;
    if (!running && !modMain::PackageMode && !mayCloseProject())
        return true;
    // Settled before the application's unload events: once they have run,
    // a refusal (Cancel, a commit the database refused) would keep open an
    // application that has already unloaded itself.
    bool settled = true;
    ignoringErrors([&] { settled = Globals::SQLEditor().SettleOpenTransaction(); });
    if (!settled)
        return true;
    if (running) {
        // Their results are not looked at: a True result keeps nothing open.
        ignoringErrors([] { Globals::ActiveForm().Run(QStringLiteral("Form_Hide")); });
        ignoringErrors([] { Globals::ActiveForm().Run(QStringLiteral("Form_UnLoad")); });
        ignoringErrors([] { Globals::ScriptHost().Run(QString(), QStringLiteral("App_UnLoad")); });
    }

    if (!window.isMinimized()) {
        try {
            if (!WindowPlacement::save(window))
                logFailure(QStringLiteral("The window's placement could not be stored"));
        } catch (...) {
            logFailure(QStringLiteral("The window's placement could not be stored"), std::current_exception());
        }
    }
    try {
        Globals::SQL().Disconnect();
    } catch (...) {
        logFailure(QStringLiteral("The database could not be disconnected"), std::current_exception());
    }
    // A window left open would keep the program running: the latest first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != &window && (*it)->isVisible())
            ignoringErrors([w = *it] { w->close(); });
    return false;
}
