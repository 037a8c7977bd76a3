#pragma once

#include <QListWidget>

#include <functional>

// A list with a tick box per entry whose entries are reordered by dragging:
// the press remembers the entry under the mouse, the release moves it to the
// entry released on. A list may give the right button an action of its own,
// which then replaces the drag for that button.
class CheckList : public QListWidget {
    Q_OBJECT

public:
    explicit CheckList(const QString &name, QWidget *parent = nullptr);

    QListWidgetItem *addEntry(const QString &text, int itemData = 0);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    // Texts of the ticked entries, in list order.
    QStringList checkedTexts() const;
    QStringList texts() const;
    void setAllChecked(bool checked);

    // The drag's end: the entry at `from` moves to `to` (the entries in
    // between shift towards `from` with their ticks) and is ticked.
    void moveEntry(int from, int to);
    // Runs on a right-button press after the drag-from index is remembered;
    // the release then moves nothing.
    void setRightButtonAction(std::function<void(int dragFrom)> action) { m_rightAction = std::move(action); }

    int dragFrom() const { return m_dragFrom; }
    // Lists that only tick (the table lists) do not reorder.
    void setReorderable(bool on) { m_reorderable = on; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int rowAt(const QPoint &at) const;

    int m_dragFrom = -1;
    bool m_reorderable = true;
    std::function<void(int)> m_rightAction;
};
