#pragma once

#include "core/PrintService.h"

#include <QPointer>

#include <memory>

class frmPrintPreview;
namespace sheet {
class F1Book;
}

// Prints and previews what the main window shows: the run sheet (with the
// project's default page header and footer, the print area of a range
// selection, the form's print events and its choice to leave the sheet
// objects out), the design sheet, or the code editor's script laid out one
// line per row. The run sheet is previewed in the program's own window.
class clsPrint : public PrintService {
public:
    clsPrint();
    ~clsPrint() override;

    int16_t TotalPages = 0;
    int16_t CurentPage = 0;
    // True while printing or a print preview runs.
    bool Printed = false;

    bool isPrinting() const override { return Printed; }

    void PrintAll(bool ShowDlg = false);
    void PreviewAll();
    // Opens the preview window at page 1.
    void PreviewShow();
    // Places the preview window over the main window and draws page CurentPage.
    void PreviewRefresh();
    // Draws page CurentPage into the preview window as it is now sized: the
    // window manager may give the window less room than the main window's.
    void drawPreviewPage();
    // Lays the code editor's text (its selected lines, or all) out on the
    // scratch sheet.
    void ScriptToPrint();

    // The preview window's buttons.
    void NextPage();
    void PrevPage();
    void SetupPage();

    frmPrintPreview *previewWindow() const;
    // The preview window is going: a new preview makes a new one.
    void previewClosed(frmPrintPreview *window);
    // The off-screen sheet a script is laid out on before it prints.
    sheet::F1Book &scratchSheet();
    // What a sheet's print is named after: the shown form (its caption,
    // else its name), or the script the scratch sheet holds.
    QString documentName(const sheet::F1Book &sheet) const;

private:
    enum class Target { None, RunSheet, DesignSheet, Script };
    Target target() const;
    void run(bool print, bool showDialog);
    void printRunSheet(bool print, bool showDialog);
    bool printScript(bool print);
    void closePreview();

    QPointer<frmPrintPreview> m_preview;
    std::unique_ptr<sheet::F1Book> m_scratch;
    // The run sheet's objects are left out of every preview page.
    bool m_previewWithoutObjects = false;
};

namespace Globals {
clsPrint &DocumentPrint();
} // namespace Globals
