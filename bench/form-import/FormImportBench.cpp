// Imports an .xlsx workbook holding only A1 and IV65536 (a used range over
// the whole sheet, 16.7 million cells, 2 of them stored) into a form, and a
// denser one (1 000 rows x 50 columns, every cell stored and bold) for
// comparison. Goal: the sparse import under a second.

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString writeWorkbook(const bench::PrivateHome &dir, const QString &name, int rows, int cols, bool corners)
{
    sheet::F1Book book;
    book.setSheet(1);
    if (corners) {
        book.setTextRC(1, 1, QStringLiteral("first"));
        book.setTextRC(65536, 256, QStringLiteral("last"));
    } else {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                book.setNumberRC(r, c, r * c);
        book.SetSelection(1, 1, rows, cols);
        book.setFontBold(true);
    }
    const QString path = dir.filePath(name);
    book.Write(path, 11);
    return path;
}

double importSeconds(const QString &path)
{
    auto form = Globals::App().Forms()->Item(automation::Variant(int32_t(1)));
    QElapsedTimer timer;
    timer.start();
    const bool ok = form->Import(path);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!ok)
        std::printf("import of %s failed\n", qPrintable(path));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ProgramRun run(argc, argv);
    const bench::PrivateHome &home = run.home();
    Globals::App().Create();
    const QString sparse = writeWorkbook(home, QStringLiteral("corners.xlsx"), 0, 0, true);
    const QString dense = writeWorkbook(home, QStringLiteral("dense.xlsx"), 1000, 50, false);
    const double sparseSeconds = importSeconds(sparse);
    const double denseSeconds = importSeconds(dense);
    std::printf("import 1000 x 50 bold cells (50 000):        %8.3f s\n", denseSeconds);
    const bool ok = bench::result("import A1 + IV65536 (2 stored cells)", "a time limit", sparseSeconds, 1, " s");
    Globals::releaseAll();
    return ok ? 0 : 1;
}
