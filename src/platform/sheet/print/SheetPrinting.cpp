#include "SheetPrinting.h"

#include "PageSetupDialog.h"
#include "SheetPageRenderer.h"
#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "fileio/AtomicFile.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace sheet {

namespace {

QString &pdfPath()
{
    static QString path;
    return path;
}

QString &lastPdfPath()
{
    static QString path;
    return path;
}

// The files this code chose for each printer, told apart from one the user
// chose in the print dialog.
QHash<const QPrinter *, QString> &chosenFiles()
{
    static QHash<const QPrinter *, QString> all;
    return all;
}

// One printer per control, released with it.
QHash<const F1Book *, std::shared_ptr<QPrinter>> &printers()
{
    static QHash<const F1Book *, std::shared_ptr<QPrinter>> all;
    return all;
}

QString safeFileName(QString name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &ch : name)
        if (forbidden.contains(ch) || ch.unicode() < 32)
            ch = u'_';
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Velmora") : name.left(100);
}

// A file of that name in the folder that is not there yet: "Orders.pdf",
// then "Orders (2).pdf" and on, so that no earlier print is overwritten.
QString freePath(const QDir &folder, const QString &name)
{
    QString path = folder.filePath(name + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return path;
}

std::function<QString(const F1Book &)> &documentNamer()
{
    static std::function<QString(const F1Book &)> namer;
    return namer;
}

// The name a printed file takes: the document's (its form's), else the
// printer's document name, else the sheet's.
QString documentName(const F1Book &book, const QPrinter &printer)
{
    QString document = documentNamer() ? documentNamer()(book).trimmed() : QString();
    if (document.isEmpty())
        document = printer.docName().trimmed();
    return safeFileName(document.isEmpty() ? book.SheetName(book.Sheet()) : document);
}

std::function<QString()> &fileFolder()
{
    static std::function<QString()> folder;
    return folder;
}

// A file the user chose in a print or print setup dialog, not one chosen
// here for want of a printer.
bool userChoseFile(const QPrinter &printer)
{
    return pdfPath().isEmpty() && !printer.outputFileName().isEmpty()
        && printer.outputFileName() != chosenFiles().value(&printer);
}

// No print replaces a file unasked: the dialog in which the user has just
// chosen the file asked; any other print asks here, as the program's other
// overwrite question does (information icon). No prints nothing.
bool mayReplace(const F1Book &book, const QPrinter &printer)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return true;
    return ui::PromptService::msgBox(QStringLiteral("'") + ui::quoted(QDir::toNativeSeparators(file))
                                         + QStringLiteral("' already exists. Replace it?"),
                                     ui::vbInformation | ui::vbYesNo,
                                     book.AppName().isEmpty() ? QStringLiteral("Velmora") : book.AppName())
        == ui::vbYes;
}

// The dialog's own proposal for printing to a file is the home folder; it
// proposes a new file named after the document in the project's folder
// instead, unless the user chose a file in an earlier dialog.
void proposeFile(QPrintDialog &dialog, const F1Book &book, QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty() && printer.outputFileName() != chosenFiles().value(&printer))
        return;
    // A file chosen for want of a printer is no choice of the user's: the
    // dialog, which shows the printer's file when it has one, shows none.
    chosenFiles().remove(&printer);
    printer.setOutputFileName(QString());
    auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!fileName)
        return;
    QString folder = fileFolder() ? fileFolder()() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    fileName->setText(QDir::toNativeSeparators(freePath(QDir(folder), documentName(book, printer))));
}

