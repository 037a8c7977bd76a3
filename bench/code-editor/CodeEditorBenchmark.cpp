// A form script of 20 000 lines in the code pane.
//  1. Activate (mode 2) then Save, against QsciScintilla::setText + text() and
//     one procedure list of the same text (what the explorer rebuild lists):
//     at most 2x.
//  2. Comment, then uncomment, every line, each against one EditorCall51 of
//     the whole block with the same result: at most 25x and under 1 s.
// Exit status 1 when a target is missed.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "editor/clsEditor.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/ProcedureList.h"
#include "ui/PromptService.h"

#include "codeedit/CodeEditControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <functional>

using bench::best;
using bench::report;

namespace {

constexpr int Lines = 20000;

QString bigScript()
{
    QString text;
    for (int i = 0; i < Lines / 4; ++i)
        text += QStringLiteral("Sub Proc%1()\r\n\tx = %1 + 1\r\n\tSys.Status \"line %1\"\r\nEnd Sub\r\n").arg(i);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    const bench::PrivateHome &home = run.home();
    CurrentFolder::set(home.path());
    Globals::App().Create();
    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    const QString script = bigScript();
    clsEditor &editor = Globals::ScriptEditor();
    codeedit::CodeEditControl &control = *editor.Script;
    bool ok = true;

    QsciScintilla plain;
    const double base = best([] {}, [&] {
        plain.setText(script);
        volatile qsizetype n = plain.text().size();
        (void)n;
        (void)ProcedureList::of(script);
    });
    const double open = best([&] { form->Script = script; editor.Mode = 0; }, [&] {
        editor.Activate(form->Name(), 2, 0, 0);
        editor.Save();
    });
    ok &= report("Activate + Save", open, base, 2, 0, "setText + text() + one procedure list");

    QStringList lines = script.split(QStringLiteral("\r\n"));
    lines.removeLast(); // the empty line after the last line end
    for (QString &line : lines)
        line.prepend(QLatin1Char('\''));
    const QString commented = lines.join(QStringLiteral("\r\n"));
    const codeedit::CodeSenseRange all{0, 0, control.LineCount() - 1, 0};
    const auto selectAll = [&](const QString &text) {
        control.setText(text);
        control.SetSel(all, true);
    };
    const double oneCall = best([&] { selectAll(script); }, [&] {
        control.EditorCall51(commented, codeedit::CodeSenseRange{0, 0, Lines - 1, int(control.GetLine(Lines - 1).size())});
    });
    const double comment = best([&] { selectAll(script); }, [&] { editor.CommentsSelection(); });
    ok &= report("CommentsSelection", comment, oneCall, 25, 1000, "one EditorCall51 of the block");
    const QString commentedText = control.Text();
    const double uncomment = best([&] { selectAll(commentedText); }, [&] { editor.UnCommentsSelection(); });
    ok &= report("UnCommentsSelection", uncomment, oneCall, 25, 1000, "one EditorCall51 of the block");

    Globals::releaseAll();
    return ok ? 0 : 1;
}
