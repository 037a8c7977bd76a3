/*
 * Keeps the main window in step with the design sheet by listening to its events. Selection
 * changes flow through selChange to the format toolbar, the inspector and the explorer tree, while
 * object events go through selectObject to the tree. The mouse handlers share the Alt-drag state:
 * a press records format and cell, a release raises flgAltRelease, and the next startRecalc
 * consumes it in pasteAltFormat. Steps are wrapped in skipOnError one by one, so that a failing
 * one does not keep the next from running.
 */
#include "DesignSheetSelection.h"

#include "clsTemplate.h"

#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/MenuSetup.h"
#include "mainwindow/frmMain.h"

#include "core/KeyedTree.h"
#include "core/UnmodifiedScope.h"
#include "core/modCommonFunctions.h"
#include "inspector/InspectorHooks.h"
#include "project/ActiveForm.h"
#include "project/FieldSelection.h"
#include "project/Fields.h"

#include "sheet/F1Book.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeWidget>

using modCommonFunctions::skipOnError;

namespace {
constexpr int LeftButton = 1;
// The whole shift value is compared with these two, so any other value, such as one for several
// keys held together, matches neither.
constexpr int CtrlAlone = 2;
constexpr int AltAlone = 4;
constexpr int ChartObject = 5;
constexpr int ListBoxObject = 10;
// Both options are written 0 while a field marker is involved and 1 to give the gesture back.
constexpr int RangeGestures = 26;
constexpr int CopyDrag = 27;

ActiveForm &form()
{
    return Globals::ActiveForm();
}

// The gesture options follow the pointer and the selection: no change of the form.
void setGesture(sheet::F1Book &sheet, int option, int value)
{
    const UnmodifiedScope gestureOnly(sheet);
    sheet.setSheetOption(option, value);
}
} // namespace

DesignSheetSelection::DesignSheetSelection(frmMain &window)
    : QObject(&window), m_window(window), m_design(window.ctrTemplate)
{
    window.ctrTemplate->addListener(this);
}

DesignSheetSelection::~DesignSheetSelection()
{
    // The QPointer reads null once the sheet is destroyed, so the listener is taken only off a
    // sheet that still exists.
    if (m_design)
        m_design->removeListener(this);
}

QList<QPair<QString, bool>> DesignSheetSelection::pressedStates(const sheet::F1Book &sheet)
{
    // At most one alignment button is pressed: 2, 4 and 3 stand for left, right and middle, and
    // any other value leaves all three up.
    const int align = sheet.HAlign();
    return {{QStringLiteral("EditBold"), sheet.FontBold()},
            {QStringLiteral("EditItalic"), sheet.FontItalic()},
            {QStringLiteral("EditUnderLine"), sheet.FontUnderline()},
            {QStringLiteral("EditLeft"), align == 2},
            {QStringLiteral("EditRight"), align == 4},
            {QStringLiteral("EditMiddle"), align == 3}};
}

QString DesignSheetSelection::pointsText(int twentieths)
{
    // Dividing by 20.0 keeps halves and the 'g' format drops trailing zeros: 230 gives "11.5" and
    // 200 gives "10".
    return QString::number(twentieths / 20.0, 'g', 10);
}

QString DesignSheetSelection::objectKey(const sheet::F1Book &sheet, const QString &formName, int objId)
{
    // A chart 7 on form Main gets "Main.Chart.7", while another object named Box1 gets
    // "Main.Box1".
    if (sheet.ObjGetType(objId) == ChartObject)
        return formName + QStringLiteral(".Chart.") + QString::number(objId);
    return formName + QLatin1Char('.') + sheet.ObjName(objId);
}

void DesignSheetSelection::selectNode(const QString &key)
{
    if (QTreeWidgetItem *node = KeyedTree::of(m_window.tvProject).find(key)) {
        m_window.tvProject->setCurrentItem(node);
        // Whether making a node current also selects it depends on the tree's selection mode,
        // hence the explicit call.
        node->setSelected(true);
    }
}

void DesignSheetSelection::showFormat(frmMain &window, const sheet::F1Book &sheet)
{
    skipOnError([&] { window.cmbFontName->setCurrentText(sheet.FontName()); });
    skipOnError([&] { window.cmbFontSize->setCurrentText(pointsText(sheet.FontSize())); });
    skipOnError([&] {
        KeyedToolBar &bar = KeyedToolBar::of(window.tbToolbarFormat);
        for (const auto &[key, pressed] : pressedStates(sheet))
            if (bar.button(key)) // a button the bar lacks is skipped
                skipOnError([&] { bar.setValue(key, pressed ? 1 : 0); });
    });
}

void DesignSheetSelection::selChange(sheet::F1Book &sheet)
{
    if (!Globals::FormEditor().Active())
        return;
    showFormat(m_window, sheet);
    InspectorHooks::refreshProperties();
    // Read once for both keys below; it stays empty if the form's name cannot be had.
    QString formName;
    skipOnError([&] { formName = form().Name(); });
    skipOnError([&] {
        // Only the object at index 0 is followed when several are selected, and an ID below 1
        // counts as none.
        const int id = sheet.ObjGetSelection(0);
        if (id >= 1)
            selectNode(objectKey(sheet, formName, id));
    });
    bool fields = false;
    skipOnError([&] { fields = form().FieldsSelected(); });
    if (fields) {
        skipOnError([&] { setGesture(sheet, RangeGestures, 0); });
        skipOnError([&] {
            const QString name = form().Fields()->Selected();
            if (!name.isEmpty())
                selectNode(formName + QLatin1Char('.') + name);
        });
        // Leaving here keeps the range gestures off; the last line of the method would switch them
        // on again.
        return;
    }
    // While a format is being painted the option stays as it is.
    if (sheet.formatPainting())
        return;
    skipOnError([&] { setGesture(sheet, RangeGestures, 1); });
}

