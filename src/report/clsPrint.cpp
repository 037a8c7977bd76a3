/*
 * Sends a print or preview request to the pane that is active and runs it there. Both requests go
 * through run, which raises the printing flag, picks the target and branches to the run sheet, the
 * design grid or the script. The run sheet's preview goes through PreviewShow, PreviewRefresh and
 * drawPreviewPage, which share the page number, the page total and the choice to leave objects
 * out; the other two targets use the sheet's own FilePrintPreview. The steps are mostly wrapped
 * one by one, so a failing step does not keep the closing ones, such as showing the objects again,
 * from running.
 */
#include "clsPrint.h"

#include "frmPrintPreview.h"

#include "core/AppSetting.h"
#include "core/AppSettings.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/DesignView.h"
#include "core/FailureText.h"
#include "core/HostedControls.h"
#include "core/RunView.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "project/ActiveForm.h"
#include "view/SheetProtection.h"

#include "codeedit/CodeEditControl.h"
#include "sheet/F1Book.h"
#include "sheet/print/SheetPrinting.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <optional>

using automation::Variant;

namespace {
// Printed is True for the whole of a print or preview, whatever way it ends.
class PrintingScope {
public:
    // Held by reference, so the flag must outlive the scope; run passes its own object's member.
    explicit PrintingScope(bool &printed) : m_printed(printed) { m_printed = true; }
    ~PrintingScope() { m_printed = false; }

private:
    bool &m_printed;
};

// Swallows whatever the step throws. A throw also skips the rest of that same step, so work that
// must happen regardless needs a call of its own.
template <class Step>
void skipOnError(Step &&step)
{
    try {
        step();
    } catch (...) {
    }
}

// A print that went to a file says where; one that failed says why before
// the printing goes on. The status line never keeps an earlier print's
// "Printed to" over a print that did not happen.
void printAndTell(sheet::F1Book &sheet, bool showDialog)
{
    modCommonFunctions::SetStatusText(QString());
    try {
        // A false result or an empty PDF path leaves the status line blank without any message.
        if (sheet.FilePrint(showDialog) && !sheet::SheetPrinting::lastPdf().isEmpty())
            modCommonFunctions::SetStatusText(QStringLiteral("Printed to ")
                                              + QDir::toNativeSeparators(sheet::SheetPrinting::lastPdf()));
    } catch (...) {
        // The reason has to be read inside the handler, while the exception is still the current
        // one.
        QString reason = FailureText::reasonOf(std::current_exception());
        if (reason.isEmpty())
            reason = QStringLiteral("The sheet could not be printed.");
        ui::PromptService::msgBox(reason, ui::vbCritical, QStringLiteral("Velmora"));
    }
}

// A project setting's text; nothing when it is missing (the store told).
std::optional<QString> projectSetting(const QString &name)
{
    // A missing setting gives nullopt and an empty or Null one gives an empty string;
    // printRunSheet takes both as "no default".
    auto setting = Globals::App().Settings()->Item(Variant(name));
    if (!setting)
        return std::nullopt;
    const Variant value = setting->value();
    return value.isEmpty() || value.isNull() ? QString() : value.toString();
}

// A numeric form setting; a missing one (the store told) counts as 0.
double formSettingNumber(const QString &name)
{
    // A missing setting, a non-numeric value and a thrown error all give 0. Callers compare with
    // 0, so without a PrintObjects setting the objects are left out, and without AllowPageSetup
    // the setup button is disabled.
    try {
        auto setting = Globals::ActiveForm().Settings()->Item(Variant(name));
        if (!setting)
            return 0;
        const Variant value = setting->value();
        return value.isNumeric() ? value.toDouble() : 0;
    } catch (...) {
        return 0;
    }
}

// The run sheet's objects hidden for one drawing, each given back its own
// visibility afterwards.
class ObjectsHidden {
public:
    explicit ObjectsHidden(sheet::F1Book &sheet) : m_sheet(sheet)
    {
        // The loop has no end condition: it is left when one of the calls throws, and the objects
        // gathered until then stay in the list.
        try {
            for (int32_t id = sheet.ObjFirstID();; id = sheet.ObjNextID(id))
                m_shown.emplace_back(id, sheet.ObjVisible(id));
        } catch (...) {
        }
        // Hiding starts only after all states are recorded, and each object is its own step, so
        // one that refuses does not stop the others.
        for (const auto &[id, visible] : m_shown)
            skipOnError([&] { m_sheet.setObjVisible(id, false); });
    }
    ~ObjectsHidden()
    {
        // Gives back the recorded state instead of plain True, so an object that was hidden before
        // stays hidden.
        for (const auto &[id, visible] : m_shown)
            skipOnError([&] { m_sheet.setObjVisible(id, visible); });
    }

private:
    sheet::F1Book &m_sheet;
    std::vector<std::pair<int32_t, bool>> m_shown;
};
} // namespace

