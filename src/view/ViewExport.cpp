// View.ExportToExcel and View.ExportToHTML: the current form's run sheet
// written to a workbook or a page, and opened when asked.
#include "View.h"

#include "FormSetting.h"

#include "core/modCommonFunctions.h"
#include "core/modErrorHandling.h"
#include "core/CurrentFolder.h"
#include "core/FailureText.h"
#include "core/HostedControls.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "script/clsPubFunc.h"
#include "sheet/F1Book.h"
#include "sheet/Sheet.h"
#include "sheet/SheetFileTypes.h"
#include "sheet/Workbook.h"
#include "ui/DesktopServices.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QDir>
#include <QFileInfo>

using automation::Variant;

namespace {
using modCommonFunctions::skipOnError;

constexpr int LastHeadedColumn = 255;
constexpr qint32 DocumentOpened = 33;

automation::Ref<Form> currentForm()
{
    Forms &forms = *Globals::App().Forms();
    return forms.find(forms.CurId);
}

// A name made from a caption or form name: no folder separators, control
// characters or leading dots, so that it stays one file in the current folder.
QString fileSafe(QString name)
{
    for (QChar &ch : name)
        if (ch == u'/' || ch.unicode() < 32 || ch.unicode() == 127)
            ch = u'_';
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name;
}

QString targetPath(const QString &File, const QString &defaultName)
{
    if (!File.isEmpty())
        return CurrentFolder::resolve(File);
    return QDir(CurrentFolder::path()).filePath(fileSafe(defaultName));
}

bool endsWithAny(const QString &path, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes)
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// A copy of the run sheet's workbook trimmed to the form sheet, with the own
// column headings above it when the form asks for them.
void stage(sheet::F1Book &copy, Form *form)
{
    const sheet::F1Book &run = Globals::Controls().runSheet();
    skipOnError([&] { copy.CopyWorkbook(run.WorkbookHandle()); });
    skipOnError([&] { copy.setSheetCount(1); });
    skipOnError([&] { copy.setSheet(1); });
    skipOnError([&] { copy.setSheetOption(109, 1); });
    skipOnError([&] { copy.setPrintArea(QString()); });
    skipOnError([&] { copy.setSheetOption(64, 1); });
    skipOnError([&] { copy.setEnableProtection(false); });
    skipOnError([&] {
        const auto heading = form ? FormSetting::read(*form, QStringLiteral("ShowColHeading")) : std::nullopt;
        bool numeric = false;
        const double value = heading ? heading->trimmed().toDouble(&numeric) : 0;
        if (!numeric || value == 0)
            return;
        copy.InsertRange(1, -1, 1, -1, 3);
        for (int col = 1; col <= LastHeadedColumn; ++col)
            skipOnError([&] {
                const QString text = run.ColText(col);
                if (!text.isEmpty())
                    copy.setCellText281(1, col, text);
            });
    });
}

// Data only drops the look of the cells (fonts, colours, borders), not their
// number formats: a value's format is part of what it says, a date without
// one is a day count and an amount loses its decimals.
void clearLooksKeepingNumberFormats(sheet::F1Book &copy)
{
    struct Kept {
        int row, col;
        QString format;
    };
    QList<Kept> kept;
    const int lastRow = copy.LastRow(), lastCol = copy.LastCol();
    const sheet::Workbook &book = copy.book();
    const sheet::Sheet &form = book.sheet(copy.Sheet());
    for (int row = 1; row <= lastRow; ++row)
        for (int col = 1; col <= lastCol; ++col) {
            const QString &format = book.format(form.effectiveFormat(row, col)).numberFormat;
            if (!format.isEmpty() && format.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
                kept.append({row, col, format});
        }
    copy.ClearRange(1, 1, lastRow, lastCol, 2);
    for (const Kept &cell : kept)
        skipOnError([&] {
            copy.SetSelection(cell.row, cell.col, cell.row, cell.col);
            copy.setNumberFormat(cell.format);
        });
}

// Written through a temporary file renamed over the target, so a failure
// keeps the file that was there; the user is told which file failed.
bool write(sheet::F1Book &copy, const QString &path, int type)
{
    try {
        copy.Write(path, type);
        return true;
    } catch (...) {
        skipOnError([&] {
            ui::PromptService::msgBox(QStringLiteral("The file '") + ui::quoted(path) +
                                          QStringLiteral("' could not be written") +
                                          FailureText::reasonLine(std::current_exception()),
                                      ui::vbCritical, QStringLiteral("Velmora"));
        });
        return false;
    }
}

// The workbook opened with the desktop's application for it. When none opens
// it, at once or once the opener has tried, the user learns where the file
// is; the opener's own account (often many lines) goes to the error log.
void showWorkbook(const QString &path)
{
    const auto tell = [path](const QString &reason) {
        skipOnError([&] {
            qint32 number = 0;
            modErrorHandling::LogError(number, QStringLiteral("The file '") + path
                                                   + QStringLiteral("' could not be opened: ") + reason,
                                       QStringLiteral("Export to MS Excel"));
        });
        skipOnError([&] {
            ui::PromptService::msgBox(QStringLiteral("MS Excel not found\r\nThe workbook is saved as '")
                                          + ui::quoted(QDir::toNativeSeparators(path)) + QStringLiteral("'."),
                                      ui::vbInformation, QStringLiteral("Velmora"));
        });
    };
    if (!ui::DesktopServices::openDocument(path, tell))
        tell(QStringLiteral("no application to open it was found."));
}

// Opened as a document with the desktop's application for it, never run.
bool openDocument(const QString &path)
{
    qint32 answer = 0;
    skipOnError([&] { answer = Globals::Sys().URL(path, 1); });
    return answer == DocumentOpened;
}
} // namespace

void View::ExportToExcel(const QString &File, bool DataOnly, bool ShowExcel)
{
    Status(QStringLiteral("Export to MS Excel..."));
    const automation::Ref<Form> form = currentForm();
    QString caption;
    skipOnError([&] { caption = FormSetting::read(*form, QStringLiteral("Caption")).value_or(QString()); });
    const QString path = targetPath(File, caption + QStringLiteral(" (Export from Velmora).xlsx"));
    sheet::F1Book copy;
    stage(copy, form.get());
    if (DataOnly)
        skipOnError([&] { clearLooksKeepingNumberFormats(copy); });
    const bool written = write(copy, path, sheet::SheetFileTypes::Excel);
    if (written && ShowExcel && endsWithAny(path, {".xlsx", ".xls"}))
        showWorkbook(path);
    Status();
}

void View::ExportToHTML(const QString &File, bool DataOnly, bool ShowBrowser)
{
    Status(QStringLiteral("Export to HTML file..."));
    const automation::Ref<Form> form = currentForm();
    QString name;
    skipOnError([&] { name = form->Name(); });
    const QString path = targetPath(File, name + QStringLiteral(".htm"));
    sheet::F1Book copy;
    stage(copy, form.get());
    const bool written =
        write(copy, path, DataOnly ? sheet::SheetFileTypes::HtmlDataOnly : sheet::SheetFileTypes::HtmlWithFormats);
    if (written && ShowBrowser && endsWithAny(path, {".htm", ".html"}))
        openDocument(path);
    Status();
}
