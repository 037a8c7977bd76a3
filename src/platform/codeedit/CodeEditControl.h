#pragma once

#include "CodeSensePosition.h"
#include "CodeSenseRange.h"
#include "EditorAppearance.h"
#include "SyntaxScanner.h"
#include "automation/Ref.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QsciScintilla;
class QKeyEvent;
class QDropEvent;

namespace codeedit {

class CodeMemberList;
class CodeTip;
class CodeSenseObject;
class CompletionController;
class MemberListPopup;
class SyntaxLexer;

// The code editor control: one QScintilla view with the members, numbered
// commands and events that the code pane and the SQL pane are written against.
//
// Lines and columns count from 0; columns count characters. Events are Qt
// signals raised synchronously; a handler answers through its reference
// arguments. Order for a typed character: KeyDown, KeyPress, the character
// enters the text, Change, then CodeTipUpdate while a tip is open. CodeList and
// CodeTip are raised inside commands 242 and 243, so a KeyPress handler that runs
// them sees the text without the character being typed.
class CodeEditControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QFont Font READ Font WRITE setEditorFont)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool Modified READ Modified WRITE setModified)
    Q_PROPERTY(QString Language READ Language WRITE setLanguage)
    Q_PROPERTY(int CurrentView READ CurrentView WRITE setCurrentView)
    Q_PROPERTY(int LineCount READ LineCount)
    Q_PROPERTY(QString CurrentWord READ CurrentWord)
    Q_PROPERTY(QString SelText READ SelText)
    Q_PROPERTY(int HighlightedLine READ HighlightedLine WRITE setHighlightedLine)
    Q_PROPERTY(bool OvertypeCaret READ OvertypeCaret WRITE setOvertypeCaret)
    Q_PROPERTY(int CaretTextKind READ CaretTextKind)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(bool ColorSyntax READ ColorSyntax WRITE setColorSyntax)
    Q_PROPERTY(bool NormalizeCase READ NormalizeCase WRITE setNormalizeCase)
    Q_PROPERTY(bool LineNumbering READ LineNumbering WRITE setLineNumbering)
    Q_PROPERTY(bool SmoothScrolling READ SmoothScrolling WRITE setSmoothScrolling)
    Q_PROPERTY(bool DisplayLeftMargin READ DisplayLeftMargin WRITE setDisplayLeftMargin)
    Q_PROPERTY(bool VScrollVisible READ VScrollVisible WRITE setVScrollVisible)
    Q_PROPERTY(bool HScrollVisible READ HScrollVisible WRITE setHScrollVisible)
    Q_PROPERTY(bool EnableColumnSelection READ EnableColumnSelection WRITE setEnableColumnSelection)
    Q_PROPERTY(bool EnableDragDrop READ EnableDragDrop WRITE setEnableDragDrop)
    Q_PROPERTY(bool EnableHSplitter READ EnableHSplitter WRITE setEnableHSplitter)
    Q_PROPERTY(bool EnableVSplitter READ EnableVSplitter WRITE setEnableVSplitter)
    Q_PROPERTY(bool LineToolTips READ LineToolTips WRITE setLineToolTips)
    Q_PROPERTY(bool EnableCRLF READ EnableCRLF WRITE setEnableCRLF)
    Q_PROPERTY(bool ExpandTabs READ ExpandTabs WRITE setExpandTabs)
    Q_PROPERTY(bool Overtype READ Overtype WRITE setOvertype)
    Q_PROPERTY(int AutoIndentMode READ AutoIndentMode WRITE setAutoIndentMode)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int LineNumberStart READ LineNumberStart WRITE setLineNumberStart)
    Q_PROPERTY(int LineNumberStyle READ LineNumberStyle WRITE setLineNumberStyle)
    Q_PROPERTY(int TabSize READ TabSize WRITE setTabSize)

