// A small table deleted from, and a small table exported into, a workbook
// whose other sheet is a large part (about 107 MB of sheet XML, numbers and
// formulas that name no other sheet): TableDefs.Delete "Small" and SELECT …
// INTO [Excel 8.0;database=…].Temp (the workbook opened as a database
// beforehand, untimed, for the delete). Each case runs in a process of its own
// (this program with --delete or --export), so its peak resident memory is
// its own; the workbook is made by Python's zipfile, written in pieces.
// Anchor: inflating every part of the same package once (libzip, nothing
// parsed), the least any look at the big part costs.
// Goals: each case within 4 x the anchor (the package is copied, the big
// part scanned once for the sheet's name and read back against its CRC,
// never parsed) and 64 MB above the start at most.

#include "../BenchSupport.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/TableDefs.h"
#include "dao/Workspace.h"
#include "dynlib/ZipApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char *const kMaker = R"(
import sys, zipfile
path, rows = sys.argv[1], int(sys.argv[2])
main = b'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = b'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
kind = b'application/vnd.openxmlformats-officedocument.spreadsheetml.'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', b'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="' + kind + b'sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + kind + b'worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="' + kind + b'worksheet+xml"/></Types>')
    z.writestr('_rels/.rels', b'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="' + rel + b'/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', b'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="' + main + b'" xmlns:r="' + rel + b'"><sheets><sheet name="Big" sheetId="1" r:id="rId1"/><sheet name="Small" sheetId="2" r:id="rId2"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', b'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="' + rel + b'/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="' + rel + b'/worksheet" Target="worksheets/sheet2.xml"/></Relationships>')
    with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as part:
        part.write(b'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="' + main + b'"><sheetData>')
        for start in range(1, rows + 1, 10000):
            piece = []
            for r in range(start, min(start + 10000, rows + 1)):
                n = b'%d' % r
                piece.append(b'<row r="' + n + b'"><c r="A' + n + b'"><v>' + n + b'</v></c><c r="B' + n + b'"><v>' + n + b'.25</v></c><c r="C' + n + b'"><f>A' + n + b'*B' + n + b'</f><v>0</v></c></row>')
            part.write(b''.join(piece))
        part.write(b'</sheetData></worksheet>')
    z.writestr('xl/worksheets/sheet2.xml', b'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="' + main + b'"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>N</t></is></c></row><row r="2"><c r="A2"><v>1</v></c></row><row r="3"><c r="A3"><v>2</v></c></row></sheetData></worksheet>')
)";

// Every part of the package inflated once, nothing kept: milliseconds.
double inflateAll(const QString &path)
{
    const auto &zip = dynlib::zipApi();
    return bench::millis([&] {
        int error = 0;
        zip_t *archive = zip.zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!archive)
            return;
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (zip_int64_t i = 0; i < zip.zip_get_num_entries(archive, 0); ++i) {
            zip_file_t *file = zip.zip_fopen_index(archive, zip_uint64_t(i), 0);
            while (file && zip.zip_fread(file, piece.data(), zip_uint64_t(piece.size())) > 0) {
            }
            if (file)
                zip.zip_fclose(file);
        }
        zip.zip_discard(archive);
    });
}

// The child: one case on the workbook at path; prints "ms|MB at start|peak MB|outcome".
int runCase(const QString &which, const QString &path)
{
    const double start = bench::residentMegabytes();
    QString outcome = QStringLiteral("done");
    QTemporaryDir dir;
    auto &engine = dao::DBEngine::instance();
    std::shared_ptr<dao::Database> source;
    if (which == QLatin1String("--export")) {
        source = engine.workspaces(0)->createDatabase(dir.filePath(QStringLiteral("src.db")), QString());
        source->execute(QStringLiteral("CREATE TABLE Src (L INTEGER, T VARCHAR(20))"));
        source->execute(QStringLiteral("INSERT INTO Src VALUES (1, 'one')"));
        source->execute(QStringLiteral("INSERT INTO Src VALUES (2, 'two')"));
    }
    // The workbook opened as a database beforehand, untimed: the delete is
    // what a script's TableDefs.Delete costs.
    std::shared_ptr<dao::Database> book;
    try {
        if (!source)
            book = engine.workspaces(0)->openDatabase(path, 0, false, QStringLiteral("Excel 8.0;"));
    } catch (const std::exception &e) {
        outcome = QString::fromLocal8Bit(e.what()).simplified();
    }
    const double ms = bench::millis([&] {
        try {
            if (source)
                source->execute(QStringLiteral("SELECT L, T INTO [Excel 8.0;database=%1].Temp FROM Src").arg(path));
            else if (book)
                book->tableDefs()->deleteTable(QStringLiteral("Small"));
        } catch (const std::exception &e) {
            outcome = QString::fromLocal8Bit(e.what()).simplified();
        }
    });
    std::printf("%.1f|%.1f|%.1f|%s\n", ms, start, bench::peakMegabytes(), qPrintable(outcome));
    std::fflush(stdout);
    dao::DBEngine::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3)
        return runCase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.xlsx"));
    const int rows = 1100000; // about 107 MB of sheet XML
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QString::fromLatin1(kMaker), made, QString::number(rows)})
        != 0) {
        std::printf("the workbook could not be made\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    bool ok = true;
    for (const char *which : {"--delete", "--export"}) {
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QFile::remove(path);
        QFile::copy(made, path);
        const double anchor = inflateAll(path);
        QProcess child;
        child.start(self, {QString::fromLatin1(which), path});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('|');
        if (f.size() < 4) {
            std::printf("%s: the child failed\n", which);
            ok = false;
            continue;
        }
        const double ms = f[0].toDouble(), startMb = f[1].toDouble(), peakMb = f[2].toDouble();
        std::printf("%s: %.0f ms (inflating the parts: %.0f ms), start %.1f MB, peak %.1f MB: %s\n", which, ms, anchor,
                    startMb, peakMb, f[3].constData());
        const QByteArray what = QByteArray(which + 2) + " beside a 107 MB sheet part";
        ok &= f[3] == "done";
        ok &= bench::result(what.constData(), "inflating the package's parts once", ms / anchor, 4);
        ok &= bench::result((what + ", memory above the start").constData(), "a memory limit", peakMb - startMb, 64,
                            " MB");
    }
    return ok ? 0 : 1;
}
