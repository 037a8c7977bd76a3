#include "SavedProjectFixture.h"

#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"

#include <QFile>
#include <functional>

namespace {

class UndoSavePointTest : public SavedProjectFixture {
protected:
    static Form &current()
    {
        auto forms = Globals::App().Forms();
        return *forms->find(forms->CurId);
    }
    QByteArray file() const
    {
        QFile form(path(QStringLiteral("Form1.vmf")));
        return form.open(QIODevice::ReadOnly) ? form.readAll() : QByteArray();
    }
};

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

// Each command that writes the form makes what it wrote the save point: an
// Undo past it leaves the form changed, a Redo back to it unchanged.
TEST_F(UndoSavePointTest, WhatEachSaveWroteIsTheNewSavePoint)
{
    struct Case {
        const char *what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"File > Save Form", [] { command("mnpFileSaveForm"); }},
        {"File > Save Form As",
         [this] {
             velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Copy.vmf")));
             command("mnpFileSaveFormAs");
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case types its own text over what the one before saved.
        const QString typed = QStringLiteral("typed%1").arg(++n);
        open();
        type(10, 4, typed);
        c.save();
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_FALSE(current().Modified());
        command("mnpEditUndo");
        ASSERT_NE(cell(10, 4), typed);
        EXPECT_TRUE(current().Modified()) << "undone past the save";
        command("mnpEditRedo");
        ASSERT_EQ(cell(10, 4), typed);
        EXPECT_FALSE(current().Modified()) << "redone back to what the save wrote";
    }
}

// Undone back to the state loaded, a form that shows colours and formats is
// unchanged: what the designer sets to show it again after the Undo (the
// form's back colour, the selection's format) is no change of its own, and
// Exit closes without asking.
TEST_F(UndoSavePointTest, UndoneBackToTheFileAFormWithColoursIsUnchanged)
{
    struct Case {
        const char *what;
        std::function<void(Form &)> prepare;
    };
    const auto backColor = [](Form &form, int32_t color) {
        form.Settings()->Item(automation::Variant(QStringLiteral("BackColor")))->setValue(automation::Variant(color));
    };
    const Case cases[] = {
        {"a coloured cell",
         [](Form &) {
             design().SetActiveCell(5, 3);
             design().SetPattern(1, 0xFF, 0xFFFFFF);
         }},
        {"a number format", [](Form &) {
             design().SetActiveCell(6, 3);
             design().setNumberFormat(QStringLiteral("0.00"));
         }},
        {"the form's back colour, set on the sheet too",
         [&](Form &form) {
             design().setBackColor(0xC0C0C0);
             backColor(form, 0xC0C0C0);
         }},
        {"the form's back colour, in its setting only", [&](Form &form) { backColor(form, 0xA0FFA0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        c.prepare(current());
        command("mnpFileSaveForm");
        open();
        type(10, 4, QStringLiteral("typed"));
        command("mnpEditUndo");
        ASSERT_EQ(cell(10, 4), QString());
        EXPECT_FALSE(current().Modified());
        EXPECT_FALSE(Globals::App().Modified());
    }
    command("mnpFileExit");
    EXPECT_FALSE(window().isVisible());
}

// A field's definition and the form's settings live in stores outside the
// undo history, packed onto their sheets at a save. Changed and saved, they
// stay as the form shows them when an Undo brings back a workbook from before
// the save: the next save writes them, not that workbook's older sheets, and
// redoing back to the save leaves nothing to save.
TEST_F(UndoSavePointTest, AStoreSavedAndUndonePastStaysAsShown)
{
    struct Case {
        const char *what;
        std::function<void(Form &, const QString &)> change;
        std::function<QString(Form &)> read;
    };
    const auto fieldA = [](Form &form) { return form.Fields()->Item(automation::Variant(QStringLiteral("fldA"))); };
    const Case cases[] = {
        {"a field's property, as the inspector changes it",
         [&](Form &form, const QString &value) {
             fieldA(form)->DataField = value;
             form.Fields()->Modified = true;
         },
         [&](Form &form) { return fieldA(form)->DataField; }},
        {"a form setting", [](Form &form, const QString &value) { form.setCaption(value); },
         [](Form &form) { return form.Caption(); }},
    };
    type(2, 2, QStringLiteral("[fldA]"));
    command("mnpFileSaveForm");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString value = QStringLiteral("after%1").arg(++n);
        open();
        type(10, 4, QStringLiteral("first%1").arg(n));
        c.change(current(), value);
        command("mnpFileSaveForm");
        const QByteArray saved = file();
        command("mnpEditUndo");
        ASSERT_EQ(cell(10, 4), QString());
        EXPECT_TRUE(Globals::App().Modified()) << "undone past the save";
        EXPECT_EQ(c.read(current()), value) << "the store is not undone";
        command("mnpEditRedo");
        EXPECT_FALSE(Globals::App().Modified()) << "redone back to the save";
        EXPECT_EQ(file(), saved);
        command("mnpEditUndo");
        command("mnpFileSaveForm");
        open();
        EXPECT_EQ(cell(10, 4), QString());
        EXPECT_EQ(c.read(current()), value) << "the save after the undo wrote an older sheet";
    }
}

} // namespace
