#pragma once

#include "Installed.h"

#include "automation/Variant.h"

#include <QWidget>

class QTimer;
class QToolBar;

// The left pane's width in twips, as the layout last used it.
extern float CurMenuWidth;

// The main window as a frame: its widget (caption, place, showing and
// closing), the toolbar, the application timer and the layout of its panes.
class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual QWidget &widget() = 0;
    virtual QToolBar *toolBar() = 0;
    // The format toolbar, the second tool band.
    virtual QToolBar *formatToolBar() = 0;
    // Shows the band host when a tool band is visible, hides it otherwise;
    // called after a band was shown or hidden.
    virtual void HideCoolBar() = 0;
    // Each tick runs the Global procedure "App_Timer".
    virtual QTimer *appTimer() = 0;
    // Lays out the panes for a left pane of x twips (x <= 0 the saved width);
    // gives back the width used, 0 when no tree is shown.
    virtual float SizeControls(float x) = 0;
    // Places the splitter between the project explorer and the property grid
    // (y in twips); gives back the y used, 0 when the explorer is hidden.
    virtual float SizeControls2(float y, bool noSave) = 0;
    // Width in pixels of the grip between the left pane and the views.
    virtual int imgSplitterWidth() const = 0;
    // The window as scripts see it ("VMApplication").
    virtual automation::Variant scriptObject() = 0;
    // Ends an edit under way in a pane of the window (a value typed into the
    // property inspector, a text typed into a cell of the design sheet or of
    // the run sheet), storing it where it belongs as Enter would, with the
    // checks and events of its end of edit. Every command that reads or
    // writes the form (start, save, compile, print, closing the project) and
    // every run-mode command that leaves the record, the form or the program
    // calls it first, and stops when it gives false: the edit was refused.
    virtual bool finishPendingEdit() = 0;
};

namespace Globals {
inline AppWindow &Window() { return Installed<AppWindow>::get("AppWindow"); }
} // namespace Globals
