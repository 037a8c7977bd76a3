#include "SavedProjectFixture.h"

namespace {

class UndoSavePointTest : public SavedProjectFixture {};

// Two edits, the second undone (Edit > Undo): the first is still a change.
// Each command that saves writes it, and File > Exit asks for it first.
TEST_F(UndoSavePointTest, AnEditLeftByAnUndoIsSavedByEachCommand)
{
    struct Case {
        const char *what;
        const char *command;
        bool asks;
    };
    const Case cases[] = {
        {"File > Exit, Yes", "mnpFileExit", true},
        {"File > Save Project", "mnpFileSaveProject", false},
        {"File > Save Form", "mnpFileSaveForm", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case types its own texts over what the one before saved.
        const QString first = QStringLiteral("first%1").arg(++n);
        const QString second = QStringLiteral("second%1").arg(n);
        open();
        type(10, 4, first);
        type(12, 4, second);
        command("mnpEditUndo");
        ASSERT_NE(cell(12, 4), second);
        ASSERT_EQ(cell(10, 4), first);
        EXPECT_TRUE(Globals::App().Modified());
        if (c.asks)
            velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save Project "));
        command(c.command);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        open();
        EXPECT_EQ(cell(10, 4), first);
        EXPECT_NE(cell(12, 4), second);
    }
}

// The form is unchanged exactly where its state is the one loaded or saved:
// undone back to the file, redone to a save, but not undone past a save.
TEST_F(UndoSavePointTest, TheFormIsUnchangedOnlyAtTheStateLoadedOrSaved)
{
    type(10, 4, QStringLiteral("first"));
    type(12, 4, QStringLiteral("second"));
    command("mnpEditUndo");
    command("mnpEditUndo");
    EXPECT_EQ(cell(10, 4), QString());
    EXPECT_FALSE(Globals::App().Modified()) << "back at the state loaded";
    command("mnpEditRedo");
    EXPECT_TRUE(Globals::App().Modified());
    command("mnpFileSaveForm");
    EXPECT_FALSE(Globals::App().Modified());
    command("mnpEditUndo");
    EXPECT_TRUE(Globals::App().Modified()) << "undone past the save";
    command("mnpEditRedo");
    EXPECT_FALSE(Globals::App().Modified()) << "redone back to the save";
    // Nothing to ask: the window closes at once.
    command("mnpFileExit");
    EXPECT_FALSE(window().isVisible());
}

} // namespace
