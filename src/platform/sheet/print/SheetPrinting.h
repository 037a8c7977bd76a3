#pragma once

#include "HeaderFooterText.h"
#include "SheetPaginator.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace sheet {

class F1Book;

// Printing and previewing a control's current sheet: the printer each control
// uses (chosen in its print setup), printing through the print dialog or
// without one, the preview window, the page and print setup dialogs and the
// drawing of one page into any painter. Every dialog runs through
// ui::PromptService::execDialog. Without a printer (a machine with none, a
// test) pages go to a PDF file: setPdfOutput() names it, else the user's
// documents folder receives "<document name>.pdf" (the name setDocumentNamer
// gives, else the printer's docName, else the sheet's name), numbered " (2)"
// and on beside an earlier one. The print dialogs propose such a file, in the
// folder setFileFolder gives (the program's project folder), for printing to
// a file. A print never replaces a file without asking (Yes replaces it, No
// prints nothing), except in the dialog where the user just chose it, which
// asked itself. A PDF file is written through the atomic writer: a print
// that could not be written whole throws a SheetError naming the file and
// the reason, and leaves a file already there as it was.
class SheetPrinting {
public:
    static void setPdfOutput(const QString &path);
    static QString pdfOutput();
    // The name of what a control prints (the program's form), for the
    // files its prints go to; "" (or no function) keeps the printer's or
    // the sheet's name.
    static void setDocumentNamer(std::function<QString(const F1Book &)> namer);
    // Where the print dialogs propose a file; "" (or no function) proposes
    // one in the documents folder.
    static void setFileFolder(std::function<QString()> folder);
    // The PDF file the last filePrint wrote for want of a printer; "" when it
    // printed on a printer.
    static QString lastPdf();

    // The printer a control prints on; created on first use.
    static QPrinter &printer(const F1Book &book);
    // The current sheet laid out on the control's printer's paper.
    static PrintLayout layout(const F1Book &book);
    static HeaderFooterContext context(const F1Book &book, int page, int pages);

    // Prints the current sheet; with the print dialog when `showDialog`.
    // False when the user cancelled the dialog or kept a file the print
    // would have replaced; a SheetError when the print failed (lastPdf()
    // is then "").
    static bool filePrint(F1Book &book, bool showDialog);
    // Draws page `page` (from 1) into the painter's rectangle and returns the
    // page count; a page out of range draws nothing.
    static int previewPage(const F1Book &book, QPainter &painter, const QRectF &target, int page);
    // The control's own preview window (modal here).
    static void filePrintPreview(F1Book &book);
    // Page setup of the current sheet; false when cancelled or refused.
    static bool pageSetupDialog(F1Book &book);
    // Printer choice and orientation (the orientation becomes the sheet's
    // PrintLandscape, i.e. SheetOption80); false when cancelled.
    static bool printSetupDialog(F1Book &book);
    // Prints every page of the current sheet on a printer already set up;
    // a SheetError when the printer cannot be used.
    static int printAll(const F1Book &book, QPrinter &printer);
};

} // namespace sheet