public:
    // Kind of text at the caret (CaretTextKind).
    enum CaretKind { CaretInCode = 1, CaretInStringOrComment = 3 };

    // Drags of the program's tree nodes carry this format; its data is the
    // object name of the source tree (the source when the drag has none).
    static constexpr const char *kTreeNodeMimeType = "application/x-velmora-tree-node";

    explicit CodeEditControl(QWidget *parent = nullptr);
    ~CodeEditControl() override;

    // --- text and state ---
    QString Text() const;
    void setText(const QString &text);
    QFont Font() const;
    // A font with a size of 0 or less is refused and leaves the font as it was.
    bool setEditorFont(const QFont &font);
    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    bool Modified() const { return m_modified; }
    void setModified(bool modified);
    QString Language() const { return m_language; }
    // A name missing from the language list is refused (false) and changes nothing.
    bool setLanguage(const QString &name);
    int CurrentView() const { return m_currentView; }
    void setCurrentView(int view) { m_currentView = view; }
    int LineCount() const;
    QString CurrentWord() const;
    QString SelText() const;
    int HighlightedLine() const;
    void setHighlightedLine(int line);
    int CaretTextKind() const;
    // Images for the line marks, by bit number of the line style.
    void setLineImages(const QList<QIcon> &images);
    const QList<QIcon> &LineImages() const;

    // Geometry in twips, as the main window's layout places the pane.
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);

    // --- methods ---
    Q_INVOKABLE int GetTopIndex(int view = 0) const;
    CodeSenseRange GetSel(bool normalized) const;
    // No range: no selection, the caret stays where it is.
    void SetSel(const std::optional<CodeSenseRange> &range, bool makeVisible = true);
    Q_INVOKABLE QString GetLine(int line) const;
    QString GetTextRange(const CodeSenseRange &range) const;
    Q_INVOKABLE bool SetColor(int item, qint32 color);
    Q_INVOKABLE qint32 GetColor(int item) const;
    Q_INVOKABLE bool SetFontStyle(int item, int style);
    Q_INVOKABLE int GetFontStyle(int item) const;
    Q_INVOKABLE bool OpenFile(const QString &path);
    Q_INVOKABLE bool SaveFile(const QString &path, bool clearModified = true);
    void ReplaceText(const QString &text, const CodeSensePosition &position);
    void EditorCall51(const QString &text, const CodeSenseRange &range);
    Q_INVOKABLE void InsertTemplateText(const QString &text);
    Q_INVOKABLE void EditorCall56(int line, bool makeVisible = false);
    Q_INVOKABLE void EditorCall57();
    Q_INVOKABLE void EditorCall58(const QString &text);
    // False for a command number the control does not know.
    Q_INVOKABLE bool ExecuteCmd(int command, int data = 0);
    Q_INVOKABLE bool CanUndo() const;
    Q_INVOKABLE bool CanRedo() const;
    Q_INVOKABLE void Copy();
    Q_INVOKABLE void Paste();
    Q_INVOKABLE void EditorCall70();
    Q_INVOKABLE void SetDivider(int line, bool on);
    Q_INVOKABLE bool GetDivider(int line) const;
    Q_INVOKABLE void SetLineStyle(int line, int style);
    Q_INVOKABLE int GetLineStyle(int line) const;
    Q_INVOKABLE void SetCaretPos(int line, int col);
    Q_INVOKABLE void SetFocus();
    Q_INVOKABLE bool IsBookmark(int line) const;

    // --- options ---
    bool ColorSyntax() const;
    void setColorSyntax(bool on);
    bool NormalizeCase() const { return m_normalizeCase; }
    void setNormalizeCase(bool on) { m_normalizeCase = on; }
    bool LineNumbering() const;
    void setLineNumbering(bool on);
    bool SmoothScrolling() const { return m_smoothScrolling; }
    void setSmoothScrolling(bool on) { m_smoothScrolling = on; }
    bool DisplayLeftMargin() const;
    void setDisplayLeftMargin(bool on);
    bool VScrollVisible() const { return m_vScrollVisible; }
    void setVScrollVisible(bool on);
    bool HScrollVisible() const { return m_hScrollVisible; }
    void setHScrollVisible(bool on);
    bool EnableColumnSelection() const { return m_enableColumnSelection; }
    void setEnableColumnSelection(bool on) { m_enableColumnSelection = on; }
    bool EnableDragDrop() const { return m_enableDragDrop; }
    void setEnableDragDrop(bool on) { m_enableDragDrop = on; }
    bool EnableHSplitter() const { return m_enableHSplitter; }
    void setEnableHSplitter(bool on) { m_enableHSplitter = on; }
    bool EnableVSplitter() const { return m_enableVSplitter; }
    void setEnableVSplitter(bool on) { m_enableVSplitter = on; }
    bool LineToolTips() const { return m_lineToolTips; }
    void setLineToolTips(bool on) { m_lineToolTips = on; }
    bool EnableCRLF() const { return m_enableCRLF; }
    void setEnableCRLF(bool on);
    bool ExpandTabs() const { return m_expandTabs; }
    void setExpandTabs(bool on);
    bool Overtype() const;
    void setOvertype(bool on);
    bool OvertypeCaret() const { return m_overtypeCaret; }
    void setOvertypeCaret(bool on);
    int AutoIndentMode() const { return m_autoIndentMode; }
    void setAutoIndentMode(int mode);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int LineNumberStart() const;
    void setLineNumberStart(int start);
    int LineNumberStyle() const;
    void setLineNumberStyle(int style);
    int TabSize() const;
    // Sizes below 1 are refused.
    void setTabSize(int size);

    // The open member list and code tip (nullptr when none).
    CodeMemberList *memberList() const;
    codeedit::CodeTip *codeTip() const;
    // The widgets, for layout and tests.
    QsciScintilla *editor() const { return m_editor; }
    MemberListPopup *memberListPopup() const;

    // The control as scripts see it: one object per control, which raises
    // an error when used after the control has gone.
    automation::Ref<CodeSenseObject> scriptObject();

    // The editor's options dialog (also in its context menu). PropsChange
    // follows when the user changed something there; the setters above never
    // raise it, so applying stored settings does not write them back.
    Q_INVOKABLE void ShowOptionsDialog();

