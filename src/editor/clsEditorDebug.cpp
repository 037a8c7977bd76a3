// The breakpoint debugger of clsEditor: the breakpoint and watch lists, the
// stop's display and its wait, and the stops the script host reports.
#include "clsEditor.h"

#include "core/KeyedTree.h"
#include "core/modCommonFunctions.h"
#include "mainwindow/frmMain.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "core/clsApp.h"
#include "inspector/clsPropView.h"
#include "script/clsScript.h"

#include "automation/VariantArray.h"
#include "codeedit/CodeEditControl.h"
#include "codeedit/EditorCommand.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "vbscript/ScriptControl.h"

#include <QAction>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using automation::Variant;

namespace {

// Holds a running script at a breakpoint by waiting in a nested event loop while the main window
// shows its text and watches. breakpointReached drives a stop: it evaluates the watches through
// the host's evaluator, lets DebugShow fill the window, then repeats DebugDoEvents until Suspend
// or abandonment ends it. ActiveBreakpoint ends a single wait, while Suspend decides whether the
// same stop waits again. Stops can nest, so m_stopDepth counts them and m_waits holds their loops.
// Loops over the breakpoint and watch lists start at 1, since position 0 is a placeholder that
// clearing puts back.
const QString AppTitle = QStringLiteral("Velmora");
// How often a wait looks at its flags besides being woken: scripts may clear
// ActiveBreakpoint themselves.
constexpr int WaitCheckMs = 100;

// One step of a sequence whose steps run regardless of each other. Only
// errors are skipped: an interrupt of the stopped script goes on up.
template <typename F>
void step(F &&body)
{
    try {
        body();
    } catch (const std::exception &) {
    }
}

frmMain &window()
{
    return ::Globals::frmMain();
}

// DebugShow passes false and DebugHide passes true, so the two must stay paired or the menus
// remain disabled after a stop. Each item has a step of its own, so a failure on one still lets
// the others change.
void enableRunControls(bool enable)
{
    frmMain &win = window();
    for (const char *name : {"mndDocument", "mndFile", "mndView"})
        step([&] {
            if (QAction *item = win.menuItem(QLatin1String(name)))
                item->setEnabled(enable);
        });
    step([&] { win.tbToolBar->setEnabled(enable); });
}

// A watch value's text: Empty, a number as it is, anything else quoted.
QString valueText(const Variant &value)
{
    if (value.isEmpty())
        return QStringLiteral("Empty");
    if (value.isObject())
        return QStringLiteral("Object");
    if (value.isNumeric())
        return value.toString();
    // Quoting tells text from numbers in the watch tree: the string 5 reads "5" with quotes, the
    // number 5 reads 5 without. Quotes inside the text are not doubled.
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

QString elementText(const automation::VariantArray &array, std::initializer_list<int> at)
{
    // One unreadable element must not cost the whole array its display, so any failure becomes the
    // text Empty. Unlike step, this also catches what is not a std::exception.
    try {
        return valueText(array.at(at));
    } catch (...) {
        return QStringLiteral("Empty");
    }
}

int index(const Variant &number)
{
    return number.toLong();
}

} // namespace

QList<QIcon> clsEditor::debugImages()
{
    // Bit value 2 is the list's second image.
    QPixmap dot(14, 14);
    // A new pixmap starts with undefined pixels, so it has to be filled before the circle is drawn
    // on it.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xC0, 0, 0));
    painter.setPen(QColor(0x80, 0, 0));
    painter.drawEllipse(1, 1, 12, 12);
    return {QIcon(), QIcon(dot)};
}

void clsEditor::ShowBreakpoints()
{
    Script->setLineImages(debugImages());
    for (int i = 1; i < Breakpoints.size(); ++i) {
        const BreakpointEntry &entry = Breakpoints.at(i);
        if (entry.Name != Name || entry.Kind != documentKind())
            continue;
        // The bit is added with OR, so other marks in the line's mask survive.
        // ClearAllBreakpoints, by contrast, writes 0 and clears the whole mask.
        for (qint32 line : entry.Lines)
            step([&] { Script->SetLineStyle(line, Script->GetLineStyle(line) | codeedit::LineBreakpoint); });
    }
}

// Only the shown document's marks are wiped from the control, but the list is emptied for every
// document. The others need no wiping because ShowBreakpoints draws marks from this list.
void clsEditor::ClearAllBreakpoints()
{
    step([this] { Script->setLineImages(debugImages()); });
    for (int i = 1; i < Breakpoints.size(); ++i) {
        const BreakpointEntry &entry = Breakpoints.at(i);
        if (entry.Name != Name || entry.Kind != documentKind())
            continue;
        for (qint32 line : entry.Lines)
            step([&] { Script->SetLineStyle(line, 0); });
    }
    Breakpoints = {BreakpointEntry{}};
}

void clsEditor::ClearAllDebugVars()
{
    DebugVars = {WatchEntry{}};
}

void clsEditor::SetBreakpoint(qint32 &Line)
{
    for (int i = 1; i < Breakpoints.size(); ++i) {
        BreakpointEntry &entry = Breakpoints[i];
        if (entry.Name != Name || entry.Kind != documentKind())
            continue;
        if (entry.Lines.removeOne(Line))
            return;
        entry.Lines.append(Line);
        return;
    }
    Breakpoints.append(BreakpointEntry{Name, documentKind(), {Line}});
}

Variant clsEditor::DebugVarsCount() const
{
    return Variant(qint32(DebugVars.size() - 1));
}

Variant clsEditor::DebugVarsValue(const Variant &No) const
{
    try {
        const int i = index(No);
        // Position 0 is accepted and reads the placeholder. A position out of range, or one that
        // does not convert to a number, gives Empty instead of an error.
        return i >= 0 && i < DebugVars.size() ? DebugVars.at(i).Value : Variant();
    } catch (...) {
        return {};
    }
}

void clsEditor::setDebugVarsValue(const Variant &No, const Variant &Value)
{
    try {
        const int i = index(No);
        if (i >= 0 && i < DebugVars.size()) {
            DebugVars[i].Value = Value.deref();
            // With Failed cleared, ShowDebugVars formats the new value through valueText instead
            // of printing it as an error message.
            DebugVars[i].Failed = false;
        }
    } catch (...) {
    }
}

Variant clsEditor::DebugVarsName(const Variant &No) const
{
    try {
        const int i = index(No);
        return i >= 0 && i < DebugVars.size() ? Variant(DebugVars.at(i).Name) : Variant();
    } catch (...) {
        return {};
    }
}

bool clsEditor::DebugVarAdd(const QString &Var)
{
    if (Var.isEmpty())
        return false;
    for (int i = 1; i < DebugVars.size(); ++i) {
        // Names are compared exactly, so x and X count as two different watches.
        if (DebugVars.at(i).Name == Var) {
            ui::PromptService::msgBox(QStringLiteral("Watch expression already exists"), ui::vbCritical, AppTitle);
            return false;
        }
    }
    // Checked by the parser alone: nothing is compiled into the engine, and
    // no text of the watch can break out into a statement.
    vbs::ScriptError error;
    if (!vbs::ScriptControl::isExpression(Var, error)) {
        ui::PromptService::msgBox(QStringLiteral("Invalid watch expression"), ui::vbCritical, AppTitle);
        return false;
    }
    DebugVars.append(WatchEntry{Var, Variant(), false});
    // Suspend is left alone, so a stopped script does not resume: breakpointReached comes back
    // from its wait, evaluates all watches including the new one, redraws them and waits again.
    ActiveBreakpoint = false;
    endWaits();
    return true;
}

// The steps build on each other although each may fail alone. Name and Mode must be set before
// ShowBreakpoints, which matches entries against them, and the caret must be placed before the
// highlight, which reads its line back from the control. Kind 1 selects a form and sets Mode 2;
// any other kind selects a module and sets Mode 3, in line with documentKind.
Variant clsEditor::DebugShow(const Variant &NameScript, const Variant &TypeScript, const Variant &LineScript)
{
    frmMain &win = window();
    step([&] {
        if (QWidget *sheet = win.widgetOf(win.ctrDocument))
            sheet->setVisible(false);
    });
    step([&] { win.tvDocs->setVisible(false); });
    enableRunControls(false);
    step([&] { win.repaint(); });
    step([&] {
        const QString name = NameScript.toString();
        const QString *text = nullptr;
        if (TypeScript.toLong() == 1) {
            text = &::Globals::App().Forms()->Item(Variant(name))->Script;
            Mode = 2;
        } else {
            text = &::Globals::App().Modules()->Item(Variant(name))->Script;
            Mode = 3;
        }
        {
            // The stored script, shown as it is: no edit of it.
            const QScopedValueRollback mute(m_loading, true);
            Script->setText(*text);
        }
        Script->setModified(false);
        Name = name;
    });
    step([&] { win.showView(Script.data()); });
    step([&] { Script->setReadOnly(true); });
    step([&] { Script->ExecuteCmd(codeedit::CmdCancelAnchor, 0); });
    step([&] { Script->SetCaretPos(LineScript.toLong(), 1); });
    step([&] { Script->setHighlightedLine(Script->GetSel(false).EndLineNo); });
    step([&] { SetDeviders(); });
    step([&] { ShowBreakpoints(); });
    step([&] { ShowDebugVars(); });
    step([&] { ShowDebugVar(); });
    return {};
}

void clsEditor::DebugDoEvents()
{
    ActiveBreakpoint = true;
    // The loop keeps the window alive while the script's call stack stays frozen beneath it.
    // Events handled here may run another script into a breakpoint, which adds a further loop to
    // m_waits on top of this one.
    QEventLoop loop;
    m_waits.emplace_back(&loop);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [this, &loop] {
        if (!ActiveBreakpoint || m_abandoned)
            loop.quit();
    });
    check.start(WaitCheckMs);
    // QEventLoop::quit has no effect on a loop that is not yet running, so the flags are checked
    // before entering it; otherwise an abandoned stop would wait for the first timer tick.
    if (ActiveBreakpoint && !m_abandoned)
        loop.exec();
    // Removes this wait by identity, along with entries whose loop is already destroyed, so no
    // pointer to the local loop stays behind.
    std::erase_if(m_waits, [&loop](const QPointer<QEventLoop> &wait) { return wait == &loop || !wait; });
}

