/*
 * Builds the MenuDesigner menu and edits the application's menu labels, the Branches, through the
 * tree window.tvDocs. A command reads the selected node's key, changes the matching branch, marks
 * the branches as modified and calls for a menu refresh; renaming and icon choice instead leave
 * the rest to the tree's editor and the icon palette. SetMenuDocs refills the Attach Form submenu
 * from the application's forms, and its entries share the list mnpMenuForms with a leading
 * separator. An empty key stands for no selection throughout.
 */
#include "MenuDesigner.h"
#include "IconPalette.h"

#include "core/KeyedTree.h"
#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "mainwindow/frmMain.h"
#include "project/Branch.h"
#include "project/Branches.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "core/Settings.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {
// Asked of the application on each use rather than kept, so a command works on the list that is
// current at that moment.
automation::Ref<Branches> branches()
{
    return Globals::App().Branches();
}

// A failing refresh is swallowed: the change to the branches stays even if the menu could not be
// redrawn.
void refresh()
{
    skipOnError([] { Globals::App().RefreshMenu(true); });
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void addBar(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}
} // namespace

MenuDesigner::MenuDesigner(frmMain &window) : QObject(&window), m_window(window), m_tree(window.tvDocs)
{
    // The window's menu bar holds the menu already when it made its menus in
    // their order; it is filled here, never made twice.
    mnpMenuDesigner = window.menuBar()->findChild<QMenu *>(QStringLiteral("mnpMenuDesigner"), Qt::FindDirectChildrenOnly);
    if (!mnpMenuDesigner) {
        // The name is set on the menu and on its action, as with a menu found on the bar, so both
        // can be looked up by it.
        mnpMenuDesigner = new QMenu(QStringLiteral("&MenuDesigner"), &window);
        mnpMenuDesigner->setObjectName(QStringLiteral("mnpMenuDesigner"));
        mnpMenuDesigner->menuAction()->setObjectName(QStringLiteral("mnpMenuDesigner"));
    }
    QMenu *menu = mnpMenuDesigner;
    mnpMenuInsertLabel = addItem(menu, "mnpMenuInsertLabel", QStringLiteral("&Insert"));
    mnpMenuAppendLabel = addItem(menu, "mnpMenuAppendLabel", QStringLiteral("&Append"));
    addBar(menu, "mnpMenuBar1");
    mnpMenuInsertChildLabel = addItem(menu, "mnpMenuInsertChildLabel", QStringLiteral("Insert &Child"));
    addBar(menu, "mnpMenuBar2");
    mnpMenuRenameLabel = addItem(menu, "mnpMenuRenameLabel", QStringLiteral("&Rename"));
    mnpMenuChangeIcon = addItem(menu, "mnpMenuChangeIcon", QStringLiteral("Change &Icon..."));
    addBar(menu, "mnpMenuBar3");
    mnpMenuDeleteLabel = addItem(menu, "mnpMenuDeleteLabel", QStringLiteral("&Delete"));
    addBar(menu, "mnpMenuBar4");
    mnpMenuRefresh = addItem(menu, "mnpMenuRefresh", QStringLiteral("&Refresh Menu"));
    addBar(menu, "mnpMenuBar5");
    mnpMenuAttachForm = menu->addMenu(QStringLiteral("&Attach Form"));
    mnpMenuAttachForm->setObjectName(QStringLiteral("mnpMenuAttachForm"));
    mnpMenuAttachForm->menuAction()->setObjectName(QStringLiteral("mnpMenuAttachForm"));
    mnpMenuNothingForms = addItem(mnpMenuAttachForm, "mnpMenuNothingForms", QStringLiteral("&Nothing"));
    // This separator takes position 0 of mnpMenuForms, so the form entries start at 1.
    QAction *bar = mnpMenuAttachForm->addSeparator();
    bar->setObjectName(QStringLiteral("mnpMenuForms"));
    mnpMenuForms.append(bar);

    const std::pair<QAction *, void (MenuDesigner::*)()> commands[] = {
        {mnpMenuInsertLabel, &MenuDesigner::mnpMenuInsertLabel_Click},
        {mnpMenuAppendLabel, &MenuDesigner::mnpMenuAppendLabel_Click},
        {mnpMenuInsertChildLabel, &MenuDesigner::mnpMenuInsertChildLabel_Click},
        {mnpMenuRenameLabel, &MenuDesigner::mnpMenuRenameLabel_Click},
        {mnpMenuChangeIcon, &MenuDesigner::mnpMenuChangeIcon_Click},
        {mnpMenuDeleteLabel, &MenuDesigner::mnpMenuDeleteLabel_Click},
        {mnpMenuRefresh, &MenuDesigner::mnpMenuRefresh_Click},
        {mnpMenuNothingForms, &MenuDesigner::mnpMenuNothingForms_Click},
    };
    // The member pointer is captured by value because the table above is gone once the constructor
    // returns.
    for (const auto &[item, command] : commands)
        MenuStep::onTrigger(item, this, [this, command] { (this->*command)(); });
}

