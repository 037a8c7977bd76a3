#pragma once

#include <QHash>
#include <QTreeView>

namespace propgrid {

class PropertyDataSet;
class PropertyGridDelegate;
class PropertyGridModel;
class PropertyItem;
class PropertySelectionModel;

// The property grid: two columns, caption and value, of the items of a
// property set, grouped under categories that fold. It holds no values of its
// own; every value is read from and every edit stored into the program's
// object through the items' binders. While the grid is inactive it shows the
// values but lets no edit of any kind through.
//
// Keys: Up/Down move between rows, Left/Right fold and unfold a category,
// Enter (or F2, or typing) starts editing the current value and Enter again
// stores it, Esc drops the edit, Tab and Shift+Tab store the edit and move to
// the next or previous editable property, Space toggles a check.
class PropertyGrid : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(bool gridActive READ gridActive WRITE setGridActive)
public:
    explicit PropertyGrid(QWidget *parent = nullptr);
    ~PropertyGrid() override;

    // The set shown; the grid does not own it and forgets it when it is destroyed.
    void setDataSet(PropertyDataSet *dataSet);
    PropertyDataSet *dataSet() const;

    void setGridActive(bool active);
    bool gridActive() const;

    PropertyItem *currentItem() const;
    // Makes the item's row current (asking the program first); false when refused.
    bool setCurrentItem(PropertyItem *item);
    // Starts editing the current item's value; false when it cannot be edited.
    bool editCurrent();
    // The editor now open, if any.
    QWidget *openEditor() const;
    // Stores the edit under way, as Enter would, and closes its editor; does
    // nothing when no editor is open.
    void commitEdit();

    PropertyGridModel *propertyModel() const { return m_model; }

    // The height, in pixels, that shows the heading and `rows` rows whole.
    int heightForRows(int rows) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLayout();
    void fitColumns();
    // What the names column's measured width depends on: the font, style and
    // indentation, and the caption, depth and kind of every row shown.
    QString captionLayoutKey() const;
    void fillValueColumn();
    void applyRow(int itemNumber);
    QModelIndex nextEditable(const QModelIndex &from, bool forward) const;

    PropertyGridModel *m_model;
    PropertyGridDelegate *m_delegate;
    PropertySelectionModel *m_selection;
    QHash<int, int> m_appliedStates; // category number -> state last applied to folding
    EditTriggers m_activeTriggers;
    // The names column's measured width by the layout of the rows shown: a
    // refresh of the values, or a page shown again, measures nothing again.
    static constexpr int MaxLayoutsMeasured = 32;
    QHash<QString, int> m_measuredNames;
    bool m_fitWhenShown = false;
};

} // namespace propgrid
