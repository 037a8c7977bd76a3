#include "clsScript.h"
#include "core/CodeEditor.h"
#include "core/PrintService.h"
#include "core/RunView.h"
#include "ScriptDebugger.h"
#include "ScriptObjects.h"
#include "TypeInfoReader.h"

#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "project/ActiveForm.h"
#include "core/modCommonFunctions.h"
#include "core/modErrorHandling.h"
#include "core/modMain.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "view/SheetProtection.h"

#include "automation/EnumInfo.h"
#include "automation/Error.h"
#include "automation/TypeLibrary.h"
#include "sheet/F1Book.h"
#include "vbscript/Engine.h"
#include "vbscript/Frame.h"
#include "vbscript/ScriptControl.h"

#include <QSet>

namespace {
std::unique_ptr<clsScript> &instance()
{
    static std::unique_ptr<clsScript> host;
    return host;
}

QString moduleName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Global") : name;
}

QString formName(const QString &id)
{
    auto form = Globals::App().Forms()->find(id);
    return form ? form->Name() : QString();
}

// Blank means empty or spaces only; line breaks and tabs are content.
bool hasScript(const QString &script)
{
    return script.count(QLatin1Char(' ')) != script.size();
}

void appendConstants(QString &text, const automation::TypeLibrary &library)
{
    for (const automation::EnumInfo *set : library.enums()) {
        for (const automation::EnumMember &member : set->members()) {
            // VB's Str: a blank stands where a minus sign would.
            text += QStringLiteral("Const ") + member.name + QStringLiteral(" = ") +
                    (member.value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(member.value) +
                    QStringLiteral("\r\n");
        }
    }
}

// Line breaks as the code editor counts them: CR LF, CR or LF; from `from`
// on, when the text before it was counted already (a CR LF pair split at
// `from` was counted at its CR).
qint32 editorLineBreaks(const QString &text, qsizetype from = 0)
{
    qint32 breaks = 0;
    const qsizetype size = text.size();
    if (from > 0 && from < size && text.at(from - 1) == u'\r' && text.at(from) == u'\n')
        ++from;
    for (qsizetype i = from; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            ++breaks;
            if (i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            ++breaks;
        }
    }
    return breaks;
}

// The breakpoints a script is loaded with: only while the project is open
// for editing, and only from the debugger the wiring installed.
std::vector<int> breakpointsOf(const QString &name, qint16 kind)
{
    ScriptDebugger *debugger = modMain::DesignMode ? Globals::Debugger() : nullptr;
    return debugger ? debugger->breakpointLines(name, kind) : std::vector<int>{};
}

// Which unreadable libraries have been logged, so each is logged once.
QSet<QString> &reportedLibraries()
{
    static QSet<QString> reported;
    return reported;
}
} // namespace

clsScript &Globals::ScriptHost()
{
    if (!instance())
        instance() = std::make_unique<clsScript>();
    return *instance();
}

void Globals::releaseScriptHost()
{
    instance().reset();
    ScriptObjects::releaseReg();
}

clsScript::clsScript() : m_engine(std::make_unique<vbs::ScriptControl>())
{
    m_engine->engine().setBreakpointListener([this](vbs::BreakpointStop &stop) { breakpointReached(stop); });
    // The error log's entries name the application, the project, the current
    // form and, for script errors, the engine's error.
    modErrorHandling::setContextProvider([] {
        modErrorHandling::LogContext context;
        try {
            clsApp &app = Globals::App();
            context.projectFile = app.File;
            context.appName = app.Settings()->text(QStringLiteral("Name"));
            context.currentForm = Globals::ActiveForm().Name();
        } catch (...) {
        }
        context.startFormFile = modMain::StartFormFile;
        if (instance()) {
            const vbs::ScriptError &error = instance()->engine().error();
            context.scriptErrorNumber = error.number;
            context.scriptErrorDescription = error.description;
        }
        return context;
    });
}

clsScript::~clsScript() = default;

