#include "CellStore.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <utility>

namespace sheet {

namespace {

// Tiles come in chunks that double up to this many, so a small sheet takes
// little and a large one allocates seldom.
constexpr size_t kFirstChunk = 4;
constexpr size_t kLargestChunk = 256;

// Layouts are numbered across all stores, so a store made where another was
// destroyed never shows that one's layout.
std::atomic<quint64> lastLayout{0};

} // namespace

CellStore::CellStore() : m_layout(++lastLayout) {}

void CellStore::newLayout()
{
    m_layout = ++lastLayout;
}

CellStore::CellStore(const CellStore &other)
    : m_count(other.m_count),
      m_payloads(other.m_payloads),
      m_freePayloads(other.m_freePayloads),
      m_lastRow(other.m_lastRow),
      m_lastCol(other.m_lastCol),
      m_boundsDirty(other.m_boundsDirty),
      m_layout(++lastLayout)
{
    // Same tiles, same payload indexes: the side table is copied whole.
    for (int b = 0; b < kBands; ++b) {
        const std::vector<Tile *> &from = other.m_bands[size_t(b)];
        std::vector<Tile *> &to = m_bands[size_t(b)];
        to.assign(from.size(), nullptr);
        for (size_t at = 0; at < from.size(); ++at)
            if (from[at])
                *(to[at] = newTile()) = *from[at];
    }
}

CellStore::CellStore(CellStore &&other) noexcept
    : m_bands(std::exchange(other.m_bands, {})),
      m_chunks(std::exchange(other.m_chunks, {})),
      m_chunkSize(std::exchange(other.m_chunkSize, 0)),
      m_chunkUsed(std::exchange(other.m_chunkUsed, 0)),
      m_freeTiles(std::exchange(other.m_freeTiles, {})),
      m_count(std::exchange(other.m_count, 0)),
      m_payloads(std::exchange(other.m_payloads, {})),
      m_freePayloads(std::exchange(other.m_freePayloads, {})),
      m_lastRow(std::exchange(other.m_lastRow, 0)),
      m_lastCol(std::exchange(other.m_lastCol, 0)),
      m_boundsDirty(std::exchange(other.m_boundsDirty, false)),
      m_layout(++lastLayout)
{
    other.newLayout();
}

CellStore &CellStore::operator=(const CellStore &other)
{
    if (this != &other)
        *this = CellStore(other);
    return *this;
}

CellStore &CellStore::operator=(CellStore &&other) noexcept
{
    if (this == &other)
        return *this;
    m_bands = std::exchange(other.m_bands, {});
    m_chunks = std::exchange(other.m_chunks, {});
    m_chunkSize = std::exchange(other.m_chunkSize, 0);
    m_chunkUsed = std::exchange(other.m_chunkUsed, 0);
    m_freeTiles = std::exchange(other.m_freeTiles, {});
    m_count = std::exchange(other.m_count, 0);
    m_payloads = std::exchange(other.m_payloads, {});
    m_freePayloads = std::exchange(other.m_freePayloads, {});
    m_lastRow = std::exchange(other.m_lastRow, 0);
    m_lastCol = std::exchange(other.m_lastCol, 0);
    m_boundsDirty = std::exchange(other.m_boundsDirty, false);
    newLayout();
    other.newLayout();
    return *this;
}

CellStore::~CellStore() = default;

CellStore::Tile *CellStore::newTile()
{
    if (!m_freeTiles.empty()) {
        Tile *tile = m_freeTiles.back();
        m_freeTiles.pop_back();
        *tile = Tile();
        return tile;
    }
    if (m_chunkUsed == m_chunkSize) {
        m_chunkSize = m_chunks.empty() ? kFirstChunk : std::min(m_chunkSize * 2, kLargestChunk);
        m_chunks.push_back(std::make_unique<Tile[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    return &m_chunks.back()[m_chunkUsed++];
}

qint64 CellStore::heldBytes() const
{
    qint64 bytes = qint64(sizeof(CellStore));
    size_t chunk = kFirstChunk;
    for (size_t i = 0; i < m_chunks.size(); ++i, chunk = std::min(chunk * 2, kLargestChunk))
        bytes += qint64(chunk * sizeof(Tile));
    for (const std::vector<Tile *> &band : m_bands)
        bytes += qint64(band.capacity() * sizeof(Tile *));
    return bytes + qint64(m_freeTiles.capacity() * sizeof(Tile *) + m_payloads.capacity() * sizeof(Payload)
                          + m_freePayloads.capacity() * sizeof(uint32_t));
}

void CellStore::releaseTiles()
{
    for (auto &band : m_bands)
        std::vector<Tile *>().swap(band);
    m_chunks.clear();
    m_chunkSize = m_chunkUsed = 0;
    m_freeTiles.clear();
    m_count = 0;
    newLayout();
}

uint32_t &CellStore::payloadIndex(int row, int col)
{
    const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
    return tileOf(r0, c0)->payload[slotIndex(r0, c0)];
}

const CellStore::Payload &CellStore::payloadOf(int row, int col) const
{
    const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
    return m_payloads[tileOf(r0, c0)->payload[slotIndex(r0, c0)]];
}

CellData CellStore::toData(const Slot &slot, uint32_t payload) const
{
    CellData d;
    d.format = slot.format;
    d.validation = slot.validation;
    d.value.type = slot.type;
    d.value.number = slot.number;
    if (slot.flags & HasPayload) {
        const Payload &p = m_payloads[payload];
        d.value.text = p.text;
        d.formula = p.formula;
    }
    return d;
}

uint32_t CellStore::allocPayload()
{
    if (!m_freePayloads.empty()) {
        const uint32_t i = m_freePayloads.back();
        m_freePayloads.pop_back();
        return i;
    }
    m_payloads.emplace_back();
    return uint32_t(m_payloads.size() - 1);
}

void CellStore::releasePayload(int row, int col, Slot &slot)
{
    if (!(slot.flags & HasPayload))
        return;
    const uint32_t index = payloadIndex(row, col);
    m_payloads[index] = Payload();
    m_freePayloads.push_back(index);
    slot.flags &= uint8_t(~(HasPayload | HasFormula | HasText));
    slot.number = 0;
}

void CellStore::dropText(int row, int col, Slot &slot)
{
    payloadOf(row, col).text = QString();
    slot.flags &= uint8_t(~HasText);
}

void CellStore::fillSlot(int row, int col, Slot &slot, const CellValue &value, const QString &formula)
{
    const bool needsPayload = !formula.isEmpty() || value.type == ValueType::Text || value.type == ValueType::Error;
    if (!needsPayload) {
        releasePayload(row, col, slot);
        slot.number = (value.type == ValueType::Number || value.type == ValueType::Boolean) ? value.number : 0;
    } else {
        if (!(slot.flags & HasPayload)) {
            payloadIndex(row, col) = allocPayload();
            slot.flags |= HasPayload;
        }
        Payload &p = payloadOf(row, col);
        p.text = value.text;
        p.formula = formula;
        slot.number = value.number;
        slot.flags = uint8_t((slot.flags & ~(HasFormula | HasText)) | (formula.isEmpty() ? 0 : HasFormula)
                             | (value.text.isNull() ? 0 : HasText));
    }
    slot.type = value.type;
}

CellStore::Slot *CellStore::obtain(int row, int col)
{
    if (!isValidCell(row, col))
        return nullptr;
    const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
    std::vector<Tile *> &band = m_bands[c0 >> kTileShift];
    const size_t at = r0 >> kTileShift;
    if (at >= band.size())
        band.resize(at + 1, nullptr);
    Tile *&tile = band[at];
    if (!tile)
        tile = newTile();
    Slot &slot = tile->cells[slotIndex(r0, c0)];
    if (!(slot.flags & Stored)) {
        slot = Slot();
        slot.flags = Stored;
        ++tile->used;
        ++m_count;
    }
    return &slot;
}

void CellStore::erase(int row, int col)
{
    Slot *slot = find(row, col);
    if (!slot)
        return;
    releasePayload(row, col, *slot);
    *slot = Slot();
    --m_count;
    const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
    std::vector<Tile *> &band = m_bands[c0 >> kTileShift];
    Tile *&tile = band[r0 >> kTileShift];
    if (--tile->used == 0) {
        newLayout();
        m_freeTiles.push_back(tile);
        tile = nullptr;
        while (!band.empty() && !band.back())
            band.pop_back();
    }
}

CellData CellStore::cell(int row, int col) const
{
    const unsigned r0 = unsigned(row - 1), c0 = unsigned(col - 1);
    const Tile *tile = tileOf(r0, c0);
    if (!tile)
        return CellData();
    const int i = slotIndex(r0, c0);
    return (tile->cells[i].flags & Stored) ? toData(tile->cells[i], tile->payload[i]) : CellData();
}

CellValue CellStore::value(int row, int col) const
{
    const Slot *slot = find(row, col);
    if (!slot)
        return CellValue();
    if (!(slot->flags & HasPayload))
        return {slot->type, slot->number, {}};
    return {slot->type, slot->number, payloadOf(row, col).text};
}

void CellStore::setFormulaValue(int row, int col, const CellValue &value)
{
    Slot *slot = find(row, col);
    if (!slot || !(slot->flags & HasFormula))
        return;
    payloadOf(row, col).text = value.text;
    slot->flags = uint8_t((slot->flags & ~HasText) | (value.text.isNull() ? 0 : HasText));
    slot->number = value.number;
    slot->type = value.type;
}

void CellStore::setNumber(int row, int col, double value)
{
    Slot *slot = obtain(row, col);
    if (!slot)
        return;
    releasePayload(row, col, *slot);
    slot->number = value;
    slot->type = ValueType::Number;
    noteContent(row, col);
}

void CellStore::setContent(int row, int col, const CellValue &value, const QString &formula)
{
    if (value.isEmpty() && formula.isEmpty()) {
        clearContent(row, col);
        return;
    }
    Slot *slot = obtain(row, col);
    if (!slot)
        return;
    fillSlot(row, col, *slot, value, formula);
    noteContent(row, col);
}

void CellStore::setCell(int row, int col, const CellData &data)
{
    if (data.isBlank()) {
        remove(row, col);
        return;
    }
    Slot *slot = obtain(row, col);
    if (!slot)
        return;
    fillSlot(row, col, *slot, data.value, data.formula);
    slot->format = data.format;
    slot->validation = data.validation;
    if (data.hasContent())
        noteContent(row, col);
    else
        noteRemoved(row, col);
}

void CellStore::setFormat(int row, int col, uint32_t format)
{
    if (format == 0 && !find(row, col))
        return;
    if (Slot *slot = obtain(row, col)) {
        slot->format = format;
        dropIfBlank(row, col);
    }
}

uint32_t CellStore::format(int row, int col) const
{
    const Slot *slot = find(row, col);
    return slot ? slot->format : 0;
}

void CellStore::setValidation(int row, int col, uint16_t rule)
{
    if (rule == 0 && !find(row, col))
        return;
    if (Slot *slot = obtain(row, col)) {
        slot->validation = rule;
        dropIfBlank(row, col);
    }
}

void CellStore::clearContent(int row, int col)
{
    Slot *slot = find(row, col);
    if (!slot)
        return;
    releasePayload(row, col, *slot);
    slot->type = ValueType::Empty;
    slot->number = 0;
    noteRemoved(row, col);
    dropIfBlank(row, col);
}

void CellStore::remove(int row, int col)
{
    if (!find(row, col))
        return;
    erase(row, col);
    noteRemoved(row, col);
}

void CellStore::dropIfBlank(int row, int col)
{
    const Slot *slot = find(row, col);
    if (slot && slot->type == ValueType::Empty && !(slot->flags & HasPayload) && slot->format == 0
        && slot->validation == 0)
        erase(row, col);
}

void CellStore::clear()
{
    static_assert(sizeof(Slot) == 16, "a cell slot is meant to stay 16 bytes");
    releaseTiles();
    m_payloads.clear();
    m_freePayloads.clear();
    m_lastRow = m_lastCol = 0;
    m_boundsDirty = false;
}

void CellStore::noteContent(int row, int col)
{
    if (m_boundsDirty)
        return;
    m_lastRow = std::max(m_lastRow, row);
    m_lastCol = std::max(m_lastCol, col);
}

void CellStore::noteRemoved(int row, int col)
{
    if (row >= m_lastRow || col >= m_lastCol)
        m_boundsDirty = true;
}

int CellStore::lastRow() const
{
    if (m_boundsDirty) {
        m_lastRow = m_lastCol = 0;
        visitSlots([&](int r, int c, const Slot &slot, uint32_t) {
            if (slot.type == ValueType::Empty && !(slot.flags & HasPayload))
                return;
            m_lastRow = std::max(m_lastRow, r);
            m_lastCol = std::max(m_lastCol, c);
        });
        m_boundsDirty = false;
    }
    return m_lastRow;
}

int CellStore::lastCol() const
{
    lastRow();
    return m_lastCol;
}

int CellStore::lastColForRow(int row) const
{
    for (int col = kMaxCol; col >= 1; --col) {
        const Slot *slot = find(row, col);
        if (slot && (slot->type != ValueType::Empty || (slot->flags & HasPayload)))
            return col;
    }
    return 0;
}

void CellStore::forEach(const std::function<void(int, int, const CellData &)> &visit) const
{
    visitSlots([&](int r, int c, const Slot &slot, uint32_t payload) { visit(r, c, toData(slot, payload)); });
}

template <typename F>
void CellStore::visitSlotsIn(const CellArea &area, F &&visit) const
{
    if (m_count == 0 || !isValidArea(area))
        return;
    const int b1 = (area.c1 - 1) >> kTileShift, b2 = (area.c2 - 1) >> kTileShift;
    size_t deepest = 0;
    for (int b = b1; b <= b2; ++b)
        deepest = std::max(deepest, m_bands[size_t(b)].size());
    const int lastRow = std::min(area.r2, int(deepest) * kTileRows);
    if (lastRow < area.r1)
        return;
    // Row by row through the tiles when that is not much more than the stored
    // cells; else the stored cells of the area, sorted.
    const qint64 steps = qint64(lastRow - area.r1 + 1) * (b2 - b1 + 1);
    if (steps <= 4 * qint64(m_count) + 1024) {
        for (int r = area.r1; r <= lastRow; ++r) {
            const unsigned r0 = unsigned(r - 1);
            for (int b = b1; b <= b2; ++b) {
                const Tile *tile = tileOf(r0, unsigned(b * kTileCols));
                if (!tile)
                    continue;
                const int c1 = std::max(area.c1, b * kTileCols + 1), c2 = std::min(area.c2, (b + 1) * kTileCols);
                for (int c = c1; c <= c2; ++c) {
                    const int i = slotIndex(r0, unsigned(c - 1));
                    if (tile->cells[i].flags & Stored)
                        visit(r, c, tile->cells[i], tile->payload[i]);
                }
            }
        }
        return;
    }
    std::vector<uint32_t> keys;
    visitSlots([&](int r, int c, const Slot &, uint32_t) {
        if (area.contains(r, c))
            keys.push_back(key(r, c));
    });
    std::sort(keys.begin(), keys.end());
    for (uint32_t k : keys) {
        const unsigned r0 = unsigned(rowOf(k) - 1), c0 = unsigned(colOf(k) - 1);
        const Tile *tile = tileOf(r0, c0);
        const int i = slotIndex(r0, c0);
        visit(rowOf(k), colOf(k), tile->cells[i], tile->payload[i]);
    }
}

void CellStore::forEachIn(const CellArea &area, const std::function<void(int, int, const CellData &)> &visit) const
{
    visitSlotsIn(area, [&](int r, int c, const Slot &slot, uint32_t payload) { visit(r, c, toData(slot, payload)); });
}

void CellStore::forEachFormulaIn(const CellArea &area,
                                 const std::function<void(int, int, const QString &)> &visit) const
{
    visitSlotsIn(area, [&](int r, int c, const Slot &slot, uint32_t payload) {
        if (slot.flags & HasFormula)
            visit(r, c, m_payloads[payload].formula);
    });
}

void CellStore::convertFormats(const std::function<uint32_t(uint32_t)> &convert)
{
    std::vector<std::pair<int, int>> blank;
    for (int b = 0; b < kBands; ++b) {
        const std::vector<Tile *> &band = m_bands[size_t(b)];
        for (size_t at = 0; at < band.size(); ++at) {
            Tile *tile = band[at];
            if (!tile)
                continue;
            for (int i = 0; i < kTileSize; ++i) {
                Slot &slot = tile->cells[i];
                if (!(slot.flags & Stored))
                    continue;
                slot.format = convert(slot.format);
                if (slot.format == 0 && slot.type == ValueType::Empty && !(slot.flags & HasPayload)
                    && slot.validation == 0)
                    blank.emplace_back(int(at) * kTileRows + (i >> kTileShift) + 1,
                                       b * kTileCols + (i & (kTileCols - 1)) + 1);
            }
        }
    }
    for (const auto &[row, col] : blank)
        erase(row, col);
}

void CellStore::keepOnly(const CellArea &area)
{
    std::vector<std::pair<int, int>> outside;
    for (int b = 0; b < kBands; ++b) {
        const std::vector<Tile *> &band = m_bands[size_t(b)];
        const int firstCol = b * kTileCols + 1;
        for (size_t at = 0; at < band.size(); ++at) {
            const Tile *tile = band[at];
            const int firstRow = int(at) * kTileRows + 1;
            // A tile wholly inside keeps all it holds: a full sheet kept whole is not walked cell by cell.
            if (!tile
                || (area.contains(firstRow, firstCol)
                    && area.contains(firstRow + kTileRows - 1, firstCol + kTileCols - 1)))
                continue;
            for (int i = 0; i < kTileSize; ++i) {
                const int row = firstRow + (i >> kTileShift), col = firstCol + (i & (kTileCols - 1));
                if ((tile->cells[i].flags & Stored) && !area.contains(row, col))
                    outside.emplace_back(row, col);
            }
        }
    }
    for (const auto &[row, col] : outside)
        remove(row, col);
}

void CellStore::remap(const std::function<std::optional<std::pair<int, int>>(int, int)> &target)
{
    // Payloads stay where they are; only the slots move.
    std::vector<std::tuple<int, int, Slot, uint32_t>> moved;
    moved.reserve(size_t(m_count));
    std::vector<uint32_t> dropped;
    visitSlots([&](int r, int c, const Slot &slot, uint32_t payload) {
        const auto to = target(r, c);
        if (!to || !isValidCell(to->first, to->second)) {
            if (slot.flags & HasPayload)
                dropped.push_back(payload);
            return;
        }
        moved.emplace_back(to->first, to->second, slot, payload);
    });
    for (uint32_t p : dropped) {
        m_payloads[p] = Payload();
        m_freePayloads.push_back(p);
    }
    releaseTiles();
    for (const auto &[r, c, slot, payload] : moved) {
        Slot *place = obtain(r, c);
        releasePayload(r, c, *place); // two cells moved onto one place: the later one wins
        *place = slot;
        payloadIndex(r, c) = payload;
    }
    m_boundsDirty = true;
}

} // namespace sheet
