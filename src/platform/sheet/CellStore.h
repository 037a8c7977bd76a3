#pragma once

#include "CellArea.h"
#include "CellValue.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sheet {

// The sparse cells of one sheet. Cells live in tiles of 4 rows x 4 columns;
// each band of 4 columns keeps a table of its tiles indexed by row, so
// reaching a cell is a couple of array indexings and no hashing (formula
// evaluation reads cells at that rate). A cell costs one 16-byte slot plus a
// 4-byte payload index; texts and formulas live in a side table, so a numeric
// cell carries no string, and a formula cell keeps its computed number in its
// slot. Blank cells (no value, default format, no rule) are not stored, empty
// tiles are given back, and tables grow only as far down as cells are stored,
// which keeps the 256 x 65536 extent free.
class CellStore {
public:
    CellStore();
    CellStore(const CellStore &other);
    CellStore(CellStore &&other) noexcept;
    CellStore &operator=(const CellStore &other);
    CellStore &operator=(CellStore &&other) noexcept;
    ~CellStore();

    CellData cell(int row, int col) const;
    // The value alone (for a formula cell its last computed value).
    CellValue value(int row, int col) const;
    // The number of a cell that is empty (0) or holds a number; false for any
    // other value. The formula engine's short way reads cells so.
    Q_ALWAYS_INLINE bool numberOrEmpty(int row, int col, double &out) const
    {
        const Slot *slot = find(row, col);
        if (!slot || slot->type == ValueType::Empty) {
            out = 0;
            return true;
        }
        out = slot->number;
        return slot->type == ValueType::Number;
    }
    // Stores the computed value of a formula cell; the formula stays. Does
    // nothing for a cell without formula (setFormulaNumber then gives false).
    void setFormulaValue(int row, int col, const CellValue &value);
    Q_ALWAYS_INLINE bool setFormulaNumber(int row, int col, double value)
    {
        Slot *slot = find(row, col);
        return slot && storeFormulaNumber(*slot, row, col, value);
    }

private:
    struct Slot;

public:
    // Where a formula cell keeps its computed value, for a caller storing
    // into the same cells over and over (a recalculation plan): valid while
    // layout() stays the same. Null for a cell not stored.
    class FormulaSlot {
    public:
        explicit operator bool() const { return m_slot != nullptr; }

    private:
        friend class CellStore;
        Slot *m_slot = nullptr;
    };
    FormulaSlot formulaSlot(int row, int col)
    {
        FormulaSlot at;
        at.m_slot = find(row, col);
        return at;
    }
    // Changes whenever slots may have moved or been given back (and differs
    // between stores), so a FormulaSlot taken under another layout must be
    // taken again.
    quint64 layout() const { return m_layout; }
    // setFormulaNumber for the cell at `row`, `col` whose slot is `at`.
    Q_ALWAYS_INLINE bool setFormulaNumber(FormulaSlot at, int row, int col, double value)
    {
        return storeFormulaNumber(*at.m_slot, row, col, value);
    }
    bool contains(int row, int col) const { return find(row, col) != nullptr; }

    // Fast paths for plain numbers: the format and rule of the cell stay.
    double number(int row, int col) const
    {
        const Slot *slot = find(row, col);
        return slot && (slot->type == ValueType::Number || slot->type == ValueType::Boolean) ? slot->number : 0;
    }
    void setNumber(int row, int col, double value);

    // Replaces value and formula; the format and rule stay.
    void setContent(int row, int col, const CellValue &value, const QString &formula = QString());
    // Replaces everything.
    void setCell(int row, int col, const CellData &data);
    void setFormat(int row, int col, uint32_t format);
    uint32_t format(int row, int col) const;
    void setValidation(int row, int col, uint16_t rule);
    void clearContent(int row, int col);
    void remove(int row, int col);
    void clear();

    qsizetype size() const { return m_count; }
    // The bytes the store holds for its cells, texts and formulas not counted
    // (their strings are the caller's to count): tiles, tables, side table.
    qint64 heldBytes() const;
    // Last row/column holding content (a value or formula); 0 when none.
    int lastRow() const;
    int lastCol() const;
    int lastColForRow(int row) const;

    // Visits every stored cell (band of columns by band, each band top to bottom).
    void forEach(const std::function<void(int row, int col, const CellData &)> &visit) const;
    // Visits the stored cells inside an area, in row-major order.
    void forEachIn(const CellArea &area, const std::function<void(int row, int col, const CellData &)> &visit) const;
    // Visits the formulas inside an area, in row-major order: a look for
    // formulas over millions of plain cells builds no cell data.
    void forEachFormulaIn(const CellArea &area,
                          const std::function<void(int row, int col, const QString &formula)> &visit) const;
    // Gives every stored cell the format `convert` makes of its own, in place
    // (cells taken into another workbook take its table's numbers); a cell
    // left blank goes.
    void convertFormats(const std::function<uint32_t(uint32_t format)> &convert);
    // Drops every stored cell outside `area`.
    void keepOnly(const CellArea &area);
    // Moves every cell to where `target` says (nullopt drops it); cells moved
    // onto one place: the later one wins. Used by inserting, deleting and sorting.
    void remap(const std::function<std::optional<std::pair<int, int>>(int row, int col)> &target);

