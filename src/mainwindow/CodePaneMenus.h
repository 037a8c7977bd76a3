#pragma once

#include <QString>

class frmMain;

// The main window's items, buttons, keys and control events that drive the
// code editor pane: File > Open Script..., Save Script, Save Script As...,
// View > Code (F7), the toolbar's
// comment buttons and template drop-down, and the control's Change and
// PropsChange. Items are found by name and added where they do not exist yet.
class CodePaneMenus {
public:
    static void build(frmMain &window);
    // The control's events to their handlers, once the window built it.
    static void connectEditor(frmMain &window);

    // File > Open Script...: a script file from disk into the code view.
    static void openScript();
    static void saveScript();
    static void saveScriptAs();
    // View > Code: the document, line and column the code view last showed;
    // the current form's script when that is gone or none was remembered.
    static void viewCode();
    // Remembers the code view's place before another view takes the window.
    static void rememberPlace();
    // Remembers the place, then writes the text back and hides the code view.
    static void leaveCodeView();
    // The template drop-down's entry of that key and text (least dispatch
    // of the main toolbar's button menus).
    static void buttonMenuClick(const QString &key, const QString &text);

    // The control's events.
    static void ctrEditor_Change();
    static void ctrEditor_PropsChange();
};
