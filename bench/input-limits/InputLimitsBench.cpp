// Reads outside input at the readers' limits, and just past them, and judges
// what each costs. Small .xlsx files that expand to the limits:
//  - 16 777 216 number cells (two sheets): the time against tokenising the
//    same parts alone, and the memory per cell the sheets keep;
//  - a sheet part of 16 777 217 cells, 16 777 216 empty shared strings, a
//    sheet part of 256 MiB + 1 and parts totalling 1 GiB + 1: refused, in a
//    second at most (the last two before a byte is inflated) and within a
//    memory budget;
//  - a 256 MiB sheet part of blanks and parts totalling exactly 1 GiB:
//    read in time against tokenising them, within a memory budget.
// Workbook files (projects, forms, templates) padded with zeros to their
// size limit (2 GiB - 1, sparse): a real image followed by the padding, read
// against the same image unpadded; a map's first key followed by the
// padding, refused as damaged within a second. A root map of 400 000 keys
// read within 6 x one of 100 000 (in proportion to the keys: 4).
// Project images of well-formed cell records, each element costing its place
// in the sheet's store and no more: 3 000 000 records [0,0,0,0,0.0,"",""]
// in one sheet and no formats (30 MB, refused, at once); a full sheet of
// 16 777 216 number records in an array of no stated length, and one record
// more (refused as the count passes, within the full sheet's read time and
// its memory, under 400 MB); 3 000 000 number records over twelve sheets,
// with lengths stated and with none (each record an array of no stated
// length too), under 200 MB and within the workbook's own memory, the image
// the reader hands back and 32 MB. A sheet stating 16 777 216 row heights
// (a 16.8 MB file), 1 000 000 names that are no names and 1 000 000 empty
// formats (a 1 MB file; --arrays runs these three alone): each refused
// within a second and 96 MB.
// The program's whole road for an .xlsx file, Forms.Add (the form made, the
// workbook read, its first sheet moved into the form's): a full sheet of
// 16 777 216 number cells, the same sheet with one cell more (refused), and
// four sheets naming one 256 MiB part; its time against the reader alone on
// the same file, its memory per cell against the reader's goal, and the
// longest the progress window goes unpainted.
// Every case runs in a process of its own (this program with --read, or
// --import for the road), so its peak resident memory is its own. The .xlsx files are made by Python's
// zipfile, written in pieces (never whole in memory).
// Goals: time at most 3 x the same parts cut into XML tokens alone (the least
// any reading of them costs); at most 48 bytes per stored cell; 96 MB above
// the start for what keeps no cells; refusals on the headers' sizes within a
// second; a padded image within 1.5 x the same image unpadded. The road:
// at most 1.25 x the reader's time on the same file, the reader's 48 bytes
// per cell, its refusal within 1.25 x the reader's, the progress window
// painted at least every second.

#include "../BenchSupport.h"
#include "../ProgramRun.h"
#include "core/clsApp.h"
#include "core/ColProg.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/CellStore.h"
#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/WorkbookFile.h"
#include "sheet/xlsx/XlsxReader.h"
#include "sheet/xlsx/ZipEntryReader.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QCborStreamWriter>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace {

