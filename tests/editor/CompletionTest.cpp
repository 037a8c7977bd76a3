// Member lists and code tips in the code pane, driven by typed keys on the
// offscreen main window, and the handlers' lists for the global word, an
// argument's enumeration and an open list's filter.

#include "EditorFixture.h"

#include "mainwindow/CodeCompletion.h"
#include "project/Module.h"
#include "project/Modules.h"

#include "codeedit/CodeMemberList.h"
#include "codeedit/CodeTip.h"

#include <QTest>

#include <Qsci/qsciscintilla.h>

namespace {

// Types into the real code pane and checks what the completion handlers open. Each key goes to the
// Scintilla widget, the handlers react by opening, filtering or closing a member list or code tip
// on the control, and they record their progress in the main window's CompletionState. The tests
// read both sides, because a list can be open on the control without being the active one in the
// state. SetUp has to activate a form's script before any key is sent, and each test then sets its
// text and places the caret before typing.
class CompletionTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        frmMain &window = Globals::frmMain();
        window.show();
        editor().Activate(form(1)->Name(), 2);
        ASSERT_TRUE(editor().Active());
        control().editor()->setFocus();
    }

    // The form's script with the caret at the end of its line `line`.
    void caretAtEnd(int line) { control().SetCaretPos(line, int(control().GetLine(line).size())); }
    // Sends the characters one by one, so the handlers run after each of them just as they do for
    // a user.
    static void type(const QString &keys) { QTest::keyClicks(control().editor(), keys); }
    static CompletionState &state() { return Globals::frmMain().Completion; }

    // Gives an empty list when nothing is open, so imageOf and names work without a null check. A
    // test that expects no list should ask memberList() itself, since an open list without entries
    // looks the same here.
    static QList<codeedit::CodeMemberList::Entry> listed()
    {
        codeedit::CodeMemberList *list = control().memberList();
        return list ? list->entries() : QList<codeedit::CodeMemberList::Entry>();
    }
    // A name that is not listed gives -1, so a comparison with an image constant also checks that
    // the entry is there. With duplicate names the first one decides.
    static int imageOf(const QString &name)
    {
        for (const auto &entry : listed())
            if (entry.text == name)
                return entry.image;
        return -1;
    }
    static QStringList names()
    {
        QStringList list;
        for (const auto &entry : listed())
            list << entry.text;
        return list;
    }
};

TEST_F(CompletionTest, AppFullStopListsRunAndChoosingItLeavesTheCaretBehindIt)
{
    // Before the first tip the index is -10, distinct from the -1 left behind when a tip closes.
    EXPECT_EQ(state().TipArgIndex, -10);
    control().setText(QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("App."));
    ASSERT_NE(control().memberList(), nullptr);
    EXPECT_EQ(state().ActiveMemberList, control().memberList());
    EXPECT_EQ(imageOf(QStringLiteral("Run")), CodeCompletion::ImageMethod);
    EXPECT_EQ(imageOf(QStringLiteral("Forms")), CodeCompletion::ImageProperty);

    type(QStringLiteral("Ru"));
    EXPECT_EQ(state().MemberListFilter, "Ru");
    codeedit::CodeMemberList *list = control().memberList();
    EXPECT_EQ(list->ItemText(list->SelectedItem()), "Run");
    QTest::keyClick(control().editor(), Qt::Key_Return);
    EXPECT_EQ(control().GetLine(1), "\tApp.Run");
    // The tab and the seven characters of App.Run put the caret at column 8, right behind the
    // inserted name.
    EXPECT_EQ(control().GetSel(true).EndColNo, 8);
    EXPECT_EQ(state().ActiveMemberList, nullptr);
    EXPECT_EQ(state().MemberListFilter, "");

    type(QStringLiteral("("));
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_TRUE(control().codeTip()->Text().startsWith(QStringLiteral("Run(strFunction"))) << control().codeTip()->Text().toStdString();
    EXPECT_EQ(control().codeTip()->CurrentArgument(), 0);
    type(QStringLiteral("a, b"));
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_EQ(control().codeTip()->CurrentArgument(), 1);
    // TipArgIndex counts from 1 and CurrentArgument from 0, so the one comma in "a, b" gives 2
    // here and 1 above.
    EXPECT_EQ(state().TipArgIndex, 2);
    // The bracket is followed by a blank and a comment mark because a line ending in its closing
    // bracket still counts as inside the call for CodeTipText::argumentAt.
    type(QStringLiteral(") '"));
    EXPECT_EQ(control().codeTip(), nullptr);
    EXPECT_EQ(state().TipArgIndex, -1);
}

