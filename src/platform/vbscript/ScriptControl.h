#pragma once

#include "vbscript/ScriptError.h"
#include "vbscript/ScriptModule.h"
#include "vbscript/ScriptProcedures.h"

#include "automation/Error.h"
#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vbs {

class Engine;

// The script control: one VBScript engine with its modules and objects.
// Every failing call throws automation::Error and leaves the details in
// error(). Calls may nest (a procedure calls the host, which runs another
// procedure); Reset and AddCode while code runs keep the running code alive
// until it returns.
class ScriptControl {
public:
    ScriptControl();
    ~ScriptControl();
    ScriptControl(const ScriptControl&) = delete;
    ScriptControl& operator=(const ScriptControl&) = delete;

    // Discards all code, modules and objects.
    void reset();
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    // Scripts reach the object by `name`; with addMembers also its members
    // without the name (after every other name).
    void addObject(const QString& name, const automation::Variant& object, bool addMembers = false);

    // The global module "Global"; with breakpoint lines (editor lines of the
    // text) a debugger hook stands in front of each (Engine::addCode).
    void addCode(const QString& text, const std::vector<int>& breakpointLines = {});
    automation::Variant run(const QString& procedure, const std::vector<automation::Variant>& arguments = {});
    automation::Variant eval(const QString& expression);
    void executeStatement(const QString& statement);
    ScriptProcedures procedures() const;

    // Modules by name; "Global" names the global module.
    ScriptModule addModule(const QString& name);
    // Throws error 9 for a module that was not added.
    ScriptModule module(const QString& name) const;
    bool hasModule(const QString& name) const;

    // Fast paths of the compiled form on (the default) or off for code added
    // from now on: tests compare the two (see Engine::setFastPaths).
    void setFastPaths(bool on);
    // Milliseconds a run may last; -1 = no limit.
    int timeout() const;
    void setTimeout(int milliseconds);
    // Stops the running script at its next statement; callable from any thread.
    void interrupt();
    bool isRunning() const;

    const ScriptError& error() const { return m_error; }
    // Keeps a failure that happened outside the engine but belongs to what
    // the host was giving it (an object that could not be made) as error(),
    // where the host's error report reads it.
    void recordError(const automation::Error& failure);

    // The procedures `text` declares, compiled on a throw-away engine and
    // never run; a compile error fills `error` and gives nothing. For
    // procedure lists that must not disturb the running engine.
    static std::optional<std::vector<ScriptProcedure>> listProcedures(const QString& text, ScriptError& error);
    // Whether `text` is one expression, checked by the parser alone (nothing
    // runs, nothing is declared): the safe form of a watch-expression test.
    static bool isExpression(const QString& text, ScriptError& error);

    Engine& engine() { return *m_engine; }

private:
    friend class ScriptModule;
    // Runs `action`, turning every failure into error() and a thrown Error.
    template <typename Action>
    auto guarded(Action&& action) -> decltype(action());
    std::unique_ptr<Engine> m_engine;
    ScriptError m_error;
    int m_state = 0;
};

} // namespace vbs
