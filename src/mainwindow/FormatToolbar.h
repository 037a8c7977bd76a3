#pragma once

#include <QString>

class frmMain;
namespace sheet {
class F1Book;
}

// The format toolbar tbToolbarFormat: its keyed buttons and their click,
// which formats the design sheet's selection, each action one undo step of
// the current form.
class FormatToolbar {
public:
    // Appends the keyed buttons, in order, behind the font boxes the band
    // carries already, and connects their click.
    static void build(frmMain &window);
    // The click of the button with this key (compared exactly); other keys do
    // nothing. A step the sheet refuses has no effect; the snapshot is stored
    // all the same.
    static void ButtonClick(frmMain &window, const QString &key);
    // The Edit or Format menu item the button with this key runs; empty for
    // the buttons that act by themselves.
    static QString menuCommandOf(const QString &key);
    // Whether a click on the button with this key does anything.
    static bool acts(const QString &key);

    // The quick sum over the sheet's selection.
    static void QuickSum(sheet::F1Book &sheet);
    // Switches the view mode: on fits the extent to the used range, off
    // gives back the full extent.
    static void ToggleViewMode(sheet::F1Book &sheet);
    // Leaves the view mode, whoever asks: the full extent returns with it.
    static void LeaveViewMode(sheet::F1Book &sheet);

    static constexpr int ViewModeOption = 108;
    static constexpr int FullMaxCol = 256;
    static constexpr int FullMaxRow = 65536;
};
