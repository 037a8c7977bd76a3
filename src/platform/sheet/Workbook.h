#pragma once

#include "CellArea.h"
#include "DefinedNames.h"
#include "FormatTable.h"
#include "Sheet.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace sheet {

using WorkbookHandle = int32_t;

enum ClearKind { ClearAll = 1, ClearFormats = 2, ClearContents = 3 };
// InsertRange kinds; DeleteRange uses 1 shift left, 2 shift up, 3 rows, 4 columns.
enum ShiftKind { ShiftHorizontal = 1, ShiftVertical = 2, WholeRows = 3, WholeColumns = 4 };
constexpr int kGrowAdjacentFlag = 32;

// The workbook model: sheets, the shared format table, defined names, the
// sheet-object ID counter, protection, the current sheet, title and Modified.
// Several controls may show one workbook; it is owned by shared pointers and
// known to them by an opaque handle (see find()). Changes are announced through
// the signals, synchronously, for views and the formula engine.
class Workbook : public QObject, public std::enable_shared_from_this<Workbook> {
    Q_OBJECT
    struct Private {};

public:
    explicit Workbook(Private);
    ~Workbook() override;

    static std::shared_ptr<Workbook> create();
    // The workbook behind a handle; null when it no longer exists.
    static std::shared_ptr<Workbook> find(WorkbookHandle handle);
    WorkbookHandle handle() const { return m_handle; }

    // Sheets, numbered from 1.
    int sheetCount() const { return int(m_sheets.size()); }
    bool hasSheet(int n) const { return n >= 1 && n <= sheetCount(); }
    Sheet &sheet(int n);             // throws SheetError for a bad number
    const Sheet &sheet(int n) const;
    int sheetNumber(const QString &name) const; // 0 when none (case-insensitive)
    void setSheetCount(int count);   // fewer drops the later sheets, more appends empty ones
    void deleteSheets(int first, int count);
    void insertSheets(int at, int count);
    int currentSheet() const { return m_current; }
    void setCurrentSheet(int n);
    Sheet &current() { return sheet(m_current); }
    const Sheet &current() const { return sheet(m_current); }

    FormatTable &formats() { return m_formats; }
    const FormatTable &formats() const { return m_formats; }
    DefinedNames &names() { return m_names; }
    const DefinedNames &names() const { return m_names; }

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isProtected() const { return m_protected; }
    void setProtected(bool on) { m_protected = on; }

    // Object IDs rise with creation and are never reused in a workbook.
    int32_t lastObjectId() const { return m_lastObjectId; }
    int32_t allocateObjectId() { return ++m_lastObjectId; }
    void setLastObjectId(int32_t id) { m_lastObjectId = id; }

    // Empties the workbook in place: one empty sheet, default formats, no names.
    void reset();
    // Makes this workbook an exact copy of another (object IDs kept); the handle stays.
    void copyFrom(const Workbook &other);
    // The same, taking the other's contents instead of copying them (a
    // workbook built aside, as a file is read); the other is left empty.
    void takeFrom(Workbook &other);

    // Range work on one sheet; each announces the change and marks the workbook modified.
    void clearRange(int sheetNo, const CellArea &area, int kind);
    void insertRange(int sheetNo, const CellArea &area, int kind);
    void deleteRange(int sheetNo, const CellArea &area, int kind);
    // Copies contents and formats of `srcArea` of another (or this) workbook so that
    // its upper-left cell lands on (dstRow, dstCol); at most maxRows x maxCols cells.
    void copyRange(int dstSheet, int dstRow, int dstCol, const Workbook &src, int srcSheet, const CellArea &srcArea,
                   int maxRows = kMaxRow, int maxCols = kMaxCol);

    // Moves the cells of `area` of a sheet of another workbook to the same
    // places of a sheet of this one, replacing what stood there. Into a
    // sheet without cells the source's store is taken whole (the source
    // sheet is left without cells), so a full sheet never stands twice in
    // memory; otherwise the cells are copied as copyRange copies them.
    void takeRange(int dstSheet, Workbook &src, int srcSheet, const CellArea &area);

    // A format index of this workbook for a format that may come from anywhere.
    uint32_t internFormat(const CellFormat &format) { return m_formats.intern(format); }
    const CellFormat &format(uint32_t index) const { return m_formats.at(index); }

    // Change announcements (also used by the control facade after direct edits).
    void noteCellsChanged(int sheetNo, const CellArea &area);
    void noteLayoutChanged(int sheetNo);
    void noteSelectionChanged(int sheetNo);
    void noteObjectsChanged(int sheetNo);
    void noteStructureChanged();

    // Cell changes noted between beginCellBatch and its endCellBatch are
    // announced once, when the outermost batch ends, for the area they span on
    // each sheet: a fill of a million cells syncs formulas and repaints once,
    // not a million times. Use CellChangeBatch rather than calling these.
    void beginCellBatch() { ++m_batchDepth; }
    void endCellBatch();

    void recalc();

signals:
    void cellsChanged(int sheetNo, const sheet::CellArea &area);
    void layoutChanged(int sheetNo);
    void selectionChanged(int sheetNo);
    void objectsChanged(int sheetNo);
    void structureChanged();
    void recalcStarted();
    void recalcEnded();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void shiftSheetData(int sheetNo, bool rows, int from, int delta, int bandFirst, int bandLast, bool grow);

    WorkbookHandle m_handle = 0;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_current = 1;
    FormatTable m_formats;
    DefinedNames m_names;
    QString m_title;
    bool m_modified = false;
    bool m_protected = false;
    int32_t m_lastObjectId = 0;
    int m_cellListeners = 0; // connections to cellsChanged
    int m_batchDepth = 0;
    std::vector<std::pair<int, CellArea>> m_batched; // per sheet, the area changed so far
};

} // namespace sheet
