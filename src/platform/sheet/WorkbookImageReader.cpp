#include "WorkbookImageReader.h"
#include "CanonicalImageReader.h"
#include "CborMapBuilder.h"
#include "ImageBudget.h"
#include "Sheet.h"
#include "WorkbookFile.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QtAlgorithms>

#include <bit>
#include <functional>
#include <limits>
#include <optional>

namespace sheet {

namespace {

bool failed(QCborStreamReader &reader)
{
    return reader.lastError() != QCborError::NoError;
}

// A whole number that fits 64 bits, as a tree value holds it; none (and the
// reader where it was) for anything else.
std::optional<qint64> readWhole(QCborStreamReader &reader)
{
    qint64 value;
    if (reader.isUnsignedInteger() && reader.toUnsignedInteger() <= quint64(std::numeric_limits<qint64>::max())) {
        value = qint64(reader.toUnsignedInteger());
    } else if (reader.isNegativeInteger()) {
        // The magnitude: the value is its negative; 0 stands for -2^64.
        const quint64 magnitude = quint64(reader.toNegativeInteger());
        if (magnitude < 1 || magnitude > quint64(1) << 63)
            return std::nullopt;
        value = -qint64(magnitude - 1) - 1;
    } else {
        return std::nullopt;
    }
    reader.next();
    return value;
}

std::optional<double> readNumber(QCborStreamReader &reader)
{
    double value;
    if (reader.isDouble())
        value = reader.toDouble();
    else if (reader.isFloat())
        value = double(reader.toFloat());
    else if (reader.isFloat16())
        value = double(reader.toFloat16());
    else if (const auto whole = readWhole(reader))
        return double(*whole);
    else
        return std::nullopt;
    reader.next();
    return value;
}

bool readText(QCborStreamReader &reader, QString &text)
{
    if (!reader.isString())
        return false;
    if (reader.isLengthKnown() && reader.length() == 0) // most cells: no text, no formula
        return reader.next();
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        text += chunk.data;
        chunk = reader.readString();
    }
    return true;
}

// What a value costs in a tree: its place in its container, and a
// container's own bookkeeping.
constexpr qint64 kElementBytes = 16;
constexpr qint64 kContainerBytes = 64;
// As deep as a tree reader nests.
constexpr int kMaxNesting = 1024;

void appendHead(QByteArray &out, quint8 major, quint64 argument)
{
    const char type = char(major << 5);
    if (argument < 24) {
        out += char(type | char(argument));
        return;
    }
    const int bytes = argument <= 0xff ? 1 : argument <= 0xffff ? 2 : argument <= 0xffffffffu ? 4 : 8;
    out += char(type | char(24 + std::countr_zero(unsigned(bytes))));
    for (int i = bytes - 1; i >= 0; --i)
        out += char((argument >> (8 * i)) & 0xff);
}

// A value encoded so that decoding gives it back bit for bit: a number is
// written as the double it holds (an encoder may write a NaN in another
// form), a container element by element, anything else as it encodes.
void appendExactly(QByteArray &out, const QCborValue &value)
{
    if (value.isDouble()) {
        const quint64 bits = std::bit_cast<quint64>(value.toDouble());
        out += char(0xfb);
        for (int i = 7; i >= 0; --i)
            out += char((bits >> (8 * i)) & 0xff);
    } else if (value.isArray()) {
        const QCborArray array = value.toArray();
        appendHead(out, 4, quint64(array.size()));
        for (const QCborValue &element : array)
            appendExactly(out, element);
    } else if (value.isMap()) {
        const QCborMap map = value.toMap();
        appendHead(out, 5, quint64(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            appendExactly(out, it.key());
            appendExactly(out, it.value());
        }
    } else if (value.type() == QCborValue::Tag) {
        appendHead(out, 6, quint64(value.tag()));
        appendExactly(out, value.taggedValue());
    } else {
        out += value.toCbor();
    }
}

// A map of the keys and values read in turn, equal keys all kept, as a
// tree reader keeps them.
QCborValue mapOf(const QCborArray &items)
{
    const qsizetype pairs = items.size() / 2;
    bool distinct = pairs <= 16;
    for (qsizetype i = 0; distinct && i < pairs; ++i)
        for (qsizetype j = 0; distinct && j < i; ++j)
            distinct = items.at(2 * i) != items.at(2 * j);
    if (distinct) {
        QCborMap map;
        for (qsizetype i = 0; i < pairs; ++i)
            map.insert(items.at(2 * i), items.at(2 * i + 1));
        return map;
    }
    // Decoding appends what it reads, as the tree reader did.
    QByteArray encoded;
    appendHead(encoded, 5, quint64(pairs));
    for (const QCborValue &item : items)
        appendExactly(encoded, item);
    return QCborValue::fromCbor(encoded);
}

// The value the reader stands on, as QCborValue::fromCbor reads it, its
// containers built element by element against the budget: a tree of
// zeros stops where the budget does, not at the image's end.
QCborValue readTree(QCborStreamReader &reader, ImageBudget &budget, QString &stopped, int nesting = kMaxNesting,
                    qsizetype maxElements = -1, const QString &tooLong = QString())
{
    const qint64 start = reader.currentOffset();
    if (reader.isArray() || reader.isMap()) {
        if (nesting == 0) {
            stopped = QCborError{QCborError::NestingTooDeep}.toString();
            return {};
        }
        // An array longer than its owner holds is refused before its first
        // element when it states its length, else as its count passes.
        if (maxElements >= 0 && reader.isLengthKnown() && reader.length() > quint64(maxElements)) {
            stopped = tooLong;
            return {};
        }
        const bool isMap = reader.isMap();
        if (!budget.charge(kContainerBytes)) {
            stopped = WorkbookImage::tooLarge();
            return {};
        }
        QCborArray items; // a map's keys and values in turn
        reader.enterContainer();
        while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
            if (maxElements >= 0 && items.size() == maxElements) {
                stopped = tooLong;
                break;
            }
            if (!budget.charge(kElementBytes)) {
                stopped = WorkbookImage::tooLarge();
                break;
            }
            // A value cut short is no value to keep.
            QCborValue item = readTree(reader, budget, stopped, nesting - 1);
            if (failed(reader) || !stopped.isEmpty())
                return {};
            items.append(std::move(item));
        }
        if (failed(reader) || !stopped.isEmpty())
            return {};
        reader.leaveContainer();
        return isMap ? mapOf(items) : QCborValue(std::move(items));
    }
    if (reader.isTag()) {
        // A tag counts as a level here too: a chain of tags nests as deep.
        if (nesting == 0) {
            stopped = QCborError{QCborError::NestingTooDeep}.toString();
            return {};
        }
        const QCborTag tag = reader.toTag();
        reader.next();
        if (failed(reader))
            return {};
        const QCborValue tagged = readTree(reader, budget, stopped, nesting - 1);
        if (failed(reader) || !stopped.isEmpty())
            return {};
        return QCborValue(tag, tagged);
    }
    QCborValue leaf = QCborValue::fromCbor(reader);
    if (failed(reader))
        return {};
    if (!budget.charge(reader.currentOffset() - start))
        stopped = WorkbookImage::tooLarge();
    return leaf;
}

// Reads a cell's values; one of an unusual type as a tree, against what is
// left of the budget but not charged to it: the tree goes once the cell is
// in the store, which is charged for what it holds.
// `whole`: its values were read, whatever follows them (the stream reader
// reads the head of the next item as it leaves one).
CellRecord readCell(QCborStreamReader &reader, const ImageBudget &budget, QString &stopped, bool &whole)
{
    ImageBudget scratch = budget;
    whole = false;
    if (!reader.isArray() || !reader.isLengthKnown() || reader.length() != 7)
        return CellRecord::fromValue(readTree(reader, scratch, stopped));
    CellRecord cell;
    cell.complete = true;
    reader.enterContainer();
    for (int place = 0; place < 7 && !failed(reader) && stopped.isEmpty(); ++place) {
        bool read = false;
        if (place < 4) {
            const auto whole = readWhole(reader);
            read = whole.has_value();
            cell.integers[size_t(place)] = whole.value_or(0);
        } else if (place == 4) {
            const auto number = readNumber(reader);
            read = number.has_value();
            cell.number = number.value_or(0);
        } else {
            read = readText(reader, place == 5 ? cell.text : cell.formula);
        }
        if (!read)
            cell.addOther(place, readTree(reader, scratch, stopped));
    }
    whole = !failed(reader) && stopped.isEmpty();
    if (whole)
        reader.leaveContainer();
    return cell;
}

// Set as the reason to stop where a cell is refused: nothing after it is
// worth reading, and the refusal, kept with the cells, is the workbook's to
// word (an image either reader takes reads to the same result).
const QString &cellRefused()
{
    static const QString reason = QStringLiteral("a cell refused");
    return reason;
}

// Charges what the cells hold beyond what was charged for them already.
bool chargeCells(const SheetCells &cells, qint64 &charged, ImageBudget &budget)
{
    const qint64 held = cells.heldBytes();
    const bool within = budget.charge(held - charged);
    charged = held;
    return within;
}

// A sheet's cells, each checked and put in the sheet's store as it streams
// by. An array that states more cells than a sheet holds is refused before
// its first; one of no stated length as its count passes.
void readCells(QCborStreamReader &reader, SheetCells &cells, ImageBudget &budget, QString &stopped)
{
    if (reader.isLengthKnown() && reader.length() > quint64(WorkbookImage::kMaxCells)) {
        stopped = WorkbookImage::tooManyCells();
        return;
    }
    qint64 charged = 0;
    reader.enterContainer();
    while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
        if (cells.records() == WorkbookImage::kMaxCells) {
            stopped = WorkbookImage::tooManyCells();
            break;
        }
        bool whole = false;
        const CellRecord cell = readCell(reader, budget, stopped, whole);
        if (!stopped.isEmpty() || (failed(reader) && !whole))
            break;
        // An element that is no cell refuses the workbook: nothing after it
        // is worth reading.
        if (!cell.complete) {
            stopped = WorkbookImage::notACell();
        } else {
            cells.add(cell);
            if (!cells.refusal().isEmpty())
                stopped = cellRefused();
        }
        if (failed(reader))
            break;
        if (cells.records() % 1024 == 0 && !chargeCells(cells, charged, budget) && stopped.isEmpty())
            stopped = WorkbookImage::tooLarge();
    }
    if (!chargeCells(cells, charged, budget) && stopped.isEmpty())
        stopped = WorkbookImage::tooLarge();
    if (!failed(reader) && stopped.isEmpty())
        reader.leaveContainer();
}

