#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class frmMain;
class QKeyEvent;

// The main window sees every key before the focused control and before any
// shortcut: the function keys of design mode, the few keys of run mode and
// the debugger's continue key. Each key of the window is decided once, where
// it starts (the first widget of the window it is sent to): on the
// shortcut-override event that precedes every key press, or on the press when
// none came. A
// swallowed key reaches neither the control nor a menu's shortcut.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    enum class Action {
        None,
        ContinueScript,   // F5 at a breakpoint
        KeepFromSheet,    // Delete outside edit mode: only kept from the sheet
        DocumentModify,   // F10
        ModalCancel,      // Esc: end the edit, close the modal form with -1
        ModalOk,          // Ctrl+Enter: the same with 0
        BackToDesign,     // Ctrl+F11
        BackToCode,       // Shift+F11
        HelpContents,     // F1
        StartActiveForm,  // Shift+F5
        Start,            // F5
        DesignView,       // F6
        CodeView,         // F7
        DataView,         // F12
        DatabaseBrowser,  // F11
        SqlExecute,       // F9 in the data view
        ExplorerViewChange, // Shift+F4
        ProjectExplorer,  // F4
    };
    // What the rules read.
    struct State {
        bool designMode = true;   // the project is open for editing
        bool packageMode = false;
        bool suspended = false;   // a script waits at a breakpoint
        bool runMode = false;     // the run view is active
        bool editEnabled = false; // the current form is in edit mode
        int modalMode = 0;
        int runSheet = 1;         // the sheet the run sheet shows
        bool startEdit = false;   // a cell edit on the design sheet
        bool sqlActive = false;   // the data view is current
    };
    struct Decision {
        bool toggleDebug = false; // Ctrl+F5 with the project open for editing
        Action action = Action::None;
        bool swallow = false;
    };
    // Shift state as a bit set: 1 Shift, 2 Ctrl, 4 Alt.
    static int shiftState(Qt::KeyboardModifiers modifiers);
    // The rules, in order; Return and keypad Enter are both Enter.
    static Decision decide(const State &state, int key, int shift);
    static State currentState(frmMain &window);
    // Carries a decision out, every step with errors ignored.
    static void perform(frmMain &window, const Decision &decision);

    // Watches the application's keys for the window.
    explicit KeyPreview(frmMain &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Decides a key of the window the first time it is seen; true to swallow.
    bool preview(QKeyEvent *key);

    frmMain &m_window;
    // The key event last decided and where it started, while it travels up.
    const QEvent *m_lastEvent = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    int m_lastKey = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    QPointer<QWidget> m_lastReceiver;
    bool m_lastSwallow = false;
    // The key decided at its shortcut override, until its press arrives.
    int m_pendingKey = 0;
    Qt::KeyboardModifiers m_pendingModifiers;
    bool m_pendingSwallow = false;
};
