/*
 * Drives a shown CodeEditControl through its methods, through key, mouse and drag events and
 * through its dialogs, then checks the text, the caret, the marks and the order of its signals.
 * The tests share the control and the key and type helpers inherited from ShownEditorTest.
 * Languages and hot keys belong to state shared between controls, so some tests reach them through
 * CodeSenseGlobals or CodeSenseLibrary. Dialogs and message boxes are answered by handlers that
 * must be queued with velmotest::responder() before the command that opens them. Signals that the
 * control delays need a call of processEvents before they can be checked.
 */
#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeMemberList.h"
#include "codeedit/CodeSenseGlobals.h"
#include "codeedit/CodeSenseLibrary.h"
#include "codeedit/CodeTip.h"
#include "codeedit/EditorCommand.h"
#include "codeedit/EditorOptionsDialog.h"
#include "codeedit/FindReplaceDialog.h"
#include "codeedit/HotKeyTable.h"
#include "codeedit/MemberListPopup.h"

#include "ShownEditorTest.h"
#include "TestSupport.h"
#include "ui/VbConstants.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace codeedit;

namespace {

class CodeEdit : public ShownEditorTest {
protected:
    // Reads the end of the ordered selection. With nothing selected that is the caret, but after a
    // backwards selection it is the far end, not the place where the caret stands.
    CodeSensePosition caret() const
    {
        const CodeSenseRange r = control->GetSel(true);
        return {r.EndLineNo, r.EndColNo};
    }
};

TEST_F(CodeEdit, LinesSelectionAndRangesCountCharacters)
{
    // "ä" takes two bytes in UTF-8 but must count as one column, so "b" starts at column 1. The
    // mixed line ends must each count as one break.
    control->setText(QStringLiteral("äb\r\ncd\r\nef"));
    EXPECT_EQ(control->LineCount(), 3);
    EXPECT_EQ(control->GetLine(0), QStringLiteral("äb"));
    // Lines are counted from 0, so 3 is one past the last and gives an empty text.
    EXPECT_EQ(control->GetLine(3), QString());

    // Selected backwards: GetSel(False) keeps the user's direction.
    control->SetSel(CodeSenseRange{2, 1, 0, 1});
    EXPECT_EQ(control->SelText(), QStringLiteral("b\r\ncd\r\ne"));
    EXPECT_EQ(control->GetSel(false), (CodeSenseRange{2, 1, 0, 1}));
    // True puts the two ends in document order.
    EXPECT_EQ(control->GetSel(true), (CodeSenseRange{0, 1, 2, 1}));
    EXPECT_EQ(control->GetTextRange({0, 0, 0, 2}), QStringLiteral("äb"));

    // No range means no selection.
    control->SetSel(std::nullopt);
    EXPECT_EQ(control->SelText(), QString());
    // Columns beyond the line end stop at the end; lines beyond the text at the last.
    control->SetCaretPos(0, 40);
    EXPECT_EQ(caret(), (CodeSensePosition{0, 2}));
    control->SetCaretPos(9, 1);
    EXPECT_EQ(caret(), (CodeSensePosition{2, 1}));
    // The word is taken only up to the caret: at column 1 of "ef" it is "e".
    EXPECT_EQ(control->CurrentWord(), QStringLiteral("e"));
}

TEST_F(CodeEdit, InsertionsKeepCaretAndSelectionWhereTheProgramExpects)
{
    control->setText(QStringLiteral("select x"));
    control->SetCaretPos(0, 7);
    // Inserts at the caret and leaves the caret in front of the new text, at column 7.
    control->EditorCall58(QStringLiteral("abc"));
    EXPECT_EQ(control->Text(), QStringLiteral("select abcx"));
    EXPECT_EQ(caret(), (CodeSensePosition{0, 7}));

    control->SetSel(CodeSenseRange{0, 0, 0, 6});
    // The insertion point lies behind the selection, columns 0 to 6, which must stay selected.
    control->ReplaceText(QStringLiteral("T."), CodeSensePosition{0, 7});
    EXPECT_EQ(control->Text(), QStringLiteral("select T.abcx"));
    EXPECT_EQ(control->SelText(), QStringLiteral("select"));

    control->SetCaretPos(0, 0);
    // Unlike the insertion above, this one moves the caret behind the new text, from column 0 to
    // 3.
    control->InsertTemplateText(QStringLiteral("-- "));
    EXPECT_EQ(caret(), (CodeSensePosition{0, 3}));
}

TEST_F(CodeEdit, IndentAndOutdentTheSelectedLines)
{
    // The selection is given as first line, first column, last line, last column.
    struct Case {
        QString text;
        CodeSenseRange selection;
        int command;
        bool expandTabs;
        QString expected;
    };
    // A level is one tab, or two spaces when tabs are expanded at tab size 2. With an empty
    // selection the caret's line is indented. Outdenting takes away one leading tab or two spaces
    // and leaves a line without indent, such as "c", as it is.
    const QList<Case> cases{
        {"a\nb\nc", {0, 0, 1, 1}, CmdIndent, false, "\ta\n\tb\nc"},
        {"a\nb\nc", {0, 0, 2, 0}, CmdIndent, false, "\ta\n\tb\nc"}, // line the selection ends at column 0 stays
        {"a\nb", {1, 0, 1, 0}, CmdIndent, true, "a\n  b"},
        {"\ta\n  b\nc", {0, 1, 2, 1}, CmdUnindent, false, "a\nb\nc"},
    };
    for (const Case &c : cases) {
        // Every case uses the same control, so each option that affects the result is set again
        // before the text.
        control->setTabSize(2);
        control->setExpandTabs(c.expandTabs);
        control->setText(c.text);
        control->SetSel(c.selection);
        control->ExecuteCmd(c.command);
        EXPECT_EQ(control->Text(), c.expected) << c.text.toStdString() << " cmd " << c.command;
    }
}

// Commenting as the program does it: select a line, replace it by the new text.
TEST_F(CodeEdit, LineReplacementCommentsAndUncommentsLines)
{
    control->setText(QStringLiteral("a = 1\r\n  'b\r\nc"));
    // Call 56 selects the line and call 51 puts the new text in place of that range. The line
    // break is not part of the selection, or the lines would run together in the expected text.
    const auto rewrite = [&](int line, const QString &text) {
        control->EditorCall56(line, false);
        control->EditorCall51(text, control->GetSel(true));
    };
    rewrite(0, "'" + control->GetLine(0));
    rewrite(1, QStringLiteral("  b"));
    EXPECT_EQ(control->Text(), QStringLiteral("'a = 1\r\n  b\r\nc"));
    control->ExecuteCmd(CmdUndo);
    EXPECT_EQ(control->GetLine(1), QStringLiteral("  'b"));
}

TEST_F(CodeEdit, ClearingAndStartingANewDocument)
{
    control->setText(QStringLiteral("one\ntwo"));
    // Cleared first, so that the check below shows that dropping the undo history leaves the flag
    // alone.
    control->setModified(false);
    control->EditorCall70();
    EXPECT_FALSE(control->CanUndo());
    EXPECT_EQ(control->Text(), QStringLiteral("one\ntwo"));
    EXPECT_FALSE(control->Modified());

    control->ExecuteCmd(CmdSelectAll, 0);
    // Deletes the selection as an ordinary edit: it sets Modified and can be undone, unlike the
    // call above, which empties the undo history.
    control->EditorCall57();
    control->SetSel(std::nullopt, true);
    EXPECT_EQ(control->Text(), QString());
    EXPECT_EQ(control->SelText(), QString());
    EXPECT_TRUE(control->Modified());
    EXPECT_TRUE(control->CanUndo());
}

TEST_F(CodeEdit, MarksFollowEditsAndBookmarksAreNotLineStyles)
{
    control->setText(QStringLiteral("a\nb\nc\nd\ne"));
    control->SetLineStyle(2, LineBreakpoint);
    control->setHighlightedLine(3);
    control->SetDivider(1, true);
    control->SetCaretPos(2, 0);
    control->ExecuteCmd(CmdBookmarkToggle);

    // Adds two lines at the top, so every mark must move down by two: the breakpoint and the
    // bookmark from 2 to 4, the highlight from 3 to 5 and the divider from 1 to 3.
    control->ReplaceText(QStringLiteral("x\ny\n"), CodeSensePosition{0, 0});
    EXPECT_EQ(control->GetLineStyle(4), LineBreakpoint);
    EXPECT_EQ(control->GetLineStyle(2), 0);
    EXPECT_EQ(control->HighlightedLine(), 5);
    EXPECT_TRUE(control->GetDivider(3));
    EXPECT_TRUE(control->IsBookmark(4));

    control->SetLineStyle(4, 0); // clearing every breakpoint keeps the bookmark
    EXPECT_TRUE(control->IsBookmark(4));
    control->SetCaretPos(0, 0);
    control->ExecuteCmd(CmdBookmarkNext);
    EXPECT_EQ(caret().LineNo, 4);
    control->ExecuteCmd(CmdBookmarkClearAll);
    EXPECT_FALSE(control->IsBookmark(4));

    // -1 stands for no highlighted line, and setting a new text must not bring one back.
    control->setHighlightedLine(-1);
    EXPECT_EQ(control->HighlightedLine(), -1);
    control->setText(QString());
    EXPECT_EQ(control->HighlightedLine(), -1);
}

TEST_F(CodeEdit, TypingRaisesKeyDownKeyPressThenChange)
{
    QStringList events;
    QObject::connect(control.get(), &CodeEditControl::KeyDown, [&](int code, int shift, bool &) {
        events << QStringLiteral("KeyDown %1/%2").arg(code).arg(shift);
    });
    // Records the text as well, to show that KeyPress comes before the character is inserted: the
    // text is still empty then, and holds "a" at Change.
    QObject::connect(control.get(), &CodeEditControl::KeyPress, [&](int &ch) {
        events << QStringLiteral("KeyPress %1 text=%2").arg(ch).arg(control->Text());
    });
    QObject::connect(control.get(), &CodeEditControl::Change, [&] { events << QStringLiteral("Change ") + control->Text(); });

    // KeyDown gives the key code, 65 for the A key, and KeyPress the character, 97 for a small
    // "a".
    key(Qt::Key_A);
    EXPECT_EQ(events, (QStringList{"KeyDown 65/0", "KeyPress 97 text=", "Change a"}));

    // A handler that sets the result keeps the key from the editor.
    events.clear();
    // Runs after the recording handler, which is still connected. That is why the KeyDown of B is
    // logged although neither KeyPress nor Change follows.
    QObject::connect(control.get(), &CodeEditControl::KeyDown, [](int code, int, bool &result) { result = code == 66; });
    key(Qt::Key_B);
    EXPECT_EQ(events, (QStringList{"KeyDown 66/0"}));
    EXPECT_EQ(control->Text(), QStringLiteral("a"));
}

TEST_F(CodeEdit, KeyPressCanSwallowOrReplaceTheCharacter)
{
    // The character is passed by reference: 0 drops it, and another value is inserted in its
    // place.
    QObject::connect(control.get(), &CodeEditControl::KeyPress, [](int &ch) {
        if (ch == 'x')
            ch = 0;
        else if (ch == 'y')
            ch = 'Y';
    });
    type(QStringLiteral("axy"));
    // Tab has to reach the editor as a character and not move the focus to another widget.
    key(Qt::Key_Tab);
    EXPECT_EQ(control->Text(), QStringLiteral("aY\t"));
}

TEST_F(CodeEdit, ApplyingSettingsNeverCountsAsAnEdit)
{
    int changes = 0;
    QObject::connect(control.get(), &CodeEditControl::Change, [&] { ++changes; });
    control->setText(QStringLiteral("Dim x ' note"));
    // Lets notifications still waiting from setText arrive before the counter is reset, or they
    // would be counted against the settings.
    QCoreApplication::processEvents();
    changes = 0;
    control->setModified(false);

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    EXPECT_TRUE(control->setEditorFont(font));
    EXPECT_TRUE(control->SetColor(ColorWindow, -2147483643));
    EXPECT_TRUE(control->SetFontStyle(2, 3));
    // Switching the colouring off and on restyles the whole text, which must not pass for a change
    // of its content.
    control->setColorSyntax(false);
    control->setColorSyntax(true);
    control->setLineNumbering(true);
    control->setLineNumberStart(0);
    control->setLineNumberStyle(NumbersHex);
    control->setTabSize(8);
    control->setLanguage(QStringLiteral("SQL"));
    // A delayed Change would otherwise arrive only after the checks and go unseen.
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->Modified());
    EXPECT_EQ(changes, 0);
}

