// A breakpoint set with F9 in a module stops the run on the offscreen main
// window: the stopped script shown read-only with its line highlighted, the
// watch listed, and F5 lets the script go on.

#include "ScriptHostFixture.h"

#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/Module.h"

#include "codeedit/CodeEditControl.h"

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
        EXPECT_TRUE(host().engine().isRunning());
        QTest::keyClick(&window, Qt::Key_F5);
    });
    Globals::RunDocument().Activate();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(editor.Suspend);
    EXPECT_FALSE(control.isVisible());
    EXPECT_EQ(global(QStringLiteral("y")).toLong(), 6);
}

} // namespace
