#include "SheetTestSupport.h"

#include "TestSupport.h"
#include "sheet/CanonicalImageReader.h"
#include "sheet/WorkbookFile.h"

#include <QBuffer>
#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace sheet;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

QByteArray textItem(const QByteArray &utf8)
{
    Q_ASSERT(utf8.size() < 24);
    return char(0x60 + utf8.size()) + utf8;
}

// A workbook image of one sheet "S" whose cells array holds `cells` (that
// many items, given encoded), the root's other entries as given.
QByteArray imageWithCells(const QByteArray &cells, int count = 1, const QByteArray &extraRoot = {}, int extraEntries = 0)
{
    return bytes({0xd9, 0xd9, 0xf7, 0xa2 + extraEntries}) + textItem("version") + bytes({0x02}) + extraRoot
           + textItem("sheets") + bytes({0x81, 0xa2}) + textItem("name") + textItem("S") + textItem("cells")
           + char(0x80 + count) + cells;
}

// A plain cell: address, format, rule, type, a double, a text, a formula.
QByteArray cell(const QByteArray &text = "t", const QByteArray &number = bytes({0xfb, 0x40, 0x09, 0x21, 0xfb, 0x54, 0x44, 0x2d, 0x18}))
{
    return bytes({0x87, 0x19, 0x01, 0x02, 0x00, 0x00, 0x01}) + number + textItem(text) + textItem("");
}

} // namespace

// What the program writes is decoded from its bytes by the quick reader, to
// the same result as the stream reader's: loading a project decodes every
// form this way.
TEST(CanonicalImageReader, ReadsWhatTheProgramWritesAsTheStreamReaderDoes)
{
    F1Book g;
    g.setSheetCount(3);
    g.setSheet(1);
    g.setTextRC(1, 1, "Name");
    g.setTextRC(2, 1, QString::fromUtf8("Größe ✓"));
    g.setNumberRC(3, 2, 42.5);
    g.setFormulaRC(4, 2, "B3*2");
    g.setTextRC(5, 3, QString());
    g.setSheet(2);
    g.setTextRC(60000, 200, "far");
    g.setSheetName(3, "Settings");
    const QByteArray image = WorkbookFile::toImage(g.book());

    const std::optional<WorkbookImage> quick = CanonicalImageReader::read(image);
    ASSERT_TRUE(quick.has_value()) << "the program's own image went the slow way";
    const WorkbookImage streamed = WorkbookImage::readStreamed(image);
    ASSERT_TRUE(streamed.error.isEmpty());
    EXPECT_TRUE(*quick == streamed);
    ASSERT_TRUE(quick->sheets.has_value());
    EXPECT_EQ(quick->sheets->size(), 3u);
    EXPECT_EQ(quick->length, image.size());
}

