#pragma once

#include <QStyledItemDelegate>

// The data grid's cells. Qt's own painting lays a cell's text out three
// times (its size, its elision, its drawing), and the cells are most of
// what showing a query costs beside the query itself: a text of one line
// that fits its cell is laid out once here and drawn as Qt draws it; any
// other cell (elided, several lines, an icon or check box, being edited)
// is left to Qt, and so is every cell under a style sheet or a style
// other than Qt's Fusion and Windows.
//
// A number is edited as its whole text in the user's locale (a spin box
// would show a fee of 1.125 as 1.13 and write that back), and an editor
// closed without a change writes nothing, so a value only looked at stays
// in the database as it is.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
