// Measures the sheet model side by side with plain baselines in one run:
//  1. setting and reading 1 000 000 numbers through NumberRC against a
//     std::unordered_map<uint64_t, double> holding the same pairs;
//  2. writing and reading back the native file of those cells against the
//     same (row, column, value) triples through a plain QDataStream;
//  3. growth of resident memory per numeric cell with one shared format.
// Goals: ratios at most 3, at most 48 bytes per cell.
// Each pair of 1. and 2. runs once untimed (so both sides meet a heap that
// already has its pages: a new page costs far more on some machines than
// the work itself), then alternating rounds; the medians are compared.

#include "../BenchSupport.h"
#include "sheet/F1Book.h"
#include "sheet/WorkbookFile.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <fstream>
#include <unordered_map>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kCells = 1000000;
constexpr int kCols = 200; // 5000 rows x 200 columns

template <typename F>
double seconds(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int rowOf(int i) { return i / kCols + 1; }
int colOf(int i) { return i % kCols + 1; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    volatile double sink = 0;

    // 3. Memory per cell, measured first so that no freed memory is reused:
    // the dense block of the other measurements, and a tall list of 3 columns.
    long growth = 0, narrowGrowth = 0;
    constexpr int kNarrowRows = 65536, kNarrowCols = 3;
    auto narrow = std::make_unique<sheet::F1Book>();
    auto dense = std::make_unique<sheet::F1Book>();
    {
        const long before = residentBytes();
        for (int r = 1; r <= kNarrowRows; ++r)
            for (int c = 1; c <= kNarrowCols; ++c)
                narrow->setNumberRC(r, c, r);
        narrowGrowth = residentBytes() - before;
    }
    {
        const long before = residentBytes();
        for (int i = 0; i < kCells; ++i)
            dense->setNumberRC(rowOf(i), colOf(i), i);
        dense->SetSelection(1, 1, kCells / kCols, kCols);
        dense->setFontBold(true); // every cell shares the one bold format
        growth = residentBytes() - before;
    }
    narrow.reset();
    dense.reset();

    // 1. Cell access.
    const auto mapWork = [&] {
        std::unordered_map<uint64_t, double> map;
        for (int i = 0; i < kCells; ++i)
            map[uint64_t(rowOf(i)) << 32 | uint64_t(colOf(i))] = i;
        double sum = 0;
        for (int i = 0; i < kCells; ++i)
            sum += map[uint64_t(rowOf(i)) << 32 | uint64_t(colOf(i))];
        sink = sum;
    };
    const auto sheetWork = [&] {
        sheet::F1Book grid;
        for (int i = 0; i < kCells; ++i)
            grid.setNumberRC(rowOf(i), colOf(i), i);
        double sum = 0;
        for (int i = 0; i < kCells; ++i)
            sum += grid.NumberRC(rowOf(i), colOf(i));
        sink = sum;
    };

    // 2. Files.
    QTemporaryDir dir;
    const QString plainPath = dir.filePath("plain.bin");
    const QString nativePath = dir.filePath("native.vmf");
    const auto streamWork = [&] {
        {
            QSaveFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            QDataStream out(&file);
            out << qint32(kCells);
            for (int i = 0; i < kCells; ++i)
                out << qint32(rowOf(i)) << qint32(colOf(i)) << double(i);
            file.commit();
        }
        QFile file(plainPath);
        file.open(QIODevice::ReadOnly);
        QDataStream in(&file);
        qint32 count = 0;
        in >> count;
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            qint32 r, c;
            double v;
            in >> r >> c >> v;
            sum += v;
        }
        sink = sum;
    };
    sheet::F1Book filled;
    for (int i = 0; i < kCells; ++i)
        filled.setNumberRC(rowOf(i), colOf(i), i);
    const auto nativeWork = [&] {
        filled.Write(nativePath, 12);
        sheet::F1Book back;
        back.Read(nativePath, 12);
        sink = back.NumberRC(rowOf(kCells - 1), colOf(kCells - 1));
    };

    mapWork();
    sheetWork();
    streamWork();
    nativeWork();
    constexpr int kRounds = 5;
    std::vector<double> maps, sheets, streams, natives;
    for (int round = 0; round < kRounds; ++round) {
        maps.push_back(seconds(mapWork));
        sheets.push_back(seconds(sheetWork));
        streams.push_back(seconds(streamWork));
        natives.push_back(seconds(nativeWork));
    }
    const double mapTime = bench::median(maps), sheetTime = bench::median(sheets);
    const double streamTime = bench::median(streams), nativeTime = bench::median(natives);

    std::printf("NumberRC set+get %d cells: %.3f s, unordered_map %.3f s\n", kCells, sheetTime, mapTime);
    std::printf("native file write+read: %.3f s, QDataStream triples %.3f s\n", nativeTime, streamTime);
    std::printf("resident memory growth, %d rows x %d columns: %.1f bytes per cell\n", kNarrowRows, kNarrowCols,
                double(narrowGrowth) / (kNarrowRows * kNarrowCols));
    bool ok = bench::result("NumberRC set + get, 1 000 000 cells", "std::unordered_map", sheetTime / mapTime, 3);
    ok &= bench::result("native file write + read", "QDataStream of the triples", nativeTime / streamTime, 3);
    ok &= bench::result("resident growth per numeric cell", "a memory limit", double(growth) / kCells, 48, " B");
    return ok ? 0 : 1;
}
