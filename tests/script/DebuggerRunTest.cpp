// A breakpoint set with F9 in a module stops the run on the offscreen main
// window: the stopped script shown read-only with its line highlighted, the
// watch listed, and F5 lets the script go on.

#include "ScriptHostFixture.h"

#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "mainwindow/frmMain.h"
#include "project/Module.h"

#include "codeedit/CodeEditControl.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

namespace {

const QString ModuleScript = QStringLiteral("Dim x, y\r\n"
                                            "Sub App_Load\r\n"
                                            "  x = 5\r\n"
                                            "  y = x + 1\r\n"
                                            "End Sub\r\n");

class DebuggerRunTest : public ScriptHostFixture {};

TEST_F(DebuggerRunTest, F9StopsTheRunAndF5GoesOn)
{
    frmMain &window = Globals::frmMain();
    window.show();
    addModule(QStringLiteral("Main"), ModuleScript);
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(QStringLiteral("Main"), 3);
    codeedit::CodeEditControl &control = *editor.Script;
    control.editor()->setFocus();
    control.SetCaretPos(3, 2);
    QTest::keyClick(control.editor(), Qt::Key_F9);
    ASSERT_EQ(editor.breakpointLines(QStringLiteral("Main"), 2), (std::vector<int>{3}));
    ASSERT_TRUE(editor.DebugVarAdd(QStringLiteral("x")));
    Globals::PropertyInspector().Activate(); // as the designer does on the way to a run

    bool sawStop = false;
    QTimer::singleShot(50, &window, [&] {
        sawStop = editor.Suspend && editor.ActiveBreakpoint;
        EXPECT_TRUE(control.isVisible());
        EXPECT_TRUE(control.ReadOnly());
        EXPECT_FALSE(control.Modified());
        EXPECT_EQ(control.Text(), ModuleScript);
        EXPECT_EQ(control.HighlightedLine(), 3);
        EXPECT_TRUE(window.tvProject->isVisible());
        QTreeWidgetItem *watch = window.tvProject->topLevelItem(0);
        EXPECT_EQ(watch ? watch->text(0) : QString(), QStringLiteral("x = 5"));
        // The watch and its value are there to read, not only the type on the inspector.
        if (watch)
            EXPECT_TRUE(window.tvProject->viewport()->rect().contains(window.tvProject->visualItemRect(watch)));
        // A click on the watch shows its value's type on the inspector's expression page.
        if (watch) {
            QTest::mouseClick(window.tvProject->viewport(), Qt::LeftButton, {},
                              window.tvProject->visualItemRect(watch).center());
            clsProp &page = Globals::PropertyInspector().propset();
            EXPECT_EQ(page.ExprTypeName(), QStringLiteral("Integer"));
            EXPECT_EQ(page.ExprVarType(), QStringLiteral("2"));
        }
        EXPECT_TRUE(host().engine().isRunning());
        // Shift+F9 on a word of the stopped script adds it as a watch.
        control.SetSel(codeedit::CodeSenseRange{3, 2, 3, 3}, true);
        window.SkipNextF9 = false;
        QTest::keyClick(control.editor(), Qt::Key_F9, Qt::ShiftModifier);
        EXPECT_EQ(editor.DebugVarsCount().toLong(), 2);
        QTest::keyClick(&window, Qt::Key_F5);
    });
    Globals::RunDocument().Activate();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(editor.Suspend);
    EXPECT_FALSE(control.isVisible());
    EXPECT_EQ(global(QStringLiteral("y")).toLong(), 6);
    // Evaluated once more before the stop ended: in front of its line, y was Empty.
    EXPECT_EQ(editor.DebugVarsName(automation::Variant(2)).toString(), QStringLiteral("y"));
    EXPECT_TRUE(editor.DebugVarsValue(automation::Variant(2)).isEmpty());
    EXPECT_EQ(editor.DebugVarsValue(automation::Variant(1)).toLong(), 5);
}

} // namespace

namespace {

TEST_F(DebuggerRunTest, ClosingTheWindowDuringAStopEndsTheScript)
{
    frmMain &window = Globals::frmMain();
    window.show();
    addModule(QStringLiteral("Main"), ModuleScript);
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(QStringLiteral("Main"), 3);
    qint32 line = 3;
    editor.SetBreakpoint(line);
    bool stopped = false;
    QTimer::singleShot(50, &window, [&] {
        stopped = editor.stopped();
        window.close();
        EXPECT_FALSE(editor.Suspend);
    });
    // The interrupted script is reported as a script error.
    velmotest::responder().expectMsgBox(ui::vbOK);
    EXPECT_FALSE(Globals::RunDocument().Activate());
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(editor.stopped());
    EXPECT_TRUE(global(QStringLiteral("IsEmpty(y)")).toBool());
}

} // namespace

namespace {

// The stopped script ends on the start's way, and its error box runs the
// event loop as a real box does: the close asked for must wait until the
// start has returned instead of unloading the application under it.
TEST_F(DebuggerRunTest, AWindowClosedAtAStopDuringTheStartClosesAfterTheStart)
{
    frmMain &window = Globals::frmMain();
    window.show();
    addModule(QStringLiteral("Main"), ModuleScript);
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(QStringLiteral("Main"), 3);
    qint32 line = 3;
    editor.SetBreakpoint(line);
    bool stopped = false;
    QTimer::singleShot(50, &window, [&] {
        stopped = editor.stopped();
        window.close();
    });
    bool shownDuringTheStart = false;
    bool startReturned = false;
    bool askedAfterTheStart = false;
    velmotest::responder().expect(ui::Prompt::Kind::MessageBox, [&](const ui::Prompt &) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        shownDuringTheStart = window.isVisible();
        ui::PromptAnswer answer;
        answer.code = ui::vbOK;
        return answer;
    });
    // The close asked for goes through with the project's own question, once
    // the start has returned.
    velmotest::responder().expect(
        ui::Prompt::Kind::MessageBox,
        [&](const ui::Prompt &) {
            askedAfterTheStart = startReturned;
            ui::PromptAnswer answer;
            answer.code = ui::vbNo;
            return answer;
        },
        QStringLiteral("Save Project"));
    EXPECT_FALSE(Globals::RunDocument().Activate());
    startReturned = true;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(shownDuringTheStart);
    QDeadlineTimer deadline(60000);
    while (window.isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(askedAfterTheStart);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