// Each kind of input the quick reader takes reads as the stream reader reads
// it; each it leaves goes to the stream reader, which decides (and words the
// refusal of a damaged image) as before.
TEST(CanonicalImageReader, TakesOnlyWhatItReadsAsTheStreamReaderDoes)
{
    QByteArray deep = bytes({0xa1}) + textItem("deep");
    for (int i = 0; i < 80; ++i)
        deep += bytes({0x81});
    deep += bytes({0x00});
    struct Case {
        const char *name;
        QByteArray image;
        bool taken;
    };
    const Case cases[] = {
        {"plain cell", imageWithCells(cell()), true},
        {"followed by other bytes", imageWithCells(cell()) + bytes({0xff, 0x00}), true},
        {"no self-describing tag", imageWithCells(cell()).mid(3), true},
        {"no cells", imageWithCells({}, 0), true},
        {"non-ASCII text", imageWithCells(cell("\xc3\xa4\xe2\x9c\x93")), true},
        {"a number as single float", imageWithCells(cell("t", bytes({0xfa, 0x3f, 0xc0, 0x00, 0x00}))), true},
        {"a number that is no number", imageWithCells(cell("t", bytes({0xfb, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0x01}))), true},
        {"a number as a whole number", imageWithCells(cell("t", bytes({0x38, 0x63}))), true},
        {"an address in eight bytes",
         imageWithCells(bytes({0x87, 0x1b, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0, 0, 0x01, 0xf9, 0x3c, 0x00}) + textItem("")
                        + textItem("")),
         false},
        {"an address past 63 bits",
         imageWithCells(bytes({0x87, 0x1b, 0x80, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0x01, 0x00}) + textItem("") + textItem("")),
         false},
        {"a negative format", imageWithCells(bytes({0x87, 0x01, 0x24, 0, 0x01, 0x00}) + textItem("") + textItem("")), true},
        {"a refused cell, then bytes no stream holds",
         imageWithCells(bytes({0x87, 0x01, 0x24, 0, 0x01, 0x00}) + textItem("") + textItem("") + bytes({0x1c}) + QByteArray(8, 0), 2),
         true},
        {"a number as half float", imageWithCells(cell("t", bytes({0xf9, 0x3c, 0x00}))), false},
        {"a null text", imageWithCells(bytes({0x87, 0x01, 0, 0, 0x01, 0x00, 0xf6}) + textItem("")), false},
        {"a cell of six", imageWithCells(bytes({0x86, 0x01, 0, 0, 0x01, 0x00}) + textItem("")), false},
        {"a cell that is no array", imageWithCells(bytes({0x05})), false},
        {"text that is no UTF-8", imageWithCells(cell("\xc3\x28")), false},
        {"text of unknown length", imageWithCells(bytes({0x87, 0x01, 0, 0, 0x01, 0x00, 0x7f, 0x61, 0x61, 0xff}) + textItem("")), false},
        {"cut short", imageWithCells(cell()).chopped(3), false},
        {"more cells declared than there are", imageWithCells(cell(), 5), false},
        {"keys near the program's own",
         imageWithCells(cell(), 1,
                        textItem("namf") + bytes({0x01}) + textItem("Name") + bytes({0x02}) + textItem("lastObjectIdentity")
                            + bytes({0x03}) + textItem("") + bytes({0x04}),
                        4),
         true},
        {"a repeated key", imageWithCells(cell(), 1, textItem("version") + bytes({0x03}), 1), false},
        {"a key that is no text", imageWithCells(cell(), 1, bytes({0x01, 0x02}), 1), false},
        {"a one-byte simple value below 32", imageWithCells(cell(), 1, textItem("odd") + bytes({0xf8, 0x10}), 1), false},
        {"nesting past 64", imageWithCells(cell(), 1, textItem("x") + deep, 1), false},
        {"sheets that are no array", bytes({0xa1}) + textItem("sheets") + bytes({0x05}), true},
        {"a sheet that is no map", bytes({0xa1}) + textItem("sheets") + bytes({0x81, 0x05}), true},
        {"cells that are no array", bytes({0xa1}) + textItem("sheets") + bytes({0x81, 0xa1}) + textItem("cells") + bytes({0x05}),
         true},
        {"a root that is no map", bytes({0x81, 0x01}), false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WorkbookImage> quick = CanonicalImageReader::read(c.image);
        EXPECT_EQ(quick.has_value(), c.taken);
        const WorkbookImage streamed = WorkbookImage::readStreamed(c.image);
        if (quick) {
            EXPECT_TRUE(streamed.error.isEmpty()) << qPrintable(streamed.error);
            EXPECT_TRUE(*quick == streamed);
        }
        // Either way the image reads as the stream reader reads it, from
        // memory and from a device.
        EXPECT_TRUE(WorkbookImage::read(c.image) == streamed);
        QByteArray copy = c.image;
        QBuffer device(&copy);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const WorkbookImage fromDevice = WorkbookImage::read(&device);
        // (Where a device's stream breaks off, it has read further ahead.)
        EXPECT_EQ(fromDevice.error, streamed.error);
        if (streamed.error.isEmpty()) {
            EXPECT_TRUE(fromDevice == streamed);
        }
    }
}

// The values beside the cells (a sheet's settings, page, selection; the
// formats and names) are built straight from their bytes where they are of
// the plain kinds the program writes, and read as trees otherwise: either way
// to the value the stream reader reads, at the root and in a sheet's map.
TEST(CanonicalImageReader, ValuesOfEveryKindReadAsTheStreamReaderReadsThem)
{
    QByteArray seventeen = bytes({0xb1});
    for (int i = 0; i < 17; ++i)
        seventeen += textItem(QByteArray("k") + QByteArray::number(i)) + bytes({i});
    struct Case {
        const char *name;
        QByteArray value;
        bool taken = true;
    };
    const Case cases[] = {
        {"small whole number", bytes({0x17})},
        {"whole number in eight bytes", bytes({0x1b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"whole number past 63 bits", bytes({0x1b, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"negative number", bytes({0x38, 0x63})},
        {"the lowest negative number", bytes({0x3b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"negative number past 64 bits", bytes({0x3b, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"bytes", bytes({0x43, 0x00, 0xff, 0x10})},
        {"no bytes", bytes({0x40})},
        {"empty text", textItem("")},
        {"non-ASCII text", textItem("Ã¤â")},
        {"false, true, null", bytes({0x83, 0xf4, 0xf5, 0xf6})},
        {"undefined", bytes({0xf7})},
        {"a simple value of one byte", bytes({0xf8, 0x20})},
        {"double", bytes({0xfb, 0x40, 0x09, 0x21, 0xfb, 0x54, 0x44, 0x2d, 0x18})},
        {"single float", bytes({0xfa, 0x3f, 0xc0, 0x00, 0x00})},
        {"half float", bytes({0xf9, 0x3c, 0x00})},
        {"tagged value", bytes({0xc1, 0x1a, 0x5f, 0x00, 0x00, 0x00})},
        {"arrays in arrays", bytes({0x83, 0x01, 0x82, 0x02, 0x80, 0x61}) + "x"},
        {"an array holding a half float", bytes({0x82, 0x01, 0xf9, 0x3c, 0x00})},
        {"map", bytes({0xa2}) + textItem("row") + bytes({0x03}) + textItem("areas") + textItem("$A$1")},
        {"empty map", bytes({0xa0})},
        {"map in a map", bytes({0xa1}) + textItem("m") + bytes({0xa1}) + textItem("n") + bytes({0xf5})},
        {"map with a repeated key", bytes({0xa2}) + textItem("a") + bytes({0x01}) + textItem("a") + bytes({0x02})},
        {"map with a key that is no text", bytes({0xa1, 0x01, 0x02})},
        {"map with a repeated key and a NaN of its own bits",
         bytes({0xa2}) + textItem("a") + bytes({0xfb, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0x01}) + textItem("a") + bytes({0x02})},
        {"map of seventeen keys", seventeen},
        {"array of unknown length", bytes({0x9f, 0x01, 0xff}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray atRoot = imageWithCells(cell(), 1, textItem("v") + c.value, 1);
        const QByteArray inSheet = bytes({0xa1}) + textItem("sheets") + bytes({0x81, 0xa2}) + textItem("v") + c.value
                                   + textItem("cells") + bytes({0x81}) + cell();
        for (const QByteArray &image : {atRoot, inSheet}) {
            const WorkbookImage streamed = WorkbookImage::readStreamed(image);
            ASSERT_TRUE(streamed.error.isEmpty()) << qPrintable(streamed.error);
            const std::optional<WorkbookImage> quick = CanonicalImageReader::read(image);
            EXPECT_EQ(quick.has_value(), c.taken);
            if (quick)
                EXPECT_TRUE(*quick == streamed);
            EXPECT_TRUE(WorkbookImage::read(image) == streamed);
        }
    }
    // The value as read, compared with the value itself.
    const QByteArray repeated = bytes({0xa2}) + textItem("a") + bytes({0x01}) + textItem("a") + bytes({0x02});
    const auto quick = CanonicalImageReader::read(imageWithCells(cell(), 1, textItem("v") + repeated, 1));
    ASSERT_TRUE(quick.has_value());
    EXPECT_EQ(quick->root.toMap().value(QStringLiteral("v")), QCborValue::fromCbor(repeated));
    EXPECT_EQ(quick->root.toMap().value(QStringLiteral("v")).toMap().size(), 2);
}

// A file whose image is larger than what is read ahead is read by the stream
// reader from its start.
TEST(CanonicalImageReader, AFileLargerThanTheReadAheadReadsWhole)
{
    F1Book source;
    const QString block(1000, QLatin1Char('x'));
    for (int row = 1; row <= 300; ++row)
        source.setTextRC(row, 1, block + QString::number(row));
    const QString path = QDir(velmotest::processTempDir()).filePath("large.vmf");
    source.Write(path, 12);
    ASSERT_GT(QFileInfo(path).size(), WorkbookImage::kReadAhead);
    F1Book read;
    const QByteArray blob = read.ReadKeepingBlob(path);
    EXPECT_EQ(read.TextRC(300, 1), block + "300");
    EXPECT_EQ(blob.size(), 4 + QFileInfo(path).size() + 1);
    QFile::remove(path);
}

// A map of many keys (more than the image's own maps hold) reads whole, the
// first of equal keys kept, by either reader: they are gathered apart from
// QCborMap, whose insert searched every key before it.
TEST(CanonicalImageReader, AMapOfManyKeysKeepsEachFirstKeyAndItsValue)
{
    const auto image = [](bool repeatKey) {
        const int keys = 200;
        QByteArray root = bytes({0xd9, 0xd9, 0xf7, 0xb8, keys + 2 + (repeatKey ? 1 : 0)}) + textItem("version")
                          + bytes({0x02});
        for (int i = 0; i < keys; ++i)
            root += textItem(QByteArray("k") + QByteArray::number(i)) + bytes({0x19, i >> 8, i & 0xff});
        if (repeatKey)
            root += textItem("k7") + bytes({0x19, 0x03, 0xe7});
        return root + textItem("sheets") + bytes({0x81, 0xa2}) + textItem("name") + textItem("S") + textItem("cells")
               + bytes({0x81}) + cell();
    };

    const QByteArray plain = image(false);
    const auto quick = CanonicalImageReader::read(plain);
    ASSERT_TRUE(quick.has_value());
    const WorkbookImage streamed = WorkbookImage::readStreamed(plain);
    EXPECT_TRUE(*quick == streamed);
    EXPECT_EQ(quick->root.toMap().size(), 201);
    EXPECT_EQ(quick->root.toMap().value(QStringLiteral("k150")).toInteger(), 150);
    ASSERT_TRUE(quick->sheets.has_value());
    EXPECT_EQ(quick->sheets->size(), 1u);

    // A repeated key is the stream reader's to decide: the first one counts.
    const QByteArray repeated = image(true);
    EXPECT_FALSE(CanonicalImageReader::read(repeated).has_value());
    const WorkbookImage first = WorkbookImage::readStreamed(repeated);
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.root.toMap().size(), 201);
    EXPECT_EQ(first.root.toMap().value(QStringLiteral("k7")).toInteger(), 7);
    EXPECT_EQ(first.root.toMap().value(QStringLiteral("k199")).toInteger(), 199);
}
