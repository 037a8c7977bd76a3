#pragma once

#include "PropertyKind.h"

#include <QList>
#include <QString>
#include <memory>

namespace propgrid {

class PropertyBinder;
class PropertyDataSet;

// One row of a property set: a category or a property of one kind. Items are
// numbered from 1 in the order of the set's definition; a property belongs to
// the category before it. The value is not kept here: the grid reads and
// stores it through the attached binder. List kinds keep their entries and
// the chosen entry.
class PropertyItem {
public:
    // Bits of a category's state.
    enum State { Shown = 1, Enabled = 2, Expanded = 4, DefaultState = Shown | Enabled | Expanded };

    struct Entry {
        int number = 0;
        int parent = 0; // number of the first-level entry it sits under; 0 = first level
        QString text;
        bool flag = true;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    PropertyItem(PropertyDataSet *owner, int number, QString caption, QString name, PropertyKind kind);

    int number() const { return m_number; }
    const QString &caption() const { return m_caption; }
    const QString &name() const { return m_name; }
    PropertyKind kind() const { return m_kind; }
    // The category this item belongs to, or nullptr.
    PropertyItem *category() const { return m_category; }
    void setCategory(PropertyItem *category) { m_category = category; }

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    // A text item whose value is one entry per line: its editor takes new
    // lines, and the grid's row shows the lines side by side.
    bool multiLine() const { return m_multiLine; }
    void setMultiLine(bool multiLine) { m_multiLine = multiLine; }

    // Attaches a binder of this item's kind; nullptr detaches. A binder of
    // another kind is refused (returns false, nothing changes).
    bool attach(std::shared_ptr<PropertyBinder> binder);
    PropertyBinder *binder() const { return m_binder.get(); }

    // List and edit-button list kinds. `parent` is the number of the
    // first-level entry the new one sits under, 0 for the first level; an
    // edit-button list has one level only and ignores it. The flag is kept
    // for the program and changes nothing.
    void clearList();
    void addEntry(int number, int parent, const QString &text, bool flag = true);
    // The whole list at once, as clearList, addEntry for each and choose
    // would leave it; the grid hears of it once, and not at all when the
    // list and the choice stay as they were.
    void setEntries(const QList<Entry> &entries, int chosen = 0);
    const QList<Entry> &entries() const { return m_entries; }
    const Entry *entry(int number) const;
    // Entries in display order: each first-level entry followed by the entries under it.
    QList<Entry> entriesInDisplayOrder() const;
    bool hasChildren(int entryNumber) const;
    // Kept for the program; it does not change how the list works.
    bool listOption() const { return m_listOption; }
    void setListOption(bool option) { m_listOption = option; }
    // The chosen entry of a list (0 = none). Choosing from the program stores
    // nothing through the binder: it only sets what the list shows.
    int chosen() const { return m_chosen; }
    void choose(int entryNumber);

private:
    void changed();

    PropertyDataSet *m_owner;
    int m_number;
    QString m_caption;
    QString m_name;
    PropertyKind m_kind;
    PropertyItem *m_category = nullptr;
    bool m_visible = true;
    bool m_editable = true;
    bool m_multiLine = false;
    std::shared_ptr<PropertyBinder> m_binder;
    QList<Entry> m_entries;
    bool m_listOption = false;
    int m_chosen = 0;
};

} // namespace propgrid
