/*
 * Previews the main window's keys through an application-wide event filter, before the focused
 * control or a shortcut gets them. A key flows through eventFilter, which settles whether it was
 * already handled, then preview, which snapshots the program's state, asks decide for a decision
 * and hands that to perform. The rules in decide depend only on their arguments, while perform has
 * all the side effects. The m_last and m_pending fields tie the several deliveries of one
 * keystroke together, so that its action runs once and each delivery gets the same swallow answer.
 */
#include "KeyPreview.h"

#include "ViewMenu.h"
#include "frmMain.h"

#include "core/clsApp.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "core/modMain.h"
#include "data/clsSQLEditor.h"
#include "designer/RunCommands.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "project/ActiveForm.h"
#include "project/Forms.h"
#include "project/Project.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "view/clsModalForm.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
// Two of the bits shiftState returns. A rule testing shift == Ctrl wants that modifier alone:
// Ctrl+Shift gives 3 and does not match.
constexpr int Shift = 1;
constexpr int Ctrl = 2;

// Guards one step at a time, so that a step that throws does not keep the following ones from
// running, and no exception escapes into Qt's event delivery.
template <typename F> void ignoringErrors(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}
} // namespace

int KeyPreview::shiftState(Qt::KeyboardModifiers modifiers)
{
    // Other modifiers are dropped, the keypad flag among them, so Ctrl with the keypad's Enter
    // still gives exactly 2.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The first matching rule wins: a suspended script comes before run mode, and run mode before the
// design keys. A key without a rule returns the default decision, which does nothing and lets the
// key through.
KeyPreview::Decision KeyPreview::decide(const State &s, int key, int shift)
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    Decision d;
    // This is a bit test, so Ctrl+Shift+F5 toggles as well. It does not end the decision: with the
    // project open for editing, Ctrl+F5 at a breakpoint toggles and also continues the script.
    if (key == Qt::Key_F5 && s.designMode && (shift & Ctrl))
        d.toggleDebug = true;
    if (s.suspended) {
        if (key == Qt::Key_F5)
            d.action = Action::ContinueScript;
        return d;
    }
    // Works on d itself, so a toggleDebug set above stays in the returned decision.
    auto act = [&d](Action action, bool swallow) {
        d.action = action;
        d.swallow = swallow;
        return d;
    };
    if (s.runMode) {
        const bool modalOnFormSheet = s.modalMode != 0 && s.runSheet == 1;
        const bool mayLeave = !s.packageMode && s.modalMode == 0;
        // With editEnabled false, which is also its value when the form could not be read, Delete
        // is held back though perform does nothing for it.
        if (key == Qt::Key_Delete && !s.editEnabled)
            return act(Action::KeepFromSheet, true);
        if (key == Qt::Key_F10)
            return act(Action::DocumentModify, true);
        if (key == Qt::Key_Escape && modalOnFormSheet)
            return act(Action::ModalCancel, true);
        if (key == Qt::Key_Return && shift == Ctrl && modalOnFormSheet)
            return act(Action::ModalOk, true);
        if (key == Qt::Key_F11 && shift == Ctrl && mayLeave)
            return act(Action::BackToDesign, false);
        if (key == Qt::Key_F11 && shift == Shift && mayLeave)
            return act(Action::BackToCode, false);
        return d;
    }
    // The design keys are not swallowed: the action runs and the key still goes on to the control.
    // Ctrl+F5 lands on Start here with toggleDebug already set.
    switch (key) {
    case Qt::Key_F1:
        return act(Action::HelpContents, false);
    case Qt::Key_F5:
        return act(shift == Shift ? Action::StartActiveForm : Action::Start, false);
    case Qt::Key_F6:
        return act(Action::DesignView, false);
    case Qt::Key_F7:
        return act(Action::CodeView, false);
    case Qt::Key_F12:
        return shift == Shift ? d : act(Action::DataView, false);
    case Qt::Key_F11:
        return act(Action::DatabaseBrowser, false);
    case Qt::Key_F9:
        return s.sqlActive ? act(Action::SqlExecute, false) : d;
    case Qt::Key_F4:
        // During a cell edit F4 is left to the editor, with or without Shift.
        if (s.startEdit)
            return d;
        return act(shift == Shift ? Action::ExplorerViewChange : Action::ProjectExplorer, false);
    default:
        return d;
    }
}