TEST_F(CodeEdit, PropertiesReadBackWhatWasSet)
{
    // Colours keep their exact value, also a negative system colour.
    for (const qint32 value : {qint32(-2147483643), qint32(0x00123456), qint32(0)}) {
        // These are items that accept a colour. The last value tried is 0, which must read back as
        // a real colour and not as "not set".
        for (const int item : {0, 1, 2, 3, 4, 9, 17, 26, 27, 28, 29, 30}) {
            ASSERT_TRUE(control->SetColor(item, value));
            EXPECT_EQ(control->GetColor(item), value) << item;
        }
    }
    // Items outside the accepted ones are refused with False: 18 has no colour here, and 7 has no
    // font style.
    EXPECT_FALSE(control->SetColor(18, 5));
    EXPECT_FALSE(control->SetFontStyle(7, 1));
    for (const int item : {0, 1, 2, 3, 4, 5, 6, 11}) {
        ASSERT_TRUE(control->SetFontStyle(item, 5));
        EXPECT_EQ(control->GetFontStyle(item), 5);
    }

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    font.setItalic(true);
    control->setEditorFont(font);
    // Setting a pixel size makes Qt report a point size of -1. The control refuses such a font and
    // keeps the earlier one, as the next checks show.
    QFont sizedInPixels = font; // no point size at all
    sizedInPixels.setPixelSize(12);
    EXPECT_FALSE(control->setEditorFont(sizedInPixels));
    EXPECT_EQ(control->Font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(control->Font().pointSizeF(), 10.5);
    EXPECT_TRUE(control->Font().italic());

    for (const char *name : {"ColorSyntax", "NormalizeCase", "LineNumbering", "SmoothScrolling", "DisplayLeftMargin",
                             "VScrollVisible", "HScrollVisible", "EnableColumnSelection", "EnableDragDrop",
                             "EnableHSplitter", "EnableVSplitter", "LineToolTips", "EnableCRLF", "ExpandTabs",
                             "Overtype", "OvertypeCaret", "ReadOnly"}) {
        // Going through true, false and true makes each property change both ways, whatever its
        // default is. setProperty returns false for a name that is not a declared property, so a
        // missing one stops the test.
        for (const bool value : {true, false, true}) {
            ASSERT_TRUE(control->setProperty(name, value)) << name;
            EXPECT_EQ(control->property(name).toBool(), value) << name;
        }
    }
    for (const char *name : {"AutoIndentMode", "BorderStyle", "LineNumberStart", "LineNumberStyle", "TabSize"}) {
        // The order matters for the end of the test: 2 comes last, and TabSize must still be 2
        // after 0 has been refused.
        for (const int value : {3, 1, 2}) {
            ASSERT_TRUE(control->setProperty(name, value)) << name;
            EXPECT_EQ(control->property(name).toInt(), value) << name;
        }
    }
    control->setTabSize(0); // refused
    EXPECT_EQ(control->TabSize(), 2);
}

TEST_F(CodeEdit, LanguagesComeFromTheSharedList)
{
    // Works on the list that all controls read, so a language removed here can no longer be chosen
    // in the control.
    CodeSenseGlobals globals;
    for (const char *name : {"C/C++", "Java", "HTML", "XML", "Pascal"})
        globals.UnregisterLanguage(QString::fromLatin1(name));
    // The name is matched without regard to case, and Language then gives the registered spelling.
    // A refused name leaves the current language in place.
    EXPECT_TRUE(control->setLanguage(QStringLiteral("sql")));
    EXPECT_EQ(control->Language(), QStringLiteral("SQL"));
    EXPECT_FALSE(control->setLanguage(QStringLiteral("Pascal")));
    EXPECT_EQ(control->Language(), QStringLiteral("SQL"));
}

TEST_F(CodeEdit, CaretTextKindTellsStringsAndCommentsFromCode)
{
    // The kind is 1 for code and 3 for text inside a string or a comment.
    struct Case {
        QString language;
        QString text;
        int line;
        int col;
        int kind;
    };
    const QList<Case> cases{
        {"Basic", "x = \"ab", 0, 6, 3},     {"Basic", "x = \"ab\" + y", 0, 8, 1}, {"Basic", "x = 1 ' note", 0, 10, 3},
        {"Basic", "App.Run(", 0, 8, 1},     {"SQL", "/* a\nb */ c\nd", 1, 1, 3}, {"SQL", "/* a\nb */ c\nd", 1, 6, 1},
        {"SQL", "select 'a", 0, 9, 3},
    };
    for (const Case &c : cases) {
        // The language comes first, because the same text is split into strings and comments by
        // its rules.
        control->setLanguage(c.language);
        control->setText(c.text);
        control->SetCaretPos(c.line, c.col);
        EXPECT_EQ(control->CaretTextKind(), c.kind) << c.text.toStdString() << " @" << c.col;
    }
}

TEST_F(CodeEdit, NormalizeCaseRecasesAKeywordWhenTheWordEnds)
{
    control->setNormalizeCase(true);
    // The space after the first "dim" ends the word and triggers the change to "Dim". The second
    // one stands in a comment and keeps its case.
    type(QStringLiteral("dim x 'dim"));
    EXPECT_EQ(control->Text(), QStringLiteral("Dim x 'dim"));
}

TEST_F(CodeEdit, HotKeysComeFromTheSharedTable)
{
    // Created before the table is replaced, to show that the new keys also reach controls that
    // already exist.
    auto other = std::make_unique<CodeEditControl>();
    HotKeyTable table; // only F5: toggle bookmark; Ctrl+Z is unbound now
    table.bind(116, 0, CmdBookmarkToggle);
    CodeSenseGlobals globals;
    // The bytes replace the whole table and add nothing to the old one, so a key left out of them
    // does nothing any more.
    ASSERT_TRUE(globals.SetHotKeys(table.toBytes()));

    type(QStringLiteral("ab"));
    key(Qt::Key_F5);
    EXPECT_TRUE(control->IsBookmark(0));
    // Undo would have changed the text, so an unchanged "ab" shows that the key is no longer
    // bound.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control->Text(), QStringLiteral("ab"));

    // The key and type helpers work on the fixture's control, so the second one gets its keys
    // directly.
    QTest::keyClicks(other->editor(), QStringLiteral("q"));
    QTest::keyClick(other->editor(), Qt::Key_F5);
    EXPECT_TRUE(other->IsBookmark(0));

    // Brings back the default keys for all controls. Ctrl+Z then undoes the typed "ab" in one
    // step.
    CodeSenseLibrary::instance().reset();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control->Text(), QString());
}

