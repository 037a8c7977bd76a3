#include "SheetTestSupport.h"

#include "TestSupport.h"
#include "sheet/CellStore.h"
#include "sheet/WorkbookFile.h"
#include "sheet/WorkbookImageReader.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <functional>

using namespace sheet;

namespace {

// A small PNG: `color` left, white right.
QByteArray pngImage(QColor color)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A workbook using every feature the native format must keep.
void buildRichWorkbook(F1Book &g)
{
    g.setWorkbookTitle("Form");
    g.setSheetCount(6);
    const char *names[] = {"Form", "Fields", "SQL", "Settings", "Help", "DATA"};
    for (int i = 0; i < 6; ++i)
        g.setSheetName(i + 1, QString::fromUtf8(names[i]));
    g.setNumberRC(1, 1, 3.25);
    g.setTextRC(1, 2, "[fldName]");
    g.setEntrySRC(1, 1, 3, "TRUE");
    g.setFormulaRC(2, 1, "sum(A1:A1)");
    g.setTextSRC(2, 1, 1, "Name");
    g.setNumberSRC(4, 65536, 256, -1e300);
    g.SetSelection(1, 1, 2, 2);
    g.SetFont("DejaVu Sans", 12.5, true, true, false, true, 0x123456);
    g.SetBorder(5, -1, -1, -1, -1, 0, 0xFF, -1, -1, -1, -1);
    g.setNumberFormat("0.00");
    g.SetProtection(false, true);
    g.SetValidationRule("A1>0", "Must be positive");
    g.SetSelection(-1, 4, -1, 4);
    g.setWordWrap(true);
    g.setRowHeight(3, 600);
    g.setColWidth(2, 5000);
    g.setRowHidden(7, true);
    g.setColHidden(9, true);
    g.setRowText(5, "DETAIL");
    g.setColText(3, "Amount");
    g.setFixedRows(1);
    g.setShowGridLines(false);
    g.setBackColor(int(0x8000000F));
    g.setSheetOption(108, 1);
    g.setSheetOption(109, 1);
    g.setPrintHeader("&F");
    g.setPrintFooter(" ");
    g.setPrintMargin(42, 0.3);
    g.setPrintArea("$A$1:$D$20");
    g.setPrintTitles("$A$1:$IV$2");
    g.AddRowPageBreak(10);
    g.AddColPageBreak(4);
    g.setDefinedName("fldName", "$B$1:$B$5;$D$2");
    g.setDefinedName("Chart", "DATA!$A$1:$C$13");
    const int32_t button = g.ObjCreate(ObjButton, 0.5, 1.25, 2, 3);
    g.setObjName(button, "btnButton1");
    g.setObjText(button, "Go");
    const int32_t list = g.ObjCreate(ObjListBox, 3, 3, 5, 8);
    g.setObjItems(list, "a\r\nb");
    g.setObjValue(list, 2);
    g.ObjSetCell(list, LinkText, 9, 9);
    g.setObjVisible(list, false);
    const int32_t chart = g.ObjCreate(ObjChart, 1, 10, 6, 20);
    g.ObjSetChartRange(chart, "DATA!$A$1:$C$13");
    g.book().current().objects.last().chartOptions.insert("type", "bar");
    g.deleteObject(g.ObjCreate(ObjPicture, 0, 0, 1, 1)); // the ID counter runs ahead of the objects
    g.ObjSetPicture(g.ObjCreate(ObjPicture, 6, 1, 8, 4), pngImage(Qt::red));
    g.SetDefaultFont("DejaVu Serif", 11, false, true, false, false, 0x804000);
    g.ObjSetSelection(list);
    g.setEnableProtection(true);
    g.setSheet(5);
    g.SetActiveCell(4, 4);
    g.setShowColHeading(false);
    g.setSheet(1);
    g.setSelection("B2:C3;E5");
}

void expectSameWorkbook(const Workbook &a, const Workbook &b)
{
    EXPECT_EQ(a.title(), b.title());
    EXPECT_EQ(a.currentSheet(), b.currentSheet());
    EXPECT_EQ(a.isProtected(), b.isProtected());
    EXPECT_EQ(a.lastObjectId(), b.lastObjectId());
    EXPECT_EQ(a.names(), b.names());
    EXPECT_EQ(a.formats().defaultFormat(), b.formats().defaultFormat());
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    for (int n = 1; n <= a.sheetCount(); ++n) {
        const Sheet &x = a.sheet(n), &y = b.sheet(n);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.cells.size(), y.cells.size()) << n;
        x.cells.forEach([&](int r, int c, const CellData &d) {
            CellData e = y.cells.cell(r, c);
            EXPECT_EQ(d.value, e.value) << n << ":" << r << "," << c;
            EXPECT_EQ(d.formula, e.formula);
            EXPECT_EQ(a.format(d.format), b.format(e.format));
            EXPECT_EQ(x.validation(d.validation), y.validation(e.validation));
        });
        EXPECT_EQ(x.rowHeights, y.rowHeights);
        EXPECT_EQ(x.colWidths, y.colWidths);
        EXPECT_EQ(x.hiddenRows, y.hiddenRows);
        EXPECT_EQ(x.hiddenCols, y.hiddenCols);
        EXPECT_EQ(x.rowTexts, y.rowTexts);
        EXPECT_EQ(x.colTexts, y.colTexts);
        EXPECT_EQ(x.colFormats.size(), y.colFormats.size());
        EXPECT_EQ(x.settings, y.settings);
        EXPECT_EQ(x.numberedOptions, y.numberedOptions);
        EXPECT_EQ(x.page, y.page);
        EXPECT_EQ(x.objects, y.objects);
        EXPECT_EQ(x.selection, y.selection);
    }
}

} // namespace