KeyPreview::State KeyPreview::currentState(frmMain &window)
{
    State s;
    s.designMode = modMain::DesignMode;
    s.packageMode = modMain::PackageMode;
    s.suspended = Globals::ScriptEditor().Suspend;
    s.runMode = Globals::RunDocument().Active;
    // Only the run mode rule for Delete reads editEnabled, so the form is looked up in run mode
    // alone. A missing form or an error leaves it false.
    if (s.runMode)
        ignoringErrors([&] {
            auto forms = Globals::App().Forms();
            if (auto form = forms ? forms->find(forms->CurId) : nullptr)
                s.editEnabled = form->EditEnabled;
        });
    s.modalMode = Globals::ModalForm().Mode();
    s.runSheet = window.ctrDocument->Sheet();
    s.startEdit = window.StartEdit || window.ctrTemplate->isEditing();
    ignoringErrors([&] { s.sqlActive = Globals::SQLEditor().Active(); });
    return s;
}

void KeyPreview::perform(frmMain &window, const Decision &d)
{
    clsEditor &editor = Globals::ScriptEditor();
    // Toggled before the action, so a Start from the same keystroke already runs with the new
    // setting.
    if (d.toggleDebug)
        editor.AllowDebug = !editor.AllowDebug;
    const auto stopTimer = [] { Globals::App().setTimer(automation::Variant(int32_t(0))); };
    const auto endEdit = [] {
        if (auto view = Globals::ActiveForm().View())
            view->EndEdit();
    };
    switch (d.action) {
    case Action::None:
    case Action::KeepFromSheet:
        break;
    // Both flags are cleared before the waits are ended, so code that resumes from a wait no
    // longer finds the script suspended.
    case Action::ContinueScript:
        editor.ActiveBreakpoint = false;
        editor.Suspend = false;
        editor.endWaits();
        break;
    case Action::DocumentModify:
        ignoringErrors(RunCommands::mndDocumentModify_Click);
        break;
    case Action::ModalCancel:
    case Action::ModalOk:
        // Ending the edit and hiding the form are guarded separately: a failing edit does not keep
        // the modal form open.
        ignoringErrors(endEdit);
        ignoringErrors([&] { Globals::ModalForm().Hide(d.action == Action::ModalCancel ? -1 : 0); });
        break;
    case Action::BackToDesign:
        // Text still being typed is ended as Enter would before run mode is left.
        if (!window.finishPendingEdit())
            break;
        ignoringErrors(stopTimer);
        modMain::DesignMode = true;
        ignoringErrors([&] { window.Handlers.mndViewProject(); });
        break;
    case Action::BackToCode:
        // A false result abandons the whole switch, before the timer, the design flag or the
        // project is touched.
        if (!window.finishPendingEdit())
            break;
        modMain::DesignMode = true;
        ignoringErrors(stopTimer);
        ignoringErrors([] { Globals::ModalForm().setMode(0); });
        ignoringErrors([] {
            if (frmProgress *progress = ProgressBar().window())
                progress->close();
        });
        ignoringErrors([] { Globals::Project().ReLoad(); });
        ignoringErrors([&] { window.Handlers.mnpViewScript(); });
        break;
    case Action::HelpContents:
        ignoringErrors([&] { window.Handlers.mnpHelpContents(); });
        break;
    // The flag has to be set before control falls into the Start case, since both keys make the
    // same call there.
    case Action::StartActiveForm:
        window.blnStartActiveForm = true;
        [[fallthrough]];
    case Action::Start:
        ignoringErrors([] { Globals::App().Start(); });
        break;
    // The keys run what their View items run.
    case Action::DesignView:
        ignoringErrors([&] { window.Handlers.mnpViewForm(); });
        break;
    case Action::CodeView:
        // The code view's own key reopens nothing: its place stays as it is.
        if (!editor.Active())
            ignoringErrors([&] { window.Handlers.mnpViewScript(); });
        break;
    case Action::DataView:
        ignoringErrors([&] { window.Handlers.mnpViewSQL(); });
        break;
    case Action::DatabaseBrowser:
        ignoringErrors([&] { window.Handlers.mnpViewDatabaseBrowser(); });
        break;
    case Action::SqlExecute:
        ignoringErrors([&] { window.Handlers.mnpDatabaseQueryExecute(); });
        break;
    case Action::ExplorerViewChange:
        // Flipped first, so the refresh receives the new value: false becomes true and true is
        // passed. The flip stays even if the refresh throws.
        window.ExplorerViewChange = !window.ExplorerViewChange;
        ignoringErrors([&] { Globals::App().RefreshProjectExplorer(window.ExplorerViewChange); });
        break;
    case Action::ProjectExplorer:
        ignoringErrors([&] { window.Handlers.mnpViewProjectExplorer(); });
        break;
    }
}

