#include "ZipParts.h"
#include "sheet/xlsx/XlsxPackageCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using sheet::XlsxPackageCheck;

// A package is whole only when every part reads to its end and matches the
// checksum stored for it, and every XML part holds a whole document: a part
// with one byte changed is refused even when it is still well-formed XML,
// whichever kind of part it is.
TEST(XlsxPackageCheck, EveryPartIsReadWholeAndCheckedAgainstItsChecksum)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Book.xlsx"));
    struct Case {
        const char *what;
        QList<velmotest::ZipPart> parts;
        QByteArray from, to; // one byte changed in the stored package
        QString damagedPart; // empty: the package is whole
        bool cutShort;
    };
    const QByteArray types = "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    const QByteArray workbook = "<workbook><sheets><sheet name=\"Sales\"/></sheets></workbook>";
    const velmotest::ZipPart rels{"_rels/.rels", "<Relationships/>"};
    const Case cases[] = {
        {"whole", {{"[Content_Types].xml", types}, rels, {"xl/workbook.xml", workbook}}, {}, {}, {}, false},
        {"an XML part whose document ends early", {{"[Content_Types].xml", types}, rels, {"xl/workbook.xml", "<workbook><sheets>"}},
         {}, {}, "xl/workbook.xml", true},
        {"one byte of an XML part changed", {{"[Content_Types].xml", types}, rels, {"xl/workbook.xml", workbook}},
         "Sales", "Salez", "xl/workbook.xml", false},
        {"one byte of another part changed", {{"[Content_Types].xml", types}, rels, {"xl/media/image1.png", "PICTURE"}},
         "PICTURE", "PICTURF", "xl/media/image1.png", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(velmotest::writeZipParts(path, c.parts, true));
        if (!c.from.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            ASSERT_EQ(bytes.count(c.from), 1);
            file.seek(0);
            file.write(bytes.replace(c.from, c.to));
        }
        const std::optional<XlsxPackageCheck::Damage> damage = XlsxPackageCheck::check(path);
        if (c.damagedPart.isEmpty()) {
            EXPECT_FALSE(damage) << damage->detail.toStdString();
            continue;
        }
        ASSERT_TRUE(damage);
        EXPECT_EQ(damage->part, c.damagedPart);
        EXPECT_EQ(damage->cutShort, c.cutShort) << damage->detail.toStdString();
        EXPECT_TRUE(damage->detail.contains(c.damagedPart)) << damage->detail.toStdString();
    }
}
