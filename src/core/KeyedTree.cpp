#include "KeyedTree.h"
#include "ImageList.h"

#include "automation/Error.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {
automation::Error treeError(int number)
{
    return automation::Error(number, number == KeyedTree::KeyNotUnique ? QStringLiteral("Key is not unique in collection")
                                                                       : QStringLiteral("Element not found"));
}
} // namespace

KeyedTree::KeyedTree(QTreeWidget *tree) : QObject(tree), m_tree(tree)
{
    setObjectName(QStringLiteral("KeyedTree"));
}

KeyedTree &KeyedTree::of(QTreeWidget *tree)
{
    if (auto *existing = tree->findChild<KeyedTree *>(QStringLiteral("KeyedTree"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new KeyedTree(tree);
}

void KeyedTree::clear()
{
    m_tree->clear();
    m_nodes.clear();
}

QTreeWidgetItem *KeyedTree::add(const QString &relativeKey, const QString &key, const QString &text, int image,
                               const QString &tag)
{
    QTreeWidgetItem *parent = nullptr;
    if (!relativeKey.isEmpty()) {
        parent = m_nodes.value(relativeKey);
        if (!parent)
            throw treeError(ElementNotFound);
    }
    if (!key.isEmpty() && m_nodes.contains(key))
        throw treeError(KeyNotUnique);
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    // Each tree's before-edit handler decides whether a label may be edited.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, KeyRole, key);
    if (!tag.isEmpty())
        setTag(item, tag);
    setImage(item, image);
    // Inserted last: once in the tree, every change of an item tells the view.
    if (!parent)
        m_tree->addTopLevelItem(item);
    else if (parent->data(0, SortedRole).toBool())
        parent->insertChild(sortedPlace(parent, text), item);
    else
        parent->addChild(item);
    if (!key.isEmpty())
        m_nodes.insert(key, item);
    return item;
}

QTreeWidgetItem *KeyedTree::node(const QString &key) const
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        throw treeError(ElementNotFound);
    return item;
}

QTreeWidgetItem *KeyedTree::nodeAt(int index) const
{
    int place = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (++place == index)
            return *it;
    return nullptr;
}

void KeyedTree::rekey(QTreeWidgetItem *item, const QString &key)
{
    const QString old = KeyedTree::key(item);
    if (key == old)
        return;
    if (!key.isEmpty() && m_nodes.contains(key))
        throw treeError(KeyNotUnique);
    if (m_nodes.value(old) == item)
        m_nodes.remove(old);
    item->setData(0, KeyRole, key);
    if (!key.isEmpty())
        m_nodes.insert(key, item);
}

QString KeyedTree::key(const QTreeWidgetItem *item)
{
    return item->data(0, KeyRole).toString();
}

QString KeyedTree::tag(const QTreeWidgetItem *item)
{
    return item->data(0, TagRole).toString();
}

void KeyedTree::setTag(QTreeWidgetItem *item, const QString &tag)
{
    item->setData(0, TagRole, tag);
}

int KeyedTree::image(const QTreeWidgetItem *item)
{
    return item->data(0, ImageRole).toInt();
}

void KeyedTree::setImage(QTreeWidgetItem *item, int image)
{
    item->setData(0, ImageRole, image);
    applyIcon(item);
}

void KeyedTree::applyIcon(QTreeWidgetItem *item)
{
    const int image = KeyedTree::image(item);
    item->setIcon(0, m_images && m_showImages && image > 0 ? m_images->icon(image) : QIcon());
}

bool KeyedTree::bold(const QTreeWidgetItem *item)
{
    return item->font(0).bold();
}

void KeyedTree::setBold(QTreeWidgetItem *item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// After the children whose text sorts before or equal to `text`, letter case aside.
int KeyedTree::sortedPlace(const QTreeWidgetItem *parent, const QString &text)
{
    int place = parent->childCount();
    while (place > 0 && QString::compare(parent->child(place - 1)->text(0), text, Qt::CaseInsensitive) > 0)
        --place;
    return place;
}

void KeyedTree::setSorted(QTreeWidgetItem *item)
{
    item->setData(0, SortedRole, true);
    // The order inserting them one by one at their sorted place would give
    // (equal texts keep their order), put back in one step.
    QList<QTreeWidgetItem *> children = item->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    item->insertChildren(0, children);
}

void KeyedTree::ensureVisible(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_tree->scrollToItem(item);
}

void KeyedTree::select(QTreeWidgetItem *item)
{
    m_tree->setCurrentItem(item);
}
