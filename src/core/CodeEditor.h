#pragma once

#include "Installed.h"

#include <QString>

namespace automation {
class Object;
} // namespace automation
namespace codeedit {
class CodeEditControl;
} // namespace codeedit

// The code editor pane, as the model opens scripts in it, reads and writes it.
class CodeEditor {
public:
    virtual ~CodeEditor() = default;
    virtual bool Active() const = 0;
    // Shows a script: mode 1 a script file by path, 2 a form's script by
    // name (no name: the current form's), 3 a module's by name.
    virtual void Activate(const QString &strName = QString(), qint16 intMode = 2, qint32 Line = 0, qint32 Col = 0) = 0;
    virtual void Clear() = 0;
    // Writes the pane's text back into the script it shows (file, form or
    // module); False when that failed, the text kept.
    virtual bool Save() = 0;
    // Switches the window into the code view.
    virtual void Show() = 0;
    // Hides the pane, its text written back into its script first; False
    // when it was not shown.
    virtual bool Hide() = 0;
    // A new project: the pane shows no script, with no unsaved mark and no
    // undo, so nothing is written into (or reported missing from) the next
    // project.
    virtual void forgetScript() = 0;
    // The mode and name of the script shown (see Activate).
    virtual qint16 mode() const = 0;
    virtual QString name() const = 0;
    // The script the Code command reopens; "" the current form's.
    virtual void setLastName(const QString &name) = 0;
    // The place the Code command reopens: the script and the caret in it.
    virtual void setLastPlace(qint16 mode, const QString &name, qint32 line, qint32 col) = 0;
    // The caret, as the editor control counts it.
    virtual qint32 GetLineNo() const = 0;
    virtual qint32 GetColNo() const = 0;
    virtual bool SetCaretPosProc(const QString &Procedure) = 0;
    // A form's (1) or module's (2) script as it runs under the debugger.
    virtual QString GetDebugCode(const QString &NameScript, qint16 TypeScript) const = 0;
    // The editor's text control.
    virtual codeedit::CodeEditControl *control() = 0;
    // The pane as scripts see it ("ScriptEditor").
    virtual automation::Object *automationObject() = 0;

    // The pane only if it has been created already: what needs no pane
    // (saving a project the code view never showed) must not create one.
    using ExistingProvider = CodeEditor *(*)();
    static void installExisting(ExistingProvider provider) { s_existing = provider; }
    static CodeEditor *existing() { return s_existing ? s_existing() : nullptr; }

private:
    static inline ExistingProvider s_existing = nullptr;
};

namespace Globals {
inline CodeEditor &CodePane() { return Installed<CodeEditor>::get("CodeEditor"); }
} // namespace Globals
