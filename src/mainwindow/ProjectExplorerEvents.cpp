/*
 * Turns clicks, drags, label edits and focus changes in the project tree into actions on the form
 * designer, the script editor and the inspector. An event filter on the tree and its viewport
 * feeds the mouse and focus handlers, while node clicks arrive by signal and label edits through
 * the item delegate. In design mode a node's tag picks the action and its dotted key names the
 * target. The steps run one by one under skipOnError, so a later step must cope with an earlier
 * one having failed. Break mode is asked anew in each handler, because the same tree then holds
 * the watches.
 */
#include "ProjectExplorerEvents.h"
#include "LabelEditDelegate.h"
#include "MenuHandlers.h"
#include "TreeNodeDrag.h"

#include "automation/Conversion.h"
#include "core/UnmodifiedScope.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"
#include "project/Field.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "sheet/F1Book.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {

// The n-th (from 1) of the texts a key holds between its "."s; "" beyond the last.
QString part(const QString &key, int n)
{
    // section() counts from 0, hence the shift: in "Form1.Total" part 1 is "Form1" and part 2 is
    // "Total".
    return key.section(QLatin1Char('.'), n - 1, n - 1);
}

QString lastPart(const QString &key)
{
    // Counted from the end, so a key without a "." comes back whole.
    return key.section(QLatin1Char('.'), -1);
}

bool breakMode()
{
    return Globals::ScriptEditor().ActiveBreakpoint;
}

// Callers take 0 as "no such form" and stop there.
int positionOf(const QString &formName)
{
    return Globals::App().Forms()->Index(formName);
}

int currentPosition()
{
    auto forms = Globals::App().Forms();
    // CurId is not a position, so it is turned into a name and the name into a position that can
    // be compared with positionOf().
    return forms->Index(forms->GetName(forms->CurId));
}

automation::Ref<Form> formAt(int position)
{
    return Globals::App().Forms()->Item(Variant(int32_t(position)));
}

// Reads the file from the active form, so it has to run after the form was activated.
void setCaption(bool scriptFile)
{
    skipOnError([&] {
        ActiveForm &form = Globals::ActiveForm();
        Globals::frmMain().setCaption(ProjectExplorerEvents::caption(scriptFile ? form.FileScript() : form.File()));
    });
}

// The clicked form becomes the current one on the design sheet, unless it is already.
void bringUp(int position)
{
    if (position == currentPosition())
        return;
    skipOnError([&] { formAt(position)->Activate(false, true); });
    setCaption(false);
}

sheet::F1Book *designSheet()
{
    return Globals::FormEditor().Grid();
}

// Text still being typed into the design sheet is ended as Enter ends it
// (its checks, its validation rule and their messages) before the click
// moves the sheet; false when it was refused, which stops the click.
bool endCellEdit()
{
    return Globals::Window().finishPendingEdit();
}

void focusDesignSheet()
{
    skipOnError([] { Globals::frmMain().widgetOf(designSheet())->setFocus(); });
}

void refreshProperties()
{
    skipOnError([] { Globals::PropertyInspector().RefreshProperties(); });
}

// The editor switches documents in place: the view, the tree's layout and
// the inspector stay as they are.
void openScript(int16_t mode, const QString &name)
{
    clsEditor &editor = Globals::ScriptEditor();
    // Saved while Mode and Name still describe the text on show. It is a step of its own, so a
    // failed save does not keep the new document from opening.
    skipOnError([&] { editor.Save(); });
    skipOnError([&] {
        // Load() takes no arguments, so Mode and Name have to be set before it.
        editor.Mode = mode;
        editor.Name = name;
        editor.Load();
    });
}

// The editor shows a form's script at the form's remembered place.
void openFormScript(const automation::Ref<Form> &form)
{
    // Mode 2 is a form's script, mode 3 a module's.
    openScript(2, form->Name());
}

void openModule(const QString &name)
{
    openScript(3, name);
    skipOnError([] { Globals::PropertyInspector().RefreshModuleProperties(); });
}

void focusEditor()
{
    skipOnError([] {
        if (clsEditor &editor = Globals::ScriptEditor(); editor.Script)
            editor.Script->setFocus();
    });
}

void goToProcedure(const QString &key)
{
    // The second part of the key is the procedure: "Form1.Calc" puts the caret at "Calc".
    skipOnError([&] { Globals::ScriptEditor().SetCaretPosProc(part(key, 2)); });
    focusEditor();
}

// The last word of an error entry is its line number, counted from 1.
void goToErrorLine(const QString &text)
{
    clsEditor &editor = Globals::ScriptEditor();
    skipOnError([&] {
        const int line = int(automation::conversion::val(text.section(QLatin1Char(' '), -1)));
        if (!editor.Script)
            return;
        editor.Script->SetCaretPos(line - 1, 0);
        editor.Script->setHighlightedLine(editor.GetLineNo());
    });
    focusEditor();
}

// A module opens only while the script editor is active. A lookup that fails leaves found at false
// and counts as "no such module".
bool moduleCanOpen(const QString &name)
{
    bool found = false;
    skipOnError([&] { found = Globals::App().Modules()->HasName(name); });
    return found && Globals::ScriptEditor().Active();
}

