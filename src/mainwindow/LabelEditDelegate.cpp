/*
 * Lets callbacks veto the start of a label edit and take over its result. The text reaches the
 * model only when the after callback returns false, either within the commit or, in the other
 * mode, once control is back in the event loop.
 */
#include "LabelEditDelegate.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

LabelEditDelegate::LabelEditDelegate(BeforeEdit before, AfterEdit after, Mode mode, QObject *parent)
    : QStyledItemDelegate(parent), m_before(std::move(before)), m_after(std::move(after)), m_mode(mode)
{
}

QWidget *LabelEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // True from the callback refuses the edit, as a null editor opens nothing; without a callback
    // every edit may start.
    if (m_before && m_before())
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void LabelEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString typed = line->text();
    // The tree ends an edit whenever the focus leaves it: a label left as it
    // was is no edit, in either mode.
    if (typed == index.data(Qt::EditRole).toString())
        return;
    if (m_mode == Mode::Immediate) {
        if (!m_after(index, typed))
            model->setData(index, typed, Qt::EditRole);
        return;
    }
    // A plain index may go stale before the timer fires, while a persistent one follows its node
    // or turns invalid. The callback runs even then, with an invalid index, but nothing is
    // written.
    const QPersistentModelIndex node(index);
    QTimer::singleShot(0, this, [this, node, typed, model = QPointer<QAbstractItemModel>(model)] {
        if (!m_after(node, typed) && model && node.isValid())
            model->setData(node, typed, Qt::EditRole);
    });
}