const char *const kMaker = R"(
import sys, zipfile
kind, out, extra = sys.argv[1], sys.argv[2], int(sys.argv[3])
NS = b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
END = b'</sheetData></worksheet>'
def base(nsheets, shared=False):
    rels = b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    wb = (b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
          b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>')
    for i in range(1, nsheets + 1):
        rels += (b'<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 b'relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, i))
        wb += b'<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i)
    if shared:
        rels += (b'<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 b'relationships/sharedStrings" Target="sharedStrings.xml"/>')
    return {'xl/_rels/workbook.xml.rels': rels + b'</Relationships>', 'xl/workbook.xml': wb + b'</sheets></workbook>'}
def write(parts, streams):
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, d in parts.items():
            z.writestr(n, d)
        for n, gen in streams:
            with z.open(n, 'w', force_zip64=True) as p:
                for chunk in gen():
                    p.write(chunk)
def repeat(head, unit, count, tail):
    def g():
        yield head
        block = unit * 65536
        for i in range(count // 65536):
            yield block
        yield unit * (count % 65536)
        yield tail
    return g
def blanks(total):
    return repeat(NS, b' ', total - len(NS) - len(END), END)
if kind == 'numbers':
    row = b'<row>' + b'<c><v>1</v></c>' * 256 + b'</row>'
    p = base(2)
    write(p, [('xl/worksheets/sheet%d.xml' % i, repeat(NS, row, 32768, END)) for i in (1, 2)])
elif kind == 'cells':
    write(base(1), [('xl/worksheets/sheet1.xml', repeat(NS + b'<row>', b'<c/>', 16777216 + extra, b'</row>' + END))])
elif kind == 'strings':
    p = base(1, True)
    p['xl/worksheets/sheet1.xml'] = NS + END
    write(p, [('xl/sharedStrings.xml', repeat(b'<sst>', b'<si><t/></si>', 16777216 + extra, b'</sst>'))])
elif kind == 'blanks':
    write(base(1), [('xl/worksheets/sheet1.xml', blanks((256 << 20) + extra))])
elif kind == 'fullsheet':
    row = b'<row>' + b'<c><v>1</v></c>' * 256 + b'</row>'
    last = b'<row>' + b'<c><v>1</v></c>' * (256 + extra) + b'</row>'
    write(base(1), [('xl/worksheets/sheet1.xml', repeat(NS, row, 65535, last + END))])
elif kind == 'onepart':
    p = base(4)
    p['xl/_rels/workbook.xml.rels'] = p['xl/_rels/workbook.xml.rels'].replace(b'worksheets/sheet2.xml', b'worksheets/sheet1.xml').replace(b'worksheets/sheet3.xml', b'worksheets/sheet1.xml').replace(b'worksheets/sheet4.xml', b'worksheets/sheet1.xml')
    write(p, [('xl/worksheets/sheet1.xml', blanks(253 << 20))])
elif kind == 'total':
    p = base(4)
    small = sum(len(v) for v in p.values())
    sizes = [256 << 20] * 3 + [(1 << 30) - small - 3 * (256 << 20) + extra]
    write(p, [('xl/worksheets/sheet%d.xml' % (i + 1), blanks(sizes[i])) for i in range(4)])
)";

// The child: reads the file, then cuts its parts into XML tokens alone, in
// `rounds` rounds; prints "read ms|tokens ms|MB at start|peak MB|cells|MB
// held|outcome", the MB held being what stays resident with the workbook read
// (the allocator asked to give back what is free first).
int readOne(const QString &path, int rounds)
{
    const double start = bench::residentMegabytes();
    double heldMb = 0;
    qsizetype cells = 0;
    QString outcome = QStringLiteral("read");
    const bool workbookFile = path.endsWith(QStringLiteral(".vmp"));
    const auto read = [&] {
        cells = 0;
        try {
            const auto book = sheet::Workbook::create();
            if (workbookFile)
                sheet::WorkbookFile::readFile(*book, path);
            else
                sheet::XlsxReader::read(*book, path);
            for (int i = 1; i <= book->sheetCount(); ++i)
                cells += book->sheet(i).cells.size();
            malloc_trim(0);
            heldMb = bench::residentMegabytes() - start;
        } catch (const sheet::SheetError &e) {
            outcome = e.description();
        }
    };
    // The anchor: the same parts inflated and cut into XML tokens, nothing
    // kept, each part on its own (the least any reading of them costs).
    const auto tokens = [&] {
        QStringList names{QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                          QStringLiteral("xl/sharedStrings.xml")};
        for (int i = 1; i <= 4; ++i)
            names << QStringLiteral("xl/worksheets/sheet%1.xml").arg(i);
        for (const QString &name : names) {
            try {
                sheet::ZipEntryReader one(path);
                if (const auto device = one.open(name)) {
                    QXmlStreamReader xml(device.get());
                    while (!xml.atEnd())
                        xml.readNext();
                }
            } catch (const sheet::SheetError &) {
                // a part past the limits: refused on its header, nothing to cut
            }
        }
    };
    // The rounds of each alternate; the faster of each counts (a spell of
    // load on a shared machine falls on one side of one round).
    double readMs = 1e12, tokenMs = workbookFile ? 0 : 1e12;
    for (int round = 0; round < rounds; ++round) {
        readMs = std::min(readMs, bench::millis(read));
        if (!workbookFile)
            tokenMs = std::min(tokenMs, bench::millis(tokens));
    }
    const double peak = bench::peakMegabytes();
    std::printf("%.1f|%.1f|%.1f|%.1f|%lld|%.1f|%s\n", readMs, tokenMs, start, peak, (long long)cells, heldMb,
                qPrintable(outcome.simplified()));
    return 0;
}

// The child of the road: makes the program, adds the file as a form (as
// Forms.Add does for a user's .xlsx) and watches the progress window's
// paints; prints "ms|MB at start|peak MB|cells|longest unpainted ms|outcome".
int importOne(int argc, char **argv, const QString &path)
{
    bench::ProgramRun run(argc, argv);
    Globals::App().Create();
    run.prompts().responder().expectMsgBox(1, QStringLiteral("could not be imported"));
    struct Paints : QObject {
        QElapsedTimer clock;
        qint64 last = -1, longest = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const frmProgress *window = ProgressBar().window();
            if (event->type() == QEvent::Paint && window
                && (watched == window->ctrProgressBar() || watched == window->lblTimer())) {
                const qint64 now = clock.elapsed();
                if (last >= 0)
                    longest = std::max(longest, now - last);
                last = now;
            }
            return false;
        }
    } paints;
    paints.clock.start();
    qApp->installEventFilter(&paints);
    const double start = bench::residentMegabytes();
    const auto forms = Globals::App().Forms();
    const int before = forms->Count();
    QString file = path;
    bool added = false;
    const double ms = bench::millis([&] { added = forms->Add(file); });
    qApp->removeEventFilter(&paints);
    const double peak = bench::peakMegabytes();
    qint64 cells = 0;
    if (added && forms->Count() == before + 1)
        cells = forms->Item(automation::Variant(int32_t(before + 1)))->Grid()->book().sheet(1).cells.size();
    std::printf("%.1f|%.1f|%.1f|%lld|%lld|%s\n", ms, start, peak, (long long)cells, (long long)paints.longest,
                added ? "read" : "refused");
    std::fflush(stdout);
    return 0;
}

