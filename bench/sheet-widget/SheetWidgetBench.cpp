// Paints a full 1920 x 1080 viewport of a formatted sheet of 100 000 filled
// cells, and scrolls it a page at a time, side by side with a QTableView over
// a QStandardItemModel holding the same cells with the same fonts, colours and
// alignment; prints the time ratios and the growth of resident memory over the
// scrolling; and paints the viewport after its cells' values changed (no
// text laid out before can be reused), side by side the same way. Goal: each
// at most half the QTableView's time. Then zooms the sheet out to 10 % and
// back: the heap's bytes in use after return to within 5 MB of before the zoom
// (the kept text layouts shrink back; the heap's own count, since freed pages
// may stay resident for reuse). Runs offscreen.

#include "../BenchSupport.h"
#include "sheet/F1Book.h"
#include "sheet/widget/SheetControl.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 20; // 100 000 cells
constexpr int kRounds = 40;

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

template <typename F>
double seconds(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The same look in both: every third column bold, every fifth red, numbers
// right-aligned, a solid fill on every seventh row.
bool isBold(int c) { return c % 3 == 0; }
bool isRed(int c) { return c % 5 == 0; }
bool isFilled(int r) { return r % 7 == 0; }

void fillSheet(sheet::F1Book &book)
{
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (c % 2)
                book.setNumberRC(r, c, r * 100.0 + c + 0.25);
            else
                book.setTextRC(r, c, QStringLiteral("Item %1/%2").arg(r).arg(c));
        }
    for (int c = 1; c <= kCols; ++c) {
        book.SetSelection(1, c, kRows, c);
        if (isBold(c))
            book.setFontBold(true);
        if (isRed(c))
            book.setFontColor(0x0000FF);
        if (c % 2)
            book.setNumberFormat(QStringLiteral("0.00"));
    }
    for (int r = 7; r <= kRows; r += 7) {
        book.SetSelection(r, 1, r, kCols);
        book.SetPattern(1, 0xE0FFFF, 0xFFFFFF);
    }
    book.SetActiveCell(1, 1);
}

void fillModel(QStandardItemModel &model)
{
    model.setRowCount(kRows);
    model.setColumnCount(kCols);
    QFont bold;
    bold.setBold(true);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            auto *item = c % 2 ? new QStandardItem(QString::number(r * 100.0 + c + 0.25, 'f', 2))
                               : new QStandardItem(QStringLiteral("Item %1/%2").arg(r).arg(c));
            if (c % 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (isBold(c))
                item->setFont(bold);
            if (isRed(c))
                item->setForeground(Qt::red);
            if (isFilled(r))
                item->setBackground(QColor(255, 255, 224));
            model.setItem(r - 1, c - 1, item);
        }
}