// Pages go to a PDF file when there is no printer to print on, or a path is
// set. In the documents folder the file is named after the document (the
// printer's document name, else the sheet's) and never replaces another.
void choosePdfWhenNeeded(const F1Book &book, QPrinter &printer)
{
    if (pdfPath().isEmpty() && !QPrinterInfo::availablePrinters().isEmpty()
        && printer.outputFormat() == QPrinter::NativeFormat)
        return;
    // A file the user chose in the print dialog stays.
    if (printer.outputFormat() == QPrinter::PdfFormat && userChoseFile(printer)) {
        lastPdfPath() = printer.outputFileName();
        return;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString path = pdfPath();
    if (path.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
        path = freePath(QDir(folder), documentName(book, printer));
    }
    printer.setOutputFileName(path);
    chosenFiles().insert(&printer, path);
    lastPdfPath() = path;
}

// The sheet's orientation on the printer; paper twips follow from it.
void applyOrientation(const F1Book &book, QPrinter &printer)
{
    printer.setPageOrientation(book.PrintLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
}

// Paints the pages of the current sheet that the printer's range selects
// onto device: the printer itself, or a PDF writer set up as the printer is.
// The pages painted, or -1 when the device could not be painted on or its
// end failed.
int paintPages(const F1Book &book, const QPrinter &printer, QPagedPaintDevice &device, int resolution)
{
    const QSizeF points = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const PrintLayout lay = SheetPaginator::paginate(book.book(), book.Sheet(), points * 20);
    const SheetPageRenderer renderer(book.book(), book.Sheet(), lay);
    int first = 1, last = lay.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    // Paper twips onto the device's pixels.
    const double toDevice = resolution / 1440.0;
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (printed > 0)
            device.newPage();
        painter.save();
        painter.scale(toDevice, toDevice);
        renderer.paint(painter, page - 1, SheetPrinting::context(book, page, lay.pageCount()));
        painter.restore();
        ++printed;
    }
    return painter.end() ? printed : -1;
}

// Qt's PDF writer does not look at what its writes return: a file it writes
// itself may end short on a full disk while the print counts as done. So the
// pages go to this device, which hands each write to the atomic writer and
// fails from the first write that failed; the file is put in place only
// when every byte and the sync went well.
class AtomicFileDevice : public QIODevice {
public:
    explicit AtomicFileDevice(fileio::AtomicFile &file) : m_file(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override { return m_file.write(data, size) ? size : -1; }

private:
    fileio::AtomicFile &m_file;
};

// Prints to the PDF file path through the atomic writer: a failure names the
// file and the system's reason, and leaves a file already there as it was.
int printToFile(const F1Book &book, const QPrinter &printer, const QString &path)
{
    const QString failure = QStringLiteral("The file '%1' cannot be written: %2.");
    const QString shown = ui::quoted(QDir::toNativeSeparators(path));
    fileio::AtomicFile file(path);
    if (!file.open())
        throw SheetError(SheetError::FileError, failure.arg(shown, file.errorString()));
    int printed = 0;
    {
        AtomicFileDevice device(file);
        QPdfWriter writer(&device);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        printed = paintPages(book, printer, writer, writer.resolution());
    }
    if (printed < 0 || !file.commit()) {
        const QString reason = file.errorString();
        throw SheetError(SheetError::FileError,
                         failure.arg(shown, reason.isEmpty() ? QStringLiteral("the PDF could not be made") : reason));
    }
    return printed;
}

} // namespace

void SheetPrinting::setPdfOutput(const QString &path)
{
    pdfPath() = path;
}

void SheetPrinting::setDocumentNamer(std::function<QString(const F1Book &)> namer)
{
    documentNamer() = std::move(namer);
}

void SheetPrinting::setFileFolder(std::function<QString()> folder)
{
    fileFolder() = std::move(folder);
}

QString SheetPrinting::pdfOutput()
{
    return pdfPath();
}

QString SheetPrinting::lastPdf()
{
    return lastPdfPath();
}

QPrinter &SheetPrinting::printer(const F1Book &book)
{
    auto &all = printers();
    if (auto it = all.constFind(&book); it != all.cend())
        return **it;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    all.insert(&book, printer);
    QObject::connect(&book, &QObject::destroyed, [key = &book, printer = printer.get()] {
        chosenFiles().remove(printer);
        printers().remove(key);
    });
    return *printer;
}

PrintLayout SheetPrinting::layout(const F1Book &book)
{
    QPrinter &p = printer(book);
    applyOrientation(book, p);
    const QSizeF points = p.pageLayout().fullRect(QPageLayout::Point).size();
    return SheetPaginator::paginate(book.book(), book.Sheet(), points * 20);
}

HeaderFooterContext SheetPrinting::context(const F1Book &book, int page, int pages)
{
    HeaderFooterContext c;
    c.page = page;
    c.pages = pages;
    c.sheetName = book.SheetName(book.Sheet());
    c.fileName = book.WorkbookTitle();
    return c;
}

int SheetPrinting::printAll(const F1Book &book, QPrinter &printer)
{
    applyOrientation(book, printer);
    const int printed = paintPages(book, printer, printer, printer.resolution());
    if (printed < 0)
        throw SheetError(SheetError::FileError, QStringLiteral("The printer cannot be used."));
    return printed;
}

bool SheetPrinting::filePrint(F1Book &book, bool showDialog)
{
    QPrinter &p = printer(book);
    applyOrientation(book, p);
    if (showDialog) {
        QPrintDialog dialog(&p, ui::PromptService::parentWidget());
        dialog.setObjectName(QStringLiteral("FilePrint"));
        proposeFile(dialog, book, p);
        if (ui::PromptService::execDialog(&dialog) != QDialog::Accepted)
            return false;
    } else {
        // With the dialog, the copies chosen there stand.
        p.setCopyCount(qMax(1, book.PrintCopies()));
    }
    lastPdfPath().clear();
    const bool choiceJustMade = showDialog && userChoseFile(p);
    choosePdfWhenNeeded(book, p);
    if (!choiceJustMade && !mayReplace(book, p)) {
        lastPdfPath().clear();
        return false;
    }
    // A print that failed names no file as printed.
    struct ForgetUnlessPrinted {
        bool printed = false;
        ~ForgetUnlessPrinted()
        {
            if (!printed)
                lastPdfPath().clear();
        }
    } outcome;
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
        applyOrientation(book, p);
        printToFile(book, p, p.outputFileName());
    } else {
        printAll(book, p);
    }
    outcome.printed = true;
    return true;
}

