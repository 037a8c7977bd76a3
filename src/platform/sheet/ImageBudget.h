#pragma once

#include <QtGlobal>

namespace sheet {

// The bytes a workbook read from an image will hold, charged as its parts
// are read: the cells, formats, names, row heights and every other array of
// every sheet draw on one limit, so an image cannot ask for more memory by
// spreading its elements over many arrays.
class ImageBudget {
public:
    explicit ImageBudget(qint64 limit) : m_left(limit) {}

    // False once the charges have passed the limit.
    bool charge(qint64 bytes)
    {
        m_left -= bytes;
        return m_left >= 0;
    }
    bool spent() const { return m_left < 0; }

private:
    qint64 m_left;
};

} // namespace sheet
