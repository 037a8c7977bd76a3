#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "fileio/InputFile.h"

namespace sheet {

class Workbook;

// The native workbook format: one versioned, self-describing CBOR document
// (type 12 files .vmp/.vpt/.vmf/.vft and memory images alike). Readers check
// the magic, the version and every count, index and length against the input;
// anything malformed is refused with SheetError(BadImage) and the target
// workbook is left exactly as it was.
class WorkbookFile {
public:
    // 2: the default format (index 0) may differ from the built-in one;
    // pictures carry their image data (an optional key older readers skip).
    static constexpr int kVersion = 2;
    // The root's "magic": what makes an image a workbook.
    static constexpr const char *kMagic = "VelmoraWorkbook";
    static constexpr qint64 kMaxImageBytes = fileio::InputFile::WorkbookLimit;

    static QByteArray toImage(const Workbook &book);
    static void fromImage(Workbook &book, QByteArrayView image);

    // Memory image as the program stores it: 4-byte little-endian count N,
    // N bytes of image, one 0 byte. Reading uses N and ignores what follows.
    static QByteArray toBlob(const Workbook &book);
    static void fromBlob(Workbook &book, QByteArrayView blob);
    static QByteArray blobOfImage(const QByteArray &image);

    // Files are written whole to a temporary file and renamed over the target.
    // Returns the image written.
    static QByteArray writeFile(const Workbook &book, const QString &path);
    // Returns the image read, which fromImage turns back into the same workbook.
    static QByteArray readFile(Workbook &book, const QString &path);
};

} // namespace sheet