TEST(WorkbookFile, BlobRoundTripKeepsEveryFeature)
{
    F1Book source;
    buildRichWorkbook(source);
    QByteArray blob;
    source.WriteToBlob(blob, 0);
    ASSERT_GE(blob.size(), 5);
    EXPECT_EQ(qFromLittleEndian<quint32>(blob.constData()), quint32(blob.size() - 5));
    EXPECT_EQ(blob.back(), '\0');

    F1Book restored;
    restored.ReadFromBlob(blob + QByteArray("trailing bytes are ignored"), 0);
    expectSameWorkbook(source.book(), restored.book());
    EXPECT_FALSE(restored.Modified());
    EXPECT_EQ(restored.DefinedName("fldname"), "$B$1:$B$5;$D$2");
    EXPECT_EQ(restored.ObjNameToID("btnButton1"), source.ObjNameToID("btnButton1"));
    // New objects continue after the highest ID ever given.
    EXPECT_EQ(restored.ObjCreate(ObjButton, 0, 0, 1, 1), source.book().lastObjectId() + 1);
}

TEST(WorkbookFile, NativeFileRoundTripAndSafeWrite)
{
    const QString path = QDir(velmotest::processTempDir()).filePath("roundtrip.vmf");
    F1Book source;
    buildRichWorkbook(source);
    source.Write(path, 12);
    F1Book restored;
    restored.setTextRC(1, 1, "replaced by the read");
    restored.Read(path, 12);
    expectSameWorkbook(source.book(), restored.book());

    // Failures are reported, never taken for success.
    const QString readOnlyDir = QDir(velmotest::processTempDir()).filePath("no-such-folder");
    EXPECT_THROW(source.Write(readOnlyDir + "/form.vmf", 12), SheetError);
    F1Book check;
    check.Read(path, 12);
    EXPECT_EQ(check.WorkbookTitle(), "Form");
    const QString target = path;
    EXPECT_THROW(check.Read(readOnlyDir + "/missing.vmf", 12), SheetError);
    EXPECT_THROW(check.Read(target, 11), SheetError) << "no Excel reader registered here";
}

// A workbook read aside (a project file checked before anything is reset)
// shows as the file read directly does: in place, for every control that
// shares the workbook, announced once, unmodified; the one read aside is
// left an empty workbook.
TEST(WorkbookFile, AWorkbookReadAsideShowsAsTheFileReadDirectly)
{
    const QString path = QDir(velmotest::processTempDir()).filePath("aside.vmf");
    F1Book source;
    buildRichWorkbook(source);
    source.Write(path, 12);
    F1Book direct;
    direct.Read(path, 12);

    const auto staged = Workbook::create();
    WorkbookFile::readFile(*staged, path);
    F1Book shown, viewer;
    viewer.AttachWorkbook(shown.WorkbookHandle());
    shown.setSheetCount(3);
    shown.setTextRC(1, 1, "before");
    int announced = 0;
    QObject::connect(&shown.book(), &Workbook::structureChanged, [&] { ++announced; });
    shown.ReadFrom(*staged);

    expectSameWorkbook(direct.book(), shown.book());
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(shown.Modified());
    EXPECT_EQ(viewer.WorkbookHandle(), shown.WorkbookHandle());
    EXPECT_EQ(viewer.DefinedName("fldname"), "$B$1:$B$5;$D$2");
    EXPECT_EQ(staged->sheetCount(), 1);
    EXPECT_EQ(staged->sheet(1).cells.size(), 0);
    EXPECT_EQ(staged->names().size(), 0);
    QFile::remove(path);
}

// A file's start says whether it can be a workbook: one that cannot is
// refused before it is read whole (a big file of another kind costs no time
// and no memory), one that can is read as before.
TEST(WorkbookFile, AFileThatCannotBeAWorkbookIsRefusedByItsStart)
{
    const QDir folder(velmotest::processTempDir());
    const QString big = folder.filePath("big.vmp");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize((qint64(1) << 31) - 1)); // sparse: nothing is written
    }
    const QByteArray otherMagic = QByteArray("\xd9\xd9\xf7\xa1\x65magic\x6fVelmoraNotebook", 25);
    for (const QByteArray &start : {QByteArray(), QByteArray("PK\x03\x04", 4), otherMagic}) {
        const QString path = folder.filePath("other.vmp");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(start);
        file.close();
        F1Book book;
        EXPECT_THROW(book.Read(path, 12), SheetError) << start.toHex().toStdString();
    }
    F1Book book;
    book.setTextRC(1, 1, "kept");
    try {
        book.Read(big, 12);
        ADD_FAILURE() << "read";
    } catch (const SheetError &error) {
        EXPECT_EQ(error.description(), "The workbook image is damaged (not a workbook).");
    }
    EXPECT_EQ(book.TextRC(1, 1), "kept");
    QFile::remove(big);

    const QString path = folder.filePath("real.vmp");
    F1Book source;
    source.setTextRC(2, 2, "real");
    source.Write(path, 12);
    F1Book restored;
    restored.Read(path, 12);
    EXPECT_EQ(restored.TextRC(2, 2), "real");
}

