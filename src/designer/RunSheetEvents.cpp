#include "RunSheetEvents.h"

#include "core/RunView.h"
#include "core/modMain.h"
#include "project/ActiveForm.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/RunState.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"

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

void RunSheetEvents::keyUp(sheet::F1Book &, int &keyCode, int shift)
{
    constexpr int Enter = 13;
    constexpr int ShiftOnly = 1;
    if (keyCode != Enter)
        return;
    try {
        if (!Globals::RunPane().isActive())
            return;
        automation::Ref<View> view = Globals::ActiveForm().View();
        if (!view || view->Fields->Selected().isEmpty())
            return;
        auto field = view->ActiveField();
        if (!field)
            return;
        if (field->TabStop()) {
            if (shift == ShiftOnly)
                view->Fields->SelectNextTab(true);
        } else if (shift == ShiftOnly) {
            view->Fields->SelectPrevTab(false);
        } else {
            view->Fields->SelectNextTab(false);
        }
    } catch (...) {
    }
}
