#pragma once

#include "Installed.h"

#include <QString>

class QPlainTextEdit;

// The code editor pane, as the model opens scripts in it and reads it.
class CodeEditor {
public:
    virtual ~CodeEditor() = default;
    virtual bool Active() const = 0;
    // Shows a script: mode 1 a script file by path, 2 a form's script by
    // name (no name: the current form's), 3 a module's by name.
    virtual void Activate(const QString &strName = QString(), qint16 intMode = 0, qint32 Line = 0, qint32 Col = 0) = 0;
    virtual void Clear() = 0;
    // Writes the text typed since the script was shown back into the form's
    // or module's script, marking it modified, or saves the script file;
    // False when a write failed. Saving the project calls it first.
    virtual bool Save() = 0;
    // The mode and name of the script shown (see Activate).
    virtual qint16 mode() const = 0;
    virtual QString name() const = 0;
    // The script the Code command reopens; "" the current form's.
    virtual void setLastName(const QString &name) = 0;
    // While the editor is shown: remembers its script and caret as the
    // place the Code command returns to.
    virtual void rememberPlace() = 0;
    // The line (from 0) the editor marks as an error report leaves it; -1 none.
    virtual void setHighlightedLine(qint32 line) = 0;
    virtual void SetCaretPos(qint32 line, qint32 column) = 0;
    virtual qint32 CaretLine() const = 0;
    virtual bool SetCaretPosProc(const QString &Procedure) = 0;
    // A form's (1) or module's (2) script as it runs under the debugger.
    virtual QString GetDebugCode(const QString &NameScript, qint16 TypeScript) const = 0;
    // The editor's text control.
    virtual QPlainTextEdit *text() = 0;
};

namespace Globals {
inline CodeEditor &CodePane() { return Installed<CodeEditor>::get("CodeEditor"); }
} // namespace Globals
