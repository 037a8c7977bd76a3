// A table written into, or deleted from, a workbook the user already has:
// only that table's sheet changes, at the level of the package's parts, and
// what cannot be changed so is refused before anything is written. A sheet
// holding more than a table of the kind holds is not read as if whole.
#include "DaoTestEnvironment.h"
#include "TestErrors.h"
#include "ChildProcess.h"
#include "ZipParts.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldType.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "dao/TableDefs.h"
#include "dao/Workspace.h"
#include "dao/isam/IsamEngine.h"
#include "sheet/xlsx/XlsxPackageCheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace dao;
using velmotest::ZipPart;

namespace {

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray kTypes = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// The user's workbook: a sheet "Big" with a comment on A1 and, when
// `beyond`, 70,000 rows and a cell at XFD1, more than the program's reader
// keeps of a sheet (else 2 rows); and a sheet "Small" with a name of its
// own. `smallFormula` goes into Small's B1, `names` among the defined names,
// `smallTail` after Small's cells.
QList<ZipPart> usersWorkbook(bool beyond, const QByteArray &smallFormula = QByteArray(),
                             const QByteArray &names = QByteArray(), const QByteArray &smallTail = QByteArray())
{
    QByteArray big = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" + kMain
                     + "\" xmlns:r=\"" + kRel + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>N</t>"
                       "</is></c>" + (beyond ? "<c r=\"XFD1\"><v>16384</v></c>" : "") + "</row>";
    for (int r = 2; r <= (beyond ? 70001 : 3); ++r)
        big += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>"
               + QByteArray::number(r) + "</v></c></row>";
    big += "</sheetData><legacyDrawing r:id=\"rId2\"/></worksheet>";
    QByteArray small = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" + kMain
                       + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>X</t></is></c>";
    if (!smallFormula.isEmpty())
        small += "<c r=\"B1\"><f>" + smallFormula + "</f><v>0</v></c>";
    small += "</row><row r=\"2\"><c r=\"A2\"><v>1.5</v></c></row></sheetData>" + smallTail + "</worksheet>";
    return {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + kTypes + "sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + kTypes + "worksheet+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" + kTypes + "worksheet+xml\"/>"
         "<Override PartName=\"/xl/comments1.xml\" ContentType=\"" + kTypes + "comments+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + kTypes + "styles+xml\"/>"
         "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"" + kMain
             + "\" xmlns:r=\"" + kRel + "\"><bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
               "<sheet name=\"Big\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Small\" sheetId=\"2\" r:id=\"rId2\"/>"
               "</sheets><definedNames><definedName name=\"Top\" localSheetId=\"1\">Small!$A$1</definedName>"
             + names + "</definedNames></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), big},
        {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/comments\" Target=\"../comments1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + kRel + "/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/comments1.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<comments xmlns=\"" + kMain
             + "\"><authors><author>Ann</author></authors><commentList><comment ref=\"A1\" authorId=\"0\"><text><r>"
               "<t>Counted by hand</t></r></text></comment></commentList></comments>"},
        {QStringLiteral("xl/drawings/vmlDrawing1.vml"),
         "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
         "<v:shape type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"><x:Row>0</x:Row><x:Column>0</x:Column>"
         "</x:ClientData></v:shape></xml>"},
        {QStringLiteral("xl/worksheets/sheet2.xml"), small},
        {QStringLiteral("xl/styles.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"" + kMain
             + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
               "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
               "<borders count=\"1\"><border/></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
               "</styleSheet>"},
    };
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The error an action raises (number and text); number 0 when it succeeds.
std::pair<int, QString> errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const dao::Error &e) {
        return {e.number(), e.description()};
    }
    return {0, QString()};
}

class ExcelWorkbookParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = DBEngine::instance().workspaces(0)->createDatabase(m_dir.filePath(QStringLiteral("main.db")), QString());
        m_db->execute(QStringLiteral("CREATE TABLE Src (L INTEGER, T VARCHAR(50), DT DATETIME)"));
        m_db->execute(QStringLiteral("INSERT INTO Src VALUES (7, 'seven <&>', '2024-01-15 10:30:00')"));
        m_db->execute(QStringLiteral("INSERT INTO Src VALUES (8, ' eight ', '2024-02-29 00:00:00')"));
    }
    void TearDown() override { DBEngine::reset(); }

    QString book() const { return m_dir.filePath(QStringLiteral("book.xlsx")); }
    void makeBook(const QList<ZipPart> &parts) { ASSERT_TRUE(velmotest::writeZipParts(book(), parts)); }
    std::shared_ptr<Database> openBook() const
    {
        return DBEngine::instance().workspaces(0)->openDatabase(book(), 0, false, QStringLiteral("Excel 8.0;"));
    }
    // What a second implementation (openpyxl) finds: the sheets' names.
    static QString openpyxlSheets(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys\nprint(','.join(openpyxl.load_workbook("
                                                      "sys.argv[1], read_only=True).sheetnames))"),
                 path});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<Database> m_db;
};

} // namespace