QToolBar *MenuDesigner::tbIcons()
{
    // Made at the first request and kept hidden until mnpMenuChangeIcon_Click shows it; later
    // calls return the same toolbar.
    if (!m_icons) {
        // Over the right-hand area.
        m_icons = new QToolBar(m_window.clientArea());
        m_icons->setObjectName(QStringLiteral("tbIcons"));
        m_icons->setVisible(false);
        IconPalette::build(m_icons, m_tree);
    }
    return m_icons;
}

// Empty when nothing is selected and also when the key cannot be read, so callers need a single
// test.
QString MenuDesigner::selectedKey() const
{
    QString key;
    skipOnError([&] {
        if (QTreeWidgetItem *node = m_tree->currentItem())
            key = KeyedTree::key(node);
    });
    return key;
}

// Empty for a label at the top level, which has no parent node, as well as for no selection.
QString MenuDesigner::parentKey() const
{
    QString key;
    skipOnError([&] {
        if (QTreeWidgetItem *node = m_tree->currentItem(); node && node->parent())
            key = KeyedTree::key(node->parent());
    });
    return key;
}

// The callback tells NewKey which keys the labels already use. It borrows the local labels by
// reference, so it is good only for the length of this call.
QString MenuDesigner::newKey() const
{
    auto labels = branches();
    return modCommonFunctions::NewKey([&labels](const QString &key) { return labels->Has(Variant(key)); }).toString();
}

void MenuDesigner::SetMenuDocs()
{
    // Stops at one element to keep the separator. Deleting an action also takes it out of the
    // submenu.
    while (mnpMenuForms.size() > 1)
        delete mnpMenuForms.takeLast();
    skipOnError([this] {
        auto forms = Globals::App().Forms();
        // Forms are counted from 1. The inner guard belongs to one form, so an unreadable one is
        // left out and the rest still get their entries.
        for (int i = 1; i <= forms->Count(); ++i) {
            skipOnError([&] {
                auto form = forms->Item(Variant(int32_t(i)));
                QAction *item = mnpMenuAttachForm->addAction(form->Name() + QStringLiteral(" (")
                                                             + form->Settings()->text(QStringLiteral("Caption"))
                                                             + QLatin1Char(')'));
                // The entries share one object name; they are told apart by the index in their
                // handler and the ID in their data.
                item->setObjectName(QStringLiteral("mnpMenuForms"));
                item->setData(form->ID);
                // Taken from the list's size, not from i, so a skipped form leaves no gap: if form
                // 2 of 3 cannot be read, form 1 gets index 1 and form 3 gets index 2, matching
                // their places in mnpMenuForms.
                const int index = int(mnpMenuForms.size());
                mnpMenuForms.append(item);
                MenuStep::onTrigger(item, this, [this, index] { mnpMenuForms_Click(index); });
            });
        }
    });
}