// Steps 1 and 2 of a procedure or error node: the form's script on show.
bool showFormScript(const QString &key)
{
    const int position = positionOf(part(key, 1));
    if (position == 0)
        return false;
    if (position != currentPosition()) {
        clsEditor &editor = Globals::ScriptEditor();
        // The save comes before the activation, while the editor and the active form still belong
        // together.
        skipOnError([&] { editor.Save(); });
        skipOnError([&] { formAt(position)->Activate(false, true); });
        // The position is asked again, so that if the activation failed the editor shows the
        // script of the form that is really current.
        skipOnError([&] { openFormScript(formAt(currentPosition())); });
        setCaption(true);
    }
    // True means that the form exists. When it was current already, nothing is loaded and only the
    // caret will move.
    return true;
}

void clickForm(const QString &key)
{
    const int position = positionOf(key);
    if (position == 0)
        return;
    // Sheet and option 110 are read before the other form is activated and set again at the end,
    // so the view carries over from the form shown before to the clicked one.
    int sheet = 0;
    int option110 = 0;
    skipOnError([&] {
        sheet = designSheet()->Sheet();
        option110 = designSheet()->SheetOption(110);
    });
    // Refused input stops the click here, before any form or editor has changed.
    if (!endCellEdit())
        return;
    skipOnError([&] { formAt(position)->Activate(false, true); });
    setCaption(false);
    // An active editor follows to the clicked form's script. Otherwise the remembered script name
    // is dropped, so that the editor does not return to the script shown last.
    if (Globals::ScriptEditor().Active())
        skipOnError([&] { openFormScript(formAt(position)); });
    else
        Globals::ScriptEditor().LastName.clear();
    skipOnError([&] {
        // Lives until both setters are done, so that putting the view back does not count as a
        // change to the form.
        const UnmodifiedScope viewOnly(*designSheet());
        designSheet()->setSheet(sheet);
        designSheet()->setSheetOption(110, option110);
    });
    // The inspector follows the form on show: an edit there must never reach
    // a form that is no longer shown.
    refreshProperties();
}

void clickObject(const QString &key)
{
    const int position = positionOf(part(key, 1));
    if (position == 0)
        return;
    if (!endCellEdit())
        return;
    bringUp(position);
    const QString name = part(key, 2);
    if (!name.isEmpty()) {
        sheet::F1Book *grid = designSheet();
        int32_t id = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Painting is off around the move, so the sheet repaints once.
        skipOnError([&] { grid->setPaintEnabled(false); });
        skipOnError([&] {
            // A chart's key ends in its id, so "Form1.Chart.3" gives 3. Other objects are looked
            // up by the name in the second part.
            id = name == QLatin1String("Chart") ? int32_t(automation::conversion::val(lastPart(key)))
                                                : grid->ObjNameToID(name);
        });
        skipOnError([&] { grid->ObjGetPos(id, x1, y1, x2, y2); });
        // ObjGetPos counts cells from 0 with fractions, SetActiveCell from 1 and row first: x1 =
        // 2.4 and y1 = 5.7 select row 6, column 3.
        skipOnError([&] { grid->SetActiveCell(int(y1) + 1, int(x1) + 1); });
        skipOnError([&] { grid->ShowActiveCell(); });
        skipOnError([&] { grid->ObjSetSelection(id); });
        // A step of its own, so painting comes back on even when a step above failed.
        skipOnError([&] { grid->setPaintEnabled(true); });
    }
    refreshProperties();
    focusDesignSheet();
}

void clickField(const QString &key)
{
    const QString formName = part(key, 1);
    const int position = positionOf(formName);
    if (position == 0)
        return;
    if (!endCellEdit())
        return;
    bringUp(position);
    // Takes the form name and its "." out instead of asking for part 2, so a field name may hold
    // dots itself: "Form1.A.B" gives "A.B".
    const QString field = QString(key).remove(formName + QLatin1Char('.'));
    skipOnError([&] {
        // The fields are those of the active form, which is why bringUp() has to come first. A
        // field the form does not have is passed over.
        auto fields = Globals::ActiveForm().Fields();
        if (fields->Has(Variant(field)))
            fields->Item(Variant(field))->Activate();
    });
    refreshProperties();
    focusDesignSheet();
}

} // namespace

ProjectExplorerEvents::ProjectExplorerEvents(QTreeWidget *tree, MenuHandlers &handlers, QObject *parent)
    : QObject(parent), m_tree(tree), m_handlers(handlers), m_dragStarter(&TreeNodeDrag::start)
{
    // A double click rebuilds the tree (DblClick), so it must not expand a node as well.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setAcceptDrops(false);
    // These triggers only ask for an edit; BeforeLabelEdit decides whether one opens.
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tree->setItemDelegate(new LabelEditDelegate([this] { return BeforeLabelEdit(); },
                                                  [this](const QModelIndex &, const QString &typed) {
                                                      return AfterLabelEdit(typed);
                                                  },
                                                  LabelEditDelegate::Mode::Deferred, m_tree));
    // Focus events reach the tree itself but mouse events reach its viewport, so both are watched.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { NodeClick(node); });
}

