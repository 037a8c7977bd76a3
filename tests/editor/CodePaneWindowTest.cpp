/*
 * Tests the script pane inside the real main window, by triggering its menu items and tool buttons
 * and sending it clicks and keys. The results are read from the other end: the forms' Script text,
 * the window title, the settings file and the stacking of widgets. The window and the application
 * are reached through Globals, so the steps of a test build on each other and their order matters.
 * Leaving a script and coming back to it is the recurring way to show that text was really stored
 * and not just displayed.
 */
#include "EditorFixture.h"

#include "designer/clsTemplate.h"
#include "mainwindow/CodePaneMenus.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/ProjectMenu.h"
#include "core/KeyedTree.h"

#include "codeedit/EditorOptionsDialog.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <Qsci/qsciscintilla.h>

namespace {

// Adds access to the project tree by node key, so that tests can click a form as a user would.
class CodePaneWindowTest : public EditorFixture {
protected:
    // Walks the whole tree, nested nodes included, and gives nullptr when no node has the key.
    static QTreeWidgetItem *node(const QString &key)
    {
        for (QTreeWidgetItemIterator it(Globals::frmMain().tvProject); *it; ++it)
            if (KeyedTree::key(*it) == key)
                return *it;
        return nullptr;
    }

    // A failed ASSERT returns from this helper alone and the test goes on, so callers check
    // afterwards which script is open.
    static void click(const QString &key)
    {
        QTreeWidget *tree = Globals::frmMain().tvProject;
        QTreeWidgetItem *item = node(key);
        ASSERT_TRUE(item) << key.toStdString();
        // The item must be scrolled into view, or its rectangle would lie outside the viewport
        // that receives the click.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
};

TEST_F(CodePaneWindowTest, EditCommentSaveAndReloadAScriptFromTheExplorer)
{
    frmMain &window = Globals::frmMain();
    window.show();
    ASSERT_TRUE(window.menuItem(QStringLiteral("mnpViewScript")));
    window.menuItem(QStringLiteral("mnpViewScript"))->trigger();
    ASSERT_TRUE(editor().Active());
    EXPECT_TRUE(window.menuItem(QStringLiteral("mnpFileSaveScript"))->isVisible());

    const QString second = form(2)->Name();
    click(second);
    ASSERT_EQ(editor().Name, second);
    ASSERT_EQ(control().Text(), form(2)->Script);

    // Typing at the very start puts the new line ahead of the script's own first line, which the
    // final comparison counts on.
    control().SetCaretPos(0, 0);
    control().editor()->setFocus();
    QTest::keyClicks(control().editor(), QStringLiteral("x = 1"));
    QTest::keyClick(control().editor(), Qt::Key_Return);
    EXPECT_TRUE(form(2)->ScriptModified);

    control().SetSel(codeedit::CodeSenseRange{0, 0, 2, 0}, true);
    window.toolButton(QStringLiteral("EditCom"))->trigger();
    window.menuItem(QStringLiteral("mnpFileSaveScript"))->trigger();
    EXPECT_FALSE(control().Modified());

    // Going to the other form and back makes the pane load the script again, so the text checked
    // below comes from what was stored.
    click(form(1)->Name());
    EXPECT_EQ(editor().Name, form(1)->Name());
    click(second);
    EXPECT_TRUE(control().Text().startsWith(QStringLiteral("'x = 1\r\n''two\r\nSub Other()")))
        << control().Text().toStdString();
    EXPECT_EQ(form(2)->Script, control().Text());
}

TEST_F(CodePaneWindowTest, AFontChosenInTheOptionsDialogLandsInTheSettingsFile)
{
    editor().Activate();
    // The answer has to be in place before ShowOptionsDialog() opens the dialog. The cast inside
    // relies on the dialog being the EditorOptionsDialog named here.
    velmotest::responder().expectDialog(
        [](QDialog *dialog) {
            static_cast<codeedit::EditorOptionsDialog *>(dialog)->setChosenFont(QFont(QStringLiteral("Courier New"), 14));
            return int(QDialog::Accepted);
        },
        QStringLiteral("EditorOptionsDialog"));
    control().ShowOptionsDialog();
    EXPECT_EQ(modMain::IniFile().value(QStringLiteral("EDITOR"), QStringLiteral("FONT_SIZE")), QStringLiteral("14"));
    // The check above asks the settings object; this one reads the file itself, so the font must
    // have reached the disk.
    EXPECT_TRUE(readFile(QStringLiteral("Velmo.ini")).contains("FONT_NAME=Courier New"));
}

// Coming from the designer, the code view prunes the toolbar's separators:
// of the buttons shown, no two separators stand side by side.
TEST_F(CodePaneWindowTest, TheCodeViewLeavesNoSeparatorsSideBySide)
{
    // The designer has to be shown first, because the test is about the toolbar as it stands after
    // the change to the code view.
    form(1)->Activate(false, true);
    Globals::FormEditor().Activate();
    editor().Activate(form(1)->Name(), 2, 1, 1);
    KeyedToolBar &bar = KeyedToolBar::of(Globals::frmMain().tbToolBar);
    QStringList shown;
    bool afterSeparator = true;   // a separator first in line counts as doubled too
    // The buttons are counted from 1. Hidden ones are skipped without touching afterSeparator, so
    // two separators with a hidden button between them still count as side by side.
    for (int i = 1; i <= bar.Count(); ++i) {
        QAction *button = bar.button(i);
        if (!button->isVisible())
            continue;
        const bool separator = KeyedToolBar::style(button) == KeyedToolBar::tbrSeparator;
        EXPECT_FALSE(separator && afterSeparator) << "before " << KeyedToolBar::Key(button).toStdString() << " after "
                                                  << shown.join(' ').toStdString();
        afterSeparator = separator;
        shown << KeyedToolBar::Key(button);
    }
}

TEST_F(CodePaneWindowTest, ViewCodeReopensThePlaceLeftByViewObject)
{
    frmMain &window = Globals::frmMain();
    editor().Activate(form(2)->Name(), 2, 2, 1);
    // The script starts with "'two", so the inserted letter makes it "x'two", which is looked for
    // once the view has changed.
    control().ReplaceText(QStringLiteral("x"), codeedit::CodeSensePosition{0, 0});
    window.menuItem(QStringLiteral("mnpViewForm"))->trigger();
    EXPECT_FALSE(editor().Active());
    EXPECT_TRUE(form(2)->Script.startsWith(QStringLiteral("x'two"))) << "the text went back into the script";
    EXPECT_EQ(editor().LastName, form(2)->Name());

    form(1)->Activate(false, true);
    QAction *code = window.menuItem(QStringLiteral("mnpViewScript"));
    // The menu is not really opened here, so its signal is sent by hand to bring the items'
    // enabled state up to date. trigger() does nothing on a disabled item, hence the check before
    // it.
    emit window.findChild<QMenu *>(QStringLiteral("mnpView"))->aboutToShow();
    ASSERT_TRUE(code->isEnabled()) << "another view took the window";
    code->trigger();
    EXPECT_EQ(editor().Name, form(2)->Name());
    // The title names the form whose script is typed into.
    EXPECT_EQ(Globals::App().Forms()->CurId, form(2)->ID);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - ") + form(2)->Name() + QStringLiteral(" (")))
        << window.windowTitle().toStdString();
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(editor().GetLineNo(), 2);
    EXPECT_EQ(editor().GetColNo(), 1);
    // No form has this name, so the remembered place leads nowhere and the current form has to be
    // used instead.
    editor().LastName = QStringLiteral("Gone");
    form(1)->Activate(false, true);
    CodePaneMenus::viewCode();
    EXPECT_EQ(editor().Name, form(1)->Name()) << "the current form's script when the place is gone";
}

// A form just made is the current one: View > Code opens its script, under its name.
TEST_F(CodePaneWindowTest, ViewCodeOnANewFormOpensTheNewFormsScript)
{
    frmMain &window = Globals::frmMain();
    editor().Activate(form(1)->Name(), 2, 2, 0);
    window.menuItem(QStringLiteral("mnpViewForm"))->trigger();
    // The remembered place names form 1, so the test shows that a new form takes precedence over
    // it.
    ASSERT_EQ(editor().LastName, form(1)->Name());
    ProjectMenu::NewForm(window);
    ASSERT_EQ(Globals::App().Forms()->Count(), 3);
    const QString made = form(3)->Name();
    window.menuItem(QStringLiteral("mnpViewScript"))->trigger();
    EXPECT_EQ(editor().Name, made);
    EXPECT_EQ(control().Text(), form(3)->Script);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - ") + made + QStringLiteral(" ("))) << window.windowTitle().toStdString();
}

// The code pane is made when first reached: a window with a project that
// never showed code has none, and View > Code makes it and shows it where the
// other views stand, over the sheets and under the splitters.
TEST_F(CodePaneWindowTest, ViewCodeMakesTheCodePaneWhereTheViewsStand)
{
    frmMain &window = Globals::frmMain();
    window.show();
    // Asked through accessors that may return null, before editor() or control() is used, so that
    // the test does not depend on a pane made by its own checks.
    ASSERT_EQ(window.editorIfBuilt(), nullptr);
    ASSERT_EQ(Globals::ScriptEditorIfCreated(), nullptr);

    window.menuItem(QStringLiteral("mnpViewScript"))->trigger();
    codeedit::CodeEditControl *pane = window.editorIfBuilt();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(window.currentView(), pane);
    EXPECT_EQ(editor().Name, form(1)->Name());
    EXPECT_EQ(control().Text(), form(1)->Script);
    const QRect popup = window.widgetOf(window.ctrPopup)->geometry();
    // Two empty rectangles would be equal too, so the comparison below proves something only when
    // this one has a size.
    EXPECT_FALSE(popup.isEmpty());
    EXPECT_EQ(pane->geometry(), popup);

    // Qt keeps child widgets in stacking order, the topmost last, so a higher index means nearer
    // to the user.
    const QObjectList stack = window.clientArea()->children();
    EXPECT_GT(stack.indexOf(pane), stack.indexOf(window.widgetOf(window.ctrDocument)));
    EXPECT_LT(stack.indexOf(pane), stack.indexOf(window.imgSplitter));
    EXPECT_LT(stack.indexOf(pane), stack.indexOf(window.picSplitter));

    // Typing reaches the pane's handlers.
    control().SetCaretPos(0, 0);
    control().editor()->setFocus();
    QTest::keyClicks(control().editor(), QStringLiteral("x"));
    EXPECT_TRUE(form(1)->ScriptModified);
    // The accessor must hand out the pane already made and not a second one.
    EXPECT_EQ(window.ctrEditor(), pane);
}

} // namespace
