#include "CanonicalImageReader.h"
#include "CborMapBuilder.h"
#include "ImageBudget.h"
#include "Sheet.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborParserError>
#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace sheet {

namespace {

enum Major : quint8 { Unsigned, Negative, Bytes, Text, Array, Map, Tag, Simple };

// Nesting deeper than this is left to the stream reader.
constexpr int kMaxDepth = 64;
// Maps inside values with more keys than this are read as trees.
constexpr quint64 kPlainMapKeys = 16;
// What a value costs in a tree: its place in its container; the bytes of a
// text or byte string are charged besides.
constexpr qint64 kElementBytes = 16;

// The keys of the maps the program writes, each text made once: nearly every
// key read is one of them, and a text of its own would cost an allocation.
class KnownKeys {
public:
    static const QString *find(QByteArrayView bytes)
    {
        static const KnownKeys keys;
        if (bytes.size() >= qsizetype(keys.m_byLength.size()))
            return nullptr;
        for (const auto &[latin1, text] : keys.m_byLength[size_t(bytes.size())])
            if (std::memcmp(latin1, bytes.data(), size_t(bytes.size())) == 0)
                return &text;
        return nullptr;
    }

private:
    KnownKeys()
    {
        for (const char *key :
             {"magic", "title", "current", "protected", "lastObjectId", "formats", "version", "names", "sheets",
              // a sheet's
              "name", "numbers", "cells", "rowHeights", "colWidths", "hiddenRows", "hiddenCols", "rowFormats",
              "colFormats", "rowTexts", "colTexts", "settings", "options", "page", "validation", "objects", "selection",
              // its page's and selection's, a name's
              "header", "footer", "margins", "printArea", "printTitles", "rowBreaks", "colBreaks", "row", "col",
              "areas", "sheetName", "sheet",
              // a format's
              "font", "size", "bold", "italic", "underline", "strikeOut", "color", "charSet", "hAlign", "vAlign",
              "wrap", "merge", "pattern", "patternFG", "patternBG", "left", "right", "top", "bottom", "numberFormat",
              "locked", "hidden",
              // an object's
              "id", "kind", "text", "value", "visible", "pos", "link", "items", "chartRange", "chartOptions",
              "patternStyle", "picture"}) {
            const size_t length = std::strlen(key);
            if (length < m_byLength.size())
                m_byLength[length].emplace_back(key, QString::fromLatin1(key));
        }
    }

    std::array<std::vector<std::pair<const char *, QString>>, 16> m_byLength;
};

// A cursor over the image. Each reading step returns false where the image
// leaves what this reader takes (and the stream reader then reads it all),
// and so where what it reads passes the budget: the stream reader words
// that refusal too.
class Cursor {
public:
    Cursor(QByteArrayView data, ImageBudget &budget)
        : m_begin(data.data()), m_p(data.data()), m_end(data.data() + data.size()), m_budget(budget)
    {
    }

    qint64 offset() const { return m_p - m_begin; }
    qint64 left() const { return m_end - m_p; }
    bool nextIs(Major major) const { return m_p < m_end && quint8(*m_p) >> 5 == major; }
    bool take(QByteArrayView bytes)
    {
        if (left() < bytes.size() || std::memcmp(m_p, bytes.data(), size_t(bytes.size())) != 0)
            return false;
        m_p += bytes.size();
        return true;
    }

    // An item's head: its major type, the extra bits and the argument (a
    // value, a length, a count or a float's bits). Unknown lengths and the
    // reserved values are refused.
    bool head(Major &major, quint8 &info, quint64 &argument)
    {
        if (m_p >= m_end)
            return false;
        const quint8 first = quint8(*m_p++);
        major = Major(first >> 5);
        info = first & 0x1f;
        if (info < 24) {
            argument = info;
            return true;
        }
        if (info > 27)
            return false;
        const int size = 1 << (info - 24);
        if (left() < size)
            return false;
        argument = 0;
        for (int i = 0; i < size; ++i)
            argument = argument << 8 | quint8(m_p[i]);
        m_p += size;
        return true;
    }