bool clsScript::LoadObj()
{
    QString adding;
    try {
        m_engine->reset();
        m_engine->setState(1);
        for (const ScriptObjects::Entry &entry : ScriptObjects::list()) {
            adding = entry.name;
            ScriptObjects::addTo(*m_engine, entry);
        }
        return true;
    } catch (...) {
        ShowError(QString(), adding);
        return false;
    }
}

QString clsScript::formCode(const QString &formName, const QString &script) const
{
    return modMain::DesignMode ? Globals::CodePane().GetDebugCode(formName, 1) : script;
}

qint32 clsScript::CountLines(const QString &text)
{
    return modCommonFunctions::CountOf(QStringLiteral("\r"), text);
}

bool clsScript::LoadCode()
{
    QString current;
    try {
        auto forms = Globals::App().Forms();
        for (int i = 1; i <= forms->Count(); ++i) {
            auto form = forms->Item(automation::Variant(int32_t(i)));
            if (!form || !hasScript(form->Script))
                continue;
            current = form->ID;
            m_engine->addModule(form->ID).addCode(formCode(form->Name(), form->Script), breakpointsOf(form->Name(), 1));
        }
        current = QStringLiteral("Global");
        QString text(GlobalLeadingLines, QLatin1Char('\r'));
        auto modules = Globals::App().Modules();
        for (int i = 1; i <= modules->Count(); ++i)
            modules->Item(automation::Variant(int32_t(i)))->StartCode = StartNotComputed;
        qint32 start = 1;
        std::vector<int> breakpoints;
        // The text's line breaks so far, counted once for each piece added:
        // counting the whole text again for every module made loading grow
        // with the square of the modules.
        qint32 lineBreaks = 0;
        qsizetype counted = 0;
        for (int i = 1; i <= modules->Count(); ++i) {
            auto module = modules->Item(automation::Variant(int32_t(i)));
            // Breakpoints are editor lines of the module's own script.
            lineBreaks += editorLineBreaks(text, counted);
            counted = text.size();
            module->StartLine = lineBreaks;
            for (int line : breakpointsOf(module->Name(), 2))
                breakpoints.push_back(module->StartLine + line);
            text += (modMain::DesignMode ? Globals::CodePane().GetDebugCode(module->Name(), 2) : module->Script) +
                    QStringLiteral("\r\n");
            module->StartCode = start;
            start += CountLines(module->Script) + 1;
        }
        text += QStringLiteral("\r\n") + GetConstApp();
        m_engine->addCode(text, breakpoints);
        return true;
    } catch (...) {
        ShowError(current == QLatin1String("Global") ? current : formName(current), QString());
        return false;
    }
}

bool clsScript::LoadCodeForm(const QString &FormID)
{
    // The collection's lookup says when no form has that key.
    auto form = Globals::App().Forms()->Item(automation::Variant(FormID));
    if (!form)
        return false;
    if (!hasScript(form->Script))
        return true;
    try {
        m_engine->addModule(FormID).addCode(formCode(form->Name(), form->Script), breakpointsOf(form->Name(), 1));
        return true;
    } catch (...) {
        ShowError(form->Name(), FormID);
        return false;
    }
}

void clsScript::breakpointReached(vbs::BreakpointStop &stop)
{
    ScriptDebugger *debugger = Globals::Debugger();
    if (!debugger)
        return;
    QString name;
    qint16 kind = 1;
    qint32 line = stop.line;
    try {
        if (stop.module.compare(QLatin1String("Global"), Qt::CaseInsensitive) == 0) {
            // The module whose lines of the Global text hold the stop.
            kind = 2;
            auto modules = Globals::App().Modules();
            for (int i = 1; i <= modules->Count(); ++i) {
                auto module = modules->Item(automation::Variant(int32_t(i)));
                if (module->StartCode == StartNotComputed || stop.line < module->StartLine ||
                    stop.line > module->StartLine + editorLineBreaks(module->Script))
                    continue;
                name = module->Name();
                line = stop.line - module->StartLine;
                break;
            }
        } else {
            name = formName(stop.module);
        }
    } catch (const std::exception &) {
    }
    if (name.isEmpty())
        return;
    const ScriptDebugger::WatchEvaluator evaluate = [&stop](const QString &expression) {
        const vbs::WatchValue watch = stop.frame.engine.evaluateWatch(stop.frame, expression);
        return ScriptDebugger::WatchResult{watch.ok, watch.value, watch.error};
    };
    debugger->breakpointReached(name, kind, line, evaluate);
}