// The bytes this process has read from files so far.
static qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A file is read as far as its image goes: padding after a real image (up to
// the size limit) is never read, and a map whose first key is followed by
// padding is found damaged at the padding, not at the file's end.
TEST(WorkbookFile, OnlyWhatTheImageDeclaresIsRead)
{
    const QDir folder(velmotest::processTempDir());
    F1Book source;
    source.setTextRC(2, 2, "real");
    const QString real = folder.filePath("image.vmp");
    source.Write(real, 12);
    QFile written(real);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray image = written.readAll();
    written.close();
    const qint64 padded = (qint64(1) << 31) - 1;
    struct Case {
        const char *name;
        QByteArray start;
        const char *refusal; // null: the workbook opens
    };
    const Case cases[] = {
        {"a real image, then zeros", image, nullptr},
        {"a map's first key, then zeros", QByteArray("\xd9\xd9\xf7\xbf\x65title", 10),
         "The workbook image is damaged (a key that is no text)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath("padded.vmp");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.start);
            ASSERT_TRUE(file.resize(padded)); // sparse: the zeros are not written
        }
        const qint64 before = bytesReadSoFar();
        F1Book book;
        book.setTextRC(1, 1, "kept");
        if (c.refusal) {
            try {
                book.Read(path, 12);
                ADD_FAILURE() << "read";
            } catch (const SheetError &error) {
                EXPECT_EQ(error.description(), c.refusal);
            }
            EXPECT_EQ(book.TextRC(1, 1), "kept");
        } else {
            const QByteArray blob = book.ReadKeepingBlob(path);
            EXPECT_EQ(book.TextRC(2, 2), "real");
            EXPECT_EQ(blob.size(), 4 + image.size() + 1) << "the blob holds the image, not the padding";
        }
        EXPECT_LT(bytesReadSoFar() - before, qint64(1) << 20);
        QFile::remove(path);
    }
}

// The process's resident peak (VmHWM) and resident size (VmRSS), in KiB.
static qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How far the resident peak rises above what is resident now while `work`
// runs, in KiB (the kernel's high-water mark, lowered to the present first).
static qint64 peakRiseKiB(const std::function<void()> &work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = statusKiB("VmRSS:");
    work();
    return statusKiB("VmHWM:") - before;
}

// An array of a workbook image stops where what owns it can hold no more: a
// 10 MB project whose sheets array (or a sheet's cells array) is all zero
// bytes, each a valid element of its own, is refused at once, from a file as
// from a package's blob, in the memory a small project takes.
TEST(WorkbookFile, ArraysStopWhereTheirOwnerHoldsNoMore)
{
    constexpr int padding = 10 << 20;
    // A workbook's root up to its sheets, as the program writes one.
    const auto rootUpToSheets = [](QCborStreamWriter &w) {
        w.append(QCborKnownTags::Signature);
        w.startMap(4);
        w.append(QLatin1String("magic"));
        w.append(QLatin1String("VelmoraWorkbook"));
        w.append(QLatin1String("version"));
        w.append(1);
        w.append(QLatin1String("formats"));
        w.startArray(1);
        w.startMap(0);
        w.endMap();
        w.endArray();
        w.append(QLatin1String("sheets"));
    };
    const auto image = [&](const std::function<void(QCborStreamWriter &)> &sheets, int zeros) {
        QByteArray bytes;
        QCborStreamWriter w(&bytes);
        rootUpToSheets(w);
        sheets(w);
        return bytes + QByteArray(zeros, '\0');
    };
    const QByteArray zeroSheets = image([](QCborStreamWriter &w) { w.startArray(padding); }, padding);
    const QByteArray zeroSheetsUncounted = image([](QCborStreamWriter &w) { w.startArray(); }, padding);
    const QByteArray zeroCells = image(
        [](QCborStreamWriter &w) {
            w.startArray(1);
            w.startMap(2);
            w.append(QLatin1String("name"));
            w.append(QLatin1String("Sheet1"));
            w.append(QLatin1String("cells"));
            w.startArray(padding);
        },
        padding);
    // A sheet's row heights or column texts: a pair for each row or column at most.
    const auto zeroHeights = [&](bool stated, const char *key = "rowHeights") {
        return image(
            [stated, key](QCborStreamWriter &w) {
                w.startArray(1);
                w.startMap(2);
                w.append(QLatin1String("name"));
                w.append(QLatin1String("Sheet1"));
                w.append(QLatin1String(key));
                if (stated)
                    w.startArray(padding);
                else
                    w.startArray();
            },
            padding);
    };
    // The workbook's formats or names: no more than it holds, each element
    // costing far more read than the byte it takes here.
    const auto zeroRootArray = [&](const char *key, bool stated) {
        QByteArray bytes;
        QCborStreamWriter w(&bytes);
        w.append(QCborKnownTags::Signature);
        w.startMap(3);
        w.append(QLatin1String("magic"));
        w.append(QLatin1String("VelmoraWorkbook"));
        w.append(QLatin1String("formats"));
        if (qstrcmp(key, "formats") != 0) {
            w.startArray(1);
            w.startMap(0);
            w.endMap();
            w.endArray();
            w.append(QLatin1String(key));
        }
        if (stated)
            w.startArray(padding);
        else
            w.startArray();
        return bytes + QByteArray(padding, '\0');
    };
    const QByteArray tooManySheets = image(
        [](QCborStreamWriter &w) {
            w.startArray(257);
            for (int i = 0; i < 257; ++i) {
                w.startMap(1);
                w.append(QLatin1String("name"));
                w.append(QStringLiteral("S%1").arg(i + 1));
                w.endMap();
            }
            w.endArray();
            w.endMap();
        },
        0);

    F1Book small;
    small.setTextRC(1, 1, "small");
    const QByteArray smallImage = WorkbookFile::toImage(small.book());
    struct Case {
        const char *name;
        QByteArray image;
        const char *refusal; // null: the workbook opens
    };
    const Case cases[] = {
        {"a small project", smallImage, nullptr},
        {"10 MB of zeros in the sheets array", zeroSheets,
         "The workbook image is damaged (more than the 256 sheets a workbook holds)."},
        {"10 MB of zeros in a sheets array of no stated length", zeroSheetsUncounted,
         "The workbook image is damaged (more than the 256 sheets a workbook holds)."},
        {"10 MB of zeros in a sheet's cells array", zeroCells, "The workbook image is damaged (sheet.cells)."},
        {"10 MB of zeros in a sheet's row heights", zeroHeights(true), "The workbook image is damaged (rowHeights)."},
        {"10 MB of zeros in row heights of no stated length", zeroHeights(false),
         "The workbook image is damaged (rowHeights)."},
        {"10 MB of zeros in a sheet's column texts", zeroHeights(true, "colTexts"),
         "The workbook image is damaged (colTexts)."},
        {"10 MB of zeros in the formats", zeroRootArray("formats", true), "The workbook image is damaged (formats)."},
        {"10 MB of zeros in formats of no stated length", zeroRootArray("formats", false),
         "The workbook image is damaged (formats)."},
        {"10 MB of zeros in the names", zeroRootArray("names", true), "The workbook image is damaged (names)."},
        {"10 MB of zeros in names of no stated length", zeroRootArray("names", false),
         "The workbook image is damaged (names)."},
        {"257 sheets", tooManySheets, "The workbook image is damaged (more than the 256 sheets a workbook holds)."},
    };
    const QDir folder(velmotest::processTempDir());
    const QString path = folder.filePath("arrays.vmp");
    qint64 smallPeak = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.image), c.image.size());
        }
        const QByteArray blob = WorkbookFile::blobOfImage(c.image);
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(fromFile ? "from a file" : "from a blob");
            F1Book book;
            book.setTextRC(1, 1, "kept");
            QString refusal;
            const qint64 peak = peakRiseKiB([&] {
                try {
                    if (fromFile)
                        book.Read(path, 12);
                    else
                        book.ReadFromBlob(blob, 0);
                } catch (const SheetError &error) {
                    refusal = error.description();
                }
            });
            ASSERT_GE(peak, 0) << "no resident peak to read";
            if (!c.refusal) {
                EXPECT_EQ(refusal, QString());
                EXPECT_EQ(book.TextRC(1, 1), "small");
                smallPeak = qMax(smallPeak, peak);
                continue;
            }
            EXPECT_EQ(refusal, c.refusal);
            EXPECT_EQ(book.TextRC(1, 1), "kept");
            EXPECT_LT(peak, smallPeak + 8 * 1024) << "KiB above the resident size while reading";
        }
    }
    QFile::remove(path);
}

