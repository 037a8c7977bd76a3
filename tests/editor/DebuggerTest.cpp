// The debugger's lists, the F9 keys and Ctrl+B of the code pane, the watch
// list in the project explorer, and the drop cells of both panes.

#include <QCoreApplication>
#include "EditorFixture.h"

#include "core/KeyedTree.h"
#include "mainwindow/CodePaneEvents.h"
#include "mainwindow/DropCell.h"

#include "automation/VariantArray.h"
#include "codeedit/EditorAppearance.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <Qsci/qsciscintilla.h>

namespace {

using automation::Variant;

constexpr int F9 = 120;
constexpr int Shift = 1;
constexpr int Ctrl = 2;

class DebuggerTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor().Activate(form(1)->Name(), 2);
    }

    static bool marked(int line) { return control().GetLineStyle(line) & codeedit::LineBreakpoint; }
    static void caretTo(int line) { control().SetCaretPos(line, 0); }
    static QStringList watchTexts()
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(Globals::frmMain().tvProject); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }
};

TEST_F(DebuggerTest, BreakpointsPerScript)
{
    qint32 one = 1, two = 2;
    editor().SetBreakpoint(two);
    editor().SetBreakpoint(one);
    EXPECT_EQ(editor().breakpointLines(form(1)->Name(), 1), (std::vector<int>{2, 1}));
    // Set twice: gone again, and the script loads as stored.
    editor().SetBreakpoint(two);
    EXPECT_EQ(editor().breakpointLines(form(1)->Name(), 1), (std::vector<int>{1}));
    EXPECT_EQ(editor().GetDebugCode(form(1)->Name(), 1), form(1)->Script);
    // Matched by exact name and kind: a module of that name or another spelling has none.
    EXPECT_TRUE(editor().breakpointLines(form(1)->Name(), 2).empty());
    EXPECT_TRUE(editor().breakpointLines(form(1)->Name().toLower(), 1).empty());

    // Marks come back when the script is shown again.
    editor().Activate(form(2)->Name(), 2);
    EXPECT_FALSE(marked(1));
    editor().Activate(form(1)->Name(), 2);
    EXPECT_TRUE(marked(1));

    // Clearing takes the shown marks and every script's breakpoints.
    editor().Activate(form(2)->Name(), 2);
    editor().SetBreakpoint(two);
    editor().Activate(form(1)->Name(), 2);
    editor().ClearAllBreakpoints();
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(editor().breakpointLines(form(2)->Name(), 1).empty());
    EXPECT_EQ(editor().Breakpoints.size(), 1);
}

