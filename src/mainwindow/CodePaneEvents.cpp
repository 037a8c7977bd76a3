/*
 * Turns events of the code editor control and drags from the two trees into breakpoints, watches
 * and inserted text. connectEditor wires the control's signals to the static handlers here, and
 * connect gives the project explorer two callbacks for adding and showing a watch. The handlers
 * keep nothing themselves: they read ActiveBreakpoint from the script editor and share SkipNextF9
 * on the main window. Steps that may throw run inside skipOnError, so that one failed step does
 * not end the event with an exception.
 */
#include "CodePaneEvents.h"

#include "DatabaseBrowser.h"
#include "DropCell.h"
#include "ProjectExplorerEvents.h"
#include "frmMain.h"

#include "core/KeyedTree.h"
#include "core/modCommonFunctions.h"
#include "data/clsSQLEditor.h"
#include "data/query/QueryNames.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"

#include "codeedit/CodeEditControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int KeyF9 = 120;
constexpr int KeyB = 66;
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;

using modCommonFunctions::skipOnError;

frmMain &window()
{
    return Globals::frmMain();
}

// Throws instead of returning null, so call it inside skipOnError, as the handlers here do;
// outside it, a missing editor would send the exception into Qt's event delivery.
codeedit::CodeEditControl &control()
{
    codeedit::CodeEditControl *editor = window().ctrEditor();
    if (!editor)
        throw std::runtime_error("no code editor");
    return *editor;
}

// A drag of a tree node names its tree by the tree itself or by its name.
bool isTree(QObject *source, QTreeWidget *tree)
{
    return source && tree && (source == tree || source->objectName() == tree->objectName());
}

// Works on the last line of the selection. The exclusive or flips only the breakpoint bit, so
// other style bits of the line survive and a second call takes the mark away again. The mark in
// the control and the entry in the script editor are set for the same line and must stay in step.
void toggleBreakpoint()
{
    codeedit::CodeEditControl &editor = control();
    qint32 line = editor.GetSel(false).EndLineNo;
    editor.setLineImages(clsEditor::debugImages());
    editor.SetLineStyle(line, editor.GetLineStyle(line) ^ codeedit::LineBreakpoint);
    Globals::ScriptEditor().SetBreakpoint(line);
}

} // namespace

// The window is the context object of the connections, so Qt drops them when it is destroyed. The
// lambdas leave the events' bool argument as it came.
void CodePaneEvents::connectEditor(frmMain &window)
{
    using Control = codeedit::CodeEditControl;
    Control *editor = window.ctrEditor();
    QObject::connect(editor, &Control::KeyDown, &window, [](int keyCode, int shift, bool &) { KeyDown(keyCode, shift); });
    QObject::connect(editor, &Control::WatchPick, &window, [](int, int, int, int, bool &) { WatchPick(); });
    QObject::connect(editor, &Control::DragOver, &window,
                     [](QObject *source, double x, double y, int) { DragOver(source, x, y); });
    QObject::connect(editor, &Control::DragDrop, &window, &DragDrop);
}

void CodePaneEvents::connect(frmMain &window)
{
    if (window.ProjectEvents) {
        window.ProjectEvents->DebugVarAdd = [](const QString &expression) {
            return Globals::ScriptEditor().DebugVarAdd(expression);
        };
        window.ProjectEvents->ShowWatch = [](int watch) {
            automation::Variant value = Globals::ScriptEditor().DebugVarsValue(automation::Variant(int32_t(watch)));
            Globals::PropertyInspector().RefreshExprProperties(value);
        };
    }
}

// Empties the clipboard as it reads, so pressing Ctrl+B twice inserts once: the second call gets
// an empty string and the handler stops there.
QString CodePaneEvents::takeClipboardText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    const QString text = clipboard->text();
    clipboard->clear();
    return text;
}

namespace {
// The flag swallows the second key-down of one press (some editor controls
// report F9 twice). Ours reports each press once, so the flag only lives until
// the events of this press are done: the user's next F9 toggles again.
void skipTheRestOfThisPress(frmMain &win)
{
    win.SkipNextF9 = true;
    // A zero timer fires only when control is back in the event loop, after this key handler has
    // returned.
    QTimer::singleShot(0, &win, [&win] { win.SkipNextF9 = false; });
}
} // namespace

