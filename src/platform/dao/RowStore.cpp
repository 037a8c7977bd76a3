#include "RowStore.h"

#include <malloc.h>

namespace dao {

RowStore::~RowStore()
{
    destroyFrom(0);
    releaseBlocksFrom(0);
}

void RowStore::reset(int columns)
{
    destroyFrom(0);
    releaseBlocksFrom(0);
    m_columns = std::max(columns, 0);
}

void RowStore::clearRows()
{
    destroyFrom(0);
}

void RowStore::appendRow(const std::vector<QVariant> &row)
{
    appendRow([&row](int c) { return row[size_t(c)]; });
}

void RowStore::truncate(int rows)
{
    const qsizetype keep = qsizetype(std::max(rows, 0)) * m_columns;
    if (keep >= m_size)
        return;
    destroyFrom(keep);
    releaseBlocksFrom(size_t((keep + BlockValues - 1) >> BlockBits));
}

std::vector<QVariant> RowStore::row(int row) const
{
    std::vector<QVariant> values;
    values.reserve(size_t(m_columns));
    for (int c = 0; c < m_columns; ++c)
        values.push_back(at(row, c));
    return values;
}

void RowStore::addBlock()
{
    m_blocks.push_back(static_cast<QVariant *>(::operator new(sizeof(QVariant) * size_t(BlockValues))));
}

void RowStore::destroyFrom(qsizetype index)
{
    for (qsizetype i = index; i < m_size; ++i)
        slot(i)->~QVariant();
    m_size = std::min(m_size, index);
}

void RowStore::releaseBlocksFrom(size_t block)
{
    const size_t released = m_blocks.size() > block ? m_blocks.size() - block : 0;
    for (size_t b = block; b < m_blocks.size(); ++b)
        ::operator delete(m_blocks[b]);
    m_blocks.resize(std::min(block, m_blocks.size()));
    // The blocks, and the texts of the values they held, came from the heap
    // in pieces below the size it maps on its own, so the heap keeps their
    // pages after they are freed: a session that once browsed millions of
    // rows would hold that memory to its end. After a large release the free
    // pages go back to the system.
    if (released >= TrimAfterBlocks)
        ::malloc_trim(0);
}

} // namespace dao
