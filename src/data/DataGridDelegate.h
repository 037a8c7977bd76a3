#pragma once

#include <QStyledItemDelegate>

// The data grid's cells. Qt's own painting lays a cell's text out three
// times (its size, its elision, its drawing), and the cells are most of
// what showing a query costs beside the query itself: a text of one line
// that fits its cell is laid out once here and drawn as Qt draws it; any
// other cell (elided, several lines, an icon or check box, being edited)
// is left to Qt, and so is every cell under a style sheet or a style
// other than Qt's Fusion and Windows.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
