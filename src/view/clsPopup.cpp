/*
 * Drives the popup sheet as a list of records from which rows are picked. Clear prepares a
 * workbook with the records on sheet 1 and room for the pick list on sheet 2; Show brings the
 * sheet to the front and disables the run sheet and toolbar, which Hide enables again. SelRec
 * toggles a row in the pick list together with its mark, and SelCount and SelValue read that list
 * back.
 */
#include "clsPopup.h"

#include "automation/ClassBuilder.h"
#include "automation/Ref.h"
#include "codeedit/CodeEditControl.h"
#include "core/modCommonFunctions.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/HostedControls.h"
#include "sheet/F1Book.h"

#include <QToolBar>
#include <QWidget>

using automation::Variant;

namespace {
automation::Ref<clsPopup> &instance()
{
    static automation::Ref<clsPopup> popup;
    return popup;
}

using modCommonFunctions::skipOnError;

// Red is the lowest byte: rgb(255, 170, 170) gives 0xAAAAFF.
constexpr sheet::ColorRef rgb(int r, int g, int b)
{
    return sheet::ColorRef(r) | sheet::ColorRef(g) << 8 | sheet::ColorRef(b) << 16;
}

constexpr int resultSheet = 1;
constexpr int pickSheet = 2;

sheet::F1Book &popupSheet()
{
    return Globals::Controls().popupSheet();
}

void setToolBarEnabled(bool enabled)
{
    if (QToolBar *bar = Globals::Window().toolBar())
        bar->setEnabled(enabled);
}

// Fills or clears the mark of a result row's first cell.
void markRow(sheet::F1Book &popup, qint32 row, bool picked)
{
    // Selecting the row's first cell moves the active cell, so it is kept here and put back at the
    // end; otherwise picking a row would change the row that value() reads.
    const int activeRow = popup.Row();
    const int activeCol = popup.Col();
    popup.SetSelection(row, 1, row, 1);
    if (picked)
        popup.SetPattern(1, rgb(100, 0, 0), 0);
    else
        popup.SetPattern(0, 0, rgb(250, 250, 250));
    // Read after SetPattern, so the format includes the pattern just set and only patternFG
    // differs when it is written back.
    sheet::CellFormat format = popup.GetCellFormat();
    format.patternFG = picked ? rgb(250, 250, 250) : 0;
    popup.SetSelection(row, 1, row, 1);
    popup.SetCellFormat(format);
    popup.SetActiveCell(activeRow, activeCol);
}
} // namespace

clsPopup &Globals::Popup()
{
    if (!instance())
        instance() = automation::makeRef<clsPopup>();
    return *instance();
}

void Globals::releasePopup()
{
    instance().reset();
}

const automation::ClassInfo &clsPopup::staticClassInfo()
{
    using automation::opt;
    using C = clsPopup;
    const Variant first(int16_t(1));
    static const auto info = automation::ClassBuilder<C>(QStringLiteral("clsPopup"))
                                 .field<&C::BrowseActive>(QStringLiteral("BrowseActive"))
                                 .property<&C::Active>(QStringLiteral("Active"))
                                 .method<&C::Show>(QStringLiteral("Show"))
                                 .method<&C::Init>(QStringLiteral("Init"))
                                 .method<&C::Clear>(QStringLiteral("Clear"))
                                 .method<&C::Hide>(QStringLiteral("Hide"))
                                 .method<&C::SelRec>(QStringLiteral("SelRec"), {"sRec"})
                                 .method<&C::SelCount>(QStringLiteral("SelCount"))
                                 .method<&C::SelValue>(QStringLiteral("SelValue"), {"Nomer", opt("Field", first)})
                                 .property<&C::value>(QStringLiteral("value"), {opt("Field", first)})
                                 .build();
    return info;
}

// The modal runner uses the same sheet as its backdrop, so this is also true while that backdrop
// is visible.
bool clsPopup::Active() const
{
    return popupSheet().Visible();
}

// Guarded step by step, so a failure in one does not keep the sheet from appearing. Records and
// picks already on it are not cleared.
void clsPopup::Show()
{
    HostedControls &controls = Globals::Controls();
    skipOnError([&] { controls.runSheet().setEnabled(false); });
    skipOnError([] {
        if (codeedit::CodeEditControl *editor = Globals::CodePane().control())
            editor->hide();
    });
    skipOnError([] { Globals::Window().SizeControls(0); });
    skipOnError([] { setToolBarEnabled(false); });
    skipOnError([this] { Init(); });
    skipOnError([&] {
        sheet::F1Book &popup = controls.popupSheet();
        popup.setVisible(true);
        // In front of the run sheet it stands in for.
        if (QWidget *widget = controls.widgetOf(&popup))
            widget->raise();
        popup.SetFocus();
    });
}

void clsPopup::Init()
{
    sheet::F1Book &popup = popupSheet();
    popup.setShowRowHeading(false);
    popup.setShowColHeading(false);
    for (int option : {14, 1447, 109, 67, 112, 1, 72, 26, 64})
        popup.setSheetOption(option, 0);
    popup.SetActiveCell(1, 1);
}

void clsPopup::Clear()
{
    sheet::F1Book &popup = popupSheet();
    popup.InitTable();
    // SelRec keeps its list on sheet 2, so the workbook needs more than one sheet before the first
    // pick.
    popup.setSheetCount(6);
    popup.setSheet(resultSheet);
    Init();
}

void clsPopup::Hide()
{
    HostedControls &controls = Globals::Controls();
    controls.popupSheet().setVisible(false);
    setToolBarEnabled(true);
    controls.runSheet().setEnabled(true);
}

void clsPopup::SelRec(qint32 sRec)
{
    sheet::F1Book &popup = popupSheet();
    int i = 1;
    // Runs to the first empty cell, which is also the place for a new pick. With 5, 8, 3 listed,
    // SelRec(8) matches at i = 2, while SelRec(6) ends at i = 4 and writes there.
    for (QString entry = popup.TextSRC(pickSheet, i, 1); !entry.isEmpty(); entry = popup.TextSRC(pickSheet, ++i, 1)) {
        bool isNumber = false;
        // Text that is no number converts to 0, and isNumber keeps it from matching row 0.
        if (entry.trimmed().toDouble(&isNumber) == double(sRec) && isNumber) {
            popup.setSheet(pickSheet);
            // The list must stay without gaps, because this loop and SelCount both stop at the
            // first empty cell.
            popup.DeleteRange(i, -1, i, -1, 3);
            // markRow works through the selection, so the result sheet has to be current again
            // before it is called.
            popup.setSheet(resultSheet);
            markRow(popup, sRec, false);
            return;
        }
    }
    popup.setTextSRC(pickSheet, i, 1, QString::number(sRec));
    markRow(popup, sRec, true);
}

Variant clsPopup::SelCount() const
{
    const sheet::F1Book &popup = popupSheet();
    qint32 count = 0;
    while (!popup.TextSRC(pickSheet, count + 1, 1).isEmpty())
        ++count;
    return Variant(count);
}

Variant clsPopup::SelValue(const Variant &Nomer, int16_t Field) const
{
    const sheet::F1Book &popup = popupSheet();
    // Nomer counts from 1 in pick order: with 5, 3 picked, SelValue(2, 4) reads row 3, column 4.
    const qint32 row = Variant(popup.TextSRC(pickSheet, Nomer.deref().toLong(), 1)).toLong();
    return Variant(popup.CellText274(row, Field));
}

QString clsPopup::value(int16_t Field) const
{
    const sheet::F1Book &popup = popupSheet();
    return popup.CellText274(popup.Row(), Field);
}