TEST_F(CodeEdit, FindAndReplaceDialogsWorkOnTheText)
{
    control->setText(QStringLiteral("a b A"));
    // The handler has to be queued first, since the command returns only when the dialog is
    // closed. Both "a" and "A" are replaced, because the search ignores case unless told
    // otherwise. Closing with Rejected does not take the replacements back.
    velmotest::responder().expectDialog([](QDialog *dialog) {
        auto *find = qobject_cast<FindReplaceDialog *>(dialog);
        find->setFindText(QStringLiteral("a"));
        find->setReplaceText(QStringLiteral("xy"));
        EXPECT_EQ(find->replaceAll(), 2);
        return int(QDialog::Rejected);
    }, QStringLiteral("ReplaceDialog"));
    control->ExecuteCmd(CmdReplaceDialog);
    EXPECT_EQ(control->Text(), QStringLiteral("xy b xy"));

    velmotest::responder().expectDialog([](QDialog *dialog) {
        auto *find = qobject_cast<FindReplaceDialog *>(dialog);
        find->setFindText(QStringLiteral("zz"));
        // A failed search returns false and shows a message box that names the text. The answer to
        // that box is queued below, before the command runs.
        EXPECT_FALSE(find->findNext());
        find->setFindText(QStringLiteral("B"));
        EXPECT_TRUE(find->findNext());
        return int(QDialog::Rejected);
    }, QStringLiteral("FindDialog"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\"zz\""));
    control->ExecuteCmd(CmdFindDialog);
    // The match found in the dialog stays selected after the dialog has closed.
    EXPECT_EQ(control->SelText(), QStringLiteral("b"));
    // Nothing left in the queue proves that both dialogs and the message box really appeared.
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(CodeEdit, OpenAndSaveFilesWholeAndAtomically)
{
    const QString path = velmotest::processTempDir() + QStringLiteral("/script.vbs");
    control->setText(QStringLiteral("Sub A\r\nEnd Sub"));
    ASSERT_TRUE(control->SaveFile(path, true));
    EXPECT_FALSE(control->Modified());
    control->setText(QString());
    // ReadOnly holds back the user's typing, not the loading of a file.
    control->setReadOnly(true);
    ASSERT_TRUE(control->OpenFile(path));
    EXPECT_EQ(control->Text(), QStringLiteral("Sub A\r\nEnd Sub"));
    // A file that cannot be opened or written is reported by the return value, not by an
    // exception.
    EXPECT_FALSE(control->OpenFile(path + QStringLiteral(".missing")));
    EXPECT_FALSE(control->SaveFile(QStringLiteral("/nonexistent-folder/x.vbs")));
}

// A file of an older program in the locale's ANSI code page is read as the
// modules and scripts are, and written back in that code page, so its
// letters survive an open and a save; a letter the code page cannot hold
// makes the file UTF-8 rather than be lost. A UTF-8 file stays UTF-8.
TEST_F(CodeEdit, AFileInTheLocalesCodePageIsWrittenBackInIt)
{
    const QString path = velmotest::processTempDir() + QStringLiteral("/old.sql");
    // The file is closed when the lambda returns, so its bytes are on disk before OpenFile reads
    // them. A failed ASSERT leaves only the lambda, not the test.
    const auto write = [&](const QByteArray &bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // A file that cannot be opened reads as empty, which fails the comparisons.
    const auto read = [&] {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    // Must be set before the file is opened, because it decides the code page. For French that is
    // Windows-1252, where E9 is "é" and EF is "ï".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // These bytes are not valid UTF-8, as E9 is followed by a space, so they have to be read in
    // the code page.
    const QByteArray old("SELECT * FROM Caf\xE9 -- na\xEFve\r\n");
    write(old);
    ASSERT_TRUE(control->OpenFile(path));
    EXPECT_EQ(control->Text(), QStringLiteral("SELECT * FROM Café -- naïve\r\n"));
    ASSERT_TRUE(control->SaveFile(path, true));
    EXPECT_EQ(read(), old);

    // Windows-1252 has no Cyrillic letters, so this one forces the switch to UTF-8 on the next
    // save.
    control->ReplaceText(QStringLiteral("Ж"), {0, 0});
    ASSERT_TRUE(control->SaveFile(path, true));
    EXPECT_EQ(QString::fromUtf8(read()), QStringLiteral("ЖSELECT * FROM Café -- naïve\r\n"));

    // C3 A9 and C3 A0 are valid UTF-8 for "é" and "à". Both letters would also fit the code page,
    // so equal bytes after the save show that the encoding was remembered from opening.
    write(QByteArray("-- d\xC3\xA9j\xC3\xA0\r\n"));
    ASSERT_TRUE(control->OpenFile(path));
    ASSERT_TRUE(control->SaveFile(path, true));
    EXPECT_EQ(read(), QByteArray("-- d\xC3\xA9j\xC3\xA0\r\n"));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
}

TEST_F(CodeEdit, UnknownCommandsAreRefused)
{
    // A number that stands for no command gives False.
    EXPECT_FALSE(control->ExecuteCmd(9999));
}

} // namespace

namespace {

TEST_F(CodeEdit, TreeNodeDragsGoToTheProgramInTwips)
{
    control->setText(QStringLiteral("select"));
    QTreeWidget tree;
    // The drag carries only this name, and the control must find the tree by it to pass the widget
    // itself as the source.
    tree.setObjectName(QStringLiteral("tvDatabase"));
    QStringList seen;
    QObject *seenSource = nullptr;
    QObject::connect(control.get(), &CodeEditControl::DragOver, [&](QObject *source, double x, double y, int state) {
        seenSource = source;
        seen << QStringLiteral("over %1 %2 %3").arg(qRound(x)).arg(qRound(y)).arg(state);
    });
    QObject::connect(control.get(), &CodeEditControl::DragDrop, [&](QObject *source, double x, double y) {
        seenSource = source;
        seen << QStringLiteral("drop %1 %2").arg(qRound(x)).arg(qRound(y));
    });

    // The text is there as bait: an editor that handled the drop by itself would insert it.
    QMimeData mime;
    mime.setData(QString::fromLatin1(CodeEditControl::kTreeNodeMimeType), "tvDatabase");
    mime.setText(QStringLiteral("must not be pasted"));
    QWidget *viewport = control->editor()->viewport();
    const QPoint at(30, 45);
    // The events use viewport pixels, while the program gets positions measured from the corner of
    // the control, so the offset between the two is added.
    const QPoint inControl = viewport->mapTo(control.get(), at);
    // An inch has 1440 twips, so at 96 dpi a pixel is 15 twips and 30 pixels are 450.
    const int twipsX = qRound(inControl.x() * 1440.0 / control->logicalDpiX());
    const int twipsY = qRound(inControl.y() * 1440.0 / control->logicalDpiY());

    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    // Entering is reported as DragOver with state 0 and moving with state 2. The drop comes last
    // and has no state.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("over %1 %2 0").arg(twipsX).arg(twipsY),
                                 QStringLiteral("over %1 %2 2").arg(twipsX).arg(twipsY),
                                 QStringLiteral("drop %1 %2").arg(twipsX).arg(twipsY)}));
    EXPECT_EQ(seenSource, &tree);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(control->Text(), QStringLiteral("select"));
}

} // namespace

