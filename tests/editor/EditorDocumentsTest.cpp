/*
 * Drives the script editor object the way the menus and the project do: it opens a document, types
 * into the control, then saves or switches away and looks at what reached the form, module or
 * file. Mode tells the kinds apart: 1 is a script file, 2 a form's script, 3 a module's script,
 * and 0 means that nothing is shown. Typing raises the control's Change, which marks the project
 * item, while Save copies the text back and clears the control's Modified flag. Answers to message
 * boxes and file dialogs are queued in the responder before the call that raises them, in the
 * order in which they will be asked.
 */
#include "EditorFixture.h"

#include "project/Module.h"
#include "project/Modules.h"

#include "codeedit/EditorCommand.h"
#include "ui/Prompt.h"

#include <QSignalSpy>

using ui::Prompt;

namespace {

class EditorDocumentsTest : public EditorFixture {};

// Flattens the variant that GetListProcedures returns, so that a whole list can be compared at
// once. A variant that is no array gives an empty list.
QStringList texts(const automation::Variant &list)
{
    QStringList result;
    if (list.isArray())
        for (const automation::Variant &item : list.array().elements())
            result << item.toString();
    return result;
}

// Lines and columns count from 0: range(2, 1, 4, 1) in the six-line text below runs from the
// middle of "c1" to the middle of "e3".
codeedit::CodeSenseRange range(int l1, int c1, int l2, int c2)
{
    return {l1, c1, l2, c2};
}

TEST_F(EditorDocumentsTest, CommentAndUncommentTreatTheSelectedLines)
{
    struct Case {
        const char *name;
        QString text;
        codeedit::CodeSenseRange selection;
        bool comment;
        QString expected;
    };
    const QString five = QStringLiteral("a\r\nb\r\nc1\r\nd2\r\ne3\r\nf\r\n");
    const QList<Case> cases = {
        {"middle of 3 to middle of 5 comments 3 and 4", five, range(2, 1, 4, 1), true,
         QStringLiteral("a\r\nb\r\n'c1\r\n'd2\r\ne3\r\nf\r\n")},
        {"ending on the last line comments it", QStringLiteral("a\nb\nc"), range(1, 0, 2, 1), true,
         QStringLiteral("a\n'b\n'c")},
        {"inside one line that is not the last comments nothing", five, range(1, 0, 1, 1), true, five},
        {"blanks before the mark stay", QStringLiteral("  'x = 1\nz"), range(0, 0, 1, 0), false,
         QStringLiteral("  x = 1\nz")},
        {"a tab before the mark is left", QStringLiteral("\t'x\nz"), range(0, 0, 1, 0), false,
         QStringLiteral("\t'x\nz")},
        {"no mark first is left", QStringLiteral("x 'y\nz"), range(0, 0, 1, 0), false, QStringLiteral("x 'y\nz")},
    };
    editor().Activate(form(1)->Name(), 2, 0, 0);
    for (const Case &c : cases) {
        control().setText(c.text);
        // The selection comes after the text, since its line and column numbers refer to the new
        // content.
        control().SetSel(c.selection, true);
        // The spy is made only now, so that it counts the signals of the command and not those of
        // filling the control.
        QSignalSpy changes(&control(), &codeedit::CodeEditControl::Change);
        c.comment ? editor().CommentsSelection() : editor().UnCommentsSelection();
        EXPECT_EQ(control().Text(), c.expected) << c.name;
        // Cases that expect the text unchanged skip this block, as there is no step of theirs to
        // undo.
        if (c.expected != c.text) {
            // Two lines get their mark in the first case, yet listeners hear of a single change.
            EXPECT_EQ(changes.count(), 1) << c.name;
            control().ExecuteCmd(codeedit::CmdUndo);
            EXPECT_EQ(control().Text(), c.text) << c.name << ": one undo step";
        }
    }
}

TEST_F(EditorDocumentsTest, FormScriptIsLoadedUntouchedAndWrittenBackWhenEdited)
{
    const QString name = form(2)->Name();
    form(2)->Activate(false, true); // Change marks the current form's script
    // Cleared by hand, so that a set flag further down can only come from the typing.
    form(2)->ScriptModified = false;
    form(2)->ScriptEditLastLine = 1;
    form(2)->ScriptEditLastCol = 2;
    editor().Activate(name, 2, 0, 0);
    EXPECT_TRUE(editor().Active());
    EXPECT_EQ(control().Text(), form(2)->Script);
    EXPECT_EQ(editor().GetLineNo(), 1) << "the remembered caret";
    EXPECT_EQ(editor().GetColNo(), 2);
    EXPECT_FALSE(control().Modified()) << "loading is no edit";

    // Untouched: saving writes nothing back, so the project asks nothing.
    EXPECT_TRUE(editor().Save());
    EXPECT_FALSE(form(2)->ScriptModified);

    // An empty range at 0, 0 inserts in front of the old text without replacing any of it.
    control().ReplaceText(QStringLiteral("x = 1\r\n"), {0, 0});
    EXPECT_TRUE(form(2)->ScriptModified) << "Change marks the current form";
    EXPECT_TRUE(control().Modified());
    EXPECT_TRUE(editor().Save());
    // The old first line must follow the typed one, which shows that the whole text is written
    // back and not just the edit.
    EXPECT_TRUE(form(2)->Script.startsWith(QStringLiteral("x = 1\r\n'two")));
    EXPECT_FALSE(control().Modified());
}

// The editor finds what it shows by its runtime key: a form or module renamed
// meanwhile gets the edits under its new name; one removed meanwhile gets
// nothing, and the save is done all the same (no message, no question
// again at the next switch).
TEST_F(EditorDocumentsTest, SaveFollowsARenamedDocumentAndPassesOverARemovedOne)
{
    ASSERT_TRUE(Globals::App().Modules()->Create());
    // The reference is held across the loop, so the module stays reachable after its name has
    // changed.
    auto module = Globals::App().Modules()->Item(automation::Variant(int32_t(1)));
    module->Script = QStringLiteral("'module\r\n");
    module->ScriptModified = false;
    struct Case {
        const char *name;
        qint16 mode;
        bool remove;
    };
    // The removing cases come last, because form 2 and the module have left the project after them
    // and the renaming cases still need both.
    for (const Case &c : {Case{"renamed form", 2, false}, Case{"renamed module", 3, false},
                          Case{"removed form", 2, true}, Case{"removed module", 3, true}}) {
        SCOPED_TRACE(c.name);
        const bool isForm = c.mode == 2;
        editor().Activate(isForm ? form(2)->Name() : module->Name(), c.mode, 0, 0);
        // Taken before the renaming, to give the item its old name back at the end of the case.
        const QString original = isForm ? form(2)->Name() : module->Name();
        control().ReplaceText(QStringLiteral("typed\r\n"), {0, 0});
        // The prompts so far are counted first, so the comparison after Save sees only what Save
        // itself would ask or say.
        const qsizetype asked = velmotest::responder().prompts().size();
        if (c.remove) {
            isForm ? Globals::App().Forms()->Delete(automation::Variant(int32_t(2)))
                   : Globals::App().Modules()->Delete(automation::Variant(int32_t(1)));
        } else {
            isForm ? form(2)->setName(QStringLiteral("Renamed")) : module->setName(QStringLiteral("Renamed"));
        }
        EXPECT_TRUE(editor().Save());
        EXPECT_EQ(velmotest::responder().prompts().size(), asked) << "nothing is said";
        EXPECT_FALSE(control().Modified());
        // After a removal there is no item left to look up, so the script and name checks are for
        // renamed ones only.
        if (!c.remove) {
            const QString &script = isForm ? form(2)->Script : module->Script;
            EXPECT_TRUE(script.startsWith(QStringLiteral("typed\r\n"))) << script.toStdString();
            EXPECT_EQ(editor().Name, QStringLiteral("Renamed"));
            isForm ? form(2)->setName(original) : module->setName(original);
        }
        EXPECT_FALSE(form(1)->Script.contains(QStringLiteral("typed"))) << "no other document takes the text";
        // The next switch asks nothing: the pane is saved.
        editor().Activate(form(1)->Name(), 2, 0, 0);
        EXPECT_EQ(editor().Name, form(1)->Name());
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
}

// Text typed into the old project's script must not land in, or be reported
// missing from, the new project.
TEST_F(EditorDocumentsTest, ANewProjectLeavesThePaneShowingNoScript)
{
    editor().Activate(form(1)->Name(), 2, 0, 0);
    // Leaves the pane modified, so that creating the project meets unsaved text.
    control().ReplaceText(QStringLiteral("unsaved"), {0, 0});
    Globals::App().Create();
    EXPECT_EQ(editor().Mode, 0);
    EXPECT_TRUE(editor().Name.isEmpty());
    EXPECT_TRUE(control().Text().isEmpty());
    EXPECT_FALSE(control().Modified());
    // The undo history has to go with the text; otherwise an undo could bring the old project's
    // script back into the pane.
    EXPECT_FALSE(control().CanUndo());
    EXPECT_TRUE(editor().Save()) << "nothing to write back, nothing said";
    // The form is looked up again here, so this is the first form of the new project and not the
    // one that was edited.
    EXPECT_FALSE(form(1)->ScriptModified);
}

TEST_F(EditorDocumentsTest, ScriptFilesAreOpenedSavedAndCopied)
{
    writeFile(QStringLiteral("a.vms"), "Sub A()\r\nEnd Sub\r\n");
    editor().Mode = 1;
    // Load without a name asks for the file, so the answer must be waiting before the call.
    velmotest::responder().expectFile(Prompt::Kind::OpenFile, home.filePath(QStringLiteral("a.vms")));
    EXPECT_TRUE(editor().Load());
    EXPECT_EQ(editor().Name, home.filePath(QStringLiteral("a.vms")));
    EXPECT_EQ(Globals::frmMain().Caption(), QStringLiteral("Velmora (") + editor().Name + QStringLiteral(")"));

    // A missing file is said and leaves the document.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File 'nothere.vms' not found"));
    // With a name given, Load goes straight to the file and opens no dialog.
    EXPECT_FALSE(editor().Load(QStringLiteral("nothere.vms")));
    EXPECT_EQ(editor().Name, home.filePath(QStringLiteral("a.vms")));

    control().ReplaceText(QStringLiteral("'x\r\n"), {0, 0});
    EXPECT_TRUE(editor().Save());
    // Compared as raw bytes, so a changed line ending would show up too.
    EXPECT_EQ(readFile(QStringLiteral("a.vms")), "'x\r\nSub A()\r\nEnd Sub\r\n");

    // Save As over an existing file asks; No writes nothing.
    writeFile(QStringLiteral("b.vms"), "old");
    velmotest::responder().expectFile(Prompt::Kind::SaveFile, home.filePath(QStringLiteral("b.vms")));
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("already exists.Overwrite?"));
    EXPECT_FALSE(editor().SaveAs());
    EXPECT_EQ(readFile(QStringLiteral("b.vms")), "old");
    // A cancelled dialog ends SaveAs before the overwrite question, hence a single queued answer.
    velmotest::responder().expectCancel(Prompt::Kind::SaveFile);
    EXPECT_FALSE(editor().SaveAs());

    // A write that fails is said; the text stays unsaved.
    control().ReplaceText(QStringLiteral("'y\r\n"), {0, 0});
    // Name is where Save writes, so pointing it into a folder that does not exist makes the write
    // fail.
    editor().Name = home.filePath(QStringLiteral("missing/dir/c.vms"));
    velmotest::responder().expectMsgBox(ui::vbOK);
    EXPECT_FALSE(editor().Save());
    EXPECT_TRUE(control().Modified());

    // A form's script saved as a file is a copy: the editor stays on the form.
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("Save changes to"));
    // The failed save left the pane modified, so switching asks first; the queued No drops that
    // text and lets the form open.
    editor().Activate(form(1)->Name(), 2, 0, 0);
    control().ReplaceText(QStringLiteral("'z\r\n"), {0, 0});
    // A path passed in replaces the file dialog, and as copy.vms does not exist yet, there is no
    // overwrite question either.
    EXPECT_TRUE(editor().SaveAs(home.filePath(QStringLiteral("copy.vms"))));
    EXPECT_EQ(editor().Name, form(1)->Name());
    // The form itself has not received the edit, so the pane must go on counting as unsaved.
    EXPECT_TRUE(control().Modified());
    EXPECT_TRUE(readFile(QStringLiteral("copy.vms")).startsWith("'z\r\n'one"));
}

