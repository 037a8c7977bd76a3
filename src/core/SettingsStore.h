#pragma once

#include "automation/Enumerator.h"
#include "automation/FoldedKey.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QHash>
#include <QString>

#include <vector>

namespace sheet {
class F1Book;
}

namespace SettingsSheet {
void showNotFound(const QString &message);
}

// What the form and the application settings stores share: an ordered
// collection of entries keyed by Name (compared without case, addressed by
// 1-based position or by key) and the sheet layout both use: a header row,
// then one name/value row each, ending at the first empty name cell.
template <typename Entry>
class SettingsStore {
public:
    // The not-found message is prefix + index + suffix.
    SettingsStore(QString notFoundPrefix, QString notFoundSuffix)
        : m_prefix(std::move(notFoundPrefix)), m_suffix(std::move(notFoundSuffix))
    {
    }

    int count() const { return int(m_entries.size()); }

    // 0-based position of a position or key, or -1.
    int find(const automation::Variant &index) const
    {
        const automation::Variant &v = index.deref();
        if (v.isString()) {
            auto it = m_keys.constFind(automation::foldedKey(v.rawString()));
            return it == m_keys.constEnd() ? -1 : *it;
        }
        if (!v.isNumeric())
            return -1;
        int position = -1;
        try {
            position = v.toLong() - 1;
        } catch (...) {
            return -1;
        }
        return position >= 0 && position < count() ? position : -1;
    }

    automation::Ref<Entry> at(int position) const { return m_entries[std::size_t(position)]; }

    void append(const QString &name, automation::Ref<Entry> entry)
    {
        m_keys.insert(automation::foldedKey(name), count());
        m_entries.push_back(std::move(entry));
    }

    // Appends unless the name is taken (its key folded once); false then.
    bool appendIfAbsent(const QString &name, automation::Ref<Entry> entry)
    {
        const QString key = automation::foldedKey(name);
        if (m_keys.contains(key))
            return false;
        m_keys.insert(key, count());
        m_entries.push_back(std::move(entry));
        return true;
    }

    void removeAt(int position)
    {
        m_entries.erase(m_entries.begin() + position);
        m_keys.clear();
        for (int i = 0; i < count(); ++i)
            m_keys.insert(automation::foldedKey(m_entries[std::size_t(i)]->Name), i);
    }

    automation::Ref<automation::Enumerator> enumerator() const
    {
        return automation::ListEnumerator::overObjects(m_entries);
    }

    // The entry at a position or key; the not-found message and nothing otherwise.
    automation::Ref<Entry> item(const automation::Variant &index) const
    {
        const int position = find(index);
        if (position < 0) {
            notFound(index);
            return automation::missingReported;
        }
        return at(position);
    }

    void remove(const automation::Variant &index)
    {
        const int position = find(index);
        if (position < 0)
            notFound(index);
        else
            removeAt(position);
    }

    // The value of a setting as text; "" when missing (no message).
    QString text(const QString &name) const
    {
        const int position = find(automation::Variant(name));
        if (position < 0)
            return {};
        const automation::Variant value = at(position)->value();
        return value.isMissing() ? QString() : value.toString();
    }

    std::vector<std::pair<QString, automation::Variant>> rows() const
    {
        std::vector<std::pair<QString, automation::Variant>> result;
        for (const auto &entry : m_entries)
            result.emplace_back(entry->Name, entry->value());
        return result;
    }

private:
    void notFound(const automation::Variant &index) const
    {
        QString text;
        try {
            text = index.deref().toString();
        } catch (...) {
        }
        showNotFound(m_prefix + text + m_suffix);
    }
    static void showNotFound(const QString &message);

    QString m_prefix;
    QString m_suffix;
    std::vector<automation::Ref<Entry>> m_entries;
    QHash<QString, int> m_keys;
};

template <typename Entry>
void SettingsStore<Entry>::showNotFound(const QString &message)
{
    SettingsSheet::showNotFound(message);
}

namespace SettingsSheet {


// Reads rows 2 and below of a settings sheet: the name of column 1 as text,
// the value of column 2 as typed; stops at the first empty name. Errors of
// the control reach the caller.
template <typename AddFn>
void read(const sheet::F1Book &book, int sheetNo, AddFn add);

// Rewrites columns 1 and 2 of a settings sheet: cleared, the header "Name",
// "Value", one row per entry. Each step that fails is skipped.
void write(sheet::F1Book &book, int sheetNo, const std::vector<std::pair<QString, automation::Variant>> &rows);

} // namespace SettingsSheet

#include "sheet/F1Book.h"

template <typename AddFn>
void SettingsSheet::read(const sheet::F1Book &book, int sheetNo, AddFn add)
{
    for (int row = 2;; ++row) {
        const QString name = book.TextSRC(sheetNo, row, 1);
        if (name.isEmpty())
            return;
        add(name, book.EntrySRC(sheetNo, row, 2));
    }
}
