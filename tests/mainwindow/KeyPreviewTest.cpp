/*
 * Tests the main window's key handling first as pure rules and then on a live window. The rules
 * tests pass hand-built states, key codes and shift bits to decide() and compare the decision it
 * returns; one more test hands decisions to perform() and watches the debugger's flags. The window
 * tests send real key clicks and look at which view is active, whether the explorer shows and
 * where the caret stands. They work on shared Globals objects, so the view or mode set before a
 * key press determines what the key does.
 */
#include "MainWindowFixture.h"

#include "core/clsApp.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "data/clsSQLEditor.h"
#include "editor/clsEditor.h"
#include "mainwindow/KeyPreview.h"

#include "codeedit/CodeEditControl.h"

#include <QAction>
#include <QShortcut>
#include <QTest>

#include <Qsci/qsciscintilla.h>

namespace {

using A = KeyPreview::Action;
// The values are bits and may be joined: ctrl | shift is 3. They match what shiftState() returns.
constexpr int none = 0, shift = 1, ctrl = 2, alt = 4;

// One row of the rules table: the input for decide(), then the three fields expected in its
// decision. The text in what labels the row when a check fails.
struct KeyCase {
    const char *what;
    KeyPreview::State state;
    int key;
    int shift;
    A action;
    bool swallow;
    bool toggleDebug;
};

// The default State stands for design mode with no special flag set.
KeyPreview::State design() { return {}; }
// With no arguments this is a running form with no modal form, on sheet 1, outside edit mode and
// not in a package. run(1, 2) therefore means a modal form while sheet 2 is the current one.
KeyPreview::State run(int modal = 0, int sheet = 1, bool edit = false, bool package = false)
{
    KeyPreview::State s;
    s.runMode = true;
    s.modalMode = modal;
    s.runSheet = sheet;
    s.editEnabled = edit;
    s.packageMode = package;
    return s;
}
// Neither design nor run mode: here Ctrl+F5 still starts but no longer toggles debugging.
KeyPreview::State notEditing()
{
    KeyPreview::State s;
    s.designMode = false;
    return s;
}
// Takes the state by value and the flag as a pointer to member, so the caller's state stays as it
// was and one helper serves any bool of State.
KeyPreview::State with(KeyPreview::State s, bool KeyPreview::State::*flag)
{
    s.*flag = true;
    return s;
}

TEST(KeyPreviewRules, EachModeKeyAndShiftState)
{
    const KeyPreview::State suspended = with(design(), &KeyPreview::State::suspended);
    KeyPreview::State runSuspended = run();
    runSuspended.suspended = true;
    // Neighbouring rows mark the limits of a rule. F12 opens the data view plain, with Ctrl or
    // with Alt, but not with Shift; Esc cancels a modal form on sheet 1, but not on sheet 2. A new
    // rule needs a row on each side of its limit. Action and toggleDebug are independent: Ctrl+F5
    // in run mode has no action and yet toggles debugging. Swallow is expected only in run mode,
    // for Delete outside editing, F10, and the Esc and Ctrl+Enter that act on a modal form.
    const KeyCase cases[] = {
        // Design mode: nothing is swallowed.
        {"F1 help", design(), Qt::Key_F1, none, A::HelpContents, false, false},
        {"F5 start", design(), Qt::Key_F5, none, A::Start, false, false},
        {"Shift+F5 current form", design(), Qt::Key_F5, shift, A::StartActiveForm, false, false},
        {"Ctrl+F5 debug and start", design(), Qt::Key_F5, ctrl, A::Start, false, true},
        {"Ctrl+F5 not editing", notEditing(), Qt::Key_F5, ctrl, A::Start, false, false},
        {"F6 design", design(), Qt::Key_F6, alt, A::DesignView, false, false},
        {"F7 code", design(), Qt::Key_F7, none, A::CodeView, false, false},
        {"F12 data", design(), Qt::Key_F12, none, A::DataView, false, false},
        {"Ctrl+F12 data", design(), Qt::Key_F12, ctrl, A::DataView, false, false},
        {"Alt+F12 data", design(), Qt::Key_F12, alt, A::DataView, false, false},
        {"Shift+F12 nothing", design(), Qt::Key_F12, shift, A::None, false, false},
        {"F11 browser", design(), Qt::Key_F11, none, A::DatabaseBrowser, false, false},
        {"F9 elsewhere", design(), Qt::Key_F9, none, A::None, false, false},
        {"F9 data view", with(design(), &KeyPreview::State::sqlActive), Qt::Key_F9, none, A::SqlExecute, false, false},
        {"F4 explorer", design(), Qt::Key_F4, none, A::ProjectExplorer, false, false},
        {"Ctrl+Shift+F4 explorer", design(), Qt::Key_F4, ctrl | shift, A::ProjectExplorer, false, false},
        {"Shift+F4 arrangement", design(), Qt::Key_F4, shift, A::ExplorerViewChange, false, false},
        {"F4 in a cell edit", with(design(), &KeyPreview::State::startEdit), Qt::Key_F4, none, A::None, false, false},
        {"Delete in design", design(), Qt::Key_Delete, none, A::None, false, false},
        {"F10 in design", design(), Qt::Key_F10, none, A::None, false, false},
        // Run mode.
        {"Delete outside edit", run(), Qt::Key_Delete, none, A::KeepFromSheet, true, false},
        {"Delete editing", run(0, 1, true), Qt::Key_Delete, none, A::None, false, false},
        {"F10 modify", run(), Qt::Key_F10, shift, A::DocumentModify, true, false},
        {"Esc modal", run(1), Qt::Key_Escape, none, A::ModalCancel, true, false},
        {"Esc modal other sheet", run(1, 2), Qt::Key_Escape, none, A::None, false, false},
        {"Esc no modal", run(), Qt::Key_Escape, none, A::None, false, false},
        {"Ctrl+Enter modal", run(1), Qt::Key_Return, ctrl, A::ModalOk, true, false},
        {"Ctrl+keypad Enter modal", run(1), Qt::Key_Enter, ctrl, A::ModalOk, true, false},
        {"Ctrl+Shift+Enter modal", run(1), Qt::Key_Return, ctrl | shift, A::None, false, false},
        {"Ctrl+F11 design", run(), Qt::Key_F11, ctrl, A::BackToDesign, false, false},
        {"Shift+F11 code", run(), Qt::Key_F11, shift, A::BackToCode, false, false},
        {"Ctrl+F11 modal", run(1), Qt::Key_F11, ctrl, A::None, false, false},
        {"Shift+F11 package", run(0, 1, false, true), Qt::Key_F11, shift, A::None, false, false},
        {"F11 plain in run", run(), Qt::Key_F11, none, A::None, false, false},
        {"F5 in run", run(), Qt::Key_F5, none, A::None, false, false},
        {"Ctrl+F5 in run", run(), Qt::Key_F5, ctrl, A::None, false, true},
        {"F12 in run", run(), Qt::Key_F12, none, A::None, false, false},
        // A script waits at a breakpoint: only F5 does anything.
        {"F5 continues", suspended, Qt::Key_F5, shift, A::ContinueScript, false, false},
        {"F5 continues in run", runSuspended, Qt::Key_F5, none, A::ContinueScript, false, false},
        {"F1 at breakpoint", suspended, Qt::Key_F1, none, A::None, false, false},
        {"F6 at breakpoint", suspended, Qt::Key_F6, none, A::None, false, false},
        {"Delete at breakpoint", runSuspended, Qt::Key_Delete, none, A::None, false, false},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.what);
        const KeyPreview::Decision d = KeyPreview::decide(c.state, c.key, c.shift);
        // The cast to int makes a failure print the action as a number; the trace above gives the
        // row's label.
        EXPECT_EQ(int(d.action), int(c.action));
        EXPECT_EQ(d.swallow, c.swallow);
        EXPECT_EQ(d.toggleDebug, c.toggleDebug);
    }
}