    static uint32_t key(int row, int col) { return uint32_t(row) << 8 | uint32_t(col - 1); }
    static int rowOf(uint32_t k) { return int(k >> 8); }
    static int colOf(uint32_t k) { return int(k & 0xFF) + 1; }

private:
    enum SlotFlag : uint8_t {
        Stored = 1,     // the slot holds a cell
        HasPayload = 2, // text and/or formula in the side table
        HasFormula = 4,
        HasText = 8, // the payload's text is not null
    };
    // A slot left unused is all zero: it reads as an empty cell.
    struct Slot {
        double number = 0; // also the computed number of a formula cell
        uint32_t format = 0;
        uint16_t validation = 0;
        ValueType type = ValueType::Empty;
        uint8_t flags = 0;
    };
    struct Payload {
        QString text;
        QString formula;
    };

    // A tile of 4 rows x 4 columns: dense sheets fill it, and a single column
    // or row of data still uses a quarter of it.
    static constexpr int kTileShift = 2;
    static constexpr int kTileRows = 1 << kTileShift;
    static constexpr int kTileCols = 1 << kTileShift;
    static constexpr int kTileSize = kTileRows * kTileCols;
    static constexpr int kBands = kMaxCol / kTileCols;
    struct Tile {
        Slot cells[kTileSize];
        uint32_t payload[kTileSize] = {}; // side-table index of a slot with HasPayload
        uint8_t used = 0;                 // stored slots
    };
    static int slotIndex(unsigned r0, unsigned c0) { return int((r0 & (kTileRows - 1)) << kTileShift | (c0 & (kTileCols - 1))); }

    Q_ALWAYS_INLINE const Tile *tileOf(unsigned r0, unsigned c0) const
    {
        if (c0 >= unsigned(kMaxCol))
            return nullptr;
        const std::vector<Tile *> &band = m_bands[c0 >> kTileShift];
        const size_t at = r0 >> kTileShift;
        return at < band.size() ? band[at] : nullptr;
    }
    Tile *tileOf(unsigned r0, unsigned c0) { return const_cast<Tile *>(std::as_const(*this).tileOf(r0, c0)); }
    Q_ALWAYS_INLINE const Slot *find(int row, int col) const
    {
        const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
        const Tile *tile = tileOf(r0, c0);
        if (!tile)
            return nullptr;
        const Slot *slot = &tile->cells[slotIndex(r0, c0)];
        return (slot->flags & Stored) ? slot : nullptr;
    }
    Q_ALWAYS_INLINE Slot *find(int row, int col) { return const_cast<Slot *>(std::as_const(*this).find(row, col)); }
    // The slot of a cell, stored anew when missing; null outside the sheet.
    Slot *obtain(int row, int col);
    // The payload index of a stored cell's slot.
    uint32_t &payloadIndex(int row, int col);
    Payload &payloadOf(int row, int col) { return m_payloads[payloadIndex(row, col)]; }
    const Payload &payloadOf(int row, int col) const;
    void dropText(int row, int col, Slot &slot);
    Q_ALWAYS_INLINE bool storeFormulaNumber(Slot &slot, int row, int col, double value)
    {
        if (!(slot.flags & HasFormula))
            return false;
        if (slot.flags & HasText)
            dropText(row, col, slot);
        slot.number = value;
        slot.type = ValueType::Number;
        return true;
    }
    void newLayout();
    void erase(int row, int col);
    Tile *newTile();
    void releaseTiles();
    // Visits the stored cells of an area in row-major order as (row, col, slot, payload index).
    template <typename F>
    void visitSlotsIn(const CellArea &area, F &&visit) const;
    // Visits every stored cell as (row, col, slot, payload index).
    template <typename F>
    void visitSlots(F &&visit) const
    {
        for (int b = 0; b < kBands; ++b) {
            const std::vector<Tile *> &band = m_bands[size_t(b)];
            for (size_t at = 0; at < band.size(); ++at) {
                const Tile *tile = band[at];
                if (!tile)
                    continue;
                for (int i = 0; i < kTileSize; ++i)
                    if (tile->cells[i].flags & Stored)
                        visit(int(at) * kTileRows + (i >> kTileShift) + 1, b * kTileCols + (i & (kTileCols - 1)) + 1,
                              tile->cells[i], tile->payload[i]);
            }
        }
    }

    CellData toData(const Slot &slot, uint32_t payload) const;
    void fillSlot(int row, int col, Slot &slot, const CellValue &value, const QString &formula);
    void releasePayload(int row, int col, Slot &slot);
    uint32_t allocPayload();
    void noteContent(int row, int col);
    void noteRemoved(int row, int col);
    void dropIfBlank(int row, int col);

    std::array<std::vector<Tile *>, kBands> m_bands;
    // Tiles are carved out of chunks (no allocation per tile); freed tiles are reused.
    std::vector<std::unique_ptr<Tile[]>> m_chunks;
    size_t m_chunkSize = 0;
    size_t m_chunkUsed = 0;
    std::vector<Tile *> m_freeTiles;
    qsizetype m_count = 0;
    std::vector<Payload> m_payloads;
    std::vector<uint32_t> m_freePayloads;
    mutable int m_lastRow = 0;
    mutable int m_lastCol = 0;
    mutable bool m_boundsDirty = false;
    quint64 m_layout;
};

} // namespace sheet
