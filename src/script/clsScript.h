#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace vbs {
class ScriptControl;
struct BreakpointStop;
}

// The script host: fills the program's one script engine with the objects
// scripts see, one module per form with a script and the module "Global"
// (the project modules and the constants), and runs event procedures.
// Module "" means "Global"; each form's module is named by its runtime key.
class clsScript {
public:
    clsScript();
    ~clsScript();

    // Set by the error report, cleared when run mode starts.
    bool ErrFound = false;

    // The one shared engine (the main window's script control).
    vbs::ScriptControl &engine() { return *m_engine; }

    // Resets the engine and adds the script-visible objects; False after
    // reporting the object that could not be added.
    bool LoadObj();
    // Adds a module per form with a script, then the Global module; False
    // after reporting the first that does not compile.
    bool LoadCode();
    // Adds the module of the form with that runtime key; True also for a
    // blank script, False after reporting a compile error.
    bool LoadCodeForm(const QString &FormID);
    // True when the module has no such procedure (the firing action goes on)
    // or with more than ten arguments; otherwise the negation of the
    // procedure's result (True returned cancels the action); False after a
    // script error, which is reported. Arguments are passed by reference:
    // the procedure sees and changes the caller's variables.
    bool Run(const QString &strModule, const QString &SQLFunction, const std::vector<automation::Variant *> &Par = {});
    // The same with the arguments of a script call (by reference); more
    // than ten arguments run nothing and give False (the callers' rule).
    bool RunEvent(const QString &strModule, const QString &strFunction, automation::Args Par);
    // Reports the engine's last error for a form (or "Global", or "" when an
    // object could not be added) and procedure.
    void ShowError(const QString &strForm = QString(), const QString &Procedure = QString());
    // Whether that module holds a procedure of that name; False on any failure.
    bool HasProcedure(const QString &Name, const QString &strModule = QStringLiteral("Global"));
    // One "Const name = value" line per enumeration member of the program's,
    // the registry library's and the sheet control's type information.
    QString GetConstApp();

    // Most arguments an event procedure is run with.
    static constexpr std::size_t MaxArguments = 10;
    // Lines before the first project module in the Global module.
    static constexpr int GlobalLeadingLines = 10000;
    // Module start not computed yet.
    static constexpr qint32 StartNotComputed = 1000000;

private:
    // The lines a stored script takes in the Global module: its CR characters.
    static qint32 CountLines(const QString &text);
    // A running script reached a breakpoint hook: the debugger shows its
    // script and line (a Global line belongs to the module whose lines hold it).
    void breakpointReached(vbs::BreakpointStop &stop);
    QString formCode(const QString &formName, const QString &script) const;
    void reportInDesign(const QString &strForm, const QString &Procedure);
    void reportEngineError(const QString &strForm, const QString &Procedure);
    std::unique_ptr<vbs::ScriptControl> m_engine;
};

namespace Globals {
clsScript &ScriptHost();
void releaseScriptHost();
} // namespace Globals