signals:
    void Change();
    void PropsChange();
    void CodeAssist(bool &result);
    // Lines before and after an edit that changed the number of lines.
    void DividerRefresh(int oldLineCount, int newLineCount);
    void KeyDown(int keyCode, int shift, bool &result);
    // charCode set to 0 swallows the key; another character replaces it.
    void KeyPress(int &charCode);
    // The word double-clicked with Ctrl held in a read-only editor: its line,
    // first and last column, and the shift state. A plain double-click only
    // selects the word, for the keys that act on the selection.
    void WatchPick(int line, int startCol, int endCol, int shift, bool &result);
    void CodeList(codeedit::CodeMemberList *list, bool &result);
    void CodeListSelMade(codeedit::CodeMemberList *list);
    void CodeListClose(codeedit::CodeMemberList *list, bool &result);
    // tipKind 3 shows a tip whose current argument is highlighted, 0 none.
    void CodeTip(int &tipKind);
    void CodeTipUpdate(codeedit::CodeTip *tip);
    // Drags from other widgets of the program, X and Y in twips from the
    // control's upper-left corner; state 0 enter, 1 leave, 2 over.
    void DragOver(QObject *source, double x, double y, int state);
    void DragDrop(QObject *source, double x, double y);
    void LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CompletionController;

    // Groups the text changes of one operation: Change and the tip's update
    // run once when the outermost operation ends, never from inside
    // Scintilla's change notification.
    class EditScope {
    public:
        explicit EditScope(CodeEditControl *control) : m_control(control) { ++control->m_editDepth; }
        ~EditScope();

    private:
        CodeEditControl *m_control;
    };

    // positions (bytes of UTF-8) and characters
    int caretPosition() const;
    int anchorPosition() const;
    int positionOf(int line, int col) const;
    CodeSensePosition locationOf(int position) const;
    void setSelectionPositions(int anchor, int caret, bool makeVisible);
    QString textBetween(int from, int to) const;
    // Inserts without moving the caret past the text.
    void insertAtPosition(int position, const QString &text);

    // keys
    bool handleKeyPress(QKeyEvent *event);
    void forwardKey(QKeyEvent *event);
    void normalizeWordBeforeCaret();
    void afterUserAction();

    void followTip();

    // text changes
    void onTextChanged();
    void flushChange();
    void emitDividerRefresh();

    // drag and drop from the program's trees
    bool handleDragEvent(QEvent *event);
    QPointF toTwips(const QPointF &pixels) const;

    void applyCaretStyle();
    void showContextMenu(const QPoint &globalPos);
    void bookmarkStep(int direction);

    QsciScintilla *m_editor;
    SyntaxLexer *m_lexer;
    CompletionController *m_completion;
    std::unique_ptr<EditorAppearance> m_appearance;
    bool m_inKeyPress = false;     // a KeyPress handler is running
    bool m_forwardingKey = false;
    quint64 m_textVersion = 0;
    int m_editDepth = 0;
    bool m_changePending = false;
    bool m_dividerPending = false;
    int m_dividerFromLines = 0;
    automation::Ref<CodeSenseObject> m_scriptObject;
    QPointer<QObject> m_dragSource;
    QPointF m_dragTwips;

    QString m_language;
    // The ANSI code page the text's file was read in; 0 for UTF-8.
    int m_fileCodePage = 0;
    // The text as its file holds it: in the code page the file was read in.
    QByteArray fileBytes(const QString &text) const;
    bool m_modified = false;
    int m_currentView = 0;
    int m_highlightHandle = -1;

    bool m_normalizeCase = false;
    bool m_smoothScrolling = false;
    bool m_vScrollVisible = true;
    bool m_hScrollVisible = true;
    bool m_enableColumnSelection = true;
    bool m_enableDragDrop = true;
    bool m_enableHSplitter = false;
    bool m_enableVSplitter = false;
    bool m_lineToolTips = false;
    bool m_enableCRLF = true;
    bool m_expandTabs = false;
    bool m_overtypeCaret = false;
    int m_autoIndentMode = 1;
    int m_borderStyle = 1;
};

} // namespace codeedit
