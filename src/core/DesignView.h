#pragma once

#include "Installed.h"

namespace sheet {
class F1Book;
}

// The design view: the design sheet showing the current form's workbook.
class DesignView {
public:
    virtual ~DesignView() = default;
    // An empty, hidden six-sheet workbook on the design sheet.
    virtual void Create() = 0;
    // Switches the main window to the design view.
    virtual void Activate() = 0;
    virtual bool Active() const = 0;
    virtual sheet::F1Book *Grid() const = 0;
};

namespace Globals {
inline DesignView &DesignPane() { return Installed<DesignView>::get("DesignView"); }
} // namespace Globals
