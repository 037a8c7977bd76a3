#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class ImageList;
class QIcon;
class QTreeWidget;
class QTreeWidgetItem;

// The keyed-node face of a tree widget that the explorers and the menu tree
// are built through: nodes found by key, each with a tag and an image number
// (a 1-based position in the tree's image list). Attached to its tree widget
// on first use and living as long as it.
class KeyedTree : public QObject {
    Q_OBJECT
public:
    static constexpr int KeyRole = 0x0100;       // Qt::UserRole
    static constexpr int TagRole = 0x0101;
    static constexpr int ImageRole = 0x0102;
    static constexpr int SortedRole = 0x0103;

    // The tree's error numbers: a key already used, a node that is not there.
    static constexpr int KeyNotUnique = 35602;
    static constexpr int ElementNotFound = 35601;

    static KeyedTree &of(QTreeWidget *tree);
    ~KeyedTree() override;

    // While one lives, the roots added wait outside the tree, their children
    // with them, and join it in one step, in the order added, when the last
    // one ends: inside the tree every node added is announced to the view on
    // its own. Keys find them meanwhile; the tree's own listing does not.
    class Batch {
    public:
        explicit Batch(KeyedTree &tree);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        KeyedTree &m_tree;
    };

    QTreeWidget *widget() const { return m_tree; }
    void clear();
    // A root (relativeKey "") or the last child of the node keyed relativeKey;
    // raises when the key is taken or the relative names no node.
    QTreeWidgetItem *add(const QString &relativeKey, const QString &key, const QString &text, int image = 0,
                         const QString &tag = QString());
    // The same under a node of this tree already at hand (none: a root).
    QTreeWidgetItem *addUnder(QTreeWidgetItem *parent, const QString &key, const QString &text, int image = 0,
                              const QString &tag = QString());
    // The node of a key; raises when there is none.
    QTreeWidgetItem *node(const QString &key) const;
    QTreeWidgetItem *find(const QString &key) const { return m_nodes.value(key); }
    int count() const { return int(m_nodes.size()); }
    // The node at a 1-based place in pre-order (1 = the first root), or null.
    QTreeWidgetItem *nodeAt(int index) const;

    // Gives a node another key; raises when the key is taken.
    void rekey(QTreeWidgetItem *item, const QString &key);
    static QString key(const QTreeWidgetItem *item);
    static QString tag(const QTreeWidgetItem *item);
    static void setTag(QTreeWidgetItem *item, const QString &tag);
    static int image(const QTreeWidgetItem *item);
    void setImage(QTreeWidgetItem *item, int image);
    static bool bold(const QTreeWidgetItem *item);
    static void setBold(QTreeWidgetItem *item, bool bold);
    // Keeps the node's children in the order of their texts from now on.
    void setSorted(QTreeWidgetItem *item);
    // The order of sorted nodes' texts: negative, 0 or positive as `a` comes
    // before, with or after `b`, letter case aside.
    static int compareTexts(QStringView a, QStringView b);
    // Expands the node's ancestors and scrolls the tree to it. A hidden tree
    // scrolls when it is shown: each scroll lays out the whole tree, and one
    // explorer build asks for a dozen before the window first shows.
    void ensureVisible(QTreeWidgetItem *item);
    void select(QTreeWidgetItem *item);
    // The list the image numbers point into; none shows no images.
    void setImageList(const ImageList *images) { m_images = images; }
    // Shows the images (tree style 7) or leaves them out (style 6).
    void setShowImages(bool show) { m_showImages = show; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyedTree(QTreeWidget *tree);
    void scrollToPending();
    QIcon iconOf(int image) const;
    void applyIcon(QTreeWidgetItem *item);
    static int sortedPlace(const QTreeWidgetItem *parent, const QString &text);

    QTreeWidget *m_tree;
    QHash<QString, QTreeWidgetItem *> m_nodes;
    const ImageList *m_images = nullptr;
    bool m_showImages = true;
    int m_batch = 0;
    QList<QTreeWidgetItem *> m_pendingRoots;
    // The scrolls a hidden tree was asked for, in order, by key and node (a
    // node since removed or rekeyed is passed over).
    QList<QPair<QString, QTreeWidgetItem *>> m_pendingScrolls;
};
