#include "RunSheetEvents.h"

#include "core/modMain.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/RunState.h"

void RunSheetEvents::findHit(sheet::F1Book &sheet, int, int row, int col, int &cancel)
{
    try {
        sheet.SetActiveCell(row, col);
        sheet.ShowActiveCell();
    } catch (...) {
    }
    if (ui::PromptService::msgBox(modMain::GetLocalString(1174), ui::vbOKCancel, QStringLiteral("Velmora")) != ui::vbOK) {
        cancel = 1;
        Globals::SearchStopped = true;
    }
}

void RunSheetEvents::validationFailed(sheet::F1Book &)
{
    Globals::blnValidFailed = true;
}
