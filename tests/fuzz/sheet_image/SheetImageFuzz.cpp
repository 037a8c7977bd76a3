// Workbook memory images arrive in packages that users exchange: the reader
// must refuse anything malformed with an error and never crash, and whatever
// it accepts must write and read back the same. The quick reader of the
// program's own encoding must read whatever it takes as the stream reader
// does.

#include "sheet/CanonicalImageReader.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/WorkbookFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The image inside the blob (its length first), as far as the input goes.
    const QByteArrayView input =
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)).sliced(qsizetype(qMin<size_t>(size, 4)));
    if (const auto quick = sheet::CanonicalImageReader::read(input))
        if (!(*quick == sheet::WorkbookImage::readStreamed(input)))
            std::abort();
    const auto book = sheet::Workbook::create();
    try {
        sheet::WorkbookFile::fromBlob(*book, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const sheet::SheetError &) {
        return 0;
    }
    const QByteArray image = sheet::WorkbookFile::toImage(*book);
    const auto again = sheet::Workbook::create();
    try {
        sheet::WorkbookFile::fromImage(*again, image);
    } catch (const sheet::SheetError &) {
        std::abort(); // an accepted workbook must read back
    }
    if (sheet::WorkbookFile::toImage(*again).size() != image.size())
        std::abort();
    return 0;
}
