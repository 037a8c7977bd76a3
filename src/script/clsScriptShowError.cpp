// The script host's error report: closes what a failing script may leave
// open, then tells the user (a package: one line and the error log; design:
// the code editor at the failing line).
#include "clsScript.h"

#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "codeedit/CodeEditControl.h"
#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "core/modCommonFunctions.h"
#include "core/modErrorHandling.h"
#include "core/modMain.h"
#include "project/ActiveForm.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "project/Project.h"
#include "view/clsModalForm.h"
#include "view/clsPopupMenu.h"
#include "view/frmPopUpList.h"

#include "automation/Error.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "vbscript/ScriptControl.h"

#include <QScopedValueRollback>
#include <QToolBar>

namespace {
// Code with which a modal run-time form is ended by a script error; an
// engine error of that number is reported no further.
constexpr int ModalFormEnded = -1000001;
constexpr qint32 ScriptErrorLogCode = 10016;

// Runs a step with errors ignored; False when it failed.
template <typename Step>
bool attempt(Step &&step)
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// Set while reporting an error whose callee has already shown its message
// (a collection's "not found" before the error 91): the report does all its
// steps but adds no second message.
bool g_calleeHasSpoken = false;

void critical(const QString &text)
{
    if (!g_calleeHasSpoken)
        ui::PromptService::msgBox(text, ui::vbCritical, QStringLiteral("Velmora"));
}

automation::Ref<Form> formNamed(const QString &name)
{
    auto forms = Globals::App().Forms();
    return forms->find(forms->GetIDbyName(name));
}

QString firstFormName()
{
    auto first = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    if (!first)
        throw automation::Error(9);
    return first->Name();
}

void openFirstForm()
{
    Globals::CodePane().Activate(firstFormName(), 2, 0, 0);
}

void highlightCaretLine()
{
    CodeEditor &editor = Globals::CodePane();
    editor.control()->setHighlightedLine(editor.GetLineNo());
}

QString detailedMessage(const vbs::ScriptError &error, const QString &third, const QString &procedureLine, int line)
{
    return error.source + QStringLiteral("\r\n") + error.description + QStringLiteral("\r\n") + third +
           QStringLiteral("\r\n") + procedureLine + QStringLiteral("\r\n") + QStringLiteral("Line: ") +
           QString::number(line) + QStringLiteral(" Column: ") + QString::number(error.column);
}
} // namespace

void clsScript::ShowError(const QString &strForm, const QString &Procedure)
{
    ErrFound = true;
    bool failed = false;
    // The application timer stops, and the main toolbar a run may have
    // disabled takes clicks again.
    attempt([] {
        if (!Installed<AppWindow>::installed())
            return;
        Globals::App().setTimer(automation::Variant(int32_t(0)));
        if (QToolBar *toolBar = Globals::Window().toolBar())
            toolBar->setEnabled(true);
    });
    failed |= !attempt([] {
        if (frmProgress *window = ProgressBar().window())
            window->close();
    });
    failed |= !attempt([] {
        if (frmPopUpList *pickList = Globals::PopupMenu().loadedWindow())
            pickList->hide();
    });
    failed |= !attempt([] {
        clsModalForm &modal = Globals::ModalForm();
        if (modal.Mode() != 0)
            modal.Hide(ModalFormEnded);
    });
    const vbs::ScriptError error = m_engine->error();
    if (error.number == ModalFormEnded)
        return;
    const QScopedValueRollback quiet(g_calleeHasSpoken, error.reported);
    if (modMain::PackageMode) {
        attempt([] { critical(QStringLiteral("Script runtime error")); });
        attempt([&] {
            qint32 code = ScriptErrorLogCode;
            modErrorHandling::LogError(code, strForm, Procedure);
        });
        return;
    }
    if (error.number == 0 || strForm.isEmpty()) {
        failed |= !attempt([] { Globals::Project().ReLoad(); });
        failed |= !attempt(openFirstForm);
        if (failed) {
            attempt([&] {
                critical(QStringLiteral("The procedure ") + error.source + QStringLiteral(" caused an Automation error."));
            });
            return;
        }
        reportInDesign(strForm, Procedure);
        return;
    }
    reportEngineError(strForm, Procedure);
}