namespace {

TEST_F(CodeEdit, EditsSetModifiedAndLineCountChangesAskForDividers)
{
    control->setText(QStringLiteral("a"));
    control->setModified(false);
    QList<QPair<int, int>> refreshes;
    QObject::connect(control.get(), &CodeEditControl::DividerRefresh,
                     [&](int before, int after) { refreshes.append({before, after}); });
    // Puts the caret behind "a", so that both presses of Return add lines at the end.
    control->SetCaretPos(0, 1);
    type(QStringLiteral("b"));
    EXPECT_TRUE(control->Modified());
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // DividerRefresh is sent from the event loop, not by the edit itself. The two Returns give one
    // signal with the line counts before and after, 1 and 3.
    QCoreApplication::processEvents();
    // Edits of one event-loop turn give one request.
    EXPECT_EQ(refreshes, (QList<QPair<int, int>>{{1, 3}}));
    // Typing within a line leaves the count at 3, so no further request may come.
    type(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes.size(), 1);
}

TEST_F(CodeEdit, CtrlDoubleClickOnAWordPicksAWatchOnlyWhileReadOnly)
{
    control->setText(QStringLiteral("total = price * qty"));
    QStringList picks;
    // The selected text is recorded while the signal is being sent, to show that the word is
    // already selected at that moment.
    QObject::connect(control.get(), &CodeEditControl::WatchPick, [&](int line, int first, int last, int, bool &) {
        picks << QStringLiteral("%1:%2-%3 %4").arg(line).arg(first).arg(last).arg(control->SelText());
    });
    QWidget *viewport = control->editor()->viewport();
    // Position 10 is the "i" of "price", which covers columns 8 to 13, end not included. The
    // editor turns it into pixels, and 3 more pixels down put the point inside the line.
    const long pos = control->editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 0) + 10;
    const QPoint at(int(control->editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                    int(control->editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)) + 3);
    // The text can still be edited here, so even the click with Ctrl must not pick.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picks.isEmpty());

