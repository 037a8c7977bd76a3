#pragma once

class frmMain;

// The one way out of the program: the main window's close box, Alt+F4,
// File > Exit and App.Quit all end in the window's close, which asks here
// whether it may go. Each step stands alone: a refusal (an open modal form,
// Cancel at the save or transaction question, an error at the save
// question, which is shown) keeps the window and every state as it was; a
// failed placement write or disconnect is logged to "Errors.log" and the
// close goes on.
class ExitRoad {
public:
    // True when the window must stay open (the close is cancelled).
    static bool Unload(frmMain &window);
    // True while the road runs: a close asked for meanwhile is ignored.
    static bool running();
    // The project's save question before it is closed or replaced: False
    // when the user keeps it (Cancel, or a save that failed); an error is
    // shown and keeps it too.
    static bool mayCloseProject();
    // File > Exit of design mode (Ctrl+Q), after everything else of the File menu.
    static void addExitItem(frmMain &window);
};
