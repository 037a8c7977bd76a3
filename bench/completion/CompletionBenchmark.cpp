// Completion in the code pane of a project with 30 modules of 1 000 lines and
// a form script of 5 000 lines.
//  1. A full stop after a blank (the global list: the engine's functions,
//     the global names, the procedures of the text and of every module, the
//     constants), from the key to the list shown, against ProcedureList::of
//     over the same 31 texts: at most 1.5x.
//  2. SetDeviders over 20 000 lines against one pass of GetLine over them:
//     at most 3x.
// Exit status 1 when a target is missed.

#include "../BenchSupport.h"
#include "app/Wiring.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/ProcedureList.h"

#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeMemberList.h"
#include "codeedit/MemberListPopup.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <functional>

using bench::best;
using bench::report;

namespace {

// `lines` lines of procedures of four lines each, named after `prefix`.
QString script(const QString &prefix, int lines)
{
    QString text;
    for (int i = 0; i < lines / 4; ++i)
        text += QStringLiteral("Sub %1%2()\r\n\tx = %2 + 1\r\n\tSys.Status \"line %2\"\r\nEnd Sub\r\n").arg(prefix).arg(i);
    return text;
}

void key(QWidget *target, int qtKey, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMO_HOME", home.path().toUtf8());
    qputenv("VELMORA_REGISTRY", home.filePath(QStringLiteral("registry.db")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    wiring::install();
#ifndef NDEBUG
    std::printf("note: built without optimisation; times are not representative\n");
#endif
    CurrentFolder::set(home.path());
    Globals::App().Create();
    QStringList texts;
    auto modules = Globals::App().Modules();
    for (int i = 1; i <= 30; ++i) {
        modules->Create();
        const QString text = script(QStringLiteral("M%1_").arg(i), 1000);
        modules->Item(automation::Variant(int32_t(i)))->Script = text;
        texts << text;
    }
    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    const QString formText = QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\n") + script(QStringLiteral("F"), 4996);
    form->Script = formText;
    texts << formText;

    frmMain &window = Globals::frmMain();
    window.show();
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(form->Name(), 2, 0, 0);
    codeedit::CodeEditControl &control = *editor.Script;
    QWidget *target = control.editor();
    bool ok = true;

    const double lists = best([] {}, [&] {
        for (const QString &text : texts)
            (void)ProcedureList::of(text);
    });
    std::size_t entries = 0;
    const double globalList = best(
        [&] {
            key(target, Qt::Key_Escape, QString());
            control.setText(formText);
            control.SetCaretPos(1, 1);
        },
        [&] {
            key(target, Qt::Key_Period, QStringLiteral("."));
            entries = control.memberList() ? std::size_t(control.memberList()->ItemCount()) : 0;
        });
    std::printf("global list: %zu entries\n", entries);
    // 8 750 procedures, the engine's functions, the global names and the constants.
    ok &= bench::result("global list entries", "8 750 procedures and more", entries > 8750 && control.memberListPopup() && control.memberListPopup()->isVisible() ? 0 : 1, 0);
    ok &= report("full stop to global list", globalList, lists, 1.5, 0, "the member lists alone");

    const QString long20k = script(QStringLiteral("P"), 20000);
    control.setText(long20k);
    const int lineCount = control.LineCount();
    const double pass = best([] {}, [&] {
        qsizetype total = 0;
        for (int line = 0; line < lineCount; ++line)
            total += control.GetLine(line).size();
        volatile qsizetype n = total;
        (void)n;
    });
    const double dividers = best([&] { control.setText(long20k); }, [&] { editor.SetDeviders(); });
    ok &= report("SetDeviders, 20 000 lines", dividers, pass, 3, 0, "one pass over the lines");

    Globals::releaseAll();
    return ok ? 0 : 1;
}