    control->setReadOnly(true);
    // A plain double-click selects the word and picks nothing: a Shift+F9
    // after it adds the watch once.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picks.isEmpty());
    EXPECT_EQ(control->SelText(), QStringLiteral("price"));
    // Only now do all conditions hold: read-only, Ctrl and a word under the mouse.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(picks, (QStringList{"0:8-13 price"}));
}

TEST_F(CodeEdit, ReadOnlyKeepsTheUserOutButNotTheProgram)
{
    control->setReadOnly(true);
    type(QStringLiteral("abc"));
    EXPECT_EQ(control->Text(), QString());
    // Setting the text from code works while ReadOnly is on and does not turn it off.
    control->setText(QStringLiteral("Sub Main"));
    EXPECT_EQ(control->Text(), QStringLiteral("Sub Main"));
    EXPECT_TRUE(control->ReadOnly());
}

TEST_F(CodeEdit, GeometryInTwips)
{
    // 7200 twips are 5 inches, or 480 pixels at 96 dpi.
    control->setWidth(7200);
    control->setLeft(1440);
    // The position is kept in whole pixels, so a value read back may be off by the rounding. 15
    // twips are one pixel at 96 dpi.
    EXPECT_NEAR(control->Width(), 7200, 15);
    EXPECT_NEAR(control->Left(), 1440, 15);
    // width is Qt's own, in pixels, while Width is in twips.
    EXPECT_EQ(control->width(), qRound(7200 * control->logicalDpiX() / 1440.0));
}

} // namespace

