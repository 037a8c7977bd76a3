#pragma once

#include <QObject>
#include <QPointer>

class QsciScintilla;

namespace codeedit {

class CodeEditControl;
class CodeMemberList;
class CodeTip;
class MemberListPopup;

// The member list and the code tip of one editor control: opens them through
// the control's CodeList / CodeTip events, steers the list from the editor's
// keys, and follows the caret with CodeTipUpdate.
class CompletionController : public QObject {
    Q_OBJECT
public:
    CompletionController(CodeEditControl *control, QsciScintilla *editor);
    ~CompletionController() override;

    CodeMemberList *memberList() const { return m_list; }
    codeedit::CodeTip *codeTip() const { return m_tip; }
    MemberListPopup *popup();

    // duringKeyPress: the typed character enters the text after this call,
    // so the list's filter starts behind it (settled in afterKey).
    void openMemberList(bool duringKeyPress);
    void closeMemberList(bool raiseClose);
    // Up/Down/Page keys, Enter/Tab (choose) and Esc (close) while a list is open.
    bool handleListKey(int qtKey, Qt::KeyboardModifiers modifiers);
    void chooseListEntry();
    // Removes what was typed since the list opened.
    void deleteListFilter();
    void cancelPendingListStart() { m_listStartPending = false; }
    // After a key went to the editor: settle the list's start, and close the
    // list when the caret went before it or off its line.
    void afterKey();

    void openCodeTip();
    void closeCodeTip();
    // Raises CodeTipUpdate when the caret or the text changed since the last one.
    void followTip(quint64 textVersion);

private:
    int caret() const;
    QPoint caretGlobalPoint() const;
    bool onListLine(int position) const;
    void showTip();

    CodeEditControl *m_control;
    QsciScintilla *m_editor;
    QPointer<MemberListPopup> m_popup; // lives in the editor's window, not in the control
    QPointer<CodeMemberList> m_list;       // the open list
    QPointer<CodeMemberList> m_lastList;   // kept alive until the next list
    int m_listStart = -1;                  // where the list's filter text starts
    bool m_listStartPending = false;
    QPointer<codeedit::CodeTip> m_tip;
    bool m_tipShown = false;
    int m_tipAnchor = 0;
    int m_tipCaret = -1;
    quint64 m_tipTextVersion = 0;
};

} // namespace codeedit