TEST(KeyPreviewRules, ShiftStateBits)
{
    // Shift is 1 and Alt is 4, which makes 5. The keypad modifier adds nothing, so Ctrl with the
    // keypad's Enter gives 2, the same as Ctrl with Return.
    EXPECT_EQ(KeyPreview::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(KeyPreview::shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

TEST(KeyPreviewRules, BreakpointKeysActOnTheDebugger)
{
    // This test has no fixture, so it drops the global objects itself, before it starts and again
    // at the end, and its debugger flags reach no other test.
    Globals::releaseAll();
    clsEditor &editor = Globals::ScriptEditor();
    editor.Suspend = true;
    editor.ActiveBreakpoint = true;
    frmMain &window = Globals::frmMain();
    // Runs the whole chain from window to state to decision to effect. The state has to show that
    // a script is waiting, since otherwise F5 would mean Start and the two flags would stay set.
    KeyPreview::perform(window, KeyPreview::decide(KeyPreview::currentState(window), Qt::Key_F5, 0));
    EXPECT_FALSE(editor.Suspend);
    EXPECT_FALSE(editor.ActiveBreakpoint);
    editor.AllowDebug = false;
    // A hand-made decision with only the debug toggle set and no action: perform() must still flip
    // AllowDebug, here from false to true.
    KeyPreview::perform(window, {true, A::None, false});
    EXPECT_TRUE(editor.AllowDebug);
    Globals::releaseAll();
}

class KeyPreviewWindowTest : public MainWindowFixture {};

TEST_F(KeyPreviewWindowTest, FunctionKeysOnTheRealWindow)
{
    Globals::App().Create();
    show();
    frmMain &w = window();
    Globals::FormEditor().Activate();
    QWidget *sheet = w.widgetOf(w.ctrTemplate);
    sheet->setFocus();
    // Lets pending show and focus events arrive before the first key is sent.
    QApplication::processEvents();

    // Shift+F12 comes before plain F12 because the data view is still inactive here; afterwards a
    // wrong reaction would not show.
    QTest::keyClick(sheet, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_FALSE(Globals::SQLEditor().Active()) << "Shift+F12 does nothing";
    QTest::keyClick(sheet, Qt::Key_F12);
    EXPECT_TRUE(Globals::SQLEditor().Active());
    EXPECT_FALSE(w.menuItem("mnpViewSQL")->isEnabled());

    // The change of view may leave no widget with the focus, so the window itself then receives
    // the key.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F6);
    EXPECT_TRUE(Globals::FormEditor().Active());

    QAction *explorer = w.menuItem("mnpViewProjectExplorer");
    ASSERT_TRUE(explorer->isChecked());
    w.widgetOf(w.ctrTemplate)->setFocus();
    // F4 is pressed twice, to hide and to show again. The tree and the menu item's check mark must
    // change together each time.
    QTest::keyClick(w.widgetOf(w.ctrTemplate), Qt::Key_F4);
    EXPECT_TRUE(w.tvProject->isHidden());
    EXPECT_FALSE(explorer->isChecked());
    QTest::keyClick(w.widgetOf(w.ctrTemplate), Qt::Key_F4);
    EXPECT_FALSE(w.tvProject->isHidden());
    EXPECT_TRUE(explorer->isChecked());
}

TEST_F(KeyPreviewWindowTest, CodeKeyReopensThePlaceTheObjectKeyLeft)
{
    Globals::App().Create();
    show();
    frmMain &w = window();
    Globals::FormEditor().Activate();
    QWidget *sheet = w.widgetOf(w.ctrTemplate);
    sheet->setFocus();
    QApplication::processEvents();

    // One item and one key each: a second shortcut on a key would silence both.
    for (const char *name : {"mnpViewForm", "mnpViewScript", "mnpViewSQL", "mnpViewProjectExplorer",
                             "mnpViewDatabaseBrowser", "mnpViewMenuDesigner"})
        EXPECT_EQ(w.findChildren<QAction *>(QString::fromLatin1(name)).size(), 1) << name;
    // Qt reports two enabled shortcuts on the same key as ambiguous and triggers neither, so no
    // QShortcut may take a key that a menu item uses. Only the plain keys are compared; one with a
    // modifier is a different sequence.
    for (QShortcut *shortcut : w.findChildren<QShortcut *>())
        for (int key : {Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F11, Qt::Key_F12})
            EXPECT_NE(shortcut->key(), QKeySequence(key)) << shortcut->objectName().toStdString();

    clsEditor &editor = Globals::ScriptEditor();
    QTest::keyClick(sheet, Qt::Key_F7);
    ASSERT_TRUE(editor.Active());
    editor.Script->setText(QStringLiteral("Sub A()\nEnd Sub\n' third line\n"));
    // The caret is moved away from the first line and column, so an editor that merely reopened at
    // the top of the text would fail the checks below.
    editor.Script->SetCaretPos(2, 4);
    QTest::keyClick(editor.Script->editor(), Qt::Key_F6);
    EXPECT_TRUE(Globals::FormEditor().Active());
    // Leaving the code view has to store the line, since F7 below must come back to it.
    EXPECT_EQ(editor.LastLine, 2);

    QTest::keyClick(w.widgetOf(w.ctrTemplate), Qt::Key_F7);
    ASSERT_TRUE(editor.Active());
    EXPECT_EQ(editor.GetLineNo(), 2);
    EXPECT_EQ(editor.GetColNo(), 4);
}

// The code editor hands each key press on to its inner editor; the key's
// action still runs once (F4 toggles the explorer once, not twice).
TEST_F(KeyPreviewWindowTest, AKeyHandedOnByTheCodeEditorActsOnce)
{
    Globals::App().Create();
    show();
    frmMain &w = window();
    Globals::FormEditor().Activate();
    QTest::keyClick(w.widgetOf(w.ctrTemplate), Qt::Key_F7);
    clsEditor &editor = Globals::ScriptEditor();
    ASSERT_TRUE(editor.Active());
    // The starting state is remembered rather than assumed, and both checks are made relative to
    // it.
    const bool shown = !w.tvProject->isHidden();
    editor.Script->editor()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(editor.Script->editor(), Qt::Key_F4);
    // A second run of the action for the same press would toggle the explorer back and leave it as
    // it was, which this check would catch.
    EXPECT_EQ(!w.tvProject->isHidden(), !shown);
    QTest::keyClick(editor.Script->editor(), Qt::Key_F4);
    EXPECT_EQ(!w.tvProject->isHidden(), shown);
}

TEST_F(KeyPreviewWindowTest, SwallowedKeyReachesNoShortcut)
{
    // In run mode Delete outside edit mode is kept from the sheet and from
    // any shortcut bound to it.
    Globals::App().Create();
    show();
    frmMain &w = window();
    int fired = 0;
    auto *probe = new QAction(&w);
    probe->setShortcut(Qt::Key_Delete);
    // A shortcut works only once its action belongs to a widget; being a child object of the
    // window is not enough.
    w.addAction(probe);
    QObject::connect(probe, &QAction::triggered, [&fired] { ++fired; });
    QWidget *sheet = w.widgetOf(w.ctrTemplate);
    sheet->show();
    sheet->setFocus();
    QApplication::processEvents();
    QTest::keyClick(sheet, Qt::Key_Delete);
    // Proves that the probe can fire at all. Without this, an unchanged count in run mode could
    // just mean that the shortcut never worked.
    EXPECT_EQ(fired, 1) << "in design mode the key goes on";
    // Marking the run document active puts the key preview in run mode for the next press. It is
    // reset straight afterwards, so the shared object does not stay in run mode.
    Globals::RunDocument().Active = true;
    QTest::keyClick(sheet, Qt::Key_Delete);
    Globals::RunDocument().Active = false;
    EXPECT_EQ(fired, 1);
}

} // namespace