// A read's memory against its goal: 48 bytes a cell where cells were kept,
// else no more than 96 MB above the start beyond `anchorMb` (what the
// reader alone grew by, where the figure is set against it).
bool memoryResult(const char *what, double growthMb, qint64 cells, const char *perCellAnchor,
                  const char *growthAnchor, double anchorMb)
{
    char label[160];
    if (cells > 0) {
        std::snprintf(label, sizeof label, "%s, bytes per cell", what);
        return bench::result(label, perCellAnchor, growthMb * 1048576.0 / double(cells), 48);
    }
    std::snprintf(label, sizeof label, "%s, memory above the start", what);
    return bench::result(label, growthAnchor, growthMb - anchorMb, 96, " MB");
}

struct Road {
    double ms = 0, startMb = 0, peakMb = 0;
    qint64 cells = 0, longestUnpaintedMs = 0;
    QString outcome;
    bool ok = false;
};

Road measureRoad(const QString &self, const QString &path)
{
    QProcess child;
    child.start(self, {QStringLiteral("--import"), path});
    child.waitForFinished(-1);
    QList<QByteArray> f;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.count('|') >= 5)
            f = line.trimmed().split('|');
    Road road;
    if (f.size() < 6)
        return road;
    road.ms = f[0].toDouble();
    road.startMb = f[1].toDouble();
    road.peakMb = f[2].toDouble();
    road.cells = f[3].toLongLong();
    road.longestUnpaintedMs = f[4].toLongLong();
    road.outcome = QString::fromUtf8(f[5]);
    road.ok = true;
    return road;
}

struct Run {
    double readMs = 0, tokenMs = 0, startMb = 0, peakMb = 0, heldMb = 0;
    qint64 cells = 0;
    QString outcome;
    bool ok = false;
};

// The file read in a child process, the faster of two rounds unless `rounds`
// says otherwise.
Run measure(const QString &self, const QString &path, int rounds = 2)
{
    QProcess child;
    child.start(self, {QStringLiteral("--read"), path, QString::number(rounds)});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('|');
    Run run;
    if (f.size() < 7)
        return run;
    run.readMs = f[0].toDouble();
    run.tokenMs = f[1].toDouble();
    run.startMb = f[2].toDouble();
    run.peakMb = f[3].toDouble();
    run.cells = f[4].toLongLong();
    run.heldMb = f[5].toDouble();
    run.outcome = QString::fromUtf8(f.mid(6).join('|'));
    run.ok = true;
    return run;
}