TEST_F(DebuggerTest, F9KeySequences)
{
    frmMain &window = Globals::frmMain();
    caretTo(1);
    // F9 three times: toggle, skip, toggle back.
    CodePaneEvents::KeyDown(F9, 0);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(editor().breakpointLines(form(1)->Name(), 1), (std::vector<int>{1}));
    CodePaneEvents::KeyDown(F9, 0);
    EXPECT_TRUE(marked(1));
    CodePaneEvents::KeyDown(F9, 0);
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(editor().breakpointLines(form(1)->Name(), 1).empty());

    // Two presses (the events of the first done in between) toggle twice: the
    // guard only swallows a second report of the same press.
    window.SkipNextF9 = false;
    CodePaneEvents::KeyDown(F9, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.SkipNextF9);
    CodePaneEvents::KeyDown(F9, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(marked(1));

    // F9 then Shift+F9: the second only clears the guard, no watch.
    window.SkipNextF9 = false;
    control().SetSel(codeedit::CodeSenseRange{1, 4, 1, 13}, true);
    CodePaneEvents::KeyDown(F9, 0);
    CodePaneEvents::KeyDown(F9, Shift);
    EXPECT_FALSE(window.SkipNextF9);
    EXPECT_EQ(editor().DebugVarsCount().toLong(), 0);
    CodePaneEvents::KeyDown(F9, Shift);
    EXPECT_EQ(editor().DebugVarsName(Variant(1)).toString(), QStringLiteral("Form_Load"));
    EXPECT_TRUE(window.SkipNextF9);

    // Ctrl+F9 empties the watches whatever the guard holds, and leaves it.
    CodePaneEvents::KeyDown(F9, Ctrl);
    EXPECT_EQ(editor().DebugVarsCount().toLong(), 0);
    EXPECT_TRUE(window.SkipNextF9);

    // Ctrl+Shift+F9 clears the breakpoints; while stopped plain F9 does nothing.
    CodePaneEvents::KeyDown(F9, Ctrl | Shift);
    EXPECT_EQ(editor().Breakpoints.size(), 1);
    window.SkipNextF9 = false;
    editor().ActiveBreakpoint = true;
    CodePaneEvents::KeyDown(F9, 0);
    EXPECT_EQ(editor().Breakpoints.size(), 1);
    editor().ActiveBreakpoint = false;
}

TEST_F(DebuggerTest, AddingWatches)
{
    struct Case {
        QString text;
        bool added;
        QString message;
    } cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("A"), true, QString()},
        {QStringLiteral("A"), false, QStringLiteral("Watch expression already exists")},
        {QStringLiteral("a"), true, QString()},
        {QStringLiteral("x +"), false, QStringLiteral("Invalid watch expression")},
        {QStringLiteral("x: MsgBox 1"), false, QStringLiteral("Invalid watch expression")},
        {QStringLiteral("\" : End Sub : MsgBox \""), true, QString()}, // one text literal, quotes kept in it
        {QStringLiteral("x\" & \"y"), false, QStringLiteral("Invalid watch expression")},
    };
    for (const Case &c : cases) {
        if (!c.message.isEmpty())
            velmotest::responder().expectMsgBox(ui::vbOK, c.message);
        editor().ActiveBreakpoint = true;
        EXPECT_EQ(editor().DebugVarAdd(c.text), c.added) << c.text.toStdString();
        EXPECT_EQ(editor().ActiveBreakpoint, !c.added) << c.text.toStdString();
    }
    EXPECT_EQ(editor().DebugVarsCount().toLong(), 3);
    EXPECT_TRUE(editor().DebugVarsName(Variant(4)).isEmpty());
    EXPECT_EQ(editor().DebugVarsName(Variant(0)).toString(), QString());
    // Out of range: nothing changes, nothing is raised.
    editor().setDebugVarsValue(Variant(9), Variant(1));
    editor().setDebugVarsValue(Variant(-1), Variant(1));
    editor().setDebugVarsValue(Variant(QStringLiteral("x")), Variant(1));
    EXPECT_TRUE(editor().DebugVarsValue(Variant(1)).isEmpty());
}

TEST_F(DebuggerTest, WatchListTexts)
{
    auto array = [](std::vector<automation::ArrayBound> bounds) {
        automation::VariantArray values(std::move(bounds));
        for (int i = 0; i < values.count(); ++i)
            values.elements()[size_t(i)] = Variant(qint32(i));
        return Variant(values);
    };
    const struct {
        const char *name;
        Variant value;
    } watches[] = {
        {"e", Variant()},
        {"n", Variant(2.5)},
        {"t", Variant(QStringLiteral("ab"))},
        {"v", array({{0, 4}})},
        {"m", array({{0, 3}, {0, 3}})},
    };
    for (const auto &watch : watches) {
        editor().DebugVars.append(clsEditor::WatchEntry{QString::fromLatin1(watch.name), watch.value, false});
    }
    editor().DebugVars.append(clsEditor::WatchEntry{QStringLiteral("bad"), Variant(QStringLiteral("Division by zero")), true});
    editor().ShowDebugVars();
    QStringList expected{QStringLiteral("e = Empty"), QStringLiteral("n = 2.5"), QStringLiteral("t = \"ab\""),
                         QStringLiteral("v(3)"),      QStringLiteral("v(1) = 1"), QStringLiteral("v(2) = 2"),
                         QStringLiteral("v(3) = 3"),  QStringLiteral("m(2,2)")};
    const automation::VariantArray &m = watches[4].value.array();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            expected << QStringLiteral("m(%1,%2) = %3").arg(r).arg(c).arg(m.at({r, c}).toLong());
    expected << QStringLiteral("bad = Division by zero");
    EXPECT_EQ(watchTexts(), expected);
    QTreeWidget *tree = Globals::frmMain().tvProject;
    EXPECT_EQ(KeyedTree::tag(tree->topLevelItem(3)->child(2)), QStringLiteral("4"));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("bad = Division by zero"));
}

