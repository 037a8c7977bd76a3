#include "clsEditor.h"

#include "core/CurrentFolder.h"
#include "core/WholeFile.h"
#include "core/clsApp.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/frmMain.h"
#include "project/Forms.h"
#include "project/Modules.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>

#include <QPlainTextEdit>

clsEditor &Globals::ScriptEditor()
{
    static clsEditor editor;
    return editor;
}

QPlainTextEdit *clsEditor::text()
{
    return Globals::frmMain().ctrEditor;
}

bool clsEditor::Active() const
{
    return Globals::frmMain().currentView() == Globals::frmMain().ctrEditor;
}

void clsEditor::Clear()
{
    QPlainTextEdit *editor = Globals::frmMain().ctrEditor;
    editor->clear();
    editor->document()->setModified(false);
    m_form = {};
    m_module = {};
}

void clsEditor::markModified()
{
    if (auto form = m_form.lock())
        form->ScriptModified = true;
    else if (auto module = m_module.lock())
        module->ScriptModified = true;
}

bool clsEditor::Save()
{
    QPlainTextEdit *editor = Globals::frmMain().ctrEditor;
    // Only typed text is written back: the editor may still hold a script
    // that has since changed elsewhere, or nothing after a project reset.
    if (!editor->document()->isModified())
        return true;
    const QString text = editor->toPlainText();
    // Where the selection ends (0-based), for the script to reopen there.
    QTextCursor end = editor->textCursor();
    end.setPosition(end.selectionEnd());
    const qint32 endLine = end.blockNumber();
    const qint32 endCol = end.positionInBlock();
    if (Mode == 1) {
        if (Name.isEmpty())
            return false;
        try {
            WholeFile::write(CurrentFolder::resolve(Name), text.toUtf8());
        } catch (...) {
            return false;
        }
    } else if (auto form = m_form.lock()) {
        form->Script = text;
        form->ScriptModified = true;
        form->ScriptEditLastLine = endLine;
        form->ScriptEditLastCol = endCol;
    } else if (auto module = m_module.lock()) {
        module->Script = text;
        module->ScriptModified = true;
        module->ScriptEditLastLine = endLine;
        module->ScriptEditLastCol = endCol;
    } else {
        return false;
    }
    editor->document()->setModified(false);
    return true;
}

void clsEditor::Activate(const QString &strName, qint16 intMode, qint32 Line, qint32 Col)
{
    // Saving a modified script first comes with the code editor's own work;
    // a script file, a form's or a module's script is shown.
    Name = strName;
    if (intMode != 0)
        Mode = intMode;
    frmMain &window = Globals::frmMain();
    if (intMode >= 1 && intMode <= 3) {
        // What was typed into the script on show goes back into it before
        // another text takes its place.
        if (!m_form.expired() || !m_module.expired())
            Save();
        m_form = {};
        m_module = {};
        QString text;
        if (intMode == 1) {
            QFile file(CurrentFolder::resolve(strName));
            if (file.open(QIODevice::ReadOnly))
                text = QString::fromUtf8(file.readAll());
        } else if (intMode == 2) {
            auto forms = Globals::App().Forms();
            const QString id = strName.isEmpty() ? forms->CurId : forms->GetIDbyName(strName);
            if (auto form = forms->find(id)) {
                text = form->Script;
                m_form = form;
            }
        } else if (auto modules = Globals::App().Modules()) {
            for (int i = 1; i <= modules->Count(); ++i) {
                auto module = modules->Item(automation::Variant(int32_t(i)));
                if (module && module->Name().compare(strName, Qt::CaseInsensitive) == 0) {
                    text = module->Script;
                    m_module = module;
                }
            }
        }
        window.ctrEditor->setPlainText(text);
        window.ctrEditor->document()->setModified(false);
        HighlightedLine = -1;
        SetCaretPos(Line, Col);
    }
    window.showView(window.ctrEditor);
    ViewMenu::setFor(window, ViewMenu::Current::CodeEditor);
}

void clsEditor::SetCaretPos(qint32 line, qint32 column)
{
    QPlainTextEdit *editor = Globals::frmMain().ctrEditor;
    QTextBlock block = editor->document()->findBlockByNumber(qMax(0, line));
    if (!block.isValid())
        block = editor->document()->lastBlock();
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + qBound(0, column, block.length() - 1));
    editor->setTextCursor(cursor);
}

qint32 clsEditor::CaretLine() const
{
    return Globals::frmMain().ctrEditor->textCursor().blockNumber();
}

bool clsEditor::SetCaretPosProc(const QString &Procedure)
{
    QPlainTextEdit *editor = Globals::frmMain().ctrEditor;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(Procedure, Qt::CaseInsensitive)) {
            SetCaretPos(block.blockNumber(), 0);
            return true;
        }
    }
    return false;
}

QString clsEditor::GetDebugCode(const QString &NameScript, qint16 TypeScript) const
{
    // Breakpoint hooks come with the debugger; until then the stored text.
    if (TypeScript == 1) {
        auto forms = Globals::App().Forms();
        if (auto form = forms->find(forms->GetIDbyName(NameScript)))
            return form->Script;
        return {};
    }
    if (auto modules = Globals::App().Modules()) {
        for (int i = 1; i <= modules->Count(); ++i) {
            auto module = modules->Item(automation::Variant(int32_t(i)));
            if (module && module->Name().compare(NameScript, Qt::CaseInsensitive) == 0)
                return module->Script;
        }
    }
    return {};
}

qint32 clsEditor::GetLineNo() const
{
    return Globals::frmMain().ctrEditor->textCursor().blockNumber() + 1;
}

qint32 clsEditor::GetColNo() const
{
    return Globals::frmMain().ctrEditor->textCursor().positionInBlock() + 1;
}

void clsEditor::rememberPlace()
{
    if (!Active())
        return;
    LastName = Name;
    LastMode = Mode;
    LastLine = GetLineNo();
    LastCol = GetColNo();
}
