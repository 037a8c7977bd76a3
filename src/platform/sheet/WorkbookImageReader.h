#pragma once

#include "CborMapBuilder.h"
#include "CellArea.h"
#include "SheetCells.h"

#include <QByteArrayView>
#include <QCborValue>
#include <QIODevice>
#include <QString>

#include <array>
#include <bit>
#include <optional>
#include <vector>

namespace sheet {

// A stored cell: an array of its seven values (address, format, rule, type,
// number, text, formula), decoded straight from the stream and put in the
// sheet's store (SheetCells) before the next is read. A value of
// another CBOR type than its place's usual one is kept as a tree value, to be
// checked as a tree reader checks it. `complete` is false when the cell is no
// array of seven.
struct CellRecord {
    bool complete = false;
    std::array<qint64, 4> integers{}; // address, format, rule, type
    double number = 0;
    QString text;
    QString formula;
    quint8 otherPlaces = 0;          // bit n: the value at place n is in `others`
    std::vector<QCborValue> others;  // in place order

    bool isOther(int place) const { return otherPlaces & (1u << place); }
    const QCborValue &other(int place) const;
    void addOther(int place, const QCborValue &value);
    static CellRecord fromValue(const QCborValue &value);
    // Numbers compare by their bits: a NaN read is the NaN written.
    bool operator==(const CellRecord &other) const
    {
        return complete == other.complete && integers == other.integers
               && std::bit_cast<quint64>(number) == std::bit_cast<quint64>(other.number) && text == other.text
               && formula == other.formula && otherPlaces == other.otherPlaces && others == other.others;
    }
};

// A sheet's map without its cells, and the cells when they were read from the
// stream, already in the sheet's store (none: the map holds what stood under
// "cells", if anything). The
// map's entries are kept as a list: a sheet's reader looks its keys up in
// the order they were written, which a QCborMap would search from its start.
struct StreamedSheet {
    std::optional<CborEntries> entries;            // none when the sheet is no map
    QCborValue other;                              // what stood for the sheet then
    std::optional<SheetCells> cells;
    bool operator==(const StreamedSheet &) const = default;
};

// A workbook image read in one pass. A sheet full of fields holds thousands of
// cells, and a tree of CBOR values for them costs more than the rest of the
// file, so they are decoded as they stream by into the sheet's store; every
// other value is read as a tree, element by element against the budget that
// the cells draw on too. Equal keys in a map: the first counts, as when
// reading the whole tree.
struct WorkbookImage {
    QCborValue root;                                   // without "sheets" when `sheets` is set
    std::optional<std::vector<StreamedSheet>> sheets;  // each element of the "sheets" array
    QString error;                                     // the CBOR stream's error; empty when none
    // The reader stopped where the workbook is refused: at its sheets, whose
    // entries before them refuse it (`error` says why), or at a cell refused
    // (the sheet's SheetCells says why). The workbook's own checks of the
    // entries read word the refusal where they refuse it.
    bool refused = false;
    qint64 length = 0;                                 // the bytes the image took, where reading stopped

    // `budget`: the most bytes the workbook may hold (a test gives less).
    static WorkbookImage read(QByteArrayView image, qint64 budget = kMaxWorkbookBytes);
    // Reads from the device no further than the image goes (and what the
    // readers buffer ahead, at most kReadAhead): what follows is never read.
    static WorkbookImage read(QIODevice *device);
    // The general reader alone, which decides every image the quicker one
    // (CanonicalImageReader) leaves to it.
    static WorkbookImage readStreamed(QByteArrayView image, qint64 budget = kMaxWorkbookBytes);

    // Images up to this size are read at once and decoded from memory.
    static constexpr qint64 kReadAhead = 256 * 1024;

    // What a workbook holds: the readers refuse an array that states a
    // longer length, and stop one as soon as it passes its owner's limit, so
    // an image of mere padding inside an array costs no more than its first
    // elements.
    static constexpr qsizetype kMaxSheets = 256;
    static constexpr qsizetype kMaxCells = qsizetype(kMaxRow) * kMaxCol;
    // The most a workbook read from an image holds in memory, all its parts
    // together: as much as the largest image file (a full sheet of numbers
    // holds about 350 MB, of short texts about 1.8 GB).
    static constexpr qint64 kMaxWorkbookBytes = qint64(2) << 30;
    // The most elements a sheet's array under `key` holds: a pair for each
    // row or column (row heights, column widths, their formats and texts),
    // or each row or column (the hidden ones); -1 for any other key. The
    // readers refuse a longer array as they do a sheet of too many cells,
    // the key its reason.
    static qsizetype sheetArrayLimit(QStringView key);
    // The same for the workbook's own arrays: its formats and its names.
    // As many formats as an .xlsx file brings, and more names than its
    // reader's memory budget lets one bring; each element of these arrays
    // costs far more read than the byte or two it may take in the image.
    static constexpr qsizetype kMaxFormats = 256 * 1024;
    static constexpr qsizetype kMaxNames = 512 * 1024;
    static qsizetype rootArrayLimit(QStringView key);
    // The refusals, as the image's error.
    static QString tooManySheets();
    static QString tooManyCells();
    static QString tooLarge();
    // A sheet's "cells" element that is no cell (an array of seven): the
    // workbook refuses it as "sheet.cells", so reading stops there.
    static QString notACell();
    // What refuses a workbook whose root map holds `root` before its sheets;
    // empty when nothing there does.
    static QString refusalBeforeSheets(const CborMapBuilder &root);

    bool operator==(const WorkbookImage &) const = default;
};

} // namespace sheet