TEST_F(DebuggerTest, CtrlBPastesAScriptStringAndEmptiesTheClipboard)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    control().setText(QStringLiteral("x = \r\n"));
    control().SetCaretPos(0, 4);
    clipboard->setText(QStringLiteral("SELECT *\r\nFROM T"));
    CodePaneEvents::KeyDown(66, Ctrl);
    EXPECT_EQ(control().Text(), QStringLiteral("x = \"SELECT *\" & _\r\n    \t\"FROM T\"\r\n"));
    EXPECT_TRUE(clipboard->text().isEmpty());
    // An empty clipboard inserts nothing; Ctrl+Shift+B does nothing here.
    CodePaneEvents::KeyDown(66, Ctrl);
    clipboard->setText(QStringLiteral("kept"));
    CodePaneEvents::KeyDown(66, Ctrl | Shift);
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    EXPECT_EQ(control().Text(), QStringLiteral("x = \"SELECT *\" & _\r\n    \t\"FROM T\"\r\n"));
}

TEST_F(DebuggerTest, DropCellsAndProjectNodeTexts)
{
    frmMain &window = Globals::frmMain();
    window.resize(800, 600);
    window.show();
    editor().Activate(form(1)->Name(), 2);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("x = %1\r\n").arg(i);
    control().setText(text);
    control().editor()->setFirstVisibleLine(10);
    struct Case {
        double x, y;
        bool valid;
        int line, col;
    } cases[] = { // halves go to the even number
        {250, 500, true, 12, 2}, {0, 0, true, 10, 0}, {118.5, 238.5, true, 10, 0}, {119.5, 240, true, 11, 1}};
    for (const Case &c : cases) {
        const DropCell cell = DropCell::at(control(), c.x, c.y);
        EXPECT_EQ(cell.valid, c.valid);
        EXPECT_EQ(cell.line, c.line) << c.x << "," << c.y;
        EXPECT_EQ(cell.col, c.col) << c.x << "," << c.y;
    }
    EXPECT_EQ(CodePaneEvents::projectNodeText(QStringLiteral("Orders")), QStringLiteral("\"Orders\""));
    EXPECT_EQ(CodePaneEvents::projectNodeText(QStringLiteral("Orders.Amount")), QStringLiteral("\"Amount\""));
    EXPECT_EQ(CodePaneEvents::projectNodeText(QStringLiteral("Orders.Chart.2")), QStringLiteral("\"Chart.2\""));
}

} // namespace

namespace {

// A stop shown for a script the project does not hold: the collection's
// message, and every other step of the display still runs.
TEST_F(DebuggerTest, DebugShowOfAMissingScriptIgnoresTheFailure)
{
    struct Case {
        int kind;
        QStringList messages;
    } cases[] = {
        {1, {QStringLiteral("Form 'NoSuchForm' not found")}},
        // The module collection's load on demand speaks, then its Item.
        {2, {QStringLiteral("Module 'NoSuchForm' not found"), QStringLiteral("Module NoSuchForm not found")}},
    };
    for (const Case &c : cases) {
        editor().Script->setReadOnly(false);
        for (const QString &message : c.messages)
            velmotest::responder().expectMsgBox(ui::vbOK, message);
        EXPECT_TRUE(editor().DebugShow(Variant(QStringLiteral("NoSuchForm")), Variant(c.kind), Variant(0)).isEmpty());
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_TRUE(control().ReadOnly()) << c.kind;
        editor().DebugHide();
    }
}

} // namespace