// An image of plain cell records: `sheets` sheets of `cells` cells each, row
// by row from A1, every cell a number (its value written as a half float,
// which only the stream reader takes, when `halfFloats`); the root's format
// table holds the default format, or nothing when `formats` is false; its
// arrays state their length unless `counted` is false (each record's too),
// and each sheet gives `heights` rows a height.
static QByteArray cellImage(int sheets, int cells, bool formats = true, bool counted = true, bool halfFloats = false,
                            int heights = 0)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    const auto startArray = [&](quint64 n) { counted ? w.startArray(n) : w.startArray(); };
    w.append(QCborKnownTags::Signature);
    counted ? w.startMap(4) : w.startMap();
    w.append(QLatin1String("magic"));
    w.append(QLatin1String("VelmoraWorkbook"));
    w.append(QLatin1String("version"));
    w.append(1);
    w.append(QLatin1String("formats"));
    startArray(formats ? 1 : 0);
    if (formats) {
        w.startMap(0);
        w.endMap();
    }
    w.endArray();
    w.append(QLatin1String("sheets"));
    startArray(quint64(sheets));
    for (int s = 0; s < sheets; ++s) {
        counted ? w.startMap(heights ? 3 : 2) : w.startMap();
        w.append(QLatin1String("name"));
        w.append(QStringLiteral("S%1").arg(s + 1));
        if (heights) {
            w.append(QLatin1String("rowHeights"));
            startArray(quint64(2 * heights));
            for (int row = 1; row <= heights; ++row) {
                w.append(row);
                w.append(300);
            }
            w.endArray();
        }
        w.append(QLatin1String("cells"));
        startArray(quint64(cells));
        for (int i = 0; i < cells; ++i) {
            startArray(7);
            w.append(quint64(CellStore::key(i / kMaxCol + 1, i % kMaxCol + 1)));
            w.append(0);
            w.append(0);
            w.append(int(ValueType::Number));
            halfFloats ? w.append(qfloat16(i % 2048)) : w.append(double(i % 2048));
            w.append(QLatin1String(""));
            w.append(QLatin1String(""));
            w.endArray();
        }
        w.endArray();
        w.endMap();
    }
    w.endArray();
    w.endMap();
    return bytes;
}