void CodePaneEvents::KeyDown(int keyCode, int shift)
{
    frmMain &win = window();
    if (keyCode == KeyF9) {
        // Shift is a bit mask: 1 is Shift, 2 is Ctrl, 3 is both. Ctrl+F9 clears the watches and
        // ends the stop, Shift+F9 watches the selected text, Ctrl+Shift+F9 clears all breakpoints
        // and plain F9 toggles one. The last two do nothing while a script is stopped.
        const bool ctrl = shift & CtrlMask;
        const bool withShift = shift & ShiftMask;
        clsEditor &editor = Globals::ScriptEditor();
        if (ctrl && !withShift) {
            skipOnError([&] { editor.ClearAllDebugVars(); });
            // Outside skipOnError on purpose: the stop must end and the waits be released even if
            // clearing the watches failed.
            editor.ActiveBreakpoint = false;
            editor.endWaits();
        } else if (withShift && !ctrl) {
            if (win.SkipNextF9) {
                win.SkipNextF9 = false;
            } else {
                skipOnError([&] { editor.DebugVarAdd(control().SelText()); });
                skipTheRestOfThisPress(win);
            }
        } else if (!editor.ActiveBreakpoint) {
            if (ctrl && withShift) {
                skipOnError([&] { editor.ClearAllBreakpoints(); });
            } else if (win.SkipNextF9) {
                win.SkipNextF9 = false;
            } else {
                skipOnError(&toggleBreakpoint);
                skipTheRestOfThisPress(win);
            }
        }
        return;
    }
    // Compares the whole mask, unlike the F9 tests, so Ctrl+Shift+B (3) is not taken.
    if (keyCode == KeyB && shift == CtrlMask) {
        skipOnError([] {
            const QString text = takeClipboardText();
            if (text.isEmpty())
                return;
            codeedit::CodeEditControl &editor = control();
            const codeedit::CodeSenseRange selection = editor.GetSel(false);
            codeedit::CodeSensePosition position;
            position.LineNo = selection.StartLineNo;
            position.ColNo = selection.StartColNo;
            // The start column goes to the formatter as well as into the position, so the text is
            // formatted for the column where it lands.
            editor.ReplaceText(clsSQLEditor::FormatVBS(text, selection.StartColNo), position);
        });
    }
}

void CodePaneEvents::DragOver(QObject *source, double x, double y)
{
    frmMain &win = window();
    if (isTree(source, win.tvProject) || isTree(source, win.tvDatabase))
        skipOnError([&] { DropCell::follow(control(), x, y); });
}

QString CodePaneEvents::projectNodeText(const QString &key)
{
    // For the key "Form1.Text1" the owner is "Form1" and the result is "Text1" with its quotation
    // marks. An empty key, as when no node is current, gives just a pair of quotation marks.
    const QString owner = modCommonFunctions::GetToken(1, key, QStringLiteral("."));
    QString rest = key;
    rest.remove(owner + QLatin1Char('.'));
    return QLatin1Char('"') + rest + QLatin1Char('"');
}

void CodePaneEvents::DragDrop(QObject *source, double x, double y)
{
    frmMain &win = window();
    const bool fromDatabase = isTree(source, win.tvDatabase);
    if (!fromDatabase && !isTree(source, win.tvProject))
        return;
    skipOnError([&] {
        // The text is fetched by a callback from the tree's current item, since the event names
        // only the tree and not the node.
        DropCell::drop(control(), x, y, [&win, fromDatabase] {
            if (fromDatabase)
                return browserNodeText();
            QTreeWidgetItem *node = win.tvProject->currentItem();
            return projectNodeText(node ? KeyedTree::key(node) : QString());
        });
    });
}

QString CodePaneEvents::browserNodeText()
{
    // As the double click writes it: the column's real name (the label shows
    // it proper-cased, with its type), table and column in brackets where SQL
    // needs them.
    QTreeWidgetItem *node = window().tvDatabase->currentItem();
    // The table is the SQL editor's current one and is not read from the node; without a current
    // node an empty key is passed on.
    return QueryNames::FieldEntry(Globals::SQLEditor().CurTable,
                                  DatabaseBrowser::ColumnOf(node ? KeyedTree::key(node) : QString()));
}

void CodePaneEvents::WatchPick()
{
    skipOnError([] {
        clsEditor &editor = Globals::ScriptEditor();
        // A pick counts only while a script is stopped at a breakpoint; otherwise the selection is
        // ignored.
        if (editor.ActiveBreakpoint)
            editor.DebugVarAdd(control().SelText());
    });
}