KeyPreview::KeyPreview(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    // Installed on the application because a filter on the window would see only events sent to
    // the window itself, not those of its child controls.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Receivers that are not widgets, and widgets of other top-level windows such as dialogs, are
    // passed over, so their keys are never decided here.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    // A release ends the keystroke. The pointer is only ever compared, and a later event may get
    // the same address, so it must not outlive the delivery.
    if (type == QEvent::KeyRelease) {
        m_lastEvent = nullptr;
        return false;
    }
    // Not taken by its first receiver, a key goes on to the parents: it was
    // decided where it started.
    // A control that hands the key on to a child of its own (the code editor
    // does) passes the same event: it too was decided already.
    if (event == m_lastEvent && type == m_lastType && m_lastReceiver
        && (widget->isAncestorOf(m_lastReceiver) || m_lastReceiver->isAncestorOf(widget)))
        return m_lastSwallow;
    auto *key = static_cast<QKeyEvent *>(event);
    // A control that hands a key press on to a widget of its own (the code
    // editor does) makes Qt ask for a shortcut override once more while the
    // press is still being delivered: that key was previewed when it arrived,
    // and its action must not run twice.
    if (type == QEvent::ShortcutOverride && m_lastEvent && m_lastType == QEvent::KeyPress
        && m_lastKey == key->key() && m_lastModifiers == key->modifiers())
        return m_lastSwallow;
    m_lastEvent = event;
    m_lastType = type;
    m_lastReceiver = widget;
    m_lastKey = key->key();
    m_lastModifiers = key->modifiers();
    // The action already runs at the override; the press only repeats the answer. F10 in run mode,
    // for example, runs DocumentModify here and is accepted, then its press matches the pending
    // key and returns true without a second preview.
    if (type == QEvent::ShortcutOverride) {
        m_pendingKey = key->key();
        m_pendingModifiers = key->modifiers();
        m_pendingSwallow = preview(key);
        // Accepted, the override keeps every shortcut off the key; the press
        // that follows is then held back below.
        if (m_pendingSwallow)
            key->accept();
        m_lastSwallow = m_pendingSwallow;
        return m_lastSwallow;
    }
    // A match uses the pending key up, 0 meaning none, so another press of the same key without an
    // override is decided afresh. Different modifiers do not match either.
    if (m_pendingKey == key->key() && m_pendingModifiers == key->modifiers()) {
        m_pendingKey = 0;
        m_lastSwallow = m_pendingSwallow;
    } else {
        m_lastSwallow = preview(key);
    }
    return m_lastSwallow;
}

// Reads the state, decides and performs, in that order, so the action finishes before the key
// reaches its control. The answer follows from the state before the action, not after it.
bool KeyPreview::preview(QKeyEvent *key)
{
    // Only these keys have rules: others are not looked at (nor is the state read).
    const int code = key->key();
    if (!(code >= Qt::Key_F1 && code <= Qt::Key_F12) && code != Qt::Key_Delete && code != Qt::Key_Escape
        && code != Qt::Key_Return && code != Qt::Key_Enter)
        return false;
    const Decision decision = decide(currentState(m_window), key->key(), shiftState(key->modifiers()));
    perform(m_window, decision);
    return decision.swallow;
}
