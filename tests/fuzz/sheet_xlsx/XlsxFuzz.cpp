// Feeds arbitrary bytes as an .xlsx file to the Excel reader: any input must
// end in a workbook or a SheetError, never a crash or a runaway allocation.
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/xlsx/XlsxReader.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sheet_xlsx";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();
    auto book = sheet::Workbook::create();
    try {
        sheet::XlsxReader::read(*book, file.fileName());
    } catch (const sheet::SheetError &) {
    }
    return 0;
}