// Only wakes the loops and changes no flag, so callers set ActiveBreakpoint, Suspend or
// m_abandoned first. An outer loop returns only after the loops nested inside it have unwound.
void clsEditor::endWaits()
{
    for (const QPointer<QEventLoop> &wait : m_waits)
        if (wait)
            wait->quit();
}

void clsEditor::DebugHide()
{
    frmMain &win = window();
    step([&] { Script->setVisible(false); });
    step([&] { win.showView(win.ctrDocument); });
    step([&] { win.tvProject->setVisible(false); });
    step([&] { win.showTree(win.tvDocs); });
    step([&] { win.pProp->setVisible(false); });
    enableRunControls(true);
    step([&] { win.repaint(); });
}

bool clsEditor::IsArray2(const Variant &Var)
{
    try {
        const Variant value = Var.deref();
        // The order of the tests matters: the array is touched only when there is one, and the
        // second bound only when there are two dimensions. An array with bounds (5, 0) gives
        // false, one with (5, 2) gives true.
        return value.isArray() && value.array().dimensions() >= 2 && value.array().upperBound(2) > 0;
    } catch (...) {
        return false;
    }
}

void clsEditor::ShowDebugVars()
{
    frmMain &win = window();
    QTreeWidget *tree = win.tvProject;
    step([&] {
        KeyedTree &keyed = KeyedTree::of(tree);
        keyed.setShowImages(false);
        tree->setEnabled(true);
        tree->setVisible(false);
        tree->setRootIsDecorated(true);
        tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        keyed.clear();
    });
    // Each watch's nodes are made apart from the tree and put in whole: a
    // large array's elements go in as one insertion.
    const auto node = [](const QString &key, const QString &text, int watch) {
        auto *item = new QTreeWidgetItem(QStringList{text});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, KeyedTree::KeyRole, key);
        // Elements carry the number of their watch too, so any node in the tree leads back to its
        // entry in DebugVars.
        item->setData(0, KeyedTree::TagRole, QString::number(watch));
        return item;
    };
    QList<QTreeWidgetItem *> roots;
    for (int i = 1; i < DebugVars.size(); ++i) {
        step([&] {
            const WatchEntry &watch = DebugVars.at(i);
            const QString &name = watch.Name;
            const Variant value = watch.Value.deref();
            if (watch.Failed || !value.isArray()) {
                QString text;
                step([&] { text = watch.Failed ? value.toString() : valueText(value); });
                // An empty string does not end up here as Empty, since valueText has already
                // quoted it. The fallback covers a failed conversion and a failure whose message
                // is blank.
                roots.append(node(name, name + QStringLiteral(" = ") + (text.isEmpty() ? QStringLiteral("Empty") : text), i));
                return;
            }
            const automation::VariantArray &array = value.array();
            QList<QTreeWidgetItem *> children;
            QTreeWidgetItem *root = nullptr;
            if (!IsArray2(value)) {
                // An array without dimensions gets the bound -1: its root is shown without
                // children, and qMax keeps the reserved size from going negative.
                const int upper = array.dimensions() >= 1 ? array.upperBound(1) : -1;
                root = node(name, name + QLatin1Char('(') + QString::number(upper) + QLatin1Char(')'), i);
                children.reserve(qMax(upper, 0));
                for (int k = 1; k <= upper; ++k) {
                    const QString element = name + QLatin1Char('(') + QString::number(k) + QLatin1Char(')');
                    children.append(node(element, element + QStringLiteral(" = ") + elementText(array, {k}), i));
                }
            } else {
                const int rows = array.upperBound(1);
                const int cols = array.upperBound(2);
                root = node(name, name + QLatin1Char('(') + QString::number(rows) + QLatin1Char(',') +
                                      QString::number(cols) + QLatin1Char(')'), i);
                // Elements are listed row by row: bounds (2, 3) give six nodes from a(1,1) to
                // a(2,3). The key leaves out the brackets, so the node a(1,2) has the key a1,2.
                for (int r = 1; r <= rows; ++r) {
                    for (int c = 1; c <= cols; ++c) {
                        const QString place = QString::number(r) + QLatin1Char(',') + QString::number(c);
                        children.append(node(name + place,
                                             name + QLatin1Char('(') + place + QStringLiteral(") = ") +
                                                 elementText(array, {r, c}),
                                             i));
                    }
                }
            }
            root->addChildren(children);
            roots.append(root);
        });
    }
    step([&] { tree->addTopLevelItems(roots); });
    step([&] {
        QTreeWidgetItem *last = roots.isEmpty() ? nullptr : roots.last();
        // Follows the last child down to a leaf: when the last watch is an array with bound 5, its
        // element a(5) becomes the current item.
        while (last && last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        if (last)
            tree->setCurrentItem(last);
    });
    step([&] { win.showTree(tree); });
    step([&] {
        Variant last = DebugVars.size() > 1 ? DebugVars.last().Value.deref() : Variant();
        ::Globals::PropertyInspector().RefreshExprProperties(last);
    });
    step([&] { win.pProp->setVisible(true); });
    step([&] {
        win.SizeControls(0);
        win.SizeControls2(0, false);
    });
    step([&] { win.repaint(); });
}