clsPrint &Globals::DocumentPrint()
{
    // Built at the first call and kept until the program ends; every caller shares its page
    // numbers and preview window.
    static clsPrint printing;
    return printing;
}

clsPrint::clsPrint() = default;

clsPrint::~clsPrint()
{
    // The window is created without a parent, so it is deleted here. When it has already gone the
    // pointer is null and the delete does nothing.
    delete m_preview.data();
}

frmPrintPreview *clsPrint::previewWindow() const
{
    return m_preview;
}

void clsPrint::previewClosed(frmPrintPreview *window)
{
    // Only the current window is forgotten; a late call from an older window must not drop its
    // successor.
    if (m_preview == window)
        m_preview = nullptr;
}

sheet::F1Book &clsPrint::scratchSheet()
{
    // Made at the first script print and reused after that. documentName recognises a script by
    // this object's address.
    if (!m_scratch)
        m_scratch = std::make_unique<sheet::F1Book>();
    return *m_scratch;
}

clsPrint::Target clsPrint::target() const
{
    // The first active pane wins, in the order run, design, code. None makes run do nothing.
    if (Globals::RunPane().isActive())
        return Target::RunSheet;
    if (Globals::DesignPane().Active())
        return Target::DesignSheet;
    if (Globals::CodePane().Active())
        return Target::Script;
    return Target::None;
}

void clsPrint::PrintAll(bool ShowDlg)
{
    // The dialog flag reaches the run and design sheets only. An open preview is closed
    // afterwards, even when there was nothing to print.
    run(true, ShowDlg);
    closePreview();
}

void clsPrint::PreviewAll()
{
    run(false, false);
}

void clsPrint::run(bool print, bool showDialog)
{
    // Raised before the target is chosen and lowered after the last step, so the form's print
    // events also see isPrinting as true.
    PrintingScope scope(Printed);
    Target chosen = Target::None;
    skipOnError([&] { chosen = target(); });
    switch (chosen) {
    case Target::RunSheet:
        printRunSheet(print, showDialog);
        break;
    case Target::DesignSheet:
        skipOnError([&] {
            sheet::F1Book *design = Globals::DesignPane().Grid();
            if (print)
                printAndTell(*design, showDialog);
            else
                design->FilePrintPreview();
        });
        break;
    case Target::Script:
        // The dialog flag is not passed on: printing a script shows the dialog every time.
        skipOnError([&] { printScript(print); });
        break;
    case Target::None:
        break;
    }
}

