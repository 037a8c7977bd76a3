#include "SheetFileTypes.h"

#include "SheetError.h"
#include "html/HtmlWriter.h"
#include "fileio/InputFile.h"
#include "xlsx/XlsReader.h"
#include "xlsx/XlsxReader.h"
#include "xlsx/XlsxWriter.h"

#include <QFile>

namespace sheet {

namespace {
std::function<void(int)> &readProgress()
{
    static std::function<void(int)> progress;
    return progress;
}
} // namespace

SheetFileTypes::ReadProgress::ReadProgress(std::function<void(int)> progress) : m_former(std::move(readProgress()))
{
    readProgress() = std::move(progress);
}

SheetFileTypes::ReadProgress::~ReadProgress()
{
    readProgress() = std::move(m_former);
}

XlsxReader::Report SheetFileTypes::readExcel(Workbook &book, const QString &path, int sheets)
{
    QString reason;
    QFile file(path);
    if (!fileio::InputFile::check(path, fileio::InputFile::ArchiveLimit, &reason) || !file.open(QIODevice::ReadOnly))
        throw SheetError(SheetError::FileError, QStringLiteral("The file '%1' cannot be read: %2.")
                                                    .arg(path, reason.isEmpty() ? file.errorString() : reason));
    const QByteArray magic = file.read(4);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return XlsxReader::read(book, path, XlsxReader::Options{readProgress(), sheets});
    if (magic == QByteArray("\xD0\xCF\x11\xE0", 4)) {
        // An old workbook's sheets end where the control's do.
        XlsReader::read(book, path);
        return {};
    }
    throw SheetError(SheetError::BadImage, QStringLiteral("'%1' is not an Excel workbook.").arg(path));
}

SheetFileTypes::Handlers SheetFileTypes::standardHandlers()
{
    Handlers h;
    h.insert(Excel, {[](Workbook &book, const QString &path) { readExcel(book, path); },
                     [](const Workbook &book, int, const QString &path) { XlsxWriter::write(book, path); }});
    h.insert(HtmlWithFormats, {nullptr, [](const Workbook &book, int sheetNo, const QString &path) {
                                   HtmlWriter::write(book, sheetNo, path, true);
                               }});
    h.insert(HtmlDataOnly, {nullptr, [](const Workbook &book, int sheetNo, const QString &path) {
                                HtmlWriter::write(book, sheetNo, path, false);
                            }});
    return h;
}

} // namespace sheet
