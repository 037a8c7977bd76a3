#include "WorkbookImageReader.h"
#include "CanonicalImageReader.h"
#include "CborMapBuilder.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QtAlgorithms>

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

CellRecord readCell(QCborStreamReader &reader)
{
    if (!reader.isArray() || !reader.isLengthKnown() || reader.length() != 7)
        return CellRecord::fromValue(QCborValue::fromCbor(reader));
    CellRecord cell;
    cell.complete = true;
    reader.enterContainer();
    for (int place = 0; place < 7 && !failed(reader); ++place) {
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
            cell.addOther(place, QCborValue::fromCbor(reader));
    }
    if (!failed(reader))
        reader.leaveContainer();
    return cell;
}

// The elements of the array the reader stands on, each read by `readOne`,
// until a reason to stop is set (by `readOne` or by passing `limit`, the
// most elements the array's owner holds). Room grows with the elements read,
// never with the length the array claims.
template <typename T, typename ReadOne>
std::vector<T> readArray(QCborStreamReader &reader, QString &stopped, qsizetype limit, const QString &tooMany,
                         ReadOne readOne)
{
    std::vector<T> elements;
    if (reader.isLengthKnown())
        elements.reserve(size_t(qMin<quint64>(reader.length(), qMin<quint64>(quint64(limit), 1024))));
    reader.enterContainer();
    while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
        if (qsizetype(elements.size()) == limit) {
            stopped = tooMany;
            break;
        }
        elements.push_back(readOne(reader));
    }
    if (!failed(reader) && stopped.isEmpty())
        reader.leaveContainer();
    return elements;
}

// Reads the map the reader stands on. A value whose key `stream` takes is read
// by it (it returns false to leave the value to the map); the others go into
// the map, the first of equal keys kept. The image's maps have text keys
// only: another key ends the read (`stopped` set), so a map followed by
// mere padding is found damaged at its first byte, not at the file's end.
CborMapBuilder readMap(QCborStreamReader &reader, QString &stopped, const std::function<bool(const QString &key)> &stream)
{
    CborMapBuilder map;
    reader.enterContainer();
    while (!failed(reader) && stopped.isEmpty() && reader.hasNext()) {
        if (!reader.isString()) {
            stopped = QStringLiteral("a key that is no text");
            return map;
        }
        const QCborValue keyValue = QCborValue::fromCbor(reader);
        if (failed(reader))
            break;
        const QString key = keyValue.toString();
        if (!map.contains(key) && stream(key))
            continue;
        QCborValue value = QCborValue::fromCbor(reader);
        if (failed(reader))
            break;
        map.add(key, std::move(value));
    }
    if (!failed(reader) && stopped.isEmpty())
        reader.leaveContainer();
    return map;
}

StreamedSheet readSheet(QCborStreamReader &reader, QString &stopped)
{
    StreamedSheet sheet;
    if (!reader.isMap()) {
        sheet.other = QCborValue::fromCbor(reader);
        return sheet;
    }
    sheet.entries = readMap(reader, stopped, [&](const QString &key) {
        if (key != QLatin1String("cells") || sheet.cells || !reader.isArray())
            return false;
        // An element that is no cell refuses the workbook: nothing after it
        // is worth reading.
        sheet.cells = readArray<CellRecord>(reader, stopped, WorkbookImage::kMaxCells, WorkbookImage::tooManyCells(),
                                            [&](QCborStreamReader &r) {
                                                CellRecord cell = readCell(r);
                                                if (!cell.complete)
                                                    stopped = WorkbookImage::notACell();
                                                return cell;
                                            });
        return true;
    }).takeEntries();
    return sheet;
}

} // namespace

QString WorkbookImage::tooManySheets()
{
    return QStringLiteral("more than the %1 sheets a workbook holds").arg(kMaxSheets);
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

WorkbookImage readImage(QCborStreamReader &reader)
{
    WorkbookImage result;
    if (reader.isTag() && reader.toTag() == QCborTag(QCborKnownTags::Signature))
        reader.next();
    QString stopped;
    if (!failed(reader) && reader.isMap()) {
        result.root = readMap(reader, stopped, [&](const QString &key) {
            if (key != QLatin1String("sheets") || result.sheets || !reader.isArray())
                return false;
            result.sheets = readArray<StreamedSheet>(reader, stopped, WorkbookImage::kMaxSheets,
                                                     WorkbookImage::tooManySheets(),
                                                     [&](QCborStreamReader &r) { return readSheet(r, stopped); });
            return true;
        }).take();
    } else if (!failed(reader)) {
        // Not a workbook: read as a tree, which tells a damaged stream from
        // another kind of value.
        result.root = QCborValue::fromCbor(reader);
    }
    if (failed(reader))
        result.error = reader.lastError().toString();
    else if (!stopped.isEmpty())
        result.error = stopped;
    result.length = reader.currentOffset();
    return result;
}

} // namespace

WorkbookImage WorkbookImage::read(QByteArrayView image)
{
    if (std::optional<WorkbookImage> canonical = CanonicalImageReader::read(image))
        return std::move(*canonical);
    return readStreamed(image);
}

WorkbookImage WorkbookImage::readStreamed(QByteArrayView image)
{
    QCborStreamReader reader(image.data(), image.size());
    return readImage(reader);
}

WorkbookImage WorkbookImage::read(QIODevice *device)
{
    // Peeked, so that the stream reader starts at the image's start when the
    // quicker reader leaves it the image (a larger one among them).
    if (std::optional<WorkbookImage> canonical = CanonicalImageReader::read(device->peek(kReadAhead)))
        return std::move(*canonical);
    QCborStreamReader reader(device);
    return readImage(reader);
}

} // namespace sheet