// Reads the map the reader stands on. A value whose key `stream` takes is read
// by it (it returns false to leave the value to the map); the others go into
// the map, the first of equal keys kept. The image's maps have text keys
// only: another key ends the read (`stopped` set), so a map followed by
// mere padding is found damaged at its first byte, not at the file's end.
// `stream` is shown the entries read before.
CborMapBuilder readMap(QCborStreamReader &reader, ImageBudget &budget, QString &stopped,
                       const std::function<bool(const QString &key, const CborMapBuilder &before)> &stream,
                       qsizetype (*arrayLimit)(QStringView key) = nullptr)
{
    CborMapBuilder map;
    reader.enterContainer();
    while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
        if (!reader.isString()) {
            stopped = QStringLiteral("a key that is no text");
            return map;
        }
        const QCborValue keyValue = readTree(reader, budget, stopped);
        if (failed(reader) || !stopped.isEmpty())
            break;
        const QString key = keyValue.toString();
        if (!budget.charge(2 * kElementBytes)) {
            stopped = WorkbookImage::tooLarge();
            break;
        }
        if (!map.contains(key) && stream(key, map))
            continue;
        const qsizetype limit = arrayLimit && reader.isArray() ? arrayLimit(key) : -1;
        QCborValue value = readTree(reader, budget, stopped, kMaxNesting, limit, key);
        if (failed(reader) || !stopped.isEmpty())
            break;
        map.add(key, std::move(value));
    }
    if (!failed(reader) && stopped.isEmpty())
        reader.leaveContainer();
    return map;
}

