#pragma once

#include "core/DesignView.h"

// The design view: the design sheet showing the current form's workbook.
class clsTemplate : public DesignView {
public:
    // An empty, hidden six-sheet workbook on the design sheet.
    void Create() override;
    // Switches the main window to the design view.
    void Activate() override;
    // True while the design sheet is shown.
    bool Active() const override;
    sheet::F1Book *Grid() const override;
};

namespace Globals {
clsTemplate &FormEditor();
void releaseFormEditor();
} // namespace Globals
