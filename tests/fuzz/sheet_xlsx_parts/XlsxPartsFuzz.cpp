// Feeds arbitrary bytes as an .xlsx file to the editor that adds and drops
// sheets, or writes one anew, part by part: reading the package's structure
// (content types, workbook, relationships, styles) and planning the changes must end in a
// plan or a SheetError, never a crash or a runaway allocation. Nothing is
// written: the plan is where the file's content is read.
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/xlsx/XlsxPackageEditor.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sheet_xlsx_parts";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    static QTemporaryFile file;
    static const std::shared_ptr<sheet::Workbook> table = [] {
        auto book = sheet::Workbook::create();
        book->sheet(1).cells.setContent(1, 1, sheet::CellValue::fromText(QStringLiteral("Name")));
        sheet::CellFormat date;
        date.numberFormat = QStringLiteral("m/d/yyyy h:mm:ss");
        book->sheet(1).cells.setContent(2, 1, sheet::CellValue::fromNumber(45306.5));
        book->sheet(1).cells.setFormat(2, 1, book->internFormat(date));
        return book;
    }();
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();
    try {
        sheet::XlsxPackageEditor editor(file.fileName());
        const QStringList names = editor.sheetNames();
        try {
            editor.addSheet(QStringLiteral("Fuzz"), *table, 1);
        } catch (const sheet::SheetError &) {
        }
        if (names.size() > 1) {
            try {
                editor.replaceSheet(names.last(), *table, 1);
            } catch (const sheet::SheetError &) {
            }
        }
        if (!names.isEmpty())
            editor.dropSheet(names.first());
    } catch (const sheet::SheetError &) {
    }
    return 0;
}