bool make(const QString &folder, const char *kind, int extra, QString &path)
{
    path = QStringLiteral("%1/%2%3.xlsx").arg(folder, QString::fromLatin1(kind)).arg(extra ? "-plus" : "");
    const int status = QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kMaker),
                                                                       QString::fromLatin1(kind), path,
                                                                       QString::number(extra)});
    if (status != 0)
        std::printf("making %s failed\n", kind);
    return status == 0;
}

// The road a user takes, Forms.Add, against the reader alone on each file.
bool importRoad(const QString &self, const QString &folder)
{
    struct Case {
        const char *kind;
        int extra;
        const char *what;
        bool refused;
        bool againstTokens; // the reader refuses the file: the part cut into tokens is the anchor
    };
    const Case cases[] = {
        {"fullsheet", 0, "Forms.Add of a full sheet of 16 777 216 number cells", false, false},
        {"fullsheet", 1, "Forms.Add of a sheet of 16 777 217 cells (refused)", true, false},
        {"onepart", 0, "Forms.Add of four sheets naming one 253 MiB part", false, true},
    };
    bool ok = true;
    for (const Case &c : cases) {
        QString path;
        if (!make(folder, c.kind, c.extra, path)) {
            ok = false;
            continue;
        }
        const Run reader = measure(self, path);
        const Road road = measureRoad(self, path);
        QFile::remove(path);
        std::printf("%-56s %8.0f ms (the reader alone %8.0f ms), %7.1f MB at start, peak %7.1f MB (the reader "
                    "%7.1f MB above its start), %lld cells, longest unpainted %lld ms: %s\n",
                    c.what, road.ms, reader.readMs, road.startMb, road.peakMb, reader.peakMb - reader.startMb,
                    (long long)road.cells, (long long)road.longestUnpaintedMs, qPrintable(road.outcome));
        if (!road.ok || !reader.ok || (road.outcome != u"read") != c.refused
            || (!c.againstTokens && (reader.outcome != u"read") != c.refused)) {
            bench::result(c.what, "the outcome it should have", 1, 0);
            ok = false;
            continue;
        }
        ok &= memoryResult(c.what, road.peakMb - road.startMb, road.cells, "the reader's memory limit",
                           "the reader's above its start, + 96 MB", reader.peakMb - reader.startMb);
        char label[160];
        std::snprintf(label, sizeof label, "%s, time", c.what);
        if (c.againstTokens)
            ok &= bench::result(label, "the part cut into XML tokens alone (the reader's anchor)",
                                road.ms / qMax(reader.tokenMs, 1.0), 3);
        else
            ok &= bench::result(label, "the reader alone on the same file", road.ms / qMax(reader.readMs, 1.0), 1.25);
        std::snprintf(label, sizeof label, "%s, longest the progress window goes unpainted", c.what);
        ok &= bench::result(label, "a time limit", double(road.longestUnpaintedMs) / 1000.0, 1, " s");
    }
    return ok;
}