// A page down, back to the top once the data ends (both views scroll the same rows).
void nextPage(QScrollBar *bar)
{
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next + bar->pageStep() > bar->minimum() + kRows ? bar->minimum() : next);
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareOffscreenRun();
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    const QSize screen(1920, 1080);

    sheet::F1Book book;
    fillSheet(book);
    sheet::SheetControl control(&book);
    control.resize(screen);
    control.show();

    QStandardItemModel model;
    fillModel(model);
    QTableView table;
    table.setModel(&model);
    table.resize(screen);
    table.verticalHeader()->setDefaultSectionSize(control.cellRect(1, 1).height());
    table.horizontalHeader()->setDefaultSectionSize(control.cellRect(1, 1).width());
    table.show();
    QApplication::processEvents();

    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QWidget *viewport) {
        QPainter p(&target);
        viewport->render(&p);
    };
    // Warm up fonts and caches in both.
    paint(control.viewport());
    paint(table.viewport());

    // The two side by side, frame by frame, and the median frame of each, so
    // that load from elsewhere on the machine falls on both alike.
    std::vector<double> sheetFrames, tableFrames;
    for (int i = 0; i < kRounds; ++i) {
        sheetFrames.push_back(seconds([&] { paint(control.viewport()); }));
        tableFrames.push_back(seconds([&] { paint(table.viewport()); }));
    }
    const double sheetPaint = bench::median(sheetFrames), tablePaint = bench::median(tableFrames);

    sheetFrames.clear();
    tableFrames.clear();
    long growth = 0;
    for (int i = 0; i < kRounds * 5; ++i) {
        const long before = residentBytes();
        sheetFrames.push_back(seconds([&] {
            nextPage(control.verticalScrollBar());
            paint(control.viewport());
        }));
        growth += residentBytes() - before;
        tableFrames.push_back(seconds([&] {
            nextPage(table.verticalScrollBar());
            paint(table.viewport());
        }));
    }
    const double sheetScroll = bench::median(sheetFrames), tableScroll = bench::median(tableFrames);

    // Changing contents: before each frame, every shown cell gets a value
    // neither view has drawn yet (untimed), then both paint.
    control.verticalScrollBar()->setValue(control.verticalScrollBar()->minimum());
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->minimum());
    const int shownRows = std::min(kRows, screen.height() / std::max(1, control.cellRect(1, 1).height()) + 2);
    sheetFrames.clear();
    tableFrames.clear();
    for (int i = 0; i < kRounds; ++i) {
        for (int r = 1; r <= shownRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                const QString text = QStringLiteral("New %1/%2/%3").arg(i).arg(r).arg(c);
                book.setTextRC(r, c, text);
                model.item(r - 1, c - 1)->setText(text);
            }
        sheetFrames.push_back(seconds([&] { paint(control.viewport()); }));
        tableFrames.push_back(seconds([&] { paint(table.viewport()); }));
    }
    const double sheetChanged = bench::median(sheetFrames), tableChanged = bench::median(tableFrames);

    // Zoomed out, a paint shows ten times the cells in each direction; back
    // at 100 %, the layouts kept for that view are given up again.
    paint(control.viewport());
    const long beforeZoom = long(mallinfo2().uordblks + mallinfo2().hblkhd);
    for (int zoom : {10, 100}) {
        book.setViewScale(zoom);
        QApplication::processEvents();
        for (int frame = 0; frame < 3; ++frame)
            paint(control.viewport());
    }
    const long afterZoom = long(mallinfo2().uordblks + mallinfo2().hblkhd);

    std::printf("cells: %d (%d rows x %d columns), viewport %dx%d, top row after scrolling: %d\n", kRows * kCols,
                kRows, kCols, screen.width(), screen.height(), book.TopRow());
    std::printf("paint  : sheet %.3f ms, QTableView %.3f ms (median frames)\n", sheetPaint * 1000, tablePaint * 1000);
    std::printf("scroll : sheet %.3f ms, QTableView %.3f ms per page (median)\n", sheetScroll * 1000,
                tableScroll * 1000);
    std::printf("resident memory growth over %d page scrolls: %ld bytes\n", kRounds * 5, growth);
    std::printf("changed: sheet %.3f ms, QTableView %.3f ms per frame (median)\n", sheetChanged * 1000,
                tableChanged * 1000);
    std::printf("heap in use before zooming to 10 %% and back %.1f MB, after %.1f MB\n", beforeZoom / 1048576.0,
                afterZoom / 1048576.0);
    bool ok = bench::result("paint a 1920x1080 viewport", "QTableView, same cells", sheetPaint / tablePaint, 0.5);
    ok &= bench::result("scroll a page and paint", "QTableView, same cells", sheetScroll / tableScroll, 0.5);
    ok &= bench::result("paint after the shown cells changed", "QTableView, same cells", sheetChanged / tableChanged,
                        0.5);
    ok &= bench::result("heap growth after zooming to 10 % and back", "a memory limit",
                        double(afterZoom - beforeZoom) / 1048576.0, 5, " MB");
    return ok ? 0 : 1;
}