namespace {

TEST_F(CodeEdit, OnlyTheUsersOptionChangesRaisePropsChange)
{
    int changes = 0;
    QObject::connect(control.get(), &CodeEditControl::PropsChange, [&] { ++changes; });
    // Changes made by the program are not the user's and must raise no signal.
    control->setLineNumbering(false);
    control->SetColor(14, 0x00112233);
    EXPECT_EQ(changes, 0);

    // Cancelled, or accepted unchanged: nothing to save.
    velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Rejected); }, "EditorOptionsDialog");
    // Each queued handler answers one dialog, in the order they were queued: the first call below
    // is cancelled, the second accepted.
    velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Accepted); }, "EditorOptionsDialog");
    control->ShowOptionsDialog();
    control->ShowOptionsDialog();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(control->GetColor(14), 0x00112233);

    velmotest::responder().expectDialog([](QDialog *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("LineNumbering"))->setChecked(true);
        dialog->findChild<QSpinBox *>(QStringLiteral("TabSize"))->setValue(6);
        auto *options = qobject_cast<EditorOptionsDialog *>(dialog);
        options->setFontStyle(StyleComment, FontStyleBold);
        // Adds a key to a command and keeps those it has, so Undo answers to both Ctrl+K and
        // Ctrl+Z afterwards. An empty key sequence is refused.
        EXPECT_TRUE(options->assignKey(CmdUndo, QKeySequence(QStringLiteral("Ctrl+K"))));
        EXPECT_FALSE(options->assignKey(CmdUndo, QKeySequence()));
        options->removeKeys(CmdRedo);
        return int(QDialog::Accepted);
    }, "EditorOptionsDialog");
    control->ShowOptionsDialog();
    // All the changes of one accepted dialog together raise a single signal.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(control->LineNumbering());
    EXPECT_EQ(control->TabSize(), 6);
    EXPECT_EQ(control->GetFontStyle(StyleComment), FontStyleBold);
    EXPECT_FALSE(control->Modified());
    // The keys go to the shared library and not to this control. The 2 in the lookups stands for
    // Ctrl.
    const HotKeyTable &keys = CodeSenseLibrary::instance().hotKeys();
    EXPECT_EQ(keys.commandFor('K', 2), CmdUndo);
    EXPECT_EQ(keys.commandFor('Z', 2), CmdUndo);
    EXPECT_FALSE(keys.isBound(CmdRedo));
}

} // namespace

