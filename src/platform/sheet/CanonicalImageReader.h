#pragma once

#include "WorkbookImageReader.h"

#include <QByteArrayView>

#include <optional>

namespace sheet {

// Reads a workbook image as the program writes it straight from its bytes:
// maps and arrays of known length, text keys, cells as arrays of seven plain
// values. Every per-item step of QCborStreamReader (a cell has seven) is
// several hundred instructions, and a form holds thousands of cells, so this
// is what loading a project spends most on.
//
// Anything else (an unusual encoding, a damaged or cut-off image, a repeated
// key) gives none, and the caller reads the image with the stream reader,
// which decides and words the refusal: whatever this reader accepts, the
// stream reader reads to the same result.
class CanonicalImageReader {
public:
    // `budget`: the most bytes the workbook may hold.
    static std::optional<WorkbookImage> read(QByteArrayView image,
                                             qint64 budget = WorkbookImage::kMaxWorkbookBytes);
};

} // namespace sheet