// Well-formed cell records go straight into the sheets' own store: reading
// 300 000 of them, in one sheet or spread over three, by either reader, with
// lengths stated or not, costs about what the workbook holds (a cell was a
// record of some 130 bytes, then a second copy in the sheet); a workbook
// its first entries already refuse (no format) is refused before its cells.
TEST(WorkbookFile, CellsCostWhatTheWorkbookHolds)
{
    constexpr int cells = 300000;
    struct Case {
        const char *name;
        QByteArray image;
        const char *refusal; // null: the workbook opens
    };
    const Case cases[] = {
        {"one sheet", cellImage(1, cells), nullptr},
        {"one sheet, numbers as half floats", cellImage(1, cells, true, true, true), nullptr},
        {"three sheets", cellImage(3, cells / 3), nullptr},
        {"arrays of no stated length", cellImage(1, cells, true, false), nullptr},
        {"an empty format table", cellImage(1, cells, false), "The workbook image is damaged (formats)."},
    };
    const qsizetype expected[] = {cells, cells, cells, cells, 0};
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype expectedCells = expected[index++];
        const QByteArray blob = WorkbookFile::blobOfImage(c.image);
        F1Book book;
        book.setTextRC(1, 1, "kept");
        QString refusal;
        const qint64 peak = peakRiseKiB([&] {
            try {
                book.ReadFromBlob(blob, 0);
            } catch (const SheetError &error) {
                refusal = error.description();
            }
        });
        ASSERT_GE(peak, 0) << "no resident peak to read";
        qint64 held = 0;
        if (!c.refusal) {
            EXPECT_EQ(refusal, QString());
            qsizetype read = 0;
            for (int i = 1; i <= book.book().sheetCount(); ++i) {
                read += book.book().sheet(i).cells.size();
                held += book.book().sheet(i).cells.heldBytes();
            }
            EXPECT_EQ(read, expectedCells);
            EXPECT_EQ(book.NumberRC(2, 2), double(kMaxCol + 1));
        } else {
            EXPECT_EQ(refusal, c.refusal);
            EXPECT_EQ(book.TextRC(1, 1), "kept");
        }
        EXPECT_LT(peak, held / 1024 + 8 * 1024) << "KiB above the resident size while reading; the workbook holds "
                                                 << held / 1024 << " KiB";
    }
}

