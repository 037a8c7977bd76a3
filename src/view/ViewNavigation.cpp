// The view's members on the run sheet: its active cell and single cells,
// navigation, the interactive search, ending an edit, the used range and
// the status text.
#include "View.h"

#include "RunState.h"
#include "core/HostedControls.h"

#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

using automation::Variant;

namespace {
sheet::F1Book &run()
{
    return Globals::Controls().runSheet();
}

// An exception abandons the rest of the step, not the caller: whatever follows the skipOnError
// call still runs.
template <typename F>
void skipOnError(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

void moveTo(int row, int col)
{
    run().SetActiveCell(row, col);
    // Scrolling has its own guard, so a failure here leaves the cell already moved; a failing
    // SetActiveCell still reaches the caller.
    skipOnError([] { run().ShowActiveCell(); });
}
} // namespace

Variant View::Activecell() const
{
    const sheet::F1Book &sheet = run();
    return Variant(sheet.TextRC(sheet.Row(), sheet.Col()));
}

void View::setActivecell(const Variant &value)
{
    // An Empty value is written as an empty string; anything else goes in as its text.
    run().setEntry(value.deref().isEmpty() ? QString() : value.deref().toString());
}

Variant View::Cell(int32_t Row, int32_t Col) const
{
    return Variant(run().CellText274(Row, Col));
}

void View::setCell(int32_t Row, int32_t Col, const Variant &value)
{
    run().setCellText274(Row, Col, value.deref().isEmpty() ? QString() : value.deref().toString());
}

void View::GoTop()
{
    skipOnError([] { moveTo(1, run().Col()); });
}

void View::GoNext()
{
    skipOnError([] {
        // On the last row nothing moves: with LastRow 10, row 9 goes to 10 and row 10 stays.
        if (run().Row() < run().LastRow())
            moveTo(run().Row() + 1, run().Col());
    });
}

void View::GoPrevious()
{
    skipOnError([] {
        if (run().Row() > 1)
            moveTo(run().Row() - 1, run().Col());
    });
}

void View::GoBottom()
{
    skipOnError([] { moveTo(run().LastRow(), run().Col()); });
}

Variant View::FindDlg(int16_t Method)
{
    skipOnError([&] {
        const auto text = ui::PromptService::inputBox(modMain::GetLocalString(1175), QStringLiteral("Velmora"));
        // This return leaves just the lambda, so the reset of SearchStopped below still runs.
        if (!text || text->isEmpty())
            return;
        sheet::F1Book &sheet = run();
        // Guarded separately, so that a search that throws still reaches the SearchStopped check
        // and its message.
        skipOnError([&] { sheet.FindEx(*text, 1, 1, 1, sheet.LastRow(), sheet.LastCol(), Method); });
        if (!Globals::SearchStopped)
            ui::PromptService::msgBox(modMain::GetLocalString(1176), ui::vbCritical, QStringLiteral("Velmora"));
    });
    // Reset on every path, or a flag left set would silence the message of the next search.
    Globals::SearchStopped = false;
    return Variant();
}

bool View::endEdit(bool cancel)
{
    return endRunSheetEdit(run(), cancel);
}

bool View::endRunSheetEdit(sheet::F1Book &sheet, bool cancel)
{
    // Cleared first, so that a refusal left from an earlier edit is not returned as this one's.
    Globals::blnValidFailed = false;
    skipOnError([&] { sheet.setDoEndEdit(false); });
    skipOnError([&] { cancel ? sheet.CancelEdit() : sheet.EndEdit(); });
    // Each step has its own guard: if ending the edit throws, DoEndEdit is still switched back on.
    skipOnError([&] { sheet.setDoEndEdit(true); });
    skipOnError([&] { sheet.SetFocus(); });
    return Globals::blnValidFailed;
}

bool View::EndEdit()
{
    return endEdit(false);
}

bool View::CancelEdit()
{
    return endEdit(true);
}

void View::SetUsedRange()
{
    skipOnError([] { modCommonFunctions::FitUsedRange(run()); });
}

void View::Status(const QString &strText)
{
    skipOnError([&] { modCommonFunctions::SetStatusText(strText); });
}