// A project image of 200 000 cells, written once as it is and once followed
// by zeros to the limit; a map's first key followed by the same padding.
bool paddedWorkbooks(const QString &self, const QString &folder)
{
    const auto book = sheet::Workbook::create();
    for (int r = 1; r <= 20000; ++r)
        for (int c = 1; c <= 10; ++c)
            book->sheet(1).cells.setNumber(r, c, r * c);
    const QString plain = folder + QStringLiteral("/plain.vmp");
    const QString padded = folder + QStringLiteral("/padded.vmp");
    const QString keyOnly = folder + QStringLiteral("/key-only.vmp");
    sheet::WorkbookFile::writeFile(*book, plain);
    QFile::copy(plain, padded);
    QFile file(keyOnly);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("\xd9\xd9\xf7\xbf\x65title", 10));
    file.close();
    for (const QString &path : {padded, keyOnly}) {
        QFile grow(path);
        grow.open(QIODevice::ReadWrite);
        grow.resize(sheet::WorkbookFile::kMaxImageBytes - 1); // sparse: nothing written
    }
    const Run anchor = measure(self, plain);
    const Run run = measure(self, padded);
    const Run damaged = measure(self, keyOnly);
    std::printf("a project image alone                        %8.1f ms, %7.1f MB at start, peak %7.1f MB: %s\n",
                anchor.readMs, anchor.startMb, anchor.peakMb, qPrintable(anchor.outcome));
    std::printf("the same image padded to 2 GiB - 1           %8.1f ms, %7.1f MB at start, peak %7.1f MB: %s\n",
                run.readMs, run.startMb, run.peakMb, qPrintable(run.outcome));
    std::printf("a map's first key padded to 2 GiB - 1        %8.1f ms, %7.1f MB at start, peak %7.1f MB: %s\n",
                damaged.readMs, damaged.startMb, damaged.peakMb, qPrintable(damaged.outcome));
    bool ok = run.ok && anchor.ok && damaged.ok && run.outcome == u"read" && damaged.outcome != u"read";
    if (!ok)
        bench::result("padded workbook files read or refused as they should", "the outcome they should have", 1, 0);
    ok &= bench::result("a project image padded to 2 GiB - 1, time", "the same image unpadded",
                        run.readMs / qMax(anchor.readMs, 0.1), 1.5);
    ok &= bench::result("a project image padded to 2 GiB - 1, memory above the start", "a memory limit",
                        run.peakMb - run.startMb, 96, " MB");
    ok &= bench::result("a map's first key padded to 2 GiB - 1 (refused), time", "a time limit",
                        damaged.readMs / 1000.0, 1, " s");
    ok &= bench::result("a map's first key padded to 2 GiB - 1 (refused), memory above the start", "a memory limit",
                        damaged.peakMb - damaged.startMb, 96, " MB");
    QFile::remove(padded);
    QFile::remove(keyOnly);
    return ok;
}

// A project image (one sheet of a few cells) whose root map also holds
// `keys` keys of its own ("k0", "k1", ...): each key is kept, so reading it
// must cost in proportion to the keys, not to their number squared.
QByteArray manyKeyImage(int keys)
{
    const auto book = sheet::Workbook::create();
    for (int c = 1; c <= 4; ++c)
        book->sheet(1).cells.setNumber(1, c, c);
    QByteArray image = sheet::WorkbookFile::toImage(*book);
    // The root map follows the self-describing tag; its entries run to the
    // end of the image, so new entries go there and its count grows.
    const QByteArray tag("\xd9\xd9\xf7", 3);
    if (!image.startsWith(tag))
        return {};
    const uchar first = uchar(image[3]);
    quint64 count = first & 0x1f;
    qsizetype head = 1;
    if (count >= 24) {
        head = 1 + (qsizetype(1) << (count - 24));
        count = 0;
        for (qsizetype i = 1; i < head; ++i)
            count = count << 8 | uchar(image[3 + i]);
    }
    const quint32 entries = quint32(count) + quint32(keys);
    QByteArray header("\xba", 1);
    for (int shift = 24; shift >= 0; shift -= 8)
        header.append(char((entries >> shift) & 0xff));
    image.replace(3, head, header);
    for (int i = 0; i < keys; ++i) {
        const QByteArray key = "k" + QByteArray::number(i);
        image.append(char(0x60 + key.size())); // a short text
        image += key;
        image.append('\x1a'); // a 32-bit unsigned integer
        for (int shift = 24; shift >= 0; shift -= 8)
            image.append(char((quint32(i) >> shift) & 0xff));
    }
    return image;
}

// A map of 400 000 keys against one of 100 000: four times the keys, so
// about four times the time; a search of the keys gathered so far for each
// new key would make it sixteen.
bool manyKeyWorkbooks(const QString &self, const QString &folder)
{
    const auto write = [&](int keys) {
        const QString path = QStringLiteral("%1/keys-%2.vmp").arg(folder).arg(keys);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(manyKeyImage(keys)) < 0)
            std::printf("making %s failed\n", qPrintable(path));
        return path;
    };
    const Run fewer = measure(self, write(100000));
    const Run more = measure(self, write(400000));
    std::printf("a root map of 100 000 keys                   %8.1f ms: %s\n", fewer.readMs, qPrintable(fewer.outcome));
    std::printf("a root map of 400 000 keys                   %8.1f ms: %s\n", more.readMs, qPrintable(more.outcome));
    if (!fewer.ok || !more.ok || fewer.outcome != u"read" || more.outcome != u"read") {
        bench::result("maps of many keys read as they should", "the outcome they should have", 1, 0);
        return false;
    }
    return bench::result("a root map of 400 000 keys, time", "the same map of 100 000 keys",
                         more.readMs / qMax(fewer.readMs, 0.1), 6);
}

