#pragma once

#include "core/DesignView.h"

// The design view: the design sheet showing the current form's workbook.
class clsTemplate : public DesignView {
public:
    // An empty, hidden six-sheet workbook on the design sheet.
    void Create() override;
    // Switches the main window to the design view.
    void Activate() override;
    bool Active() const override { return m_active; }
    sheet::F1Book *Grid() const override;

private:
    bool m_active = false;
    friend class clsDocument;
};

namespace Globals {
clsTemplate &FormEditor();
void releaseFormEditor();
} // namespace Globals
