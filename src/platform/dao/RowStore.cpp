#include "RowStore.h"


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
    for (size_t b = block; b < m_blocks.size(); ++b)
        ::operator delete(m_blocks[b]);
    m_blocks.resize(std::min(block, m_blocks.size()));
}

} // namespace dao
