// A small table deleted from, and a small table exported into, a workbook
// whose other sheet is a large part (about 107 MB of sheet XML, numbers and
// formulas that name no other sheet): TableDefs.Delete "Small" and SELECT …
// INTO [Excel 8.0;database=…].Temp (the workbook opened as a database
// beforehand, untimed, for the delete). Each case runs in a process of its own
// (this program with --delete or --export), so its peak resident memory is
// its own; the workbook is made by Python's zipfile, written in pieces.
// Anchor: inflating every part of the same package once (libzip, nothing
// parsed), the least any look at the big part costs.
// And a 3-row table exported into a workbook of 400 000 defined names: the
// parts a change reads are held against one budget (128 MiB), so that one
// is refused as its workbook part is read (--names runs it alone).
// Goals: each case within 6 x the anchor (the package is copied, the big
// part inflated twice, to be scanned for the sheet's name and to be read
// back against its CRC, and never parsed) and 64 MB above the start at most; the refusal within two
// seconds (the workbook part is read once and parsed up to the budget) and
// the budget and 64 MB above the start.

#include "../BenchSupport.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/TableDefs.h"
#include "dao/Workspace.h"
#include "dynlib/ZipApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

namespace {

const char *const kMaker = R"(
import sys, zipfile
path, rows, names = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
main = b'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = b'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
kind = b'application/vnd.openxmlformats-officedocument.spreadsheetml.'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', b'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="' + kind + b'sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + kind + b'worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="' + kind + b'worksheet+xml"/></Types>')
    z.writestr('_rels/.rels', b'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="' + rel + b'/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', b'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="' + main + b'" xmlns:r="' + rel + b'"><sheets><sheet name="Big" sheetId="1" r:id="rId1"/><sheet name="Small" sheetId="2" r:id="rId2"/></sheets><definedNames>' + b''.join(b'<definedName name="N%d">Small!$A$1</definedName>' % i for i in range(names)) + b'</definedNames></workbook>')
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
    if (argc == 3 && qstrcmp(argv[1], "--names") != 0)
        return runCase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    // The big sheet's workbook; a workbook of 400 000 defined names.
    const QString big = dir.filePath(QStringLiteral("big.xlsx"));
    const QString named = dir.filePath(QStringLiteral("named.xlsx"));
    const bool namesOnly = argc > 1 && qstrcmp(argv[1], "--names") == 0;
    for (const auto &[made, rows, names] : {std::tuple{big, 1100000, 0}, std::tuple{named, 3, 400000}}) {
        if (namesOnly && made == big)
            continue;
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QString::fromLatin1(kMaker), made, QString::number(rows),
                               QString::number(names)})
            != 0) {
            std::printf("the workbook could not be made\n");
            return 1;
        }
    }
    const QString self = QCoreApplication::applicationFilePath();
    bool ok = true;
    const struct {
        const char *which;
        QString made;
        const char *what;
        bool refused; // its outcome: refused, with the budget's reason
    } cases[] = {
        {"--delete", big, "delete beside a 107 MB sheet part", false},
        {"--export", big, "export beside a 107 MB sheet part", false},
        {"--export", named, "export into a workbook of 400 000 defined names", true},
    };
    for (const auto &c : cases) {
        if (namesOnly && c.made == big)
            continue;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QFile::remove(path);
        QFile::copy(c.made, path);
        const double anchor = inflateAll(path);
        QProcess child;
        child.start(self, {QString::fromLatin1(c.which), path});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('|');
        if (f.size() < 4) {
            std::printf("%s: the child failed\n", c.what);
            ok = false;
            continue;
        }
        const double ms = f[0].toDouble(), startMb = f[1].toDouble(), peakMb = f[2].toDouble();
        const QByteArray outcome = f.mid(3).join('|');
        std::printf("%s (%.1f MB): %.0f ms (inflating the parts: %.0f ms), start %.1f MB, peak %.1f MB: %s\n", c.what,
                    double(QFileInfo(path).size()) / 1048576.0, ms, anchor, startMb, peakMb, outcome.constData());
        ok &= c.refused ? outcome.contains("MiB a change of the workbook may hold") : outcome == "done";
        if (c.refused)
            ok &= bench::result(c.what, "a time limit", ms, 2000, " ms");
        else
            ok &= bench::result(c.what, "inflating the package's parts once", ms / anchor, 6);
        ok &= bench::result((QByteArray(c.what) + ", memory above the start").constData(),
                            c.refused ? "the change's budget (128 MiB) and 64 MB" : "a memory limit", peakMb - startMb,
                            c.refused ? 192 : 64, " MB");
    }
    return ok ? 0 : 1;
}
