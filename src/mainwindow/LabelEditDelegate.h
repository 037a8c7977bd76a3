#pragma once

#include <QStyledItemDelegate>

#include <functional>

// In-place label editing of a tree, decided by the tree's own handlers: the
// before-edit handler may refuse an edit before the edit box opens, the
// after-edit handler gets the typed text and may refuse it (the old label
// stays). Used by the project explorer, the menu tree and the database tree.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    // True refuses the edit.
    using BeforeEdit = std::function<bool()>;
    // The edited node's index and the typed text; true keeps the old label.
    using AfterEdit = std::function<bool(const QModelIndex &node, const QString &typed)>;

    // In either mode an unchanged label runs nothing (the tree ends an edit
    // whenever the focus leaves it).
    enum class Mode {
        // The handler runs at once.
        Immediate,
        // The handler runs from the event loop once the edit box is gone,
        // for handlers that rebuild the tree: a rebuild under an open edit
        // box would delete the node being edited.
        Deferred,
    };

    LabelEditDelegate(BeforeEdit before, AfterEdit after, Mode mode, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    BeforeEdit m_before;
    AfterEdit m_after;
    Mode m_mode;
};