void clsPrint::printRunSheet(bool print, bool showDialog)
{
    sheet::F1Book &sheet = Globals::Controls().runSheet();
    skipOnError([&] {
        // The default only fills an empty header. It is written into the sheet and not taken out
        // again after the print.
        const auto header = projectSetting(QStringLiteral("PrintHeader"));
        if (header && !header->isEmpty() && sheet.PrintHeader().isEmpty())
            sheet.setPrintHeader(*header);
    });
    skipOnError([&] {
        const auto footer = projectSetting(QStringLiteral("PrintFooter"));
        if (footer && !footer->isEmpty() && sheet.PrintFooter().isEmpty())
            sheet.setPrintFooter(*footer);
    });
    skipOnError([&] {
        // A colon means a range such as A1:C5. For a single cell the print area is cleared, so
        // that one set by an earlier print does not linger.
        if (sheet.Selection().contains(QLatin1Char(':')))
            sheet.SetPrintAreaFromSelection();
        else
            sheet.setPrintArea(QString());
    });
    bool withoutObjects = false;
    skipOnError([&] {
        withoutObjects = formSettingNumber(QStringLiteral("PrintObjects")) == 0;
        if (withoutObjects)
            modCommonFunctions::HideSheetObjects();
    });
    // The print events cannot stop the printing: their results are not used.
    skipOnError([&] { Globals::ActiveForm().Run(QStringLiteral("Form_BeforePrint")); });
    if (print) {
        skipOnError([&] { printAndTell(sheet, showDialog); });
    } else {
        // Must be set before PreviewShow, which draws the first page at once. Later pages are
        // drawn after the objects have been shown again below, so each drawing has to hide them
        // itself.
        m_previewWithoutObjects = withoutObjects;
        skipOnError([&] { PreviewShow(); });
    }
    skipOnError([&] {
        if (formSettingNumber(QStringLiteral("PrintObjects")) == 0)
            modCommonFunctions::ShowSheetObjects();
    });
    skipOnError([&] { Globals::ActiveForm().Run(QStringLiteral("Form_AfterPrint")); });
    // Comes after Form_AfterPrint, so the program-wide protection state has the last word over
    // what the event's code set.
    if (!print)
        skipOnError([&] { sheet.setEnableProtection(Globals::SheetProtected); });
}

// The script is laid out on a sheet of its own, so printing never touches
// what the popup sheet shows. The first failing step ends the printing.
bool clsPrint::printScript(bool print)
{
    sheet::F1Book &sheet = scratchSheet();
    sheet.InitTable();
    // The setup dialog comes before the layout because ScriptToPrint picks the column width from
    // the orientation.
    sheet.FilePrintSetupDlg();
    ScriptToPrint();
    if (print)
        printAndTell(sheet, true);
    else
        sheet.FilePrintPreview();
    // No step reports failure through the result; a failing one leaves by exception, which run
    // swallows.
    return true;
}

QString clsPrint::documentName(const sheet::F1Book &sheet) const
{
    QString name;
    skipOnError([&] {
        // Compares with the pointer itself and not through scratchSheet(), so asking for a name
        // never creates the sheet.
        if (&sheet == m_scratch.get()) {
            name = Globals::CodePane().name();
            return;
        }
        // The run sheet and the design sheet show the current form.
        name = Globals::ActiveForm().Caption().trimmed();
        if (name.isEmpty())
            name = Globals::ActiveForm().Name();
    });
    return name;
}

void clsPrint::ScriptToPrint()
{
    sheet::F1Book &sheet = scratchSheet();
    codeedit::CodeEditControl *editor = Globals::CodePane().control();
    // Ends printScript before anything is printed.
    if (!editor)
        throw std::runtime_error("The code editor is not available");
    sheet.setActiveSheet(1);
    sheet.SetActiveCell(1, 1);
    // Taken from cell A1 before the text goes in, and applied to the column once all lines are
    // written.
    sheet::CellFormat format = sheet.GetCellFormat();
    format.wordWrap = true;

    const codeedit::CodeSenseRange selection = editor->GetSel(true);
    int first = selection.StartLineNo;
    int last = selection.EndLineNo;
    if (first == last) {
        first = 0;
        last = editor->LineCount() - 1;
    }
    // Each tab becomes a fixed run of blanks, not a jump to the next tab stop. A negative tab size
    // counts as 0.
    const QString tab(qMax(0, editor->TabSize()), QLatin1Char(' '));

    sheet.setColWidth(1, sheet.PrintLandscape() ? 32600 : 25000);
    int row = 1;
    for (int line = first; line <= last; ++line, ++row)
        sheet.setTextSRC(1, row, 1, editor->GetLine(line).replace(QLatin1Char('\t'), tab));
    sheet.SetSelection(-1, 1, -1, 1);
    sheet.SetCellFormat(format);
    sheet.SetSelection(-1, 1, -1, 1);
    sheet.setFontSize(8);
    // Font size and wrapping are set before the automatic row heights, which depend on both.
    sheet.SetRowHeight(1, 10000, 1, true);
    sheet.SetRowHeightAuto(1, 1, 10000, 1, true);
    sheet.setSheetOption(35, 0);
    for (int margin : {42, 43, 45})
        sheet.setPrintMargin(margin, 0.3);
    for (int margin : {1311, 1312})
        sheet.setPrintMargin(margin, 0.2);
    sheet.setPrintHeader(Globals::CodePane().name());
}