TEST_F(CompletionTest, ATipOpenedByABlankClosesOnAClosingBracket)
{
    control().setText(QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("MsgBox \"a,b\", \"c\""));
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_EQ(control().codeTip()->CurrentArgument(), 1) << "commas in strings do not count";
    // The call was opened by a blank, so this bracket has no opening partner and ends the tip at
    // once, without the comment mark needed in the test above.
    type(QStringLiteral(")"));
    EXPECT_EQ(control().codeTip(), nullptr);
    EXPECT_EQ(state().TipArgIndex, -1);
}

TEST_F(CompletionTest, AOneLineTextShowsNoList)
{
    control().setText(QStringLiteral("x = App"));
    caretAtEnd(0);
    type(QStringLiteral("."));
    EXPECT_EQ(control().memberList(), nullptr);
    EXPECT_EQ(control().Text(), "x = App.");

    // An enumeration's name is a type without members: no list, none held open.
    control().setText(QStringLiteral("x = 1\r\nvmTypeObject"));
    caretAtEnd(1);
    type(QStringLiteral("."));
    // The text has two lines here, so the missing list comes from the type and not from the
    // one-line case above.
    EXPECT_EQ(control().memberList(), nullptr);
    EXPECT_EQ(state().ActiveMemberList, nullptr);
}

TEST_F(CompletionTest, TheGlobalListAddsNamesProceduresAndConstants)
{
    auto modules = Globals::App().Modules();
    ASSERT_TRUE(modules->Create());
    ASSERT_TRUE(modules->Create());
    modules->Item(automation::Variant(int32_t(1)))->Script = QStringLiteral("Sub App_Start()\r\nEnd Sub\r\nFunction Helper()\r\nEnd Function\r\n");
    // The unclosed parameter list keeps this procedure out of the list, while the other module's
    // procedures still appear.
    modules->Item(automation::Variant(int32_t(2)))->Script = QStringLiteral("Sub Broken(\r\n");
    control().setText(QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\nSub Mine()\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("."));
    const QStringList all = names();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), "CBool"); // the engine's functions first
    // The names are located by searching, so the checks below do not depend on how many engine
    // functions come first.
    const qsizetype globals = all.indexOf(QStringLiteral("ActiveForm"));
    ASSERT_GT(globals, 0);
    EXPECT_EQ(all.mid(globals, 16),
              QStringList({"ActiveForm", "Forms", "ModalForm", "Chart", "App", "Menu", "DB", "WS", "Grid", "SYS",
                           "INI", "REG", "SQL", "Calendar", "ProgressBar", "PopupMenu"}));
    // The 16 fixed names end at globals + 16. The procedures of the script being edited follow,
    // then those of the modules.
    EXPECT_EQ(all.mid(globals + 16, 4), QStringList({"Form_Load", "Mine", "App_Start", "Helper"}));
    EXPECT_EQ(imageOf(QStringLiteral("MsgBox")), CodeCompletion::ImageMethod);
    // The image depends on the procedure: Form_Load and App_Start count as events, Mine and Helper
    // as ordinary methods, whichever script they come from.
    EXPECT_EQ(imageOf(QStringLiteral("Form_Load")), CodeCompletion::ImageEvent);
    EXPECT_EQ(imageOf(QStringLiteral("Mine")), CodeCompletion::ImageMethod);
    EXPECT_EQ(imageOf(QStringLiteral("App_Start")), CodeCompletion::ImageEvent);
    EXPECT_EQ(imageOf(QStringLiteral("Helper")), CodeCompletion::ImageMethod);
    EXPECT_FALSE(all.contains(QStringLiteral("Broken")));
    EXPECT_EQ(imageOf(QStringLiteral("vmOpenTable")), CodeCompletion::ImageConstant);
    EXPECT_EQ(imageOf(QStringLiteral("F1FileExcel")), CodeCompletion::ImageConstant);

    // A module's own script is listed from the module list only.
    QTest::keyClick(control().editor(), Qt::Key_Escape);
    editor().Mode = 3;
    // The blank separates this full stop from the one typed before, so it again stands without a
    // word in front and asks for the global list.
    type(QStringLiteral(" ."));
    EXPECT_FALSE(names().contains(QStringLiteral("Mine")));
    EXPECT_TRUE(names().contains(QStringLiteral("Helper")));
}