QString ProjectExplorerEvents::caption(const QString &formFile)
{
    clsApp &app = Globals::App();
    QString formName;
    // Without an active form the name stays empty and the caption is still made.
    skipOnError([&] { formName = Globals::ActiveForm().Name(); });
    return app.designCaption(formName, formFile);
}

void ProjectExplorerEvents::NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Read before anything runs: bringing up a form may rebuild the tree.
    const QString key = KeyedTree::key(node);
    const QString text = node->text(0);
    const QString tag = KeyedTree::tag(node);
    if (breakMode()) {
        // In break mode the tag is a watch number; toInt() makes 0 of a tag that is not a number.
        skipOnError([&] { ShowWatch(tag.toInt()); });
        return;
    }
    // A tag not listed here, such as the one of a missing file, does nothing.
    skipOnError([&] {
        if (tag == QLatin1String("Form"))
            clickForm(key);
        else if (tag == QLatin1String("Module")) {
            if (moduleCanOpen(key))
                openModule(key);
        } else if (tag == QLatin1String("Obj"))
            clickObject(key);
        else if (tag == QLatin1String("Field"))
            clickField(key);
        else if (tag == QLatin1String("Procedure")) {
            if (showFormScript(key))
                goToProcedure(key);
        } else if (tag == QLatin1String("ProcedureLib")) {
            if (moduleCanOpen(part(key, 1)))
                openModule(part(key, 1));
            goToProcedure(key);
        } else if (tag == QLatin1String("Error")) {
            if (showFormScript(key))
                goToErrorLine(text);
        } else if (tag == QLatin1String("ErrorLib")) {
            if (moduleCanOpen(part(key, 1)))
                openModule(part(key, 1));
            goToErrorLine(text);
        } else if (tag == QLatin1String("ProcedureScript"))
            goToProcedure(key);
        else if (tag == QLatin1String("ErrorScript"))
            goToErrorLine(text);
    });
    m_tree->viewport()->update();
}

bool ProjectExplorerEvents::BeforeLabelEdit()
{
    return !breakMode();
}

bool ProjectExplorerEvents::AfterLabelEdit(const QString &newString)
{
    if (!breakMode())
        return true;
    const int equals = int(newString.indexOf(QLatin1Char('=')));
    // "Total = 12" adds "Total " as the watch, and a text without "=" is taken whole.
    const QString expression = equals < 0 ? newString : newString.left(equals);
    bool added = false;
    skipOnError([&] { added = DebugVarAdd(expression); });
    // A refusal and an exception both leave added at false, so the label gets its old text back.
    return !added;
}

void ProjectExplorerEvents::DblClick()
{
    if (breakMode())
        return;
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
}

bool ProjectExplorerEvents::MouseMove(Qt::MouseButtons buttons)
{
    // Compared for equality, so a second button held down with the left one starts no drag.
    if (breakMode() || buttons != Qt::LeftButton)
        return false;
    QTreeWidgetItem *selected = m_tree->currentItem();
    const QString tag = selected ? KeyedTree::tag(selected) : QString();
    if ((tag != QLatin1String("Obj") && tag != QLatin1String("Field")) || Globals::FormEditor().Active())
        return false;
    if (m_dragStarter)
        m_dragStarter(m_tree, selected);
    return true;
}

void ProjectExplorerEvents::MouseUp(Qt::MouseButton button, Qt::MouseButtons stillPressed)
{
    // On a release, buttons() no longer holds the button let go, so this waits until the last one
    // is up.
    if (button != Qt::RightButton || stillPressed != Qt::NoButton || breakMode())
        return;
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (!selected)
        return;
    // The first node stands for the project, and it is compared by identity, whatever its tag.
    if (selected == KeyedTree::of(m_tree).nodeAt(1))
        skipOnError([&] { m_handlers.mnpProjectProperties(); });
    else if (KeyedTree::tag(selected) == QLatin1String("Form"))
        skipOnError([&] { m_handlers.mnpFormProperties(); });
}

void ProjectExplorerEvents::GotFocus()
{
    if (breakMode())
        return;
    skipOnError([] {
        clsEditor &editor = Globals::ScriptEditor();
        // Moving the focus to the tree saves typed script text before a click can switch the
        // document. Unchanged text is not saved again.
        if (editor.Active() && editor.Script && editor.Script->Modified())
            editor.Save();
    });
}

bool ProjectExplorerEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree) {
        if (event->type() == QEvent::FocusIn)
            GotFocus();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The way is measured from the press as across plus down: with a start distance of 10, a
        // move of 6 right and 5 down makes 11 and may start a drag. Returning true keeps that move
        // from the tree.
        if ((mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()
            && MouseMove(mouse->buttons()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        MouseUp(mouse->button(), mouse->buttons());
        break;
    }
    case QEvent::MouseButtonDblClick:
        // After the tree has handled the click: the rebuild replaces its nodes.
        QTimer::singleShot(0, this, [this] { DblClick(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
