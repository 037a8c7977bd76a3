#pragma once

#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace sheet {

// Gathers a map of text keys read from an image, the first of equal keys
// kept, in time that grows with the number of keys: QCborMap's own insert
// searches the keys before it, which made an image of one map with many
// keys cost their number squared.
class CborMapBuilder {
public:
    bool contains(const QString &key) const { return m_seen.contains(key); }
    // False when the key was there already (the first one counts).
    bool add(const QString &key, QCborValue value)
    {
        if (m_seen.contains(key))
            return false;
        m_seen.insert(key);
        m_entries.emplace_back(key, std::move(value));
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

private:
    // Small maps, the image's own, go the plain way.
    static constexpr size_t kSearchedInserts = 32;

    QSet<QString> m_seen;
    std::vector<std::pair<QString, QCborValue>> m_entries;
};

} // namespace sheet
