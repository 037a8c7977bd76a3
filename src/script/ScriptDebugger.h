#pragma once

#include "automation/Variant.h"

#include <QString>

#include <functional>
#include <vector>

// The debugger as the script host reaches it: the breakpoints of each script
// as it loads it, and the stops of running scripts. The code editor
// implements it; the program's wiring installs it.
class ScriptDebugger {
public:
    virtual ~ScriptDebugger() = default;

    // A watch expression's value in the stopped procedure; a failure gives
    // its text and False, never an error of the script.
    struct WatchResult {
        bool ok = false;
        automation::Variant value;
        QString error;
    };
    using WatchEvaluator = std::function<WatchResult(const QString &expression)>;

    // The breakpoint lines (0-based, as the editor counts them) of a form's
    // (kind 1, by form name) or module's (2, by module name) script.
    virtual std::vector<int> breakpointLines(const QString &name, qint16 kind) const = 0;
    // A running script reached the breakpoint in front of `line` of that
    // script; returns when it may go on.
    virtual void breakpointReached(const QString &name, qint16 kind, qint32 line, const WatchEvaluator &evaluate) = 0;

    // The debugger only when it exists already: breakpoints live in it, so
    // without one there are none to load and no stop to show.
    using Provider = ScriptDebugger *(*)();
    static void install(Provider provider) { s_provider = provider; }
    static ScriptDebugger *existing() { return s_provider ? s_provider() : nullptr; }

private:
    static inline Provider s_provider = nullptr;
};

namespace Globals {
// The debugger; nullptr when none exists.
inline ScriptDebugger *Debugger()
{
    return ScriptDebugger::existing();
}
} // namespace Globals
