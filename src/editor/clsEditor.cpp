#include "clsEditor.h"

#include "core/CurrentFolder.h"
#include "core/clsApp.h"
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
    Globals::frmMain().ctrEditor->clear();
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
        QString text;
        if (intMode == 1) {
            QFile file(CurrentFolder::resolve(strName));
            if (file.open(QIODevice::ReadOnly))
                text = QString::fromUtf8(file.readAll());
        } else if (intMode == 2) {
            auto forms = Globals::App().Forms();
            const QString id = strName.isEmpty() ? forms->CurId : forms->GetIDbyName(strName);
            if (auto form = forms->find(id))
                text = form->Script;
        } else if (auto modules = Globals::App().Modules()) {
            for (int i = 1; i <= modules->Count(); ++i) {
                auto module = modules->Item(automation::Variant(int32_t(i)));
                if (module && module->Name().compare(strName, Qt::CaseInsensitive) == 0)
                    text = module->Script;
            }
        }
        window.ctrEditor->setPlainText(text);
        HighlightedLine = -1;
        SetCaretPos(Line, Col);
    }
    window.showView(window.ctrEditor);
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
