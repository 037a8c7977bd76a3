#include "RunSheetEvents.h"

#include "core/RunView.h"
#include "core/modMain.h"
#include "project/ActiveForm.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "mainwindow/frmMain.h"
#include "view/RunState.h"
#include "view/clsModalForm.h"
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

namespace {
constexpr int EnterKey = 13;
constexpr int CtrlMask = 2;

bool pickingRows()
{
    return (Globals::ModalForm().Mode() & clsModalForm::vmMenu) != 0;
}

void pickActiveRowIfNonePicked(sheet::F1Book &sheet)
{
    clsModalForm &modal = Globals::ModalForm();
    if (modal.ParamCount == 0)
        modal.SelRec(sheet.Row());
}

void endWithPickedRows()
{
    clsModalForm &modal = Globals::ModalForm();
    modal.Hide(modal.ParamCount);
}
} // namespace

void RunSheetEvents::dblClick(sheet::F1Book &sheet, int row, int col)
{
    if (!pickingRows())
        return;
    try {
        sheet.SetActiveCell(row, col);
        pickActiveRowIfNonePicked(sheet);
    } catch (...) {
    }
    endWithPickedRows();
}

void RunSheetEvents::keyDown(sheet::F1Book &sheet, int &keyCode, int shift)
{
    if (keyCode != EnterKey || !pickingRows())
        return;
    try {
        if (shift & CtrlMask) {
            Globals::ModalForm().SelRec(sheet.Row());
        } else {
            pickActiveRowIfNonePicked(sheet);
            endWithPickedRows();
        }
    } catch (...) {
    }
    keyCode = 0;
}

void RunSheetEvents::rClick(sheet::F1Book &sheet, int row, int col)
{
    if (!pickingRows())
        return;
    try {
        sheet.SetActiveCell(row, col);
        Globals::ModalForm().SelRec(sheet.Row());
    } catch (...) {
    }
}

void RunSheetEvents::objClick(sheet::F1Book &sheet, const QString &, int objId)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    try {
        sheet.ObjGetPos(objId, x1, y1, x2, y2);
    } catch (...) {
        return;
    }
    frmMain &window = Globals::frmMain();
    window.LastObjX1 = float(x1);
    window.LastObjY1 = float(y1);
    window.LastObjX2 = float(x2);
    window.LastObjY2 = float(y2);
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
