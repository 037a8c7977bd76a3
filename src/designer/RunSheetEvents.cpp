#include "RunSheetEvents.h"

#include "RunCommands.h"
#include "RunSheetShortcuts.h"

#include "automation/Variant.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modErrorHandling.h"
#include "core/modMain.h"
#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/clsChart.h"
#include "project/clsObject.h"
#include "project/clsObjects.h"
#include "script/clsPubFunc.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/RunState.h"
#include "view/View.h"
#include "view/clsModalForm.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "view/clsViewObject.h"
#include "view/clsViewObjects.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using automation::Variant;

namespace {
constexpr int TabKey = 9;
constexpr int EnterKey = 13;
constexpr int EscKey = 27;
constexpr int DeleteKey = 46;
constexpr int F4Key = 115;
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int FormSheet = 1;
constexpr int HelpSheet = 5;

// A relay that cannot reach its procedure (a missing controlling form, a
// Control text that names none): the event is refused.
struct RelayFailed { };

template <typename F> void ignoringErrors(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

bool fireForm(const QString &procedure, std::initializer_list<Variant> values)
{
    std::vector<Variant> arguments(values);
    return Globals::ActiveForm().Run(procedure, automation::Args(arguments));
}

bool fireApp(const QString &procedure, std::initializer_list<Variant> values)
{
    std::vector<Variant> arguments(values);
    return Globals::App().Run(procedure, automation::Args(arguments));
}

QString fieldAtActiveCell(const sheet::F1Book &sheet)
{
    return modCommonFunctions::FieldNameAtCell(sheet.Row(), sheet.Col());
}

QString controlOf(const QString &field)
{
    auto design = Globals::ActiveForm().Fields()->Item(Variant(field));
    return design ? design->Control : QString();
}

// The form a controlled field reports to and its field name there.
struct Controller {
    automation::Ref<Form> form;
    QString field;
};

Controller controllerOf(const QString &field, const QString &control)
{
    const qsizetype slash = control.indexOf(QLatin1Char('\\'));
    if (slash < 0) {
        // Never silent, never a box per key: the status bar and the log.
        const QString text = QStringLiteral("Field %1: Control \"%2\" names no form (Form\\Field)").arg(field, control);
        ignoringErrors([&] { modCommonFunctions::SetStatusText(text); });
        ignoringErrors([&] {
            qint32 number = 0;
            modErrorHandling::LogError(number, text, QStringLiteral("Run sheet"));
        });
        throw RelayFailed{};
    }
    // Forms.Item loads the form, or reports it missing.
    auto form = Globals::App().Forms()->Item(Variant(control.left(slash)));
    if (!form)
        throw RelayFailed{};
    return {form, control.mid(slash + 1)};
}

// A change of the active cell to value: the field's and then the cell's
// change procedures; a controlled field reports to its form alone. True
// when none refused.
bool relayChange(const QString &field, const Variant &value)
{
    if (!field.isEmpty()) {
        const QString control = controlOf(field);
        if (!control.isEmpty()) {
            const Controller to = controllerOf(field, control);
            std::vector<Variant> arguments{value, Variant(to.field)};
            return to.form->Run(QStringLiteral("Form_FieldChange"), automation::Args(arguments));
        }
        if (!fireForm(QStringLiteral("Form_FieldChange"), {value, Variant(field)}))
            return false;
        if (!fireApp(QStringLiteral("App_FieldChange"), {value, Variant(field)}))
            return false;
    }
    return fireForm(QStringLiteral("Form_CellChange"), {value}) && fireApp(QStringLiteral("App_CellChange"), {value});
}

// The current form's view while it has one: the handlers never make one,
// since a new view takes the run sheet over.
automation::Ref<View> shownView()
{
    auto forms = Globals::App().Forms();
    auto form = forms ? forms->find(forms->CurId) : nullptr;
    return form ? form->ShownView() : nullptr;
}

// A lookup that found nothing (it reported that itself) ends the step.
template <typename T> T &found(const automation::Ref<T> &object)
{
    if (!object)
        throw RelayFailed{};
    return *object;
}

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

// The run-mode Document menu, where the run menus put it.
QMenu *documentMenu(frmMain &window)
{
    return window.menuBar()->findChild<QMenu *>(QStringLiteral("mndDocument"));
}
} // namespace

RunSheetEvents::RunSheetEvents(frmMain &window)
    : m_window(window)
{
    if (QWidget *view = window.widgetOf(window.ctrDocument))
        new RunSheetShortcuts(window, view);
}

void RunSheetEvents::click(sheet::F1Book &sheet, int row, int col)
{
    try {
        if (!fireForm(QStringLiteral("Form_Click"), {Variant(int32_t(row)), Variant(int32_t(col))}))
            return;
        const QString text = sheet.TextRC(row, col);
        // Sys.URL opens web and mail links and existing documents only,
        // never a program; the bare prefix opens nothing.
        if (text.left(4).toUpper() == QLatin1String("URL:"))
            Globals::Sys().URL(text.mid(4), 10);
    } catch (...) {
    }
}

void RunSheetEvents::dblClick(sheet::F1Book &sheet, int row, int col)
{
    if (!pickingRows())
        return;
    ignoringErrors([&] {
        sheet.SetActiveCell(row, col);
        pickActiveRowIfNonePicked(sheet);
    });
    ignoringErrors(endWithPickedRows);
}

void RunSheetEvents::rClick(sheet::F1Book &sheet, int row, int col)
{
    try {
        if (!fireForm(QStringLiteral("Form_RClick"), {Variant(int32_t(row)), Variant(int32_t(col))}))
            return;
    } catch (...) {
    }
    if (pickingRows()) {
        ignoringErrors([&] {
            sheet.SetActiveCell(row, col);
            Globals::ModalForm().SelRec(sheet.Row());
        });
    } else if (sheet.Sheet() == FormSheet) {
        if (QMenu *menu = documentMenu(m_window))
            menu->popup(QCursor::pos());
    } else if (sheet.Sheet() == HelpSheet) {
        ignoringErrors([] { Globals::ActiveForm().HideHelp(); });
    }
}

void RunSheetEvents::startEdit(sheet::F1Book &sheet, QString &, int &cancel)
{
    try {
        if (Globals::ActiveForm().EditEnabled()) {
            m_window.strStartEditValue = sheet.Text();
            return;
        }
    } catch (...) {
    }
    cancel = 1;
}

void RunSheetEvents::endEdit(sheet::F1Book &sheet, QString &editString, int &cancel)
{
    // An abandoned edit (Esc) writes nothing: no change to report.
    if (cancel)
        return;
    try {
        if (editString == m_window.strStartEditValue)
            return;
        if (!relayChange(fieldAtActiveCell(sheet), Variant(editString)))
            cancel = 1;
    } catch (...) {
        cancel = 1;
    }
}

void RunSheetEvents::startRecalc(sheet::F1Book &)
{
    ignoringErrors([] { Globals::ActiveForm().Run(QStringLiteral("Form_StartRecalc")); });
}

void RunSheetEvents::endRecalc(sheet::F1Book &)
{
    ignoringErrors([] { Globals::ActiveForm().Run(QStringLiteral("Form_EndRecalc")); });
}

void RunSheetEvents::selChange(sheet::F1Book &sheet)
{
    try {
        if (!Globals::runModeActive())
            return;
        automation::Ref<View> view = shownView();
        if (!view)
            return;
        const QString field = fieldAtActiveCell(sheet);
        if (!field.isEmpty()) {
            const QString control = controlOf(field);
            if (!control.isEmpty()) {
                const Controller to = controllerOf(field, control);
                std::vector<Variant> arguments{Variant(to.field)};
                if (!to.form->Run(QStringLiteral("Form_FieldSelection"), automation::Args(arguments)))
                    return;
            }
            if (!fireForm(QStringLiteral("Form_FieldSelection"), {Variant(field)}))
                return;
            if (!fireApp(QStringLiteral("App_FieldSelection"), {Variant(field)}))
                return;
            // Whether the field is enabled is read on the cell entered, a cell
            // of that field: the view field's own getter selects the whole
            // field, which would pull the cursor to its first cell.
            bool locked = false, hidden = false;
            sheet.GetProtection(locked, hidden);
            if (!locked) {
                view->Fields->LastField = field;
                m_lastRow = sheet.Row();
                m_lastCol = sheet.Col();
                return;
            }
        }
        backToLastField(sheet.Row());
    } catch (...) {
    }
}

namespace {
bool onStep(int32_t at, int32_t start, int32_t end, int32_t step)
{
    return at >= start && at <= end && step > 0 && (at - start) % step == 0;
}
} // namespace

void RunSheetEvents::backToLastField(int32_t clickedRow)
{
    // A last field locked meanwhile would send the cursor back and forth
    // for ever: the selection change this move raises stays where it lands.
    if (m_movingBack)
        return;
    automation::Ref<View> view = shownView();
    if (!view || view->Fields->LastField.isEmpty())
        return;
    auto last = view->Fields->Item(Variant(view->Fields->LastField));
    if (!last)
        return;
    m_movingBack = true;
    try {
        // A field of one cell takes the cursor to that cell. In a list, its
        // first cell is another record's: typing there would change a row the
        // user never chose, so the cursor goes to the field's cell in the row
        // clicked, or stays on the cell it was on.
        int32_t row = 0, col = 0;
        if (last->MaxRowsCount() * last->MaxColsCount() > 1) {
            const int32_t startRow = last->StartRow(), endRow = last->EndRow(), rowStep = last->RowStep();
            const int32_t startCol = last->StartCol(), endCol = last->EndCol(), colStep = last->ColStep();
            const bool lastCellInField = onStep(m_lastRow, startRow, endRow, rowStep)
                && onStep(m_lastCol, startCol, endCol, colStep);
            if (onStep(clickedRow, startRow, endRow, rowStep)) {
                row = clickedRow;
                col = lastCellInField ? m_lastCol : startCol;
            } else if (lastCellInField) {
                row = m_lastRow;
                col = m_lastCol;
            }
        }
        last->Activate(row, col);
    } catch (...) {
    }
    m_movingBack = false;
}

void RunSheetEvents::objClick(sheet::F1Book &, const QString &objName, int objId)
{
    objectEvent(QStringLiteral("Form_ObjClick"), QStringLiteral("App_ObjClick"), objName, objId, true);
}

void RunSheetEvents::objValueChanged(sheet::F1Book &, const QString &objName, int objId)
{
    objectEvent(QStringLiteral("Form_ObjChange"), QStringLiteral("App_ObjChange"), objName, objId, false);
}

void RunSheetEvents::objectEvent(
    const QString &formProc, const QString &appProc, const QString &objName, int objId, bool keepPosition)
{
    automation::Ref<clsViewObject> object;
    QString name;
    int32_t copy = 0;
    QString field;
    ignoringErrors([&] { object = found(shownView()).Objs()->Item(Variant(int32_t(objId)), true); });
    ignoringErrors([&] { name = found(object).GetNameOriginal(); });
    ignoringErrors([&] { copy = found(object).GetNo(); });
    if (keepPosition)
        ignoringErrors([&] {
            Variant x1, y1, x2, y2;
            found(object).GetPosition(x1, y1, x2, y2);
            m_window.LastObjX1 = x1.toSingle();
            m_window.LastObjY1 = y1.toSingle();
            m_window.LastObjX2 = x2.toSingle();
            m_window.LastObjY2 = y2.toSingle();
        });
    ignoringErrors([&] { field = found(Globals::ActiveForm().Objs()->Item(Variant(name), false)).GetField(); });
    const auto arguments = [&](const QString &fieldName) {
        return std::vector<Variant>{Variant(objName), Variant(int32_t(objId)), Variant(copy), Variant(fieldName)};
    };
    try {
        const QString control = field.isEmpty() ? QString() : controlOf(field);
        if (!control.isEmpty()) {
            const Controller to = controllerOf(field, control);
            auto values = arguments(to.field);
            to.form->Run(formProc, automation::Args(values));
            return;
        }
        auto values = arguments(field);
        if (Globals::ActiveForm().Run(formProc, automation::Args(values))) {
            auto again = arguments(field);
            Globals::App().Run(appProc, automation::Args(again));
        }
    } catch (...) {
    }
}

void RunSheetEvents::validationFailed(sheet::F1Book &)
{
    Globals::blnValidFailed = true;
}

void RunSheetEvents::findHit(sheet::F1Book &sheet, int, int row, int col, int &cancel)
{
    ignoringErrors([&] {
        sheet.SetActiveCell(row, col);
        sheet.ShowActiveCell();
    });
    if (ui::PromptService::msgBox(modMain::GetLocalString(1174), ui::vbOKCancel, QStringLiteral("Velmora"))
        != ui::vbOK) {
        cancel = 1;
        Globals::SearchStopped = true;
    }
}

void RunSheetEvents::keyDown(sheet::F1Book &sheet, int &keyCode, int shift)
{
    const int original = keyCode;
    bool popupRan = false;
    try {
        keyDownRelay(sheet, keyCode, shift, popupRan);
    } catch (...) {
        keyCode = 0;
    }
    // A run menu's key the procedures let pass unchanged runs its command
    // once (F4's Popup Menu has run already); the sheet has nothing to do
    // with it.
    if (keyCode != original || popupRan)
        return;
    if (QAction *command = RunSheetShortcuts::menuAction(m_window, original, shift)) {
        keyCode = 0;
        command->trigger();
    }
}

void RunSheetEvents::keyDownRelay(sheet::F1Book &sheet, int &keyCode, int shift, bool &popupRan)
{
    ActiveForm &form = Globals::ActiveForm();
    KeyDownFormName = form.Name();
    if (sheet.Sheet() == HelpSheet && keyCode == EscKey) {
        form.HideHelp();
        return;
    }
    if (keyCode == TabKey) {
        // One Enter given to the run sheet itself, after this key is done;
        // nothing is typed into whatever window is active.
        keyCode = 0;
        QTimer::singleShot(0, &m_window, [window = &m_window] {
            if (window->ctrDocument)
                window->ctrDocument->SendKey(EnterKey);
        });
        return;
    }
    // The procedures may change the key: only KeyCode is read back.
    Variant code{int16_t(keyCode)};
    const auto relay = [&](const QString &procedure, auto &&run, std::vector<Variant> leading) {
        leading.push_back(code);
        leading.push_back(Variant(int16_t(shift)));
        const bool goOn = run(procedure, automation::Args(leading));
        code = leading[leading.size() - 2];
        return goOn;
    };
    const auto inForm = [&form](const QString &p, automation::Args a) { return form.Run(p, a); };
    const auto inApp = [](const QString &p, automation::Args a) { return Globals::App().Run(p, a); };
    const auto swallow = [&keyCode] { keyCode = 0; };

    const QString field = fieldAtActiveCell(sheet);
    if (!field.isEmpty()) {
        const QString control = controlOf(field);
        if (!control.isEmpty()) {
            const Controller to = controllerOf(field, control);
            const auto inControlling = [&to](const QString &p, automation::Args a) { return to.form->Run(p, a); };
            if (!relay(QStringLiteral("Form_FieldKeyDown"), inControlling, {Variant(to.field)}))
                return swallow();
        }
        if (!relay(QStringLiteral("Form_FieldKeyDown"), inForm, {Variant(field)}))
            return swallow();
        if (!relay(QStringLiteral("App_FieldKeyDown"), inApp, {Variant(field)}))
            return swallow();
    }
    if (!relay(QStringLiteral("Form_KeyDown"), inForm, {}))
        return swallow();
    if (!relay(QStringLiteral("App_KeyDown"), inApp, {}))
        return swallow();
    keyCode = code.toLong();

    if (pickingRows() && keyCode == EnterKey) {
        if (shift == CtrlMask) {
            Globals::ModalForm().SelRec(sheet.Row());
        } else {
            pickActiveRowIfNonePicked(sheet);
            endWithPickedRows();
        }
        keyCode = 0;
        return;
    }
    if (keyCode == F4Key) {
        popupRan = true;
        ignoringErrors(RunCommands::mndDocumentPopup_Click);
    }
    if (keyCode != DeleteKey || !form.EditEnabled())
        return;
    bool locked = false, hidden = false;
    sheet.GetProtection(locked, hidden);
    if (locked)
        return;
    const QString target = fieldAtActiveCell(sheet);
    const QString formerFormula = sheet.Formula();
    const sheet::CellValue formerValue = sheet.ActiveCellValue();
    sheet.setActiveCellValue(sheet::CellValue());
    bool accepted = false;
    try {
        accepted = relayChange(target, Variant());
    } catch (...) {
    }
    if (accepted)
        return;
    // Refused: the cell gets back what it held, formula or value.
    ignoringErrors([&] {
        if (formerFormula.isEmpty())
            sheet.setActiveCellValue(formerValue);
        else
            sheet.setFormula(formerFormula);
    });
    keyCode = 0;
}

void RunSheetEvents::keyUp(sheet::F1Book &, int &keyCode, int shift)
{
    try {
        // The first key up after a chart's data range was changed only ends
        // that change.
        clsChart &chart = Globals::Chart();
        if (chart.RangeChange) {
            chart.RangeChange = false;
            return;
        }
        if (keyCode != EnterKey)
            return;
        if (Globals::ActiveForm().Name() != KeyDownFormName)
            return;
        automation::Ref<View> view = shownView();
        if (!view || view->Fields->Selected().isEmpty())
            return;
        auto field = view->ActiveField();
        if (!field)
            return;
        if (field->TabStop()) {
            if (shift == ShiftMask)
                view->Fields->SelectNextTab(true);
        } else if (shift == ShiftMask) {
            view->Fields->SelectPrevTab(false);
        } else {
            view->Fields->SelectNextTab(false);
        }
    } catch (...) {
    }
}