StreamedSheet readSheet(QCborStreamReader &reader, ImageBudget &budget, QString &stopped)
{
    StreamedSheet sheet;
    if (!reader.isMap()) {
        sheet.other = readTree(reader, budget, stopped);
        return sheet;
    }
    sheet.entries = readMap(reader, budget, stopped, [&](const QString &key, const CborMapBuilder &) {
        if (key != QLatin1String("cells") || sheet.cells || !reader.isArray())
            return false;
        readCells(reader, sheet.cells.emplace(), budget, stopped);
        return true;
    }, &WorkbookImage::sheetArrayLimit).takeEntries();
    return sheet;
}

} // namespace

qsizetype WorkbookImage::sheetArrayLimit(QStringView key)
{
    if (key == u"rowHeights" || key == u"rowFormats" || key == u"rowTexts")
        return 2 * qsizetype(kMaxRow);
    if (key == u"colWidths" || key == u"colFormats" || key == u"colTexts")
        return 2 * qsizetype(kMaxCol);
    if (key == u"hiddenRows")
        return kMaxRow;
    if (key == u"hiddenCols")
        return kMaxCol;
    return -1;
}

qsizetype WorkbookImage::rootArrayLimit(QStringView key)
{
    if (key == u"formats")
        return kMaxFormats;
    if (key == u"names")
        return kMaxNames;
    return -1;
}

QString WorkbookImage::tooManySheets()
{
    return QStringLiteral("more than the %1 sheets a workbook holds").arg(kMaxSheets);
}

QString WorkbookImage::tooLarge()
{
    return QStringLiteral("a workbook of more than the %1 MiB a workbook holds in memory").arg(kMaxWorkbookBytes >> 20);
}

QString WorkbookImage::tooManyCells()
{
    return QStringLiteral("a sheet of more than the %1 cells a sheet holds").arg(kMaxCells);
}

QString WorkbookImage::notACell()
{
    return QStringLiteral("sheet.cells");
}