// Without a selection the label is added with no neighbour or parent; otherwise it goes next to
// the selected one under the same parent.
void MenuDesigner::addSibling(bool after)
{
    // Both keys are read before the branches change, since they describe the neighbour and parent
    // of the new label.
    const QString selected = selectedKey();
    const QString parent = parentKey();
    skipOnError([&] {
        if (selected.isEmpty())
            branches()->Add(newKey(), QString::fromLatin1(NewLabel));
        else if (after)
            branches()->Append(newKey(), selected, QString::fromLatin1(NewLabel), parent);
        else
            branches()->Insert(newKey(), selected, QString::fromLatin1(NewLabel), parent);
    });
    // Set in its own step, so the mark is made even when the label could not be added.
    skipOnError([] { branches()->Modified = true; });
    refresh();
}

void MenuDesigner::mnpMenuInsertLabel_Click()
{
    addSibling(false);
}

void MenuDesigner::mnpMenuAppendLabel_Click()
{
    addSibling(true);
}

void MenuDesigner::mnpMenuInsertChildLabel_Click()
{
    const QString selected = selectedKey();
    // A child needs a parent, so nothing is added here, unlike addSibling, which then makes a
    // label of its own.
    if (selected.isEmpty())
        return;
    skipOnError([&] { branches()->Add(newKey(), QString::fromLatin1(NewLabel), selected, QString(), ChildIcon); });
    skipOnError([] { branches()->Modified = true; });
    refresh();
}

void MenuDesigner::mnpMenuRenameLabel_Click()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    // The edit starts from the bare name, without the attached form's name.
    skipOnError([&] { node->setText(0, branches()->Item(Variant(KeyedTree::key(node)))->Name); });
    // editItem opens the editor and returns at once, so the modified mark below is set before the
    // user has finished typing.
    skipOnError([&] { m_tree->editItem(node); });
    skipOnError([] { branches()->Modified = true; });
}

void MenuDesigner::mnpMenuChangeIcon_Click()
{
    // Lays the palette over the area of ctrProfile and raises it, as a sibling widget could
    // otherwise cover it. The icon itself is set later, in IconPalette::ButtonClick.
    skipOnError([this] {
        QToolBar *icons = tbIcons();
        icons->setGeometry(m_window.widgetOf(m_window.ctrProfile)->geometry());
        icons->setVisible(true);
        icons->raise();
    });
    skipOnError([] { branches()->Modified = true; });
}

void MenuDesigner::mnpMenuDeleteLabel_Click()
{
    const QString selected = selectedKey();
    if (selected.isEmpty())
        return;
    skipOnError([&] {
        // A label with children is refused with a message, so no child loses its parent; the
        // modified mark is set only after a deletion.
        if (Globals::App().HasChild(Variant(selected))) {
            ui::PromptService::msgBox(QStringLiteral("To delete a label it is impossible"), ui::vbCritical,
                                      QStringLiteral("Velmora"));
        } else {
            branches()->Delete(Variant(selected));
            branches()->Modified = true;
        }
    });
    refresh();
}

void MenuDesigner::mnpMenuRefresh_Click()
{
    refresh();
}

void MenuDesigner::mnpMenuNothingForms_Click()
{
    const QString selected = selectedKey();
    skipOnError([&] {
        if (selected.isEmpty())
            return;
        auto branch = branches()->Item(Variant(selected));
        // Empties the same two values that mnpMenuForms_Click fills, the form's key and the
        // label's name.
        branch->FormKey.clear();
        branch->Name.clear();
        branches()->Modified = true;
    });
    refresh();
}

void MenuDesigner::mnpMenuForms_Click(int index)
{
    const QString selected = selectedKey();
    skipOnError([&] {
        // Index 0 is the separator, and an index past the end belongs to no entry.
        if (selected.isEmpty() || index < 1 || index >= mnpMenuForms.size())
            return;
        // The ID is passed as text and so looks the form up by key; SetMenuDocs passes a number to
        // go by position. The entry therefore still finds its form after the order has changed.
        auto form = Globals::App().Forms()->Item(Variant(mnpMenuForms[index]->data().toString()));
        auto branch = branches()->Item(Variant(selected));
        branch->FormKey = form->Key();
        // The caption is copied and replaces the label's former name; it is taken once, at the
        // time of attaching.
        branch->Name = form->Settings()->text(QStringLiteral("Caption"));
        branches()->Modified = true;
    });
    refresh();
}
