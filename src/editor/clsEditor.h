#pragma once

#include "core/CodeEditor.h"

#include "automation/WeakRef.h"

#include <QString>

class Form;
class Module;

// The code editor pane.
class clsEditor : public CodeEditor {
public:
    qint16 Mode = 0;   // 1 a script file, 2 a form's script, 3 a module's script
    QString Name;
    // The script the Code command reopens; "" opens the current form's script.
    QString LastName;
    // The rest of that place: its mode, caret line and column (from 1).
    qint16 LastMode = 0;
    qint32 LastLine = 0;
    qint32 LastCol = 0;
    // A script stopped at a breakpoint waits while Suspend is True; F5 clears
    // it and ActiveBreakpoint. AllowDebug: runs stop at breakpoints.
    bool Suspend = false;
    bool ActiveBreakpoint = false;
    bool AllowDebug = false;
    // The caret's line and column, from 1.
    qint32 GetLineNo() const;
    qint32 GetColNo() const;
    void rememberPlace() override;

    bool Active() const override;
    // Shows a script in the editor: mode 1 a script file by path, 2 a form's
    // script by name (no name: the current form's), 3 a module's by name.
    void Activate(const QString &strName = QString(), qint16 intMode = 0, qint32 Line = 0, qint32 Col = 0) override;
    // Empties the editor; it then shows no script.
    void Clear() override;
    bool Save() override;
    // The user changed the text: the script shown counts as modified, so
    // closing the project asks to save it.
    void markModified();

    // Line (from 0) the editor marks, as an error report leaves it; -1 none.
    qint32 HighlightedLine = -1;
    // Caret at that line (from 0) and column; clamped to the text.
    void SetCaretPos(qint32 line, qint32 column) override;
    // The caret's line, from 0.
    qint32 CaretLine() const override;
    // Caret at column 0 of the first line holding the procedure's name
    // (letter case ignored); False when no line holds it.
    bool SetCaretPosProc(const QString &Procedure) override;
    // The script of a form (TypeScript 1, by form name) or module (2, by
    // module name) as it runs under the debugger; no line breaks are added,
    // so line numbers stay those of the stored script.
    QString GetDebugCode(const QString &NameScript, qint16 TypeScript) const override;

    qint16 mode() const override { return Mode; }
    QString name() const override { return Name; }
    void setLastName(const QString &name) override { LastName = name; }
    void setHighlightedLine(qint32 line) override { HighlightedLine = line; }
    QPlainTextEdit *text() override;

private:
    // The script on show; the objects themselves, so a rename or a change
    // of the current form never sends the text to another script.
    automation::WeakRef<Form> m_form;
    automation::WeakRef<Module> m_module;
};

namespace Globals {
clsEditor &ScriptEditor();
} // namespace Globals
