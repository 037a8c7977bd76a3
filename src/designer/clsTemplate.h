#pragma once

#include "core/DesignView.h"

#include <QPointer>

// The form designer (see DesignView): the design-mode menus and toolbars,
// the explorer and inspector, and the design sheet showing the current
// form's workbook. It keeps no state of its own beyond Grid: which view is
// current is read from the main window's controls.
class clsTemplate : public DesignView {
public:
    clsTemplate();

    sheet::F1Book *Grid() const override;
    // A replacement that goes away later leaves the design sheet in its place.
    void setGrid(sheet::F1Book *grid) override;
    void Hide() override;
    bool Active() const override;
    int Sheet() const override;
    void ShowFormProperties() override;
    void Create() override;
    void Activate() override;
    void RemoveEmptyPrompt() override;
    int SetAddIns() override;

private:
    QPointer<sheet::F1Book> m_grid;
};

namespace Globals {
clsTemplate &FormEditor();
void releaseFormEditor();
} // namespace Globals
