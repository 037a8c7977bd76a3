#pragma once

namespace sheet {
class F1Book;
}

// The design view: the design sheet showing the current form's workbook.
class clsTemplate {
public:
    // An empty, hidden six-sheet workbook on the design sheet.
    void Create();
    // Switches the main window to the design view.
    void Activate();
    // True while the design sheet is shown.
    bool Active() const;
    sheet::F1Book *Grid() const;
};

namespace Globals {
clsTemplate &FormEditor();
void releaseFormEditor();
} // namespace Globals