// SaveModified returns true when the caller may go on and false when it must stop. Activate asks
// through the same question before it leaves a document, so both ways in are tried.
TEST_F(EditorDocumentsTest, SaveModifiedAnswers)
{
    editor().Activate(form(1)->Name(), 2, 0, 0);
    EXPECT_TRUE(editor().SaveModified()) << "nothing changed: no question";
    control().ReplaceText(QStringLiteral("'edit\r\n"), {0, 0});

    velmotest::responder().expectMsgBox(ui::vbCancel, QStringLiteral("Save changes to ") + form(1)->Name());
    editor().Activate(form(2)->Name(), 2, 0, 0);
    EXPECT_EQ(editor().Name, form(1)->Name()) << "Cancel leaves the document";

    velmotest::responder().expectMsgBox(ui::vbNo);
    // No lets the caller go on but does not clear the modified state: the same edit is asked about
    // once more below, and Yes then writes it to form 1.
    EXPECT_TRUE(editor().SaveModified());

    velmotest::responder().expectMsgBox(ui::vbYes);
    editor().Activate(form(2)->Name(), 2, 0, 0);
    EXPECT_TRUE(form(1)->Script.startsWith(QStringLiteral("'edit")));
    EXPECT_EQ(editor().Name, form(2)->Name());

    // An untitled file's Yes goes through Save As; its Cancel stops the caller.
    editor().Mode = 1;
    // Create in file mode starts an empty document under a placeholder name, which has no file
    // behind it yet.
    editor().Create();
    EXPECT_EQ(editor().Name, QStringLiteral("Untitled.vms"));
    control().ReplaceText(QStringLiteral("x"), {0, 0});
    // Two answers are needed in this order: Yes to the question, then Cancel in the file dialog
    // that Yes leads to.
    velmotest::responder().expectMsgBox(ui::vbYes);
    velmotest::responder().expectCancel(Prompt::Kind::SaveFile);
    EXPECT_FALSE(editor().SaveModified());
    velmotest::responder().expectCancel(Prompt::Kind::SaveFile);
    EXPECT_FALSE(editor().Save()) << "a cancelled Save As is no save";
    EXPECT_TRUE(control().Modified());
}