bool clsScript::Run(const QString &strModule, const QString &SQLFunction, const std::vector<automation::Variant *> &Par)
{
    if (!HasProcedure(SQLFunction, strModule))
        return true;
    const QString module = moduleName(strModule);
    // The form whose code runs stays alive until its procedure returns, even
    // when the procedure (or the error report) reloads the project.
    const automation::Ref<Form> runningForm = Globals::App().Forms()->find(strModule);
    sheet::F1Book *runSheet = Globals::RunPane().Grid();
    if (!runSheet)
        return false;
    bool result = false;
    try {
        runSheet->setEnableProtection(false);
        vbs::ScriptModule procedures = m_engine->module(module);
        if (m_engine->timeout() != -1)
            m_engine->setTimeout(-1);
        bool cancel = false;
        if (Par.size() <= MaxArguments) {
            const automation::Variant value = procedures.run(SQLFunction, Par);
            cancel = value.isEmpty() ? false : value.toBool();
        }
        result = !cancel;
    } catch (...) {
        try {
            if (modMain::StartKind > 2) {
                runSheet->setSheetOption(54, 0);
                runSheet->SheetCall149();
                runSheet->setSheetOption(54, 1);
            }
        } catch (...) {
        }
        ShowError(module == QLatin1String("Global") ? module : formName(module), SQLFunction);
        try {
            runSheet->setEnableProtection(Globals::SheetProtected);
        } catch (...) {
        }
        return false;
    }
    try {
        if (!Globals::Printing())
            runSheet->SetFocus();
        runSheet->setEnableProtection(Globals::SheetProtected);
    } catch (...) {
    }
    return result;
}

bool clsScript::RunEvent(const QString &strModule, const QString &strFunction, automation::Args Par)
{
    if (Par.size() > MaxArguments)
        return false;
    std::vector<automation::Variant *> arguments;
    arguments.reserve(Par.size());
    for (automation::Variant &argument : Par)
        arguments.push_back(&argument.target());
    return Run(strModule, strFunction, arguments);
}

bool clsScript::HasProcedure(const QString &Name, const QString &strModule)
{
    try {
        return !m_engine->module(moduleName(strModule)).procedures().item(Name).name.isEmpty();
    } catch (...) {
        return false;
    }
}

QString clsScript::GetConstApp()
{
    // The same reader the code editor lists constants from.
    const TypeInfoReader &reader = Globals::TypeInfoReader();
    QString text;
    appendConstants(text, *reader.TypeLibInfoFromFile(QLatin1String(TypeInfoReader::ProgramFile)));
    if (const automation::TypeLibrary *registry =
            reader.TypeLibInfoFromFile(QLatin1String(TypeInfoReader::RegistryFile))) {
        appendConstants(text, *registry);
    } else if (!reportedLibraries().contains(QStringLiteral("keystash.dll"))) {
        // Reported once: a missing library must not stop every start of run
        // mode, only its constants are left out.
        reportedLibraries().insert(QStringLiteral("keystash.dll"));
        qint32 number = 48;
        modErrorHandling::LogError(number, QStringLiteral("Type library 'keystash.dll' cannot be read"),
                                   QStringLiteral("GetConstApp"));
    }
    appendConstants(text, *reader.TypeLibInfoFromFile(QLatin1String(TypeInfoReader::GridFile)));
    return text;
}
