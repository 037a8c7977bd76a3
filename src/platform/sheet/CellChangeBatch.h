#pragma once

#include "Workbook.h"

#include <memory>

namespace sheet {

// Holds back a workbook's cell-change announcements for its lifetime and
// makes them once when it ends (Workbook::beginCellBatch). Keeps the workbook
// alive, so a control that attaches another workbook meanwhile does no harm.
class CellChangeBatch {
public:
    explicit CellChangeBatch(std::shared_ptr<Workbook> book) : m_book(std::move(book)) { m_book->beginCellBatch(); }
    ~CellChangeBatch()
    {
        try {
            m_book->endCellBatch();
        } catch (...) {
        }
    }
    CellChangeBatch(const CellChangeBatch &) = delete;
    CellChangeBatch &operator=(const CellChangeBatch &) = delete;

private:
    std::shared_ptr<Workbook> m_book;
};

} // namespace sheet
