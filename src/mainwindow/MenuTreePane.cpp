/*
 * Turns clicks, key presses and label edits on the menu tree into calls on the application, the
 * designer's menu and the branch collection. The constructor wires three routes: the click signal,
 * an event filter on both the tree and its viewport, and the callbacks of the edit delegate. A
 * click or a rename finds its branch afresh by the node's key, so no node pointer has to outlive
 * the refresh that ends a rename.
 */
#include "MenuTreePane.h"
#include "LabelEditDelegate.h"

#include "core/AppWindow.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "data/clsSQLEditor.h"
#include "designer/MenuDesigner.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "project/Branch.h"
#include "project/Branches.h"
#include "project/Components.h"
#include "project/Forms.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

using automation::Variant;

MenuTreePane::MenuTreePane(QTreeWidget *tree, MenuDesigner &designer, QObject *parent)
    : QObject(parent), m_tree(tree), m_designer(designer)
{
    m_tree->setAcceptDrops(false);
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tree->setItemDelegate(new LabelEditDelegate([this] { return BeforeLabelEdit(); },
                                                  [this](const QModelIndex &node, const QString &typed) {
                                                      AfterLabelEdit(node.data(KeyedTree::KeyRole).toString(), typed);
                                                      return true;
                                                  },
                                                  LabelEditDelegate::Mode::Deferred, m_tree));
    // Mouse presses arrive at the viewport and key presses at the tree itself, so the filter has
    // to sit on both.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { NodeClick(node); });
}

bool MenuTreePane::designViewCurrent()
{
    return Globals::FormEditor().Active() || Globals::ScriptEditor().Active() || Globals::SQLEditor().Active();
}

void MenuTreePane::NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    clsApp &app = Globals::App();
    try {
        if (app.Active()) {
            app.Branches()->Modified = true;
            return;
        }
        if (designViewCurrent())
            return;
        // A label may leave the form: text still being typed into it is
        // ended as Enter would first, and a refused one keeps the form.
        if (!Globals::Window().finishPendingEdit())
            return;
        // Copies: the procedure may change its arguments.
        const QString key = KeyedTree::key(node);
        // A FormKey of blanks trims to "": the procedure still runs, but no form is shown after
        // it. If the lookup or the procedure throws, the click ends there without a message.
        const QString formKey = app.Branches()->Item(Variant(key))->FormKey.trimmed();
        Variant args[] = {Variant(key), Variant(node->text(0)), Variant(app.Forms()->GetNameByKey(formKey))};
        if (app.Run(QStringLiteral("App_MenuClick"), args) && !formKey.isEmpty())
            app.Forms()->Show(Variant(Globals::ProjectComponents().ObjNamebyObjID(formKey)), 0);
    } catch (...) {
    }
}

void MenuTreePane::MouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton || !designViewCurrent())
        return;
    try {
        m_designer.SetMenuDocs();
    } catch (...) {
    }
    // Reached even when SetMenuDocs throws. popup() returns without waiting for a choice, so the
    // press being filtered still goes on to the tree.
    m_designer.mnpMenuDesigner->popup(QCursor::pos());
}

bool MenuTreePane::BeforeLabelEdit()
{
    return Globals::RunDocument().Active;
}

void MenuTreePane::AfterLabelEdit(const QString &key, const QString &newString)
{
    clsApp &app = Globals::App();
    // If the lookup throws, neither the flag nor the name changes; the refresh has its own try
    // block and runs all the same.
    try {
        auto branches = app.Branches();
        auto branch = branches->Item(Variant(key));
        // A changed name is saved with the project (the menu sheet is
        // rewritten only for a modified collection).
        if (branch->Name != newString)
            branches->Modified = true;
        // Must follow the comparison: assigned earlier, the names would always match and Modified
        // would never be set here.
        branch->Name = newString;
    } catch (...) {
    }
    try {
        app.RefreshMenu(true);
    } catch (...) {
    }
}

bool MenuTreePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress)
        MouseDown(static_cast<QMouseEvent *>(event)->button());
    // Enter on the highlighted label does what a click on it does, so the
    // running application is reached without the mouse; the arrows only move.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, which is masked out; with Shift or Ctrl
        // held the test fails and the key goes to the tree.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_tree->currentItem()) {
            NodeClick(m_tree->currentItem());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
