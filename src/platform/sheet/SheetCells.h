#pragma once

#include "CellStore.h"

#include <QString>

#include <vector>

namespace sheet {

struct CellRecord;

// A sheet's "cells" as they stream by, each checked and put straight into
// the store the sheet will keep. What can be checked only against parts of
// the image that may come later (the formats, the sheet's rules) is noted
// and checked when the sheet is made, and so is a record refused: the
// records after it are counted, not kept.
class SheetCells {
public:
    void add(const CellRecord &cell);
    // What refused a record (as the image's error); empty when none did.
    const QString &refusal() const { return m_refusal; }

    CellStore &store() { return m_store; }
    const CellStore &store() const { return m_store; }
    // The addresses of blank records, which clear what a sheet's "numbers"
    // give the same place.
    const std::vector<uint32_t> &blanks() const { return m_blanks; }
    qint64 records() const { return m_records; }
    qint64 maxFormat() const { return m_maxFormat; }
    qint64 maxRule() const { return m_maxRule; }
    // What the cells hold, their texts included.
    qint64 heldBytes() const;

    // The same cells (numbers compared by their bits: a NaN read is the NaN
    // written) and the same notes.
    bool operator==(const SheetCells &other) const;

private:
    // Stores one record; empty, or what refuses it.
    QString store(const CellRecord &cell);

    CellStore m_store;
    std::vector<uint32_t> m_blanks;
    qint64 m_records = 0;
    qint64 m_maxFormat = 0;
    qint64 m_maxRule = 0;
    qint64 m_textBytes = 0;
    QString m_refusal;
};

} // namespace sheet
