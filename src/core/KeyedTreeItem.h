#pragma once

#include <QIcon>
#include <QTreeWidgetItem>
#include <QVariant>

// A node the keyed tree makes. Its key, tag, image number, sorted mark and
// picture are kept in members of their own instead of among the item's role
// values, where setting each one searches and copies the value list: the
// explorers make tens of thousands of nodes at a time. Read and written
// through data() and setData() as any item's roles are.
class KeyedTreeItem : public QTreeWidgetItem {
public:
    // An editable node; an empty tag is left unset, as on a plain item.
    KeyedTreeItem(const QString &text, const QString &key, const QString &tag, int image, const QIcon &icon);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;

private:
    // The member that holds a role of column 0; null for the other roles.
    template <class Self>
    static auto own(Self *self, int column, int role);

    QVariant m_key;
    QVariant m_tag;
    QVariant m_image;
    QVariant m_sorted;
    QVariant m_icon;
};
