#pragma once

#include "sheet/F1BookListener.h"

// The run sheet's events in run mode. The search and validation handlers the
// views need live here; the sheet's other run-mode events join them.
class RunSheetEvents : public sheet::F1BookListener {
public:
    // Each hit of a search: the active cell goes to it and the user is asked
    // "Continue search?"; anything but OK stops the search and sets SearchStopped.
    void findHit(sheet::F1Book &sheet, int unused, int row, int col, int &cancel) override;
    // A cell edit refused by its validation rule sets blnValidFailed.
    void validationFailed(sheet::F1Book &sheet) override;
    // A row-pick modal form: a double click picks the clicked row when none
    // is picked yet and ends the form with the number of picked rows.
    void dblClick(sheet::F1Book &sheet, int row, int col) override;
    // A row-pick modal form: Ctrl+Enter picks the active row; Enter ends the
    // form as a double click does.
    void keyDown(sheet::F1Book &sheet, int &keyCode, int shift) override;
    // A row-pick modal form: picks or un-picks the clicked row.
    void rClick(sheet::F1Book &sheet, int row, int col) override;
    // Keeps where the clicked object stands, for the pick list and the
    // calendar to be shown beside it.
    void objClick(sheet::F1Book &sheet, const QString &objName, int objId) override;
    // After Enter the cursor walks the form's fields in tab order: Enter to
    // the next, Shift+Enter to the previous; a tab-stop field keeps it on
    // Enter and is left forward by Shift+Enter.
    void keyUp(sheet::F1Book &sheet, int &keyCode, int shift) override;
};