    bool count(Major expected, quint64 &n)
    {
        Major major;
        quint8 info;
        return head(major, info, n) && major == expected && n <= quint64(left());
    }

    // The extent of one item of any kind, and how many items it holds
    // (itself too) in `items`.
    bool skip(int depth, quint64 &items)
    {
        Major major;
        quint8 info;
        quint64 argument;
        if (depth > kMaxDepth || !head(major, info, argument))
            return false;
        ++items;
        switch (major) {
        case Unsigned:
        case Negative:
            return true;
        case Bytes:
        case Text:
            if (argument > quint64(left()))
                return false;
            m_p += argument;
            return true;
        case Array:
        case Map:
            if (argument > quint64(left()))
                return false;
            for (quint64 i = 0; i < (major == Map ? 2 * argument : argument); ++i)
                if (!skip(depth + 1, items))
                    return false;
            return true;
        case Tag:
            return skip(depth + 1, items);
        case Simple:
            // A one-byte simple value below 32 is malformed.
            return info != 24 || argument >= 32;
        }
        return false;
    }

    // One item of any kind, as a tree reader reads it.
    bool tree(QCborValue &value)
    {
        const char *start = m_p;
        quint64 items = 0;
        if (!skip(0, items) || !m_budget.charge(qint64(items) * kElementBytes + (m_p - start)))
            return false;
        const QByteArray item = QByteArray::fromRawData(start, m_p - start);
        QCborParserError error;
        value = QCborValue::fromCbor(item, &error);
        return error.error == QCborError::NoError && error.offset == item.size();
    }

    // One item of any kind, as a tree reader reads it: the plain kinds the
    // program writes are built straight from their bytes; anything else (a
    // tag, a half float, a map with a key that is no text or repeated …)
    // is read by the tree reader, from the item's start.
    bool value(QCborValue &value)
    {
        const char *start = m_p;
        if (plainValue(value, 0))
            return true;
        m_p = start;
        return tree(value);
    }

    bool plainValue(QCborValue &value, int depth)
    {
        Major major;
        quint8 info;
        quint64 argument;
        if (depth > kMaxDepth || !head(major, info, argument) || !m_budget.charge(kElementBytes))
            return false;
        constexpr quint64 kMaxWhole = quint64(std::numeric_limits<qint64>::max());
        switch (major) {
        case Unsigned:
            if (argument > kMaxWhole)
                return false;
            value = QCborValue(qint64(argument));
            return true;
        case Negative:
            if (argument > kMaxWhole)
                return false;
            value = QCborValue(-1 - qint64(argument));
            return true;
        case Bytes:
            if (argument > quint64(left()) || !m_budget.charge(qint64(argument)))
                return false;
            value = QCborValue(QByteArray(m_p, qsizetype(argument)));
            m_p += argument;
            return true;
        case Text: {
            QString text;
            if (argument > quint64(left()) || !m_budget.charge(qint64(argument)) || !textBody(argument, text))
                return false;
            value = QCborValue(text);
            return true;
        }
        case Array: {
            if (argument > quint64(left()))
                return false;
            QCborArray array;
            for (quint64 i = 0; i < argument; ++i) {
                QCborValue element;
                if (!plainValue(element, depth + 1))
                    return false;
                array.append(element);
            }
            value = QCborValue(std::move(array));
            return true;
        }
        case Map: {
            // Small maps of distinct text keys, as the program writes them.
            if (argument > kPlainMapKeys)
                return false;
            QString keys[kPlainMapKeys];
            QCborMap map;
            for (quint64 i = 0; i < argument; ++i) {
                if (!key(keys[i]))
                    return false;
                for (quint64 j = 0; j < i; ++j)
                    if (keys[j] == keys[i])
                        return false;
                QCborValue element;
                if (!plainValue(element, depth + 1))
                    return false;
                map.insert(keys[i], element);
            }
            value = QCborValue(std::move(map));
            return true;
        }
        case Simple:
            switch (info) {
            case 20:
                value = QCborValue(false);
                return true;
            case 21:
                value = QCborValue(true);
                return true;
            case 22:
                value = QCborValue(nullptr);
                return true;
            case 26: {
                const quint32 narrow = quint32(argument);
                float single;
                std::memcpy(&single, &narrow, sizeof single);
                value = QCborValue(double(single));
                return true;
            }
            case 27: {
                double number;
                std::memcpy(&number, &argument, sizeof number);
                value = QCborValue(number);
                return true;
            }
            }
            return false;
        case Tag:
            return false;
        }
        return false;
    }

