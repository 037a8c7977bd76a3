#pragma once

#include "MenuHandlers.h"

#include <QString>
#include <QtGlobal>

class frmMain;

// The main toolbar tbToolBar: its one fixed set of buttons for both modes
// and the dispatch of a click on a button's face.
class MainToolbar {
public:
    // Puts the buttons on the window's toolbar, in order, with their tool
    // tips (numbers, localised when the window loads) and icons.
    static void build(frmMain &window);
    // The action of a click on the face of the button with this key (compared
    // exactly): the handler its menu command uses, chosen by mode. Any other
    // key does nothing; a failing handler ends the click quietly.
    static void ButtonClick(frmMain &window, const QString &key);
    // The menu command the button with this key runs in that mode; null for
    // the buttons that act by themselves and for keys of no action.
    static MenuHandlers::Handler MenuHandlers::*commandOf(const QString &key, bool runMode);
    // Whether a click on the button with this key does anything in that mode.
    static bool acts(const QString &key, bool runMode);

    // The view scale one zoom step in or out gives (10 up to 400, then from
    // 110 again; 10 down, then from 90 again).
    static qint16 zoomIn(qint16 scale);
    static qint16 zoomOut(qint16 scale);
};
