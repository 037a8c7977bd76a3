#pragma once

#include <QVariant>

#include <concepts>
#include <new>
#include <vector>

namespace dao {

// The rows a recordset holds, row after row, in blocks of a fixed size. A
// block is small enough for the heap to hand its memory on to the next
// recordset once this one is gone, and nothing held is ever moved as rows
// are added. One growing array instead came from the system, had every page
// of it touched for the first time on each open and went back at the close.
class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;
    ~RowStore();

    // Forgets every row and sets how many columns a row has.
    void reset(int columns);
    // Forgets every row, keeping the columns and the blocks for the next ones.
    void clearRows();
    int rowCount() const { return m_columns > 0 ? int(m_size / m_columns) : 0; }

    // Appends a row; valueOf(column) gives each value, in column order.
    template<class ValueOf>
        requires std::invocable<ValueOf, int>
    void appendRow(ValueOf &&valueOf)
    {
        const qsizetype start = m_size;
        try {
            for (int c = 0; c < m_columns; ++c) {
                if (size_t(m_size >> BlockBits) == m_blocks.size())
                    addBlock();
                new (slot(m_size)) QVariant(valueOf(c)); // made in place: no move, no moved-from value to destroy
                ++m_size;
            }
        } catch (...) {
            destroyFrom(start); // a half row would shift every row after it
            throw;
        }
    }
    void appendRow(const std::vector<QVariant> &row);
    // Makes the row valueOf gives the only one. The row is read whole first:
    // a read that fails leaves the rows held as they were.
    template<class ValueOf>
        requires std::invocable<ValueOf, int>
    void replaceWithRow(ValueOf &&valueOf)
    {
        std::vector<QVariant> row;
        row.reserve(size_t(m_columns));
        for (int c = 0; c < m_columns; ++c)
            row.push_back(valueOf(c));
        clearRows();
        appendRow(row);
    }
    // Keeps the first rows only.
    void truncate(int rows);

    // Valid until rows are forgotten or the store is reset.
    const QVariant &at(int row, int column) const { return *slot(qsizetype(row) * m_columns + column); }
    std::vector<QVariant> row(int row) const;
    void setValue(int row, int column, const QVariant &value) { *slot(qsizetype(row) * m_columns + column) = value; }

private:
    // 2 048 values, 64 KB: below the size the heap hands to the system.
    static constexpr int BlockBits = 11;
    static constexpr qsizetype BlockValues = qsizetype(1) << BlockBits;
    // 8 MB of blocks: releasing less leaves the heap's pages to be reused.
    static constexpr size_t TrimAfterBlocks = 128;

    QVariant *slot(qsizetype index) const
    {
        return m_blocks[size_t(index >> BlockBits)] + (index & (BlockValues - 1));
    }
    void addBlock();
    void destroyFrom(qsizetype index);
    void releaseBlocksFrom(size_t block);

    std::vector<QVariant *> m_blocks; // raw storage; the first m_size values constructed
    qsizetype m_size = 0;
    int m_columns = 0;
};

} // namespace dao