void DesignSheetSelection::selectObject(sheet::F1Book &sheet, const QString &objName, int objId)
{
    skipOnError([&] { sheet.ObjSetSelection(objId); });
    // A chart's node is keyed by its ID: by name it finds none.
    skipOnError([&] { selectNode(form().Name() + QLatin1Char('.') + objName); });
}

void DesignSheetSelection::objClick(sheet::F1Book &sheet, const QString &objName, int objId)
{
    selectObject(sheet, objName, objId);
}

void DesignSheetSelection::objValueChanged(sheet::F1Book &sheet, const QString &objName, int objId)
{
    selectObject(sheet, objName, objId);
}

void DesignSheetSelection::objListEvent(sheet::F1Book &sheet, const QString &objName, int objId)
{
    bool listBox = false;
    skipOnError([&] { listBox = sheet.ObjGetType(objId) == ListBoxObject; });
    if (listBox)
        selectObject(sheet, objName, objId);
}

void DesignSheetSelection::rClick(sheet::F1Book &, int, int)
{
    // The Edit menu of the menu bar, its opening handler setting Undo and Redo.
    skipOnError([&] {
        if (QMenu *edit = MenuSetup::menu(m_window, QStringLiteral("mnpEdit")))
            edit->popup(QCursor::pos());
    });
}

void DesignSheetSelection::mouseMove(sheet::F1Book &sheet, int, int shift, double, double)
{
    bool overMarker = false;
    // The marker test runs only with Ctrl alone held; if it fails, overMarker stays false and
    // copy-dragging is allowed.
    skipOnError([&] { overMarker = shift == CtrlAlone && FieldSelection::isMarkerCell(sheet); });
    skipOnError([&] { setGesture(sheet, CopyDrag, overMarker ? 0 : 1); });
}

void DesignSheetSelection::mouseDown(sheet::F1Book &sheet, int button, int shift, double, double)
{
    if (button != LeftButton || shift != AltAlone)
        return;
    skipOnError([&] { AltPressFormat = sheet.GetCellFormat(); });
    skipOnError([&] { AltPressCol = sheet.Col(); });
    skipOnError([&] { AltPressRow = sheet.Row(); });
}

void DesignSheetSelection::mouseUp(sheet::F1Book &sheet, int button, int shift, double, double)
{
    if (button != LeftButton)
        return;
    // A release without Alt also withdraws an earlier Alt release that no recalculation has
    // consumed yet.
    if (shift != AltAlone) {
        flgAltRelease = false;
        return;
    }
    flgAltRelease = true;
    // The gesture's copy is the program's own: the user's clipboard keeps its text.
    const bool userClipboard = sheet.userClipboard();
    // The former setting is kept and put back after the copy, which is wrapped so that its failure
    // cannot skip the restoring line.
    sheet.setUserClipboard(false);
    skipOnError([&] { sheet.EditCopy(); });
    sheet.setUserClipboard(userClipboard);
}

void DesignSheetSelection::pasteAltFormat(sheet::F1Book &sheet)
{
    // Cleared first: the paste may start a recalculation of its own.
    flgAltRelease = false;
    skipOnError([&] { sheet.EditPasteSpecial(3, 0); });
    int row = 0;
    int col = 0;
    // The active cell is noted before the jump to the pressed cell, so that the selection can
    // return to it.
    skipOnError([&] {
        col = sheet.Col();
        row = sheet.Row();
    });
    skipOnError([&] {
        if (!AltPressFormat || AltPressRow < 1 || AltPressCol < 1)
            return; // no press with Alt came before: nothing to give back
        sheet.SetActiveCell(AltPressRow, AltPressCol);
        // With a press at row 2 and a release at row 6, row 2 becomes active, gets its recorded
        // format back, and the guard returns to row 6 even if setting the format throws.
        const auto back = qScopeGuard([&] { skipOnError([&] { sheet.SetActiveCell(row, col); }); });
        sheet.SetCellFormat(*AltPressFormat);
    });
}

void DesignSheetSelection::startRecalc(sheet::F1Book &sheet)
{
    // The design sheet also recalculates while forms are loaded and run,
    // when no form stands on it for the designer.
    if (m_inRecalcStart || !Globals::FormEditor().Active())
        return;
    m_inRecalcStart = true;
    // The guard lowers the flag on each way out, including the early return when no fields are
    // selected.
    const auto done = qScopeGuard([this] { m_inRecalcStart = false; });
    if (flgAltRelease)
        pasteAltFormat(sheet);
    bool fields = false;
    skipOnError([&] { fields = form().FieldsSelected(); });
    if (!fields)
        return;
    skipOnError([&] { setGesture(sheet, RangeGestures, 0); });
    skipOnError([] { form().RefreshFieldsRange(); });
}