TEST_F(CompletionTest, AnEnumerationArgumentListsItsConstantsWithoutNarrowing)
{
    control().setText(QStringLiteral("Sub Form_Load()\r\n\tx = \r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("MsgBox(\"a\", "));
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_EQ(control().codeTip()->Text(),
              "MsgBox(prompt As String, [buttons], [title As String], [helpfile As String], [context As Long])");
    // One comma outside the string makes this the second argument, buttons, whose enumeration
    // supplies the list below.
    EXPECT_EQ(state().TipArgIndex, 2);
    type(QStringLiteral("."));
    EXPECT_EQ(names().mid(0, 2), QStringList({"vbOKOnly", "vbOKCancel"}));
    EXPECT_EQ(imageOf(QStringLiteral("vbYesNo")), CodeCompletion::ImageConstant);
    // Not the type's list: typed letters do not narrow it.
    EXPECT_EQ(state().ActiveMemberList, nullptr);
    // The letter would match every vb constant. The filter stays empty because the state holds no
    // active list, even though one is open on the control.
    type(QStringLiteral("v"));
    EXPECT_EQ(state().MemberListFilter, "");

    // The program's own classes type such parameters too.
    QTest::keyClick(control().editor(), Qt::Key_Escape);
    control().setText(QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("View.Refresh("));
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_EQ(control().codeTip()->Text(), "Refresh([Options]) As Boolean");
    type(QStringLiteral("."));
    // The whole list is compared, so nothing but the enumeration's constants may appear.
    EXPECT_EQ(names(), QStringList({"vmViewRefreshNormal", "vmViewRefreshWithOutDoShowProcedure",
                                    "vmViewRefreshReBuildAll"}));
}

TEST_F(CompletionTest, MoreCommasThanParametersGiveTheOrdinaryList)
{
    control().setText(QStringLiteral("Sub Form_Load()\r\n\tx = \r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("Left(a, b, "));
    // Left has two parameters, so the third argument has no type to take constants from. The full
    // stop then opens the global list, and that one becomes the active list, which letters can
    // narrow.
    EXPECT_EQ(state().TipArgIndex, 3);
    type(QStringLiteral("."));
    EXPECT_TRUE(names().contains(QStringLiteral("MsgBox")));
    EXPECT_EQ(state().ActiveMemberList, control().memberList());
}

TEST_F(CompletionTest, BackspaceWidensTheFilterAndCtrlSpaceFallsBackToATip)
{
    control().setText(QStringLiteral("Sub Form_Load()\r\n\t\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    type(QStringLiteral("App.Ru"));
    ASSERT_EQ(state().MemberListFilter, "Ru");
    QTest::keyClick(control().editor(), Qt::Key_Backspace);
    EXPECT_EQ(state().MemberListFilter, "R");
    codeedit::CodeMemberList *list = control().memberList();
    ASSERT_NE(list, nullptr);
    // The expected entry is looked up with FindString, so the test requires the selection to
    // follow the shortened filter without naming the entry.
    EXPECT_EQ(list->ItemText(list->SelectedItem()), list->ItemText(list->FindString(QStringLiteral("R"))));
    QTest::keyClick(control().editor(), Qt::Key_Escape);
    EXPECT_EQ(state().ActiveMemberList, nullptr);

    // A word whose object names no type: no list, so the tip.
    control().setText(QStringLiteral("Sub Form_Load()\r\n\tMsgBox\r\nEnd Sub\r\n"));
    caretAtEnd(1);
    // The caret stands right behind MsgBox with no blank or bracket typed, so the shortcut alone
    // has to bring up the tip.
    QTest::keyClick(control().editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(control().memberList(), nullptr);
    ASSERT_NE(control().codeTip(), nullptr);
    EXPECT_TRUE(control().codeTip()->Text().startsWith(QStringLiteral("MsgBox(prompt As String")));
    QTest::keyClick(control().editor(), Qt::Key_Escape);
    // The text must be unchanged after the tip has opened and closed, so neither step may leave a
    // character in the script.
    EXPECT_EQ(control().Text(), "Sub Form_Load()\r\n\tMsgBox\r\nEnd Sub\r\n") << "no keystrokes sent";
}

} // namespace