namespace {

// The options read as words, not as property names, and an item's colours
// show as swatches on its Foreground and Background buttons.
TEST_F(CodeEdit, TheOptionsDialogShowsLabelsAndColourSwatches)
{
    // Set before the dialog opens, since its buttons show the colours of the control. Items 14 and
    // 15 are the foreground and background of the Comment entry chosen below.
    control->SetColor(14, 0x00112233);
    control->SetColor(15, 0x00FFFFFF);
    velmotest::responder().expectDialog([](QDialog *dialog) {
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            EXPECT_NE(box->text(), box->objectName());
        for (QSpinBox *spin : dialog->findChildren<QSpinBox *>()) {
            QLabel *label = nullptr;
            // A spin box has no text of its own, so its label is found through the buddy link,
            // which a label has to one widget.
            for (QLabel *candidate : dialog->findChildren<QLabel *>())
                if (candidate->buddy() == spin)
                    label = candidate;
            EXPECT_NE(label, nullptr) << spin->objectName().toStdString();
            if (label) {
                EXPECT_FALSE(label->text().startsWith(spin->objectName()));
            }
        }
        dialog->findChild<QComboBox *>(QStringLiteral("Item"))->setCurrentText(QStringLiteral("Comment"));
        // Takes the middle pixel of the icon, away from any border drawn around the swatch.
        auto colourOf = [dialog](const char *button) {
            return dialog->findChild<QPushButton *>(QString::fromLatin1(button))
                ->icon()
                .pixmap(16, 16)
                .toImage()
                .pixelColor(8, 8);
        };
        // The lowest byte of a colour value is red, so 0x00112233 has red 33, green 22 and blue
        // 11.
        EXPECT_EQ(colourOf("Foreground"), QColor(0x33, 0x22, 0x11));
        EXPECT_EQ(colourOf("Background"), QColor(Qt::white));
        return int(QDialog::Rejected);
    }, "EditorOptionsDialog");
    control->ShowOptionsDialog();
}

} // namespace

