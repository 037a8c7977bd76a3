#pragma once

#include "Installed.h"

namespace sheet {
class F1Book;
}

// The form designer: the design sheet showing the current form's workbook,
// with the design-mode menus and toolbars. The model and scripts reach it
// through these members (in the order scripts see them).
class DesignView {
public:
    virtual ~DesignView() = default;
    // The sheet control Create and Activate work on: the design sheet unless
    // a script replaced it.
    virtual sheet::F1Book *Grid() const = 0;
    virtual void setGrid(sheet::F1Book *grid) = 0;
    // Makes Grid invisible; menus, toolbars and panes stay as they are.
    virtual void Hide() = 0;
    // True while the main window's design sheet is visible.
    virtual bool Active() const = 0;
    // The number of the sheet the design sheet shows (1 "Form" … 6).
    virtual int Sheet() const = 0;
    // The current form's property dialog, not waited for; errors ignored.
    virtual void ShowFormProperties() = 0;
    // An empty six-sheet workbook on Grid, laid out like a form's.
    virtual void Create() = 0;
    // Switches the main window to the form designer; never fails, asks nothing.
    virtual void Activate() = 0;
    // Re-decides the separators of both toolbars and of the File menus, and
    // whether the run-mode File and Document menus are on the menu bar.
    virtual void RemoveEmptyPrompt() = 0;
    // Fills the "DocTools" list with the add-in tools; the entries listed.
    virtual int SetAddIns() = 0;
};

namespace Globals {
inline DesignView &DesignPane() { return Installed<DesignView>::get("DesignView"); }
} // namespace Globals