int SheetPrinting::previewPage(const F1Book &book, QPainter &painter, const QRectF &target, int page)
{
    const PrintLayout lay = layout(book);
    if (page >= 1 && page <= lay.pageCount()) {
        const SheetPageRenderer renderer(book.book(), book.Sheet(), lay);
        renderer.drawPage(painter, target, page - 1, context(book, page, lay.pageCount()));
    }
    return lay.pageCount();
}

void SheetPrinting::filePrintPreview(F1Book &book)
{
    QPrinter &p = printer(book);
    applyOrientation(book, p);
    QPrintPreviewDialog dialog(&p, ui::PromptService::parentWidget());
    dialog.setObjectName(QStringLiteral("FilePrintPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&book](QPrinter *target) { printAll(book, *target); });
    ui::PromptService::execDialog(&dialog);
}

bool SheetPrinting::pageSetupDialog(F1Book &book)
{
    PageSetupDialog dialog(book, ui::PromptService::parentWidget());
    if (ui::PromptService::execDialog(&dialog) != QDialog::Accepted)
        return false;
    QString error;
    if (!dialog.applyTo(book, &error)) {
        ui::PromptService::msgBox(error, ui::vbCritical, book.AppName().isEmpty() ? QStringLiteral("Velmora") : book.AppName());
        return false;
    }
    return true;
}

bool SheetPrinting::printSetupDialog(F1Book &book)
{
    QPrinter &p = printer(book);
    applyOrientation(book, p);
    QPrintDialog dialog(&p, ui::PromptService::parentWidget());
    dialog.setObjectName(QStringLiteral("FilePrintSetupDlg"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    proposeFile(dialog, book, p);
    // A setup dialog: it chooses the printer and its settings for the next
    // print and prints nothing, so its confirming button says so.
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    for (QDialogButtonBox *buttons : dialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *confirm = buttons->button(QDialogButtonBox::Ok))
            confirm->setText(QStringLiteral("OK"));
    if (ui::PromptService::execDialog(&dialog) != QDialog::Accepted)
        return false;
    book.setPrintLandscape(p.pageLayout().orientation() == QPageLayout::Landscape);
    book.setPrintCopies(qMax(1, p.copyCount()));
    return true;
}

} // namespace sheet