TEST_F(EditorDocumentsTest, ActivateFindsTheDocument)
{
    form(1)->ScriptEditLastLine = 2;
    // Without arguments the editor takes the project's current form, which the fixture has set to
    // form 1.
    editor().Activate();
    EXPECT_EQ(editor().Mode, 2);
    EXPECT_EQ(editor().Name, form(1)->Name()) << "the current form";
    EXPECT_EQ(editor().GetLineNo(), 2);

    editor().Activate(form(2)->Name(), 2, 1, 3);
    EXPECT_EQ(editor().GetLineNo(), 1) << "Line above 0 wins over the remembered place";
    EXPECT_EQ(editor().GetColNo(), 3);

    // A library form's script is not edited: the first form's opens and becomes current.
    form(2)->Lib = QStringLiteral("lib.vmx");
    // The same call opened form 2 a moment ago; only the Lib value set since then turns it away.
    editor().Activate(form(2)->Name(), 2, 0, 0);
    EXPECT_EQ(editor().Name, form(1)->Name());
    // The project's current form has to move along with the pane, because Change marks the current
    // form's script as modified.
    EXPECT_EQ(Globals::App().Forms()->CurId, Globals::App().Forms()->GetIDbyName(form(1)->Name()));
}

TEST_F(EditorDocumentsTest, ModuleScriptsAreEditedThroughTheirModule)
{
    auto modules = Globals::App().Modules();
    ASSERT_TRUE(modules->Create());
    // Create makes the new module the current one, so CurId leads to it.
    auto module = modules->Item(automation::Variant(modules->CurId));
    module->Script = QStringLiteral("Function F()\r\nEnd Function\r\n");
    editor().Activate(module->Name(), 3, 0, 0);
    EXPECT_EQ(control().Text(), module->Script);
    control().ReplaceText(QStringLiteral("'m\r\n"), {0, 0});
    // Change marks the module in mode 3 just as it marks the form in mode 2, already before any
    // save.
    EXPECT_TRUE(module->ScriptModified);
    EXPECT_TRUE(editor().Save());
    EXPECT_TRUE(module->Script.startsWith(QStringLiteral("'m\r\n")));
}

