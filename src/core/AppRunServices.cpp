// The application object's services to the main window and to scripts:
// starting run mode, the save question before closing, Global procedure
// calls, the status text, quitting and the application timer.
#include "clsApp.h"
#include "AppSettings.h"
#include "ProjectWorkbook.h"
#include "modCommonFunctions.h"

#include "AppWindow.h"
#include "CodeEditor.h"
#include "DesignView.h"
#include "RunView.h"
#include "project/ActiveForm.h"
#include "project/Branches.h"
#include "project/Components.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/Project.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include "automation/Error.h"
#include "codeedit/CodeEditControl.h"
#include <QTextBlock>
#include <QTimer>

#include <cmath>
#include <limits>

using automation::Variant;

namespace {
constexpr std::size_t MaxRunArguments = 10;
}

bool clsApp::Modified()
{
    if ((m_grid && m_grid->Modified()) || (m_settings && m_settings->Modified) || (m_branches && m_branches->Modified)
        || Globals::ProjectComponents().Modified)
        return true;
    if (m_forms) {
        for (int i = 1; i <= m_forms->Count(); ++i) {
            auto form = m_forms->Item(Variant(int32_t(i)));
            if ((form->Grid() && form->Grid()->Modified()) || form->SettingsModified() || form->FieldsModified()
                || form->ScriptModified)
                return true;
        }
    }
    if (m_modules) {
        for (int i = 1; i <= m_modules->Count(); ++i)
            if (m_modules->Item(Variant(int32_t(i)))->ScriptModified)
                return true;
    }
    return false;
}

bool clsApp::Start()
{
    CodeEditor &editor = Globals::CodePane();
    QWidget &window = Globals::Window().widget();
    // A value still being typed belongs to the form on show: stored now, it
    // is saved with it, and it cannot arrive after the forms have gone.
    if (!Globals::Window().finishPendingEdit())
        return false;
    if (editor.Active()) {
        // View > Code reopens this place after run mode.
        editor.setLastPlace(editor.mode(), editor.name(), editor.GetLineNo(), editor.GetColNo());
    }
    if (!Globals::DesignPane().Active())
        Globals::DesignPane().Activate();
    if (!Save(false))
        return false;
    Globals::RunPane().setStartedFrom(Globals::ActiveForm().Name());
    Globals::Project().UnLoad();
    window.show();
    if (Globals::RunPane().Activate())
        return true;
    // Run mode did not start: show the code so the failing script can be put right.
    if (!editor.Active()) {
        // A start refused before any form was shown leaves none loaded to
        // show the code of: the project comes back first.
        if (Forms()->Count() == 0)
            Globals::Project().ReLoad();
        editor.Activate(QString(), 2, 0, 0);
    }
    return false;
}

bool clsApp::UnLoad()
{
    // A value still being typed counts as a change, to be saved or not; one
    // refused keeps the project open for its correction.
    if (!Globals::Window().finishPendingEdit())
        return false;
    if (!Modified())
        return true;
    const int answer = ui::PromptService::msgBox(QStringLiteral("Save Project ") + ui::quoted(File) + QStringLiteral("?"),
                                                 ui::vbQuestion | ui::vbYesNoCancel);
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbYes)
        return Save(false);   // a failed save must not let the closing go on
    return true;
}

bool clsApp::Run(QString &strFunction, automation::Args Par)
{
    if (Par.size() > MaxRunArguments)
        return false;
    std::vector<Variant *> arguments;
    arguments.reserve(Par.size());
    for (Variant &argument : Par)
        arguments.push_back(&argument.target());
    return Globals::ScriptHost().Run(QString(), strFunction, arguments);
}

bool clsApp::runScript(Variant &strFunction, automation::Args Par)
{
    QString name = strFunction.deref().toString();
    const bool result = Run(name, Par);
    strFunction.target() = Variant(name);
    return result;
}

void clsApp::statusScript(const Variant &strText)
{
    Status(strText.deref().isMissing() ? QString() : strText.deref().toString());
}

void clsApp::Quit()
{
    // The main window's own close runs its save question and unloading; a
    // synthetic Alt+F4 would reach no window manager here. Queued, so a
    // script calling Quit finishes first, as with the keystroke.
    QTimer::singleShot(0, &Globals::Window().widget(), [] { Globals::Window().widget().close(); });
}

Variant clsApp::Timer() const
{
    return Variant(int32_t(Globals::Window().appTimer()->interval()));
}

void clsApp::setTimer(const Variant &value)
{
    QTimer *timer = Globals::Window().appTimer();
    // A whole number of milliseconds, as a Long takes it: what rounds to 0
    // stops the timer as 0 does (a 0 ms timer would fire on every pass of the
    // event loop), what the Long cannot hold is an overflow.
    const double interval = std::nearbyint(value.deref().toDouble());
    if (interval > double(std::numeric_limits<int>::max()))
        throw automation::Error::standard(automation::ErrOverflow);
    if (interval > 0) {
        timer->start(int(interval));
        return;
    }
    timer->stop();
}