// One budget is charged across every array and sheet of an image: cells
// spread over sheets, each well within a sheet, are refused as their sum
// passes it, and so is an array the workbook keeps as a tree; a length an
// array merely states reserves nothing.
TEST(WorkbookFile, OneBudgetCoversEveryArrayOfAnImage)
{
    const QString tooLarge = QStringLiteral("a workbook of more than the %1 MiB a workbook holds in memory")
                                 .arg(WorkbookImage::kMaxWorkbookBytes >> 20);
    const QByteArray withHeights = cellImage(1, 10, true, true, false, 60000);
    struct Case {
        const char *name;
        QByteArray image;
        qint64 budget;
        QString refusal; // empty: read
    };
    const Case cases[] = {
        {"cells over four sheets, within the budget", cellImage(4, 50000), 16 << 20, {}},
        {"cells over four sheets, past the budget", cellImage(4, 50000), 2 << 20, tooLarge},
        {"the same, of no stated length", cellImage(4, 50000, true, false, true), 2 << 20, tooLarge},
        // A record read as a tree is charged as the cell it makes.
        {"records of no stated length, within the budget", cellImage(4, 50000, true, false), 16 << 20, {}},
        {"row heights past the budget", withHeights, 1 << 20, tooLarge},
        {"row heights within it", withHeights, 8 << 20, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbookImage quick = WorkbookImage::read(c.image, c.budget);
        const WorkbookImage streamed = WorkbookImage::readStreamed(c.image, c.budget);
        EXPECT_EQ(quick.error, c.refusal);
        EXPECT_EQ(streamed.error, c.refusal);
    }
    // The heights reach the sheet.
    F1Book book;
    book.ReadFromBlob(WorkbookFile::blobOfImage(withHeights));
    EXPECT_EQ(book.book().sheet(1).rowHeights.size(), 60000);

    // A cells array that states 2^31 cells, or 16 000 000, and holds three:
    // refused at once, or read as far as it goes, in the memory three take.
    for (const quint64 stated : {quint64(1) << 31, quint64(16000000)}) {
        SCOPED_TRACE(stated);
        QByteArray image = cellImage(1, 3);
        const qsizetype at = image.indexOf(QByteArray("\x65" "cells\x83"));
        ASSERT_GE(at, 0);
        QByteArray length("\x9a", 1);
        for (int shift = 24; shift >= 0; shift -= 8)
            length.append(char((stated >> shift) & 0xff));
        image.replace(at + 6, 1, length);
        QString error;
        const qint64 peak = peakRiseKiB([&] { error = WorkbookImage::readStreamed(image).error; });
        EXPECT_FALSE(error.isEmpty());
        if (stated > quint64(WorkbookImage::kMaxCells)) {
            EXPECT_EQ(error, WorkbookImage::tooManyCells());
        }
        EXPECT_LT(peak, 4 * 1024) << "KiB above the resident size while reading";
    }
}

TEST(WorkbookFile, MalformedImagesAreRefusedAndLeaveTheTargetUnchanged)
{
    F1Book source;
    buildRichWorkbook(source);
    QByteArray blob;
    source.WriteToBlob(blob, 0);
    const QByteArray image = WorkbookFile::toImage(source.book());

    F1Book target;
    target.setTextRC(1, 1, "untouched");
    QByteArray before;
    target.WriteToBlob(before, 0);
    auto expectRefused = [&](const QByteArray &bad, const char *what) {
        try {
            target.ReadFromBlob(bad, 0);
            ADD_FAILURE() << "accepted: " << what;
        } catch (const SheetError &e) {
            EXPECT_EQ(e.number(), SheetError::BadImage) << what;
        }
        QByteArray after;
        target.WriteToBlob(after, 0);
        ASSERT_EQ(after, before) << what;
    };

    auto withCount = [](const QByteArray &img, quint32 count) {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(count, b.data());
        return b + img;
    };
    expectRefused(QByteArray(), "empty");
    expectRefused(QByteArray("\x01\x00", 2), "short count");
    expectRefused(withCount(image, quint32(image.size() + 1)), "count beyond the data");
    expectRefused(withCount(QByteArray(64, 'x'), 64), "garbage");
    expectRefused(withCount(QByteArray(), 0), "nothing delivered");
    // Every truncation of the image.
    for (qsizetype n = 0; n < image.size(); n += qMax<qsizetype>(1, image.size() / 300))
        expectRefused(withCount(image.left(n), quint32(n)), "truncated");
    // Single flipped bytes either read as some valid workbook or are refused; never a crash.
    for (qsizetype i = 0; i < image.size(); i += qMax<qsizetype>(1, image.size() / 200)) {
        QByteArray damaged = image;
        damaged[i] = char(damaged[i] ^ 0x5A);
        F1Book scratch;
        try {
            scratch.ReadFromBlob(withCount(damaged, quint32(damaged.size())), 0);
        } catch (const SheetError &) {
        }
    }
}

TEST(WorkbookFile, StructuralChecksAndVersions)
{
    F1Book target;
    auto imageOf = [](const QCborMap &root) { return QCborValue(root).toCbor(); };
    auto refused = [&](const QByteArray &image) {
        try {
            WorkbookFile::fromImage(target.book(), image);
            return false;
        } catch (const SheetError &e) {
            return e.number() == SheetError::BadImage;
        }
    };
    QCborMap good = QCborValue::fromCbor(WorkbookFile::toImage(F1Book().book())).taggedValue().toMap();
    EXPECT_FALSE(refused(imageOf(good)));

    // Changes one entry of the first sheet.
    auto inFirstSheet = [](QCborMap &m, const char *key, const QCborValue &value) {
        QCborArray sheets = m.value(QStringLiteral("sheets")).toArray();
        QCborMap s = sheets[0].toMap();
        s.insert(QLatin1String(key), value);
        sheets[0] = s;
        m.insert(QStringLiteral("sheets"), sheets);
    };
    struct Case {
        const char *what;
        std::function<void(QCborMap &)> damage;
    };
    const Case cases[] = {
        {"wrong magic", [](QCborMap &m) { m.insert(QStringLiteral("magic"), "Other"); }},
        {"newer version", [](QCborMap &m) { m.insert(QStringLiteral("version"), WorkbookFile::kVersion + 1); }},
        {"format given twice",
         [](QCborMap &m) {
             const QCborMap bold{{QStringLiteral("bold"), true}};
             m.insert(QStringLiteral("formats"), QCborArray{QCborMap(), bold, bold});
         }},
        {"picture data not bytes",
         [&](QCborMap &m) {
             inFirstSheet(m, "objects",
                          QCborArray{QCborMap{{QStringLiteral("id"), 1},
                                              {QStringLiteral("kind"), 11},
                                              {QStringLiteral("pos"), QCborArray{0, 0, 1, 1}},
                                              {QStringLiteral("link"), QCborArray{0, 0, 0}},
                                              {QStringLiteral("picture"), "not bytes"}}});
         }},
        {"no sheets", [](QCborMap &m) { m.insert(QStringLiteral("sheets"), QCborArray()); }},
        {"current sheet out of range", [](QCborMap &m) { m.insert(QStringLiteral("current"), 5); }},
        {"name on bad range",
         [](QCborMap &m) {
             m.insert(QStringLiteral("names"),
                      QCborArray{QCborMap{{QStringLiteral("name"), "x"}, {QStringLiteral("areas"), "ZZ9"}}});
         }},
        {"cell with unknown format",
         [&](QCborMap &m) {
             inFirstSheet(m, "cells", QCborArray{QCborArray{qint64(1 << 8), 7, 0, 2, 0.0, "t", ""}});
         }},
        {"numbers not whole records", [&](QCborMap &m) { inFirstSheet(m, "numbers", QByteArray(15, '\0')); }},
        {"cell outside the sheet (row 0)", [&](QCborMap &m) { inFirstSheet(m, "numbers", QByteArray(16, '\0')); }},
        {"object without an ID", [&](QCborMap &m) { inFirstSheet(m, "objects", QCborArray{QCborMap()}); }},
        {"hidden row beyond the sheet", [&](QCborMap &m) { inFirstSheet(m, "hiddenRows", QCborArray{65537}); }},
        {"title of the wrong type", [](QCborMap &m) { m.insert(QStringLiteral("title"), 5); }},
    };
    for (const Case &c : cases) {
        QCborMap damaged = good;
        c.damage(damaged);
        EXPECT_TRUE(refused(imageOf(damaged))) << c.what;
    }

    // What a reader does not know is skipped; what is left out takes its default.
    QCborMap minimal{{QStringLiteral("magic"), "VelmoraWorkbook"},
                     {QStringLiteral("version"), 1},
                     {QStringLiteral("formats"), QCborArray{QCborMap()}},
                     {QStringLiteral("sheets"),
                      QCborArray{QCborMap{{QStringLiteral("name"), "Only"},
                                          {QStringLiteral("settings"), QCborMap{{QStringLiteral("FutureSwitch"), 1},
                                                                                {QStringLiteral("ShowTabs"), 1}}}}}},
                     {QStringLiteral("futureSection"), "ignored"}};
    ASSERT_FALSE(refused(imageOf(minimal)));
    F1Book view;
    view.AttachWorkbook(target.WorkbookHandle());
    EXPECT_EQ(view.SheetName(1), "Only");
    EXPECT_TRUE(view.ShowTabs());
    EXPECT_TRUE(view.ShowGridLines());
}

TEST(WorkbookFile, DefaultFormatAndPicturesStayReadableByEarlierVersions)
{
    auto versionOf = [](const Workbook &book) {
        const QCborMap root = QCborValue::fromCbor(WorkbookFile::toImage(book)).taggedValue().toMap();
        return root.value(QStringLiteral("version")).toInteger();
    };
    F1Book g;
    const int32_t picture = g.ObjCreate(ObjPicture, 0, 0, 2, 2);
    g.ObjSetPicture(picture, pngImage(Qt::blue));
    EXPECT_EQ(versionOf(g.book()), 1) << "pictures alone add a key earlier readers skip";

    // Cells with a format of their own keep it; the others show the new default.
    g.SetSelection(1, 1, 1, 1);
    g.SetFont("Arial", 10, true, false, false, false, 0);
    g.SetDefaultFont("Courier", 9, false, false, false, false, 0x0000FF);
    EXPECT_EQ(versionOf(g.book()), WorkbookFile::kVersion);
    EXPECT_EQ(g.GetCellFormat().fontName, "Arial");
    g.SetSelection(2, 2, 2, 2);
    EXPECT_EQ(g.GetCellFormat().fontName, "Courier");
    EXPECT_EQ(g.GetCellFormat().fontColor, 0x0000FFu);

    // A cell given the built-in look while the default differs, then the default
    // set back to it: the table holds that format twice, which only a reader of
    // the new version accepts.
    g.SetSelection(3, 3, 3, 3);
    g.SetFont("Arial", 10, false, false, false, false, 0);
    g.SetDefaultFont("Arial", 10, false, false, false, false, 0);
    EXPECT_EQ(versionOf(g.book()), WorkbookFile::kVersion);
    QByteArray blob;
    g.WriteToBlob(blob);
    F1Book restored;
    restored.ReadFromBlob(blob);
    EXPECT_EQ(restored.DefaultFormat(), CellFormat());
    expectSameWorkbook(g.book(), restored.book());

    // Bad picture data and pictures on other kinds are refused.
    EXPECT_THROW(g.ObjSetPicture(picture, "not an image"), SheetError);
    EXPECT_THROW(g.ObjSetPicture(g.ObjCreate(ObjButton, 0, 0, 1, 1), pngImage(Qt::red)), SheetError);
    EXPECT_THROW(g.SetDefaultFont("", 10, false, false, false, false, 0), SheetError);
    g.ObjSetPicture(picture, QByteArray());
    EXPECT_TRUE(g.ObjGetPicture(picture).isEmpty());
}

// Cells are decoded as the image streams by: every encoding CBOR allows for a
// value reads as it would from a tree of CBOR values, and what a tree reader
// refuses is refused.
// A sheet's keys are looked up from where the last one was found: written in
// another order (reversed, or shifted by some places), a sheet reads the same,
// and a key the sheet lacks still gives its default.
TEST(WorkbookFile, ASheetsKeysInAnyOrderReadTheSame)
{
    F1Book source;
    buildRichWorkbook(source);
    const QCborMap root = QCborValue::fromCbor(WorkbookFile::toImage(source.book())).taggedValue().toMap();
    using Reorder = std::function<QList<QCborValue>(QList<QCborValue>)>;
    const std::pair<const char *, Reorder> orders[] = {
        {"reversed", [](QList<QCborValue> keys) { std::reverse(keys.begin(), keys.end()); return keys; }},
        {"shifted", [](QList<QCborValue> keys) { std::rotate(keys.begin(), keys.begin() + 5, keys.end()); return keys; }},
        {"without its selection", [](QList<QCborValue> keys) {
             keys.removeIf([](const QCborValue &key) { return key.toString() == QLatin1String("selection"); });
             return keys;
         }},
    };
    for (const auto &[what, reorder] : orders) {
        SCOPED_TRACE(what);
        QCborArray sheets;
        for (const QCborValue &sheet : root.value(QStringLiteral("sheets")).toArray()) {
            const QCborMap written = sheet.toMap();
            QCborMap rebuilt;
            for (const QCborValue &key : reorder(written.keys()))
                rebuilt.insert(key, written.value(key));
            sheets.append(rebuilt);
        }
        QCborMap changed = root;
        changed.insert(QStringLiteral("sheets"), sheets);
        F1Book read;
        read.ReadFromBlob(WorkbookFile::blobOfImage(QCborValue(changed).toCbor()));
        if (QLatin1String(what) == QLatin1String("without its selection")) {
            EXPECT_EQ(read.book().sheet(1).selection.activeRow, 1);
            EXPECT_EQ(read.TextRC(1, 1), source.TextRC(1, 1));
        } else {
            expectSameWorkbook(source.book(), read.book());
        }
    }
}

TEST(WorkbookFile, CellsReadFromTheStreamAsFromATree)
{
    const QCborMap good = QCborValue::fromCbor(WorkbookFile::toImage(F1Book().book())).taggedValue().toMap();
    const qint64 a1 = CellStore::key(1, 1);
    using Writing = std::function<void(QCborStreamWriter &)>;
    // The image of `good` with one sheet whose "cells" value the writer gives.
    auto imageWith = [&](const Writing &cells, bool cellsTwice = false) {
        QByteArray image;
        QCborStreamWriter w(&image);
        w.append(QCborKnownTags::Signature);
        w.startMap();
        for (auto it = good.cbegin(); it != good.cend(); ++it) {
            if (it.key().toString() == QLatin1String("sheets"))
                continue;
            it.key().toCbor(w);
            it.value().toCbor(w);
        }
        w.append(QLatin1String("sheets"));
        w.startArray(1);
        w.startMap();
        w.append(QLatin1String("cells"));
        cells(w);
        if (cellsTwice) {
            w.append(QLatin1String("cells"));
            QCborArray{QCborArray{a1, 0, 0, 2, 0.0, "second", ""}}.toCborValue().toCbor(w);
        }
        w.append(QLatin1String("name"));
        w.append(QLatin1String("S"));
        w.endMap();
        w.endArray();
        w.endMap();
        return image;
    };
    auto cellList = [&](const QCborArray &cell) {
        return imageWith([cell](QCborStreamWriter &w) { QCborArray{cell}.toCborValue().toCbor(w); });
    };
    auto cellWith = [&](int type, const QCborValue &number, const QCborValue &text) {
        return imageWith([&](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(7);
            w.append(quint64(a1));
            w.append(0);
            w.append(0);
            w.append(type);
            number.toCbor(w);
            text.toCbor(w);
            w.append(QLatin1String(""));
            w.endArray();
            w.endArray();
        });
    };
    QByteArray halfFloat = imageWith([&](QCborStreamWriter &w) {
        w.startArray(1);
        w.startArray(7);
        w.append(quint64(a1));
        w.append(0);
        w.append(0);
        w.append(1);
        w.append(qfloat16(1.5));
        w.append(QLatin1String(""));
        w.append(QLatin1String(""));
        w.endArray();
        w.endArray();
    });
    // A text in two chunks: the writer makes whole texts only.
    QByteArray chunked = cellList({a1, 0, 0, 2, 0.0, "CHUNKED", ""});
    chunked.replace(QByteArray("\x67" "CHUNKED"), QByteArray("\x7f\x63" "CHU" "\x64" "NKED" "\xff"));
    QByteArray beyond64Bits = imageWith([&](QCborStreamWriter &w) {
        w.startArray(1);
        w.startArray(7);
        w.append(std::numeric_limits<quint64>::max());
        for (const QCborValue &v : QCborArray{0, 0, 2, 0.0, "x", ""})
            v.toCbor(w);
        w.endArray();
        w.endArray();
    });

    struct Case {
        const char *what;
        QByteArray image;
        char expect; // 'T': the text, 'N': the number, 'R': refused
        const char *text = "";
        double number = 0;
    };
    const Case cases[] = {
        {"text", cellList({a1, 0, 0, 2, 0.0, "abc", ""}), 'T', "abc"},
        {"number", cellWith(1, 2.25, ""), 'N', "", 2.25},
        {"number as a whole number", cellWith(1, 7, ""), 'N', "", 7},
        {"number as a half float", halfFloat, 'N', "", 1.5},
        {"text in chunks", chunked, 'T', "CHUNKED"},
        {"cell of unknown length", imageWith([&](QCborStreamWriter &w) {
             w.startArray(1);
             w.startArray();
             for (const QCborValue &v : QCborArray{a1, 0, 0, 2, 0.0, "open", ""})
                 v.toCbor(w);
             w.endArray();
             w.endArray();
         }), 'T', "open"},
        {"cells of unknown length", imageWith([&](QCborStreamWriter &w) {
             w.startArray();
             QCborArray{a1, 0, 0, 2, 0.0, "many", ""}.toCborValue().toCbor(w);
             w.endArray();
         }), 'T', "many"},
        {"first of two cell lists", imageWith([&](QCborStreamWriter &w) {
             QCborArray{QCborArray{a1, 0, 0, 2, 0.0, "first", ""}}.toCborValue().toCbor(w);
         }, true), 'T', "first"},
        {"six values", cellList({a1, 0, 0, 2, 0.0, "x"}), 'R'},
        {"no array", imageWith([&](QCborStreamWriter &w) { QCborArray{5}.toCborValue().toCbor(w); }), 'R'},
        {"negative format", cellList({a1, -1, 0, 2, 0.0, "x", ""}), 'R'},
        {"text of a number", cellWith(2, 0.0, 5), 'R'},
        {"number of a text", cellWith(1, "1", ""), 'R'},
        {"address beyond 64 bits", beyond64Bits, 'R'},
        {"cells not a list", imageWith([](QCborStreamWriter &w) { w.append(QLatin1String("cells")); }), 'R'},
        {"cut inside a cell", halfFloat.left(halfFloat.indexOf(QByteArray("\xf9\x3e")) + 1), 'R'},
    };
    for (const Case &c : cases) {
        F1Book target;
        try {
            WorkbookFile::fromImage(target.book(), c.image);
            ASSERT_NE(c.expect, 'R') << "accepted: " << c.what;
            if (c.expect == 'T')
                EXPECT_EQ(target.TextRC(1, 1), QString::fromUtf8(c.text)) << c.what;
            else
                EXPECT_EQ(target.NumberRC(1, 1), c.number) << c.what;
        } catch (const SheetError &e) {
            EXPECT_EQ(c.expect, 'R') << "refused: " << c.what << ": " << e.what();
            EXPECT_EQ(e.number(), SheetError::BadImage) << c.what;
        }
    }
}

// A view setting a display option the workbook already has changes nothing:
// an untouched form stays unmodified; another value is a change.
TEST(WorkbookFile, SettingAnOptionItAlreadyHasLeavesTheWorkbookUnmodified)
{
    F1Book book;
    book.setSheetOption(67, 1);
    book.setSheetOption(109, 0);
    book.setModified(false);
    struct Case {
        int option, value;
        bool modifies;
    };
    for (const Case &c : {Case{67, 1, false}, Case{109, 0, false}, Case{67, 0, true}, Case{109, 1, true}}) {
        book.setModified(false);
        book.setSheetOption(c.option, c.value);
        EXPECT_EQ(book.Modified(), c.modifies) << c.option << " = " << c.value;
        EXPECT_EQ(book.SheetOption(c.option), c.value);
    }
}