namespace {

TEST_F(CodeEdit, TheLexerColoursTheTextByLanguage)
{
    QsciScintilla *editor = control->editor();
    // Turns the style number of each byte into a letter, so that a whole line can be compared at a
    // glance. The numbers 0 to 7 pick from "tnkoscqb", where k marks a keyword, b a block comment
    // and t plain text.
    const auto styles = [&] {
        // Scintilla styles text only when it is needed, so the whole document is coloured first,
        // -1 meaning up to its end.
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        QString letters;
        const int length = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        // Positions count bytes, so the letters line up with the characters only for ASCII text.
        for (int i = 0; i < length; ++i)
            letters += QLatin1Char("tnkoscqb"[editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i)]);
        return letters;
    };
    control->setText(QStringLiteral("If x Then ' y"));
    EXPECT_EQ(styles(), QStringLiteral("kktttkkkktccc"));

    control->setLanguage(QStringLiteral("SQL"));
    // The comment opens on the first line and closes on the second, so the line break inside it is
    // coloured as comment too.
    control->setText(QStringLiteral("a /*\nb */ 1"));
    EXPECT_EQ(styles(), QStringLiteral("ttbbbbbbbtn"));
    // Closing the comment on the first line recolours the next one.
    control->ReplaceText(QStringLiteral("*/"), CodeSensePosition{0, 4});
    // The first comment now ends on its own line. On the second line "b" turns into plain text and
    // the old closing mark into two operators, although that line was not edited.
    EXPECT_EQ(styles(), QStringLiteral("ttbbbbtttootn"));
}

} // namespace
