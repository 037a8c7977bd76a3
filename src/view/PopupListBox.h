#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QPointer>

class QListWidget;
class QListWidgetItem;

// A check-box list as scripts use a list box: ListCount, List(i),
// Selected(i), ListIndex, AddItem, RemoveItem and Clear. An index outside
// the list raises 381.
class PopupListBox : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    explicit PopupListBox(QListWidget *list);
    // An unchecked entry with its check box.
    static QListWidgetItem *newEntry(const QString &text);

    qint32 ListCount() const;
    QString List(int16_t Index) const;
    void setList(int16_t Index, const QString &text);
    bool Selected(int16_t Index) const;
    void setSelected(int16_t Index, bool selected);
    int16_t ListIndex() const;
    void setListIndex(int16_t Index);
    void AddItem(const QString &Item);
    void RemoveItem(int16_t Index);
    void Clear();

private:
    QListWidget &list() const;
    void check(int16_t Index) const;

    QPointer<QListWidget> m_list;
};