void clsScript::reportInDesign(const QString &strForm, const QString &Procedure)
{
    if (strForm.isEmpty())
        attempt([&] { critical(QStringLiteral("Automation error of object: '") + Procedure + QStringLiteral("'")); });
    if (!strForm.isEmpty() && strForm != QLatin1String("Global")) {
        attempt([&] {
            auto form = formNamed(strForm);
            if (form && !form->Lib.isEmpty()) {
                openFirstForm();
                return;
            }
            if (form)
                form->Activate(false, true);
            CodeEditor &editor = Globals::CodePane();
            editor.Activate(strForm, 2, 0, 0);
            editor.SetCaretPosProc(Procedure);
            highlightCaretLine();
        });
    }
    attempt([&] {
        critical(QStringLiteral("Call procedure '") + Procedure + QStringLiteral("'") + QStringLiteral(" in form '") +
                 strForm + QStringLiteral("' invalid."));
    });
}

void clsScript::reportEngineError(const QString &strForm, const QString &Procedure)
{
    const vbs::ScriptError error = m_engine->error();
    int line = error.line;
    const QString third = modCommonFunctions::FlattenText(error.text);
    attempt([] { Globals::Project().ReLoad(); });
    QString procedureLine = Procedure;
    if (line <= GlobalLeadingLines) {
        // The form's own module.
        auto form = formNamed(strForm);
        if (form && !form->Lib.isEmpty()) {
            attempt(openFirstForm);
            attempt([&] { critical(detailedMessage(error, third, Procedure, line)); });
            return;
        }
        if (form) {
            attempt([&] { form->Activate(false, true); });
            attempt([&] { Globals::CodePane().Activate(strForm, 2, 0, 0); });
            procedureLine = QStringLiteral("Procedure: ") + Procedure;
        }
    } else {
        // The Global module: the last project module starting at or before
        // the line holds it.
        line -= GlobalLeadingLines;
        automation::Ref<Module> holder;
        attempt([&] {
            auto modules = Globals::App().Modules();
            for (int i = modules->Count(); i >= 1; --i) {
                auto module = modules->Item(automation::Variant(int32_t(i)));
                if (module->StartCode == 0) {
                    holder = module;
                    break;
                }
                if (module->StartCode <= line) {
                    holder = module;
                    line = line - module->StartCode + 1;
                    break;
                }
            }
        });
        if (holder && !holder->Lib.isEmpty()) {
            attempt(openFirstForm);
            attempt([&] {
                critical(detailedMessage(error, QStringLiteral("Library:") + holder->Lib,
                                         QStringLiteral("Call from ") + Procedure, line));
            });
            return;
        }
        if (holder)
            attempt([&] { Globals::CodePane().Activate(holder->Name(), 3, 0, 0); });
        attempt([&] {
            procedureLine = Globals::App().Forms()->CurId.isEmpty()
                                ? QStringLiteral("Procedure: ") + Procedure
                                : QStringLiteral("call from ") + Globals::ActiveForm().Name() + QStringLiteral(".") + Procedure;
        });
    // An error in the constants of a project without modules is shown
        // without opening anything.
        if (!holder) {
            attempt([&] { critical(detailedMessage(error, third, procedureLine, line)); });
            return;
        }
    }
    attempt([&] {
        Globals::CodePane().control()->SetCaretPos(line - 1, error.column);
        highlightCaretLine();
    });
    attempt([&] { critical(detailedMessage(error, third, procedureLine, line)); });
    // The main toolbar comes with the main window's toolbars; it is never
    // disabled until then.
}