void clsEditor::ShowDebugVar()
{
    modCommonFunctions::SetStatusText(QStringLiteral("Press key F5 to continue.."));
}

std::vector<int> clsEditor::breakpointLines(const QString &name, qint16 kind) const
{
    for (int i = 1; i < Breakpoints.size(); ++i) {
        const BreakpointEntry &entry = Breakpoints.at(i);
        if (entry.Name == name && entry.Kind == kind)
            return {entry.Lines.begin(), entry.Lines.end()};
    }
    return {};
}

void clsEditor::evaluateWatches(const WatchEvaluator &evaluate)
{
    // The list may change while a watch runs script code: each index is
    // checked again.
    for (int i = 1; i < DebugVars.size(); ++i) {
        // The name is held in a local copy because the evaluation may run script code that changes
        // DebugVars and moves its entries. If another watch sits at this index afterwards, the
        // result is dropped.
        const QString name = DebugVars.at(i).Name;
        const WatchResult result = evaluate(name);
        if (i >= DebugVars.size() || DebugVars.at(i).Name != name)
            continue;
        DebugVars[i].Value = result.ok ? result.value : Variant(result.error);
        DebugVars[i].Failed = !result.ok;
    }
}

void clsEditor::breakpointReached(const QString &name, qint16 kind, qint32 line, const WatchEvaluator &evaluate)
{
    if (!AllowDebug || m_abandoned)
        return;
    ++m_stopDepth;
    // The cleanup sits in a destructor so that it also runs when an interrupt leaves this method
    // as an exception. DebugHide goes through step because an error escaping a destructor during
    // unwinding would end the program.
    struct Leave {
        clsEditor &editor;
        ~Leave()
        {
            step([this] { editor.DebugHide(); });
            if (--editor.m_stopDepth == 0 && editor.m_abandoned) {
                // Reset only when the outermost stop leaves: inner stops need the flag to unwind
                // the outer ones, and a flag left set would make every later breakpoint return at
                // once.
                editor.m_abandoned = false;
                // The zero timer defers the callback to the event loop, so it runs after this
                // method has returned and not in the middle of unwinding.
                if (auto afterwards = std::exchange(editor.m_afterStops, {}))
                    QTimer::singleShot(0, afterwards);
            }
        }
    } leave{*this};
    Suspend = true;
    // The watches must have their values before DebugShow, which draws them.
    evaluateWatches(evaluate);
    DebugShow(Variant(name), Variant(qint32(kind)), Variant(line));
    // Each pass is one wait. When Suspend was cleared during it, the watches are still evaluated
    // and drawn once more before the loop ends; when the stops are abandoned, that is skipped and
    // no more script code is run for watches.
    while (Suspend && !m_abandoned) {
        DebugDoEvents();
        if (m_abandoned)
            break;
        evaluateWatches(evaluate);
        step([this] { ShowDebugVars(); });
    }
}

void clsEditor::abandonStops(std::function<void()> afterwards)
{
    // With no stop on the stack, nothing would ever reset m_abandoned, so the flag stays untouched
    // and the callback runs directly.
    if (!stopped()) {
        if (afterwards)
            afterwards();
        return;
    }
    m_abandoned = true;
    m_afterStops = std::move(afterwards);
    Suspend = false;
    ActiveBreakpoint = false;
    step([] { ::Globals::ScriptHost().engine().interrupt(); });
    // Comes last because each awakened stop reads the flags as soon as its loop returns.
    endWaits();
}
