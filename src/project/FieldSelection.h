#pragma once

#include "sheet/F1BookListener.h"

#include "MarkerCells.h"

namespace sheet {
class F1Book;
}
class Form;

// The current form's fields seen from the design sheet: whether the selection
// touches a field, deleting the selected fields, and re-anchoring every field
// on its marker. Selection searches go through the design sheet's FindEx, the
// re-anchoring lookups through a one-pass index of the cells that can hold a
// marker; either way each hit reaches findHit, and one flag set around that
// one search decides what a hit means.
class FieldSelection : public sheet::F1BookListener {
public:
    // The three flags live on the current-form facade; each is True during
    // one search only.
    FieldSelection(bool &doSelectedRange, bool &doDeletedRange, bool &doRefreshRange)
        : DoSelectedRange(doSelectedRange), DoDeletedRange(doDeletedRange), DoRefreshRange(doRefreshRange)
    {
    }

    bool &DoSelectedRange;
    bool &DoDeletedRange;
    bool &DoRefreshRange;
    // The hit a selection search recorded last.
    int FoundRow = 0;
    int FoundCol = 0;

    // The one test of a field's marker cell: its shown text holds both "["
    // and "]", anywhere, and it has no formula. The designer's handlers, the
    // Edit commands and the field lookups all ask it.
    static bool isMarkerCell(const sheet::F1Book &sheet, int row, int col);
    static bool isMarkerCell(const sheet::F1Book &sheet);

    bool FieldsSelected();
    bool DeleteSelected();
    void RefreshFieldsRange();

    void findHit(sheet::F1Book &sheet, int unused, int row, int col, int &cancel) override;

private:
    enum class Mode { Selected, Deleted };
    // Runs one FindEx with its flag set and this object listening.
    int search(Mode mode, const QString &text, int r1, int c1, int r2, int c2, int flags);
    // The re-anchoring search for one marker over the cells that can hold one;
    // each hit goes through findHit as a search's hit would.
    int refreshHits(sheet::F1Book &sheet, const MarkerCells &candidates, const QString &marker);
};