void clsPrint::PreviewShow()
{
    CurentPage = 1;
    if (!m_preview)
        m_preview = new frmPrintPreview;
    // An open window is reused. It is shown first, because the refresh sizes it and draws to its
    // size.
    m_preview->show();
    PreviewRefresh();
}

void clsPrint::PreviewRefresh()
{
    if (!m_preview)
        return;
    frmPrintPreview &window = *m_preview;
    // Pending window messages are handled before the page is drawn; no user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Handling the pending messages may have closed the window, so the pointer is tested again
    // before the reference is used.
    if (!m_preview)
        return;
    skipOnError([&] {
        window.showNormal();
        window.setGeometry(Globals::Window().widget().geometry());
    });
    drawPreviewPage();
}

void clsPrint::drawPreviewPage()
{
    if (!m_preview)
        return;
    frmPrintPreview &window = *m_preview;
    // Leaves 35 pixels free above and below the page: a window 600 high gives an area of 530. A
    // very low window gives 0 instead of a negative height.
    const QRect area(0, 35, window.width(), qMax(0, window.height() - 70));
    skipOnError([&] {
        sheet::F1Book &sheet = Globals::Controls().runSheet();
        // At least one pixel each way, since a painter cannot work on a null image.
        QImage page(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        page.fill(window.palette().color(QPalette::Window));
        QPainter painter(&page);
        // Lives to the end of this step, so the objects get their visibility back even when
        // drawing the page throws.
        std::optional<ObjectsHidden> hidden;
        if (m_previewWithoutObjects)
            hidden.emplace(sheet);
        // One pixel in from the image's edges, so that the page's outline shows.
        const QRectF target(QPointF(0, 0), QSizeF(area.size()) - QSizeF(1, 1));
        // Drawing also yields the page count. If it throws, the earlier count stays and the
        // buttons below go by that.
        TotalPages = int16_t(sheet.PreviewPage(painter, target, CurentPage));
        painter.end();
        window.setPage(page, area.topLeft());
    });
    // These states keep the page number between 1 and the total, as NextPage and PrevPage do not
    // check it. On page 1 of 1 both buttons are off.
    window.cmdNextPage->setEnabled(CurentPage < TotalPages);
    window.cmdPrevPage->setEnabled(CurentPage > 1);
    window.cmdSetupPage->setEnabled(formSettingNumber(QStringLiteral("AllowPageSetup")) != 0);
    skipOnError([&] {
        window.setWindowTitle(modMain::GetLocalString(1203) + QStringLiteral(" [ ") + QString::number(CurentPage)
                              + QLatin1Char(' ') + modMain::GetLocalString(1204) + QLatin1Char(' ')
                              + QString::number(TotalPages) + QStringLiteral(" ]"));
    });
}

void clsPrint::NextPage()
{
    // Relies on the button being disabled on the last page.
    ++CurentPage;
    PreviewRefresh();
}

void clsPrint::PrevPage()
{
    --CurentPage;
    PreviewRefresh();
}

void clsPrint::SetupPage()
{
    skipOnError([&] {
        if (Globals::RunPane().isActive()) {
            sheet::F1Book &sheet = Globals::Controls().runSheet();
            skipOnError([&] { sheet.setEnableProtection(false); });
            QWidget &main = Globals::Window().widget();
            main.hide();
            // A step of its own, so that main.show() runs even when the dialog throws; otherwise
            // the main window would stay hidden.
            skipOnError([&] { sheet.PageSetupDlg(); });
            main.show();
            skipOnError([&] { sheet.setEnableProtection(Globals::SheetProtected); });
        } else if (Globals::DesignPane().Active()) {
            Globals::DesignPane().Grid()->PageSetupDlg();
        }
    });
    // Runs the whole preview again, print events included, and a run sheet preview starts over at
    // page 1.
    PreviewAll();
}

void clsPrint::closePreview()
{
    if (m_preview)
        m_preview->close();
}
