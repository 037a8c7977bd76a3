#pragma once

#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace sheet {

// A map's entries with text keys, in their order, the first of equal keys
// kept: what a look-up in the map finds.
using CborEntries = std::vector<std::pair<QString, QCborValue>>;

// Gathers a map of text keys read from an image, the first of equal keys
// kept, in time that grows with the number of keys: QCborMap's own insert
// searches the keys before it, which made an image of one map with many
// keys cost their number squared.
class CborMapBuilder {
public:
    bool contains(const QString &key) const
    {
        if (m_entries.size() > kSearchedInserts)
            return m_seen.contains(key);
        // The image's own maps are small: a search costs less than hashing.
        for (const auto &entry : m_entries)
            if (entry.first == key)
                return true;
        return false;
    }
    // The value of a key (the first of equal ones); null when it is not there.
    const QCborValue *find(const QString &key) const
    {
        if (m_entries.size() > kSearchedInserts && !m_seen.contains(key))
            return nullptr;
        for (const auto &entry : m_entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    // False when the key was there already (the first one counts).
    bool add(const QString &key, QCborValue value)
    {
        if (contains(key))
            return false;
        m_entries.emplace_back(key, std::move(value));
        if (m_entries.size() == kSearchedInserts + 1) {
            for (const auto &entry : m_entries)
                m_seen.insert(entry.first);
        } else if (m_entries.size() > kSearchedInserts + 1) {
            m_seen.insert(key);
        }
        return true;
    }

    QCborMap take()
    {
        QCborMap map;
        if (m_entries.size() <= kSearchedInserts) {
            for (auto &[key, value] : m_entries)
                map.insert(key, value);
        } else {
            // Decoding appends what it reads; the keys are known to differ.
            QByteArray encoded;
            QCborStreamWriter writer(&encoded);
            writer.startMap(quint64(m_entries.size()));
            for (const auto &[key, value] : m_entries) {
                writer.append(key);
                value.toCbor(writer);
            }
            writer.endMap();
            map = QCborValue::fromCbor(encoded).toMap();
        }
        m_entries.clear();
        m_seen.clear();
        return map;
    }

    // The entries themselves, for a reader that looks its keys up in them.
    CborEntries takeEntries()
    {
        m_seen.clear();
        return std::exchange(m_entries, {});
    }

private:
    // Small maps, the image's own, go the plain way.
    static constexpr size_t kSearchedInserts = 32;

    QSet<QString> m_seen;
    CborEntries m_entries;
};

} // namespace sheet
