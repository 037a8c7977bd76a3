#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

// The popup sheet as a result sheet ("Popup" to scripts): shown in place of
// the run sheet and the code editor, one record per row, on which rows are
// picked. The picked row numbers are kept as text down column 1 of the
// workbook's sheet 2, in the order they were picked; a picked row's first
// cell is marked.
class clsPopup : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // True while the query builder's browse view shows the sheet.
    bool BrowseActive = false;

    bool Active() const;
    void Show();
    void Init();
    void Clear();
    void Hide();
    // Picks row sRec, or un-picks it when it was picked.
    void SelRec(qint32 sRec);
    automation::Variant SelCount() const;
    // Text in column Field of the Nomer-th picked row.
    automation::Variant SelValue(const automation::Variant &Nomer, int16_t Field = 1) const;
    // Text in column Field of the active row.
    QString value(int16_t Field = 1) const;
};

namespace Globals {
// The one result-sheet object, created on first use.
clsPopup &Popup();
void releasePopup();
} // namespace Globals
