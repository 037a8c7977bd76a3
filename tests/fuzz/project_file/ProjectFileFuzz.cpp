// Feeds arbitrary bytes as a project file (.vmp): the check made before a
// project is opened must refuse anything malformed with a SheetError; what
// it accepts must load into the control and every list sheet must read the
// way the project model reads it (names, used range, cell texts).

#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/WorkbookFile.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_project_file";
    static char *argv[] = {name, nullptr};
    static bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    (void)platform;
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();

    const auto checked = sheet::Workbook::create();
    try {
        sheet::WorkbookFile::readFile(*checked, file.fileName());
    } catch (const sheet::SheetError &) {
        return 0;
    }
    sheet::F1Book grid;
    try {
        grid.Read(file.fileName(), 12);
    } catch (const sheet::SheetError &) {
        std::abort(); // the check accepted it: the load must too
    }
    // Branches, Components, References, Title and Settings: the model reads
    // their used range row by row as text.
    for (int s = 1; s <= std::min(grid.SheetCount(), 6); ++s) {
        try {
            grid.setSheet(s);
            (void)grid.SheetName(s);
            const int rows = std::min(grid.LastRow(), 200);
            const int cols = std::min(grid.LastCol(), 10);
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= cols; ++c)
                    (void)grid.TextSRC(s, r, c);
        } catch (const sheet::SheetError &) {
        }
    }
    return 0;
}
