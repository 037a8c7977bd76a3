// Feeds arbitrary bytes as a form: once as the form file (.vmf) read from
// disk, once as the form image a package carries (ReadFromBlob). Anything
// malformed must end in a SheetError; a form that loads is then walked the
// way the form model does: its sheets' used ranges as text (fields,
// settings, help), and every sheet object with its type and name.

#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>

namespace {

void walk(sheet::F1Book &grid)
{
    for (int s = 1; s <= std::min(grid.SheetCount(), 6); ++s) {
        try {
            grid.setSheet(s);
            (void)grid.SheetName(s);
            const int rows = std::min(grid.LastRow(), 200);
            const int cols = std::min(grid.LastCol(), 12);
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= cols; ++c)
                    (void)grid.TextSRC(s, r, c);
        } catch (const sheet::SheetError &) {
        }
    }
    try {
        grid.setSheet(1);
        int guard = 0;
        for (int32_t id = grid.ObjFirstID(); guard < 1000; id = grid.ObjNextID(id), ++guard) {
            (void)grid.ObjGetType(id);
            (void)grid.ObjName(id);
        }
    } catch (const sheet::SheetError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_form_file";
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

    sheet::F1Book fromFile;
    try {
        fromFile.Read(file.fileName(), 12);
        walk(fromFile);
    } catch (const sheet::SheetError &) {
    }
    sheet::F1Book fromPackage;
    try {
        fromPackage.ReadFromBlob(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        walk(fromPackage);
    } catch (const sheet::SheetError &) {
    }
    return 0;
}