    bool text(QString &text)
    {
        quint64 length;
        return count(Text, length) && textBody(length, text);
    }

    // A map's key: a text, most often one the program writes.
    bool key(QString &key)
    {
        quint64 length;
        if (!count(Text, length))
            return false;
        if (const QString *known = KnownKeys::find(QByteArrayView(m_p, qsizetype(length)))) {
            key = *known;
            m_p += length;
            return true;
        }
        return textBody(length, key);
    }

    // A text's bytes after its head.
    bool textBody(quint64 length, QString &text)
    {
        if (length > quint64(left()))
            return false;
        const QByteArrayView bytes(m_p, qsizetype(length));
        m_p += length;
        if (length == 0) {
            text.clear();
            return true;
        }
        bool ascii = true;
        for (const char c : bytes)
            ascii &= quint8(c) < 0x80;
        if (ascii) {
            text = QString::fromLatin1(bytes);
            return true;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
        return !decoder.hasError();
    }

    bool whole(qint64 &value)
    {
        Major major;
        quint8 info;
        quint64 argument;
        if (!head(major, info, argument) || argument > quint64(std::numeric_limits<qint64>::max()))
            return false;
        if (major == Unsigned)
            value = qint64(argument);
        else if (major == Negative)
            value = -1 - qint64(argument);
        else
            return false;
        return true;
    }

    bool number(double &value)
    {
        if (!nextIs(Simple)) {
            qint64 whole;
            if (!this->whole(whole))
                return false;
            value = double(whole);
            return true;
        }
        Major major;
        quint8 info;
        quint64 bits;
        if (!head(major, info, bits))
            return false;
        if (info == 27) {
            std::memcpy(&value, &bits, sizeof value);
            return true;
        }
        if (info == 26) {
            const quint32 narrow = quint32(bits);
            float single;
            std::memcpy(&single, &narrow, sizeof single);
            value = double(single);
            return true;
        }
        return false;
    }

    bool cell(CellRecord &cell)
    {
        // An array of seven, its length in the head's own bits.
        if (!take("\x87"))
            return false;
        cell.complete = true;
        for (qint64 &integer : cell.integers)
            if (!whole(integer))
                return false;
        return number(cell.number) && text(cell.text) && text(cell.formula);
    }

    // Each cell checked and put in the sheet's store as it is read: room
    // grows with the cells read, never with the count claimed. More than
    // the owner holds is left to the stream reader, which refuses it. A
    // refused cell ends the reading there, as it ends the stream reader's.
    bool cells(SheetCells &cells)
    {
        // A cell takes eight bytes at the least.
        quint64 n;
        if (!count(Array, n) || n > quint64(left()) / 8 || n > quint64(WorkbookImage::kMaxCells))
            return false;
        qint64 charged = 0;
        const auto charge = [&] {
            const qint64 held = cells.heldBytes();
            const bool within = m_budget.charge(held - charged);
            charged = held;
            return within;
        };
        for (quint64 i = 0; i < n; ++i) {
            CellRecord record;
            if (!cell(record))
                return false;
            cells.add(record);
            if (!cells.refusal().isEmpty()) {
                m_refused = true;
                return charge();
            }
            if ((i + 1) % 1024 == 0 && !charge())
                return false;
        }
        return charge();
    }

    // A map's entries, each value read by `streamed` when it takes the key
    // (returning false when it fails) or else as a tree.
    template <typename Streamed>
    bool map(CborMapBuilder &entries, Streamed streamed)
    {
        quint64 n;
        if (!count(Map, n))
            return false;
        // At most one key is taken (a second of it is refused as repeated).
        QString takenKey;
        bool anyTaken = false;
        for (quint64 i = 0; i < n && !m_refused; ++i) {
            QString key;
            if (!this->key(key))
                return false;
            // The first of equal keys counts: left to the stream reader.
            if (entries.contains(key) || (anyTaken && key == takenKey))
                return false;
            bool taken = false;
            if (!m_budget.charge(2 * kElementBytes) || !streamed(key, taken))
                return false;
            if (taken) {
                takenKey = key;
                anyTaken = true;
                continue;
            }
            QCborValue value;
            if (!this->value(value))
                return false;
            entries.add(key, std::move(value));
        }
        return true;
    }

    // Whether the array ahead, if one, states no more than `limit` elements
    // (-1: no limit). A longer one is left to the stream reader, which
    // refuses it.
    bool withinLimit(qsizetype limit)
    {
        if (limit < 0 || !nextIs(Array))
            return true;
        const char *start = m_p;
        quint64 n = 0;
        const bool within = count(Array, n) && n <= quint64(limit);
        m_p = start;
        return within;
    }

    bool sheet(StreamedSheet &sheet)
    {
        if (!nextIs(Map))
            return tree(sheet.other);
        CborMapBuilder entries;
        const bool read = map(entries, [&](const QString &key, bool &taken) {
            taken = key == QLatin1String("cells") && nextIs(Array);
            return withinLimit(WorkbookImage::sheetArrayLimit(key)) && (!taken || cells(sheet.cells.emplace()));
        });
        sheet.entries = entries.takeEntries();
        return read;
    }

    bool sheets(std::vector<StreamedSheet> &sheets)
    {
        quint64 n;
        if (!count(Array, n) || n > quint64(WorkbookImage::kMaxSheets)
            || !m_budget.charge(qint64(n * sizeof(Sheet))))
            return false;
        sheets.resize(size_t(n));
        for (size_t i = 0; i < sheets.size(); ++i) {
            if (!sheet(sheets[i]))
                return false;
            if (m_refused) {
                sheets.resize(i + 1);
                break;
            }
        }
        return true;
    }

    // Whether reading ended at a refused cell.
    bool refused() const { return m_refused; }

private:
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    ImageBudget &m_budget;
    bool m_refused = false;
};

} // namespace

std::optional<WorkbookImage> CanonicalImageReader::read(QByteArrayView image, qint64 budget)
{
    ImageBudget spent(budget);
    Cursor cursor(image, spent);
    cursor.take("\xd9\xd9\xf7"); // the self-describing tag, when there
    if (!cursor.nextIs(Map))
        return std::nullopt;
    WorkbookImage result;
    CborMapBuilder root;
    const bool read = cursor.map(root, [&](const QString &key, bool &taken) {
        taken = key == QLatin1String("sheets") && cursor.nextIs(Array);
        if (!cursor.withinLimit(WorkbookImage::rootArrayLimit(key)))
            return false;
        // A workbook its entries before the sheets refuse: the stream
        // reader stops there and words it.
        return !taken
               || (WorkbookImage::refusalBeforeSheets(root).isEmpty()
                   && cursor.sheets(result.sheets.emplace()));
    });
    if (!read)
        return std::nullopt;
    result.root = root.take();
    result.refused = cursor.refused();
    result.length = cursor.offset();
    return result;
}

} // namespace sheet
