#pragma once

#include <QObject>

class QAction;
class QWidget;
class frmMain;

// The run menus' keys (F1, the F3 family, F4–F9, F11, F12, Ctrl+F2 …) on the
// run sheet. An enabled shortcut fires before the focused widget sees its
// key, so the form's keyboard procedures would never meet these keys: the
// run sheet claims them at the shortcut override, its key-down handler
// relays them, and only a key no procedure swallowed runs the menu's
// command, once.
class RunSheetShortcuts : public QObject {
    Q_OBJECT
public:
    RunSheetShortcuts(frmMain &window, QWidget *sheetWidget);

    // The enabled entry of a run menu (mndFile, mndView, mndDocument, mndHelp
    // …) whose shortcut is that virtual key with that 1/2/4 shift mask;
    // nullptr when none.
    static QAction *menuAction(frmMain &window, int virtualKey, int shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain &m_window;
};
