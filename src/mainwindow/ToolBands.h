#pragma once

class frmMain;

// The tool bands at the top of the main window (band 1 the main toolbar,
// band 2 on a row of its own the format toolbar with its font boxes and
// colour pickers) and the status bar's panels. The toolbar area at the top
// of the window stands for the band host: it takes no room once no band is
// shown.
namespace ToolBands {
// Makes band 2 and the status panels; band 1 is the main toolbar.
void build(frmMain &window);
// Shows the band host when a band is visible and hides it otherwise; called
// after every change of a band's visibility.
void HideCoolBar(frmMain &window);
// The font sizes the format toolbar offers, in order.
const char *const *fontSizes();
} // namespace ToolBands