// A project image of cell records, written in pieces (never whole in
// memory): `sheets` sheets of `cells` records each. Literal records are
// [0,0,0,0,0.0,"",""] (0.0 as a half float: ten bytes); the others are
// numbers at the sheet's places row by row from A1, a record past the last
// place going back to A1. `formats`: the root holds a format table;
// `counted`: every array, each record too, states its length.
bool writeCellImage(const QString &path, int sheets, qint64 cells, bool formats, bool counted, bool literal)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QCborStreamWriter w(&file);
    const auto startArray = [&](quint64 n) { counted ? w.startArray(n) : w.startArray(); };
    w.append(QCborKnownTags::Signature);
    counted ? w.startMap(formats ? 4 : 3) : w.startMap();
    w.append(QLatin1String("magic"));
    w.append(QLatin1String("VelmoraWorkbook"));
    w.append(QLatin1String("version"));
    w.append(1);
    if (formats) {
        w.append(QLatin1String("formats"));
        startArray(1);
        w.startMap(0);
        w.endMap();
        w.endArray();
    }
    w.append(QLatin1String("sheets"));
    startArray(quint64(sheets));
    constexpr qint64 places = qint64(sheet::kMaxRow) * sheet::kMaxCol;
    for (int s = 0; s < sheets; ++s) {
        counted ? w.startMap(2) : w.startMap();
        w.append(QLatin1String("name"));
        w.append(QStringLiteral("S%1").arg(s + 1));
        w.append(QLatin1String("cells"));
        startArray(quint64(cells));
        for (qint64 i = 0; i < cells; ++i) {
            const qint64 place = i % places;
            startArray(7);
            w.append(literal ? quint64(0)
                             : quint64(sheet::CellStore::key(int(place / sheet::kMaxCol) + 1,
                                                             int(place % sheet::kMaxCol) + 1)));
            w.append(0);
            w.append(0);
            w.append(literal ? 0 : 1);
            w.append(qfloat16(0));
            w.append(QLatin1String(""));
            w.append(QLatin1String(""));
            w.endArray();
        }
        w.endArray();
        w.endMap();
    }
    w.endArray();
    w.endMap();
    file.close();
    return file.error() == QFile::NoError;
}

// Images of well-formed cell records: what each costs against the workbook
// it makes, each in a process of its own.
bool cellImages(const QString &self, const QString &folder)
{
    struct Case {
        const char *what;
        int sheets;
        qint64 cells;
        bool formats, counted, literal, refused;
    };
    const Case literal{"3 000 000 records [0,0,0,0,0.0,\"\",\"\"] in one sheet, no formats", 1, 3000000, false, true,
                       true, true};
    const Case full{"a full sheet of 16 777 216 records of no stated length", 1, 16777216, true, false, false, false};
    const Case past{"16 777 217 records in one sheet (refused)", 1, 16777217, true, false, false, true};
    const Case spread{"3 000 000 records over twelve sheets", 12, 250000, true, true, false, false};
    const Case open{"the same, every array of no stated length", 12, 250000, true, false, false, false};
    bool ok = true;
    std::map<const Case *, Run> runs;
    for (const Case *c : {&literal, &full, &past, &spread, &open}) {
        const QString path = folder + QStringLiteral("/cells.vmp");
        if (!writeCellImage(path, c->sheets, c->cells, c->formats, c->counted, c->literal)) {
            std::printf("making %s failed\n", c->what);
            ok = false;
            continue;
        }
        const qint64 bytes = QFile(path).size();
        // An image of more than 100 MB (a full sheet of cell records) is read
        // once: a round takes minutes on a loaded machine, and its figure is
        // set against another such read. Every other file, here and in the
        // other cases, takes the faster of two.
        const Run run = measure(self, path, bytes > 100 * 1048576 ? 1 : 2);
        QFile::remove(path);
        std::printf("%-56s %8.0f ms, file %6.1f MB, %7.1f MB at start, peak %7.1f MB, %lld cells, held %7.1f MB: "
                    "%s\n",
                    c->what, run.readMs, bytes / 1048576.0, run.startMb, run.peakMb, (long long)run.cells,
                    run.heldMb, qPrintable(run.outcome));
        if (!run.ok || (run.outcome != u"read") != c->refused) {
            bench::result(c->what, "the outcome it should have", 1, 0);
            ok = false;
            continue;
        }
        runs[c] = run;
        char label[160];
        const double growth = run.peakMb - run.startMb;
        if (c == &literal) {
            std::snprintf(label, sizeof label, "%s (refused), time", c->what);
            ok &= bench::result(label, "a time limit", run.readMs / 1000.0, 1, " s");
            std::snprintf(label, sizeof label, "%s (refused), memory above the start", c->what);
            ok &= bench::result(label, "a memory limit", growth, 96, " MB");
        } else if (!c->refused) {
            // The workbook's own, the image the reader hands back, and 32 MB.
            std::snprintf(label, sizeof label, "%s, memory above the start beyond the workbook and image", c->what);
            ok &= bench::result(label, "the workbook's own memory and the image", growth - run.heldMb
                                - bytes / 1048576.0, 32, " MB");
            if (c != &full) {
                std::snprintf(label, sizeof label, "%s, memory above the start", c->what);
                ok &= bench::result(label, "a memory limit", growth, 200, " MB");
            }
        }
    }
    if (runs.count(&full) && runs.count(&past)) {
        const Run &anchor = runs[&full], &run = runs[&past];
        ok &= bench::result("16 777 217 records in one sheet (refused), time", "the full sheet read",
                            run.readMs / qMax(anchor.readMs, 1.0), 1.25);
        ok &= bench::result("16 777 217 records in one sheet (refused), memory above the start", "a memory limit",
                            run.peakMb - run.startMb, 400, " MB");
    }
    return ok;
}

