#pragma once

#include "sheet/F1BookListener.h"

#include <QString>

#include <cstdint>

class frmMain;

// The run sheet's events in run mode, the one listener of ctrDocument: cell
// clicks, finished edits, field selection, sheet objects, keys and the
// recalculation are relayed to the form's and then the application's
// procedures ("Form_…" first, "App_…" only after it let the action go on;
// the first refusal ends the chain and cancels where the sheet can cancel).
// A controlled field (Control "Form\Field") reports to the controlling form
// under that form's field name. The order scripts see is in
// docs/forms-runtime.md.
class RunSheetEvents : public sheet::F1BookListener {
public:
    explicit RunSheetEvents(frmMain &window);

    // "Form_Click"; then a cell reading "URL:…" opens its link (Sys.URL).
    void click(sheet::F1Book &sheet, int row, int col) override;
    // A row-pick modal form: a double click picks the clicked row when none
    // is picked yet and ends the form with the number of picked rows.
    void dblClick(sheet::F1Book &sheet, int row, int col) override;
    // "Form_RClick"; then a pick-list row is toggled, the Document menu pops
    // up at the pointer, or the quick-help page is left.
    void rClick(sheet::F1Book &sheet, int row, int col) override;
    // Typing is refused while the form is not in edit mode.
    void startEdit(sheet::F1Book &sheet, QString &editString, int &cancel) override;
    // Field and cell change procedures; a refusal keeps the former content.
    void endEdit(sheet::F1Book &sheet, QString &editString, int &cancel) override;
    void startRecalc(sheet::F1Book &sheet) override;
    void endRecalc(sheet::F1Book &sheet) override;
    // Field selection procedures; the cursor is kept in enabled fields.
    void selChange(sheet::F1Book &sheet) override;
    // Keeps where the clicked object stands (for the pick list and the
    // calendar to be shown beside it), then "Form_ObjClick".
    void objClick(sheet::F1Book &sheet, const QString &objName, int objId) override;
    void objValueChanged(sheet::F1Book &sheet, const QString &objName, int objId) override;
    // A cell edit refused by its validation rule sets blnValidFailed.
    void validationFailed(sheet::F1Book &sheet) override;
    // Each hit of a search: the active cell goes to it and the user is asked
    // "Continue search?"; anything but OK stops the search and sets
    // SearchStopped.
    void findHit(sheet::F1Book &sheet, int unused, int row, int col, int &cancel) override;
    // The keyboard procedures, then the run-mode meaning of Tab, Esc, Enter
    // in a pick list, F4 and Delete; a run menu's key then runs its command
    // once unless a procedure swallowed it.
    void keyDown(sheet::F1Book &sheet, int &keyCode, int shift) override;
    // After Enter the cursor walks the form's fields in tab order.
    void keyUp(sheet::F1Book &sheet, int &keyCode, int shift) override;

private:
    void keyDownRelay(sheet::F1Book &sheet, int &keyCode, int shift, bool &popupRan);
    void objectEvent(
        const QString &formProc, const QString &appProc, const QString &objName, int objId, bool keepPosition);
    // Back into the last enabled field after a cell it may not hold was
    // selected in that row.
    void backToLastField(int32_t clickedRow);

    frmMain &m_window;
    // The current form's name when the last key went down.
    QString KeyDownFormName;
    // The cursor is being moved back into the last enabled field: the
    // selection change that raises runs its procedures but moves no further.
    bool m_movingBack = false;
    // The last cell entered in an enabled field.
    int32_t m_lastRow = 0;
    int32_t m_lastCol = 0;
};