// GetListProcedures answers in four ways: an empty variant for an empty text, one empty string for
// a text without procedures, the headings in order of appearance, or a single entry starting with
// "?" for a syntax error.
TEST_F(EditorDocumentsTest, ProcedureListsAndCaretToAProcedure)
{
    editor().Activate(form(1)->Name(), 2, 0, 0);
    control().setText(QString());
    EXPECT_TRUE(editor().GetListProcedures().isEmpty());
    control().setText(QStringLiteral("' only a comment\r\n"));
    EXPECT_EQ(texts(editor().GetListProcedures()), QStringList{QString()});
    control().setText(QStringLiteral("Sub A()\r\nEnd Sub\r\nFunction B()\r\nEnd Function\r\n"));
    EXPECT_EQ(texts(editor().GetListProcedures()), (QStringList{"Sub A", "Function B"}));
    control().setText(QStringLiteral("Sub A()\r\nIf\r\nEnd Sub\r\n"));
    const QStringList error = texts(editor().GetListProcedures());
    // Stops the test here if the list is empty, as the next lines read its first entry.
    ASSERT_EQ(error.size(), 1);
    EXPECT_TRUE(error[0].startsWith('?'));
    EXPECT_TRUE(error[0].endsWith(QStringLiteral(" in Line 2"))) << error[0].toStdString();

    control().setText(QStringLiteral("x\r\nCall GoNext\r\nSub Go()\r\n"));
    EXPECT_TRUE(editor().SetCaretPosProc(QStringLiteral("go")));
    EXPECT_EQ(editor().GetLineNo(), 1) << "any line that mentions the name";
    EXPECT_FALSE(editor().SetCaretPosProc(QStringLiteral("Nowhere")));
    // A search that finds nothing leaves the caret where the last one put it.
    EXPECT_EQ(editor().GetLineNo(), 1);
}

} // namespace