const QCborValue &CellRecord::other(int place) const
{
    return others[size_t(qPopulationCount(quint32(otherPlaces) & ((1u << place) - 1)))];
}

void CellRecord::addOther(int place, const QCborValue &value)
{
    otherPlaces |= quint8(1u << place);
    others.push_back(value);
}

CellRecord CellRecord::fromValue(const QCborValue &value)
{
    CellRecord cell;
    const QCborArray array = value.toArray();
    cell.complete = value.isArray() && array.size() == 7;
    if (cell.complete)
        for (int place = 0; place < 7; ++place)
            cell.addOther(place, array.at(place));
    return cell;
}

namespace {

// The sheets, each read as it streams by. An array that states more sheets
// than a workbook holds is refused before its first; one of no stated
// length as its count passes.
void readSheets(QCborStreamReader &reader, std::vector<StreamedSheet> &sheets, ImageBudget &budget, QString &stopped)
{
    if (reader.isLengthKnown() && reader.length() > quint64(WorkbookImage::kMaxSheets)) {
        stopped = WorkbookImage::tooManySheets();
        return;
    }
    reader.enterContainer();
    while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
        if (qsizetype(sheets.size()) == WorkbookImage::kMaxSheets) {
            stopped = WorkbookImage::tooManySheets();
            break;
        }
        if (!budget.charge(qint64(sizeof(Sheet)))) {
            stopped = WorkbookImage::tooLarge();
            break;
        }
        sheets.push_back(readSheet(reader, budget, stopped));
    }
    if (!failed(reader) && stopped.isEmpty())
        reader.leaveContainer();
}

WorkbookImage readImage(QCborStreamReader &reader, qint64 limit)
{
    WorkbookImage result;
    ImageBudget budget(limit);
    if (reader.isTag() && reader.toTag() == QCborTag(QCborKnownTags::Signature))
        reader.next();
    QString stopped;
    // Anything but a map is no workbook, whatever it holds: it is not read.
    if (!failed(reader) && reader.isMap()) {
        result.root = readMap(reader, budget, stopped, [&](const QString &key, const CborMapBuilder &before) {
            if (key != QLatin1String("sheets") || result.sheets || !reader.isArray())
                return false;
            // What refuses the workbook before its sheets does so before
            // their cells are read.
            stopped = WorkbookImage::refusalBeforeSheets(before);
            if (!stopped.isEmpty()) {
                result.refused = true;
                return true;
            }
            readSheets(reader, result.sheets.emplace(), budget, stopped);
            return true;
        }, &WorkbookImage::rootArrayLimit).take();
    }
    // A refused cell ends the reading whatever follows it.
    if (stopped == cellRefused())
        result.refused = true;
    else if (failed(reader))
        result.error = reader.lastError().toString();
    else if (!stopped.isEmpty())
        result.error = stopped;
    result.length = reader.currentOffset();
    return result;
}

} // namespace

QString WorkbookImage::refusalBeforeSheets(const CborMapBuilder &root)
{
    // The entries the workbook must have, as the workbook checks them, where
    // they came before the sheets (one that is not there yet may follow).
    const QCborValue *magic = root.find(QStringLiteral("magic"));
    if (magic && magic->toString() != QLatin1String(WorkbookFile::kMagic))
        return QStringLiteral("not a workbook");
    if (const QCborValue *version = root.find(QStringLiteral("version"))) {
        if (!version->isInteger() || version->toInteger() < 1 || version->toInteger() > INT32_MAX)
            return QStringLiteral("workbook.version");
        if (version->toInteger() > WorkbookFile::kVersion)
            return QStringLiteral("a newer version");
    }
    const QCborValue *formats = root.find(QStringLiteral("formats"));
    if (formats && (!formats->isArray() || formats->toArray().isEmpty()))
        return QStringLiteral("formats");
    return {};
}

WorkbookImage WorkbookImage::read(QByteArrayView image, qint64 budget)
{
    if (std::optional<WorkbookImage> canonical = CanonicalImageReader::read(image, budget))
        return std::move(*canonical);
    return readStreamed(image, budget);
}

WorkbookImage WorkbookImage::readStreamed(QByteArrayView image, qint64 budget)
{
    QCborStreamReader reader(image.data(), image.size());
    return readImage(reader, budget);
}

WorkbookImage WorkbookImage::read(QIODevice *device)
{
    // Peeked, so that the stream reader starts at the image's start when the
    // quicker reader leaves it the image (a larger one among them).
    if (std::optional<WorkbookImage> canonical = CanonicalImageReader::read(device->peek(kReadAhead)))
        return std::move(*canonical);
    QCborStreamReader reader(device);
    return readImage(reader, kMaxWorkbookBytes);
}

} // namespace sheet