// The export adds the table's sheet part and its entries in the workbook,
// its relationships and the content types; every other part keeps its bytes,
// with all the reader would not have kept (rows past 65,536, XFD1, the
// comment). Deleting the table again gives back the parts as they were.
TEST_F(ExcelWorkbookParts, AnExportIntoAWorkbookChangesOnlyItsOwnSheet)
{
    makeBook(usersWorkbook(true));
    const QMap<QString, QByteArray> before = velmotest::readZipParts(book());
    m_db->execute(QStringLiteral("select L, T into [Excel 8.0;database=%1].Temp FROM Src").arg(book()));

    const QMap<QString, QByteArray> after = velmotest::readZipParts(book());
    const QStringList edited = {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"),
                                QStringLiteral("xl/_rels/workbook.xml.rels")};
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(after.contains(it.key()));
        if (!edited.contains(it.key())) {
            EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(after.contains(QStringLiteral("xl/worksheets/sheet3.xml")));
    EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Big,Small,Temp"));

    auto rs = openBook()->openRecordset(QStringLiteral("Temp"));
    EXPECT_EQ(rs->fields()->item(QStringLiteral("L"))->value().toDouble(), 7);
    EXPECT_EQ(rs->fields()->item(QStringLiteral("T"))->value().toString(), QStringLiteral("seven <&>"));
    rs->moveNext();
    EXPECT_EQ(rs->fields()->item(QStringLiteral("T"))->value().toString(), QStringLiteral(" eight "));
    rs->close();

    openBook()->tableDefs()->deleteTable(QStringLiteral("Temp"));
    EXPECT_EQ(velmotest::readZipParts(book()), before);
}

// Dates need a date format: the styles gain the formats the sheet uses,
// after every format the workbook had, and the dates come back as dates.
TEST_F(ExcelWorkbookParts, DatesExportedIntoAWorkbookComeBackAsDates)
{
    makeBook(usersWorkbook(true));
    const QMap<QString, QByteArray> before = velmotest::readZipParts(book());
    m_db->execute(QStringLiteral("select DT into [Excel 8.0;database=%1].Dates FROM Src").arg(book()));
    const QMap<QString, QByteArray> after = velmotest::readZipParts(book());
    EXPECT_EQ(after.value(QStringLiteral("xl/worksheets/sheet1.xml")), before.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    const QByteArray styles = after.value(QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"))
        << styles.toStdString();
    EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Big,Small,Dates"));
    auto rs = openBook()->openRecordset(QStringLiteral("Dates"));
    EXPECT_EQ(rs->fields()->item(0)->type(), FieldType::Date);
    EXPECT_EQ(rs->fields()->item(0)->value().toDateTime(), QDateTime(QDate(2024, 1, 15), QTime(10, 30)));
    rs->moveNext();
    EXPECT_EQ(rs->fields()->item(0)->value().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

// Deleting a sheet takes its parts along (its comments, its drawing) and
// moves the later sheets' own names and the active tab up one; what refers
// to it from elsewhere refuses the deletion, naming the file and the
// referrer, and the file stays as it was.
TEST_F(ExcelWorkbookParts, DeletingASheetTakesItsPartsOrIsRefused)
{
    makeBook(usersWorkbook(false));
    const QMap<QString, QByteArray> before = velmotest::readZipParts(book());
    openBook()->tableDefs()->deleteTable(QStringLiteral("Big"));
    const QMap<QString, QByteArray> after = velmotest::readZipParts(book());
    EXPECT_EQ(after.keys(), QStringList({QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                                         QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/styles.xml"),
                                         QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/worksheets/sheet2.xml")}));
    for (const QString &kept : {QStringLiteral("_rels/.rels"), QStringLiteral("xl/styles.xml"), QStringLiteral("xl/worksheets/sheet2.xml")})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept.toStdString();
    const QByteArray workbook = after.value(QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains("<workbookView activeTab=\"0\"/>")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("<sheets><sheet name=\"Small\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"));
    EXPECT_TRUE(workbook.contains("<definedName name=\"Top\" localSheetId=\"0\">Small!$A$1</definedName>"));
    EXPECT_FALSE(after.value(QStringLiteral("[Content_Types].xml")).contains("comments"));
    EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Small"));

    struct Case {
        const char *name;
        QByteArray formula, names, smallTail;
        QList<ZipPart> extra;
        const char *referrer;
    };
    const QList<ZipPart> pivotCache{
        {QStringLiteral("xl/pivotCache/pivotCacheDefinition1.xml"),
         "<pivotCacheDefinition xmlns=\"" + kMain + "\"><cacheSource type=\"worksheet\">"
         "<worksheetSource ref=\"A1:A3\" sheet=\"Big\"/></cacheSource></pivotCacheDefinition>"}};
    const Case cases[] = {
        {"a formula", "SUM(Big!A2:A70001)", {}, {}, {}, "the sheet 'Small'"},
        {"a quoted 3-D reference", "SUM('big:Small'!A1)", {}, {}, {}, "the sheet 'Small'"},
        {"a name spelled with a character reference", "SUM(&#66;ig!A2:A3)", {}, {}, {}, "the sheet 'Small'"},
        {"a defined name", {}, "<definedName name=\"All\">Big!$A:$A</definedName>", {}, {}, "the defined name 'All'"},
        {"a hyperlink to a place in the sheet", {}, {},
         "<hyperlinks><hyperlink ref=\"A1\" location=\"'Big'!A2\" display=\"Counts\"/></hyperlinks>", {},
         "the sheet 'Small'"},
        {"a pivot cache's source", {}, {}, {}, pivotCache, "the part 'xl/pivotCache/pivotCacheDefinition1.xml'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeBook(usersWorkbook(false, c.formula, c.names, c.smallTail) + c.extra);
        const QByteArray file = fileBytes(book());
        const auto [number, text] = errorOf([&] { openBook()->tableDefs()->deleteTable(QStringLiteral("Big")); });
        EXPECT_EQ(number, 3219);
        EXPECT_TRUE(text.contains(book())) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.referrer))) << text.toStdString();
        EXPECT_EQ(fileBytes(book()), file);
    }
    // A name of another workbook's sheet of that name is no reference to this one.
    makeBook(usersWorkbook(false, "[1]Big!A1"));
    openBook()->tableDefs()->deleteTable(QStringLiteral("Big"));
    EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Small"));
}

// A sheet's relationships may name any part as their target, the package's
// own parts and other relationships parts among them: deleting the sheet
// takes its part and its relationships part and nothing else. And a package
// left without its content types or its own relationships is never taken as
// written.
TEST_F(ExcelWorkbookParts, DeletingASheetKeepsThePackagesOwnParts)
{
    for (const char *target : {"../../[Content_Types].xml", "../../_rels/.rels", "_rels/sheet1.xml.rels",
                               "../_rels/workbook.xml.rels"}) {
        SCOPED_TRACE(target);
        QList<ZipPart> parts = usersWorkbook(false);
        parts.append({QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + kRel + "/customXml\" Target=\"" + target + "\"/>"
                      "</Relationships>"});
        makeBook(parts);
        QStringList expected = velmotest::readZipParts(book()).keys();
        expected.removeOne(QStringLiteral("xl/worksheets/sheet2.xml"));
        expected.removeOne(QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"));
        openBook()->tableDefs()->deleteTable(QStringLiteral("Small"));
        EXPECT_EQ(velmotest::readZipParts(book()).keys(), expected);
        EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Big"));
    }

    for (const QString &missing : {QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels")}) {
        QList<ZipPart> parts = usersWorkbook(false);
        parts.removeIf([&](const ZipPart &p) { return p.first == missing; });
        makeBook(parts);
        const std::optional<sheet::XlsxPackageCheck::Damage> damage = sheet::XlsxPackageCheck::check(book());
        ASSERT_TRUE(damage.has_value());
        EXPECT_EQ(damage->detail, QStringLiteral("the package has no part '%1'").arg(missing));
    }
}

// A table the workbook holds is replaced in one write of the package: its
// sheet keeps its place, name and part, so that the other sheet's formula
// still counts it, and takes the new cells; what only the old cells reached
// (the comment and its drawing) goes. A write stopped by the disk leaves the
// workbook as it was and says so as a write's failure.
TEST_F(ExcelWorkbookParts, ReplacingATableKeepsItsSheetInOneWrite)
{
    makeBook(usersWorkbook(false, "COUNTA(Big!A1:A1000)"));
    const QMap<QString, QByteArray> before = velmotest::readZipParts(book());
    const QString replacing = QStringLiteral("select L, T into [Excel 8.0;database=%1].Big FROM Src").arg(book());
    EXPECT_EQ(errorOf([&] { m_db->execute(replacing); }).first, 3010);

    // Text that does not compress: the new package is larger than the old one.
    QString noise;
    for (quint32 x = 1; noise.size() < 8000;) {
        x = x * 1103515245u + 12345u;
        noise += QChar(u'a' + int((x >> 16) % 26));
    }
    m_db->execute(QStringLiteral("UPDATE Src SET T = '%1' WHERE L = 8").arg(noise));
    // The limit stops the copy of the old package, or the new one past it.
    const qint64 size = fileBytes(book()).size();
    for (const qint64 allowed : {size / 2, size + 1024}) {
        SCOPED_TRACE(allowed);
        std::pair<int, QString> error;
        {
            FileSizeLimit limit{rlim_t(allowed)};
            error = errorOf([&] { isam::IsamEngine::transferReplacing(*m_db, replacing); });
        }
        EXPECT_EQ(error.first, 3043);
        EXPECT_TRUE(error.second.startsWith(
            QStringLiteral("Disk or network error.\nThe file '%1' cannot be written: ").arg(book())))
            << error.second.toStdString();
        EXPECT_TRUE(error.second.contains(QLatin1String("File too large"))) << error.second.toStdString();
        EXPECT_EQ(velmotest::readZipParts(book()), before);
    }

    isam::IsamEngine::transferReplacing(*m_db, replacing);
    const QMap<QString, QByteArray> after = velmotest::readZipParts(book());
    QStringList expected = before.keys();
    for (const char *gone : {"xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/worksheets/_rels/sheet1.xml.rels"})
        expected.removeOne(QLatin1String(gone));
    EXPECT_EQ(after.keys(), expected);
    for (const char *kept : {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet2.xml", "xl/styles.xml"})
        EXPECT_EQ(after.value(QLatin1String(kept)), before.value(QLatin1String(kept))) << kept;
    EXPECT_FALSE(after.value(QStringLiteral("[Content_Types].xml")).contains("comments"));
    EXPECT_EQ(openpyxlSheets(book()), QStringLiteral("Big,Small"));
    auto rs = openBook()->openRecordset(QStringLiteral("Big"));
    EXPECT_EQ(rs->fields()->item(QStringLiteral("L"))->value().toDouble(), 7);
    rs->moveNext();
    EXPECT_EQ(rs->fields()->item(QStringLiteral("T"))->value().toString(), noise);
}

// An old binary workbook could only be written anew with its values: a
// table written into it or deleted from it is refused, naming the file, and
// the file stays as it was.
TEST_F(ExcelWorkbookParts, AnOldBinaryWorkbookIsNotRewritten)
{
    QFile old(book());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    old.close();
    const QByteArray file = fileBytes(book());
    const auto [number, text] =
        errorOf([&] { m_db->execute(QStringLiteral("select L into [Excel 8.0;database=%1].Temp FROM Src").arg(book())); });
    EXPECT_EQ(number, 3027);
    EXPECT_TRUE(text.contains(book())) << text.toStdString();
    EXPECT_EQ(fileBytes(book()), file);
}

// A workbook whose parts would take more memory than a change may hold
// (200 000 defined names) is refused as its workbook part is read, and
// stays as it was.
TEST_F(ExcelWorkbookParts, AWorkbookTooLargeToChangeIsRefusedAsItIsRead)
{
    QByteArray names;
    for (int i = 0; i < 200000; ++i)
        names += "<definedName name=\"N" + QByteArray::number(i) + "\">Small!$A$1</definedName>";
    makeBook(usersWorkbook(false, {}, names));
    const QByteArray file = fileBytes(book());
    const auto [number, text] =
        errorOf([&] { m_db->execute(QStringLiteral("select L into [Excel 8.0;database=%1].Temp FROM Src").arg(book())); });
    EXPECT_EQ(number, 3343);
    EXPECT_TRUE(text.contains(QLatin1String("would take more than the 128 MiB a change of the workbook may hold"))) << text.toStdString();
    EXPECT_EQ(fileBytes(book()), file);
}

// A FIFO in the workbook's place is refused at once, as the read refuses it,
// never opened (the open would wait for a writer for ever).
TEST_F(ExcelWorkbookParts, AFifoInTheWorkbooksPlaceIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(book()).constData(), 0600), 0);
    const auto [number, text] =
        errorOf([&] { m_db->execute(QStringLiteral("select L into [Excel 8.0;database=%1].Temp FROM Src").arg(book())); });
    EXPECT_EQ(number, 3044);
    EXPECT_TRUE(text.contains(QStringLiteral("The file '%1' cannot be read: not a regular file.").arg(book())))
        << text.toStdString();
}

// A sheet holding cells past row 65,536 or column IV is not read as a table
// cut short: the read raises an error naming the file, the sheet and the
// count, and the workbook's other sheets are still read.
TEST_F(ExcelWorkbookParts, ASheetBeyondWhatATableHoldsIsNotReadInPart)
{
    makeBook(usersWorkbook(true));
    const auto [number, text] = errorOf(
        [&] { m_db->execute(QStringLiteral("select * into FromBig from [Excel 8.0;database=%1].Big").arg(book())); });
    EXPECT_EQ(number, 3274);
    EXPECT_TRUE(text.contains(QStringLiteral("The sheet 'Big' of the workbook '%1' has 4466 cells beyond row 65536 "
                                             "or column IV").arg(book())))
        << text.toStdString();
    EXPECT_EQ(daoErrorOf([&] { m_db->openRecordset(QStringLiteral("FromBig")); }), 3078);
    m_db->execute(QStringLiteral("select * into FromSmall from [Excel 8.0;database=%1].Small").arg(book()));
    EXPECT_DOUBLE_EQ(m_db->openRecordset(QStringLiteral("FromSmall"))->fields()->item(0)->value().toDouble(), 1.5);
}