// Project images whose arrays claim more than their owner holds, each
// refused by the length it states, in a process of its own: one sheet
// stating 16 777 216 row heights (zeros: a 16.8 MB file), more than the
// pair for each row a sheet holds; 1 000 000 names that are no names (each a
// map naming a number); 1 000 000 empty formats (a 1 MB file).
bool arrayImages(const QString &self, const QString &folder)
{
    // The root's magic and version, then what `rest` writes (its entries
    // counted in `entries`, the two before them among them).
    const auto write = [&](const QString &path, int entries, const std::function<void(QFile &, QCborStreamWriter &)> &rest) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QCborStreamWriter w(&file);
        w.append(QCborKnownTags::Signature);
        w.startMap(entries);
        w.append(QLatin1String("magic"));
        w.append(QLatin1String("VelmoraWorkbook"));
        w.append(QLatin1String("version"));
        w.append(1);
        rest(file, w);
        file.close();
        return file.error() == QFile::NoError;
    };
    const auto oneFormat = [](QCborStreamWriter &w) {
        w.append(QLatin1String("formats"));
        w.startArray(1);
        w.startMap(0);
        w.endMap();
        w.endArray();
    };
    constexpr int kMany = 1000000;
    struct Case {
        const char *what;
        const char *file;
        int entries;
        std::function<void(QFile &, QCborStreamWriter &)> rest;
    };
    const Case cases[] = {
        {"a sheet stating 16 777 216 row heights (refused)", "heights.vmp", 4,
         [&](QFile &file, QCborStreamWriter &w) {
             oneFormat(w);
             w.append(QLatin1String("sheets"));
             w.startArray(1);
             w.startMap(2);
             w.append(QLatin1String("name"));
             w.append(QLatin1String("S1"));
             w.append(QLatin1String("rowHeights"));
             constexpr quint64 heights = quint64(1) << 24;
             w.startArray(heights);
             const QByteArray zeros(1 << 20, '\0');
             for (quint64 written = 0; written < heights; written += quint64(zeros.size()))
                 file.write(zeros);
         }},
        {"1 000 000 names of the wrong shape (refused)", "names.vmp", 4,
         [&](QFile &, QCborStreamWriter &w) {
             oneFormat(w);
             w.append(QLatin1String("names"));
             w.startArray(kMany);
             for (int i = 0; i < kMany; ++i) {
                 w.startMap(1);
                 w.append(QLatin1String("name"));
                 w.append(i);
                 w.endMap();
             }
             w.endArray();
         }},
        {"1 000 000 empty formats (refused)", "formats.vmp", 3,
         [&](QFile &, QCborStreamWriter &w) {
             w.append(QLatin1String("formats"));
             w.startArray(kMany);
             for (int i = 0; i < kMany; ++i) {
                 w.startMap(0);
                 w.endMap();
             }
             w.endArray();
         }},
    };
    bool ok = true;
    for (const Case &c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.file);
        if (!write(path, c.entries, c.rest))
            return false;
        const qint64 bytes = QFile(path).size();
        const Run run = measure(self, path);
        QFile::remove(path);
        std::printf("%-56s %8.0f ms, file %6.1f MB, %7.1f MB at start, peak %7.1f MB: %s\n", c.what, run.readMs,
                    bytes / 1048576.0, run.startMb, run.peakMb, qPrintable(run.outcome));
        if (!run.ok || run.outcome == u"read") {
            bench::result(c.what, "the outcome it should have", 1, 0);
            ok = false;
            continue;
        }
        ok &= bench::result((QByteArray(c.what) + ", time").constData(), "a time limit", run.readMs / 1000.0, 1, " s");
        ok &= bench::result((QByteArray(c.what) + ", memory above the start").constData(), "a memory limit",
                            run.peakMb - run.startMb, 96, " MB");
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--read") == 0)
        return readOne(QString::fromLocal8Bit(argv[2]), std::max(1, std::atoi(argv[3])));
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0)
        return importOne(argc, argv, QString::fromLocal8Bit(argv[2]));
    // --road: the program's road alone (its cases take the longest).
    const bool roadOnly = argc == 2 && std::strcmp(argv[1], "--road") == 0;
    // --cells: the images of cell records alone.
    const bool cellsOnly = argc == 2 && std::strcmp(argv[1], "--cells") == 0;
    // --arrays: arrays past what their owner holds, alone.
    const bool arraysOnly = argc == 2 && std::strcmp(argv[1], "--arrays") == 0;
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    bench::prepareOffscreenRun();
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    if (roadOnly)
        return importRoad(self, folder.path()) ? 0 : 1;
    if (cellsOnly)
        return cellImages(self, folder.path()) ? 0 : 1;
    if (arraysOnly)
        return arrayImages(self, folder.path()) ? 0 : 1;
    struct Case {
        const char *kind;
        int extra;
        const char *what;
        bool refused;
        bool beforeInflating; // refused on the headers' sizes
    };
    const Case cases[] = {
        {"numbers", 0, "16 777 216 number cells in two sheets", false, false},
        {"cells", 1, "a sheet part of 16 777 217 cells (refused)", true, false},
        {"strings", 0, "16 777 216 empty shared strings (refused)", true, false},
        {"blanks", 0, "a 256 MiB sheet part of blanks", false, false},
        {"blanks", 1, "a sheet part of 256 MiB + 1 (refused)", true, true},
        {"total", 0, "four parts totalling 1 GiB", false, false},
        {"total", 1, "four parts totalling 1 GiB + 1 (refused)", true, true},
    };
    bool ok = true;
    for (const Case &c : cases) {
        QString path;
        if (!make(folder.path(), c.kind, c.extra, path)) {
            ok = false;
            continue;
        }
        const Run run = measure(self, path);
        std::printf("%-44s %8.0f ms (XML tokens alone %6.0f ms), %7.1f MB at start, peak %7.1f MB, %lld cells, "
                    "file %lld bytes: %s\n",
                    c.what, run.readMs, run.tokenMs, run.startMb, run.peakMb, (long long)run.cells,
                    (long long)QFile(path).size(), qPrintable(run.outcome));
        const bool refused = run.outcome != u"read";
        if (!run.ok || refused != c.refused) {
            std::printf("%s: expected %s\n", c.what, c.refused ? "a refusal" : "a read");
            bench::result(c.what, "the outcome it should have", 1, 0);
            ok = false;
            continue;
        }
        ok &= memoryResult(c.what, run.peakMb - run.startMb, run.cells, "a memory limit", "a memory limit", 0);
        char label[160];
        std::snprintf(label, sizeof label, "%s, time", c.what);
        if (!c.refused || !c.beforeInflating)
            ok &= bench::result(label, "the same parts cut into XML tokens alone", run.readMs / qMax(run.tokenMs, 1.0),
                                3);
        else
            ok &= bench::result(label, "a time limit", run.readMs / 1000.0, 1, " s");
    }
    ok &= importRoad(self, folder.path());
    ok &= paddedWorkbooks(self, folder.path());
    ok &= manyKeyWorkbooks(self, folder.path());
    ok &= cellImages(self, folder.path());
    ok &= arrayImages(self, folder.path());
    return ok ? 0 : 1;
}
