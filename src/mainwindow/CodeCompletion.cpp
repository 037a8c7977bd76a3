/*
 * Feeds the code editor's member list and argument tip, driven by the signals that connect wires
 * up. KeyPress turns typed characters into editor commands, CodeList and CodeTip find the type of
 * the object at the caret and look up its members, and CodeTipUpdate follows the caret through the
 * arguments. They share one CompletionState held by the main window: the open list with its typed
 * filter, and the member, library and argument of the tip. That argument lets CodeList offer an
 * enumeration's constants in place of members. Lookup errors are caught here, leaving the user
 * without a list or tip.
 */
#include "CodeCompletion.h"

#include "frmMain.h"

#include "core/ImageList.h"
#include "core/modCommonFunctions.h"
#include "core/clsApp.h"
#include "editor/CodeTipText.h"
#include "editor/clsEditor.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/ProcedureList.h"
#include "script/TypeInfoReader.h"

#include "automation/TypeLibrary.h"
#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeMemberList.h"
#include "codeedit/CodeTip.h"
#include "codeedit/EditorCommand.h"

namespace {

// Serves both as the character in KeyPress and as the key code in KeyDown.
constexpr int Backspace = 8;

// Each step on its own: a failing one is skipped and the next runs.
using modCommonFunctions::skipOnError;

// The state lives in the main window, so the static handlers here share it from one signal to the
// next.
CompletionState &state()
{
    return Globals::frmMain().Completion;
}

// Throws when there is no editor, which spares the callers a null check. It must therefore be
// called inside skipOnError or a try block, as is done throughout below.
codeedit::CodeEditControl &control()
{
    codeedit::CodeEditControl *editor = Globals::frmMain().ctrEditor();
    if (!editor)
        throw std::runtime_error("no code editor");
    return *editor;
}

// Names offered in addition to the members of "GlobalObj", shown with the property image.
const QLatin1StringView GlobalNames[] = {
    QLatin1StringView("ActiveForm"), QLatin1StringView("Forms"),   QLatin1StringView("ModalForm"),
    QLatin1StringView("Chart"),      QLatin1StringView("App"),     QLatin1StringView("Menu"),
    QLatin1StringView("DB"),         QLatin1StringView("WS"),      QLatin1StringView("Grid"),
    QLatin1StringView("SYS"),        QLatin1StringView("INI"),     QLatin1StringView("REG"),
    QLatin1StringView("SQL"),        QLatin1StringView("Calendar"), QLatin1StringView("ProgressBar"),
    QLatin1StringView("PopupMenu"),
};

int imageOf(unsigned invokeKinds)
{
    // Compares the whole value and not single bits. A member that combines several kinds matches
    // none of the cases and is shown as a property.
    switch (invokeKinds) {
    case automation::Method: return CodeCompletion::ImageMethod;
    case automation::Constant: return CodeCompletion::ImageConstant;
    case automation::Event: return CodeCompletion::ImageEvent;
    default: return CodeCompletion::ImageProperty;
    }
}

// The members a type stands for: its own for a dispatch interface, else its
// default interface's.
const automation::ClassInfo *membersOf(const automation::TypeInfo &type)
{
    return type.kind == automation::TypeKind::Dispatch ? type.dispatch : type.defaultInterface;
}

// The procedures of a procedure list by name ("Sub Foo" gives "Foo"); none
// when the script does not compile ("?" first).
void addProcedures(codeedit::CodeMemberList &list, const QStringList &procedures, QLatin1StringView eventPrefix)
{
    if (!procedures.isEmpty() && procedures.first().startsWith(QLatin1Char('?')))
        return;
    for (const QString &entry : procedures) {
        if (entry.isEmpty())
            continue;
        // The name is what follows the first space: in "Sub Foo" the space is at 3, and the rest
        // is trimmed to "Foo".
        const qsizetype space = entry.indexOf(QLatin1Char(' '));
        const QString name = (space < 0 ? QString() : entry.mid(space)).trimmed();
        // The name is upper-cased before the comparison, so the prefix must be passed in capitals:
        // "Form_Load" matches "FORM_" and gets the event image.
        list.AddItem(name, name.toUpper().startsWith(eventPrefix) ? CodeCompletion::ImageEvent
                                                                  : CodeCompletion::ImageMethod);
    }
}

// What the global list adds to the script engine's functions.
void addGlobalEntries(codeedit::CodeMemberList &list)
{
    for (QLatin1StringView name : GlobalNames)
        list.AddItem(QString(name), CodeCompletion::ImageProperty);
    clsEditor &editor = Globals::ScriptEditor();
    // A module's own text comes from the module list below.
    if (editor.Mode != 3)
        skipOnError([&] { addProcedures(list, ProcedureList::of(control().Text()), QLatin1StringView("FORM_")); });
    // The outer guard covers a failing collection, the inner one a single module. A module that
    // cannot be read costs its own procedures and not those of the modules after it.
    skipOnError([&] {
        auto modules = Globals::App().Modules();
        for (int i = 1; i <= modules->Count(); ++i) {
            skipOnError([&] {
                const auto module = modules->Item(automation::Variant(int32_t(i)));
                addProcedures(list, ProcedureList::of(module->Script), QLatin1StringView("APP_"));
            });
        }
    });
    // The constants of three libraries, each read afresh.
    for (const char *file : {TypeInfoReader::ProgramFile, TypeInfoReader::RegistryFile, TypeInfoReader::GridFile}) {
        skipOnError([&] {
            const automation::TypeLibrary *library = Globals::TypeInfoReader().TypeLibInfoFromFile(QLatin1String(file));
            // A library that cannot be found is passed over, and the loop goes on with the next
            // file.
            if (!library)
                return;
            for (const automation::EnumInfo *enumeration : library->enums())
                for (const automation::EnumMember &constant : enumeration->members())
                    list.AddItem(constant.name, CodeCompletion::ImageConstant);
        });
    }
}

// The list of the argument under the tip when its parameter takes an
// enumeration; false when it does not.
bool argumentList(codeedit::CodeMemberList &list)
{
    // Depends on what CodeTip and CodeTipUpdate left behind: the member, its library and the
    // argument under the caret. If one of them is missing, the caller goes on to the ordinary
    // member list.
    CompletionState &s = state();
    if (s.TipArgIndex < 0 || !s.TipMember || !s.TipLibrary)
        return false;
    const std::size_t position = std::size_t(s.TipArgIndex);
    // TipArgIndex counts from 1 and the parameters from 0, so argument 2 is params[1]. Zero and
    // numbers past the last parameter are turned away before the access.
    if (position < 1 || position > s.TipMember->params.size())
        return false;
    const automation::ParamInfo &param = s.TipMember->params[position - 1];
    if (CodeTipText::varTypeOf(param) != 0)
        return false;
    const automation::EnumInfo *enumeration = s.TipLibrary->findEnum(param.type.enumName);
    if (!enumeration)
        return false;
    list.setImageList(CodeCompletion::imageListEditor());
    for (const automation::EnumMember &constant : enumeration->members())
        list.AddItem(constant.name, CodeCompletion::ImageConstant);
    list.setSelectedItem(0);
    // Used up once the list is filled. The next request gets ordinary members unless CodeTipUpdate
    // has set the argument again.
    s.TipArgIndex = -1;
    return true;
}

// The type the object expression left of the caret denotes, and its library.
const automation::TypeInfo *typeAtCaret(QString &name, const automation::TypeLibrary *&library)
{
    // Hands back three things: the type, its name, which CodeList compares with special names, and
    // the library, which CodeTip keeps for later. The type is null when there is no object name,
    // no library or no such type in it. Errors pass through, so both callers catch them.
    clsEditor &editor = Globals::ScriptEditor();
    QString word = editor.GetLex(false, -1, -1).toUpper();
    name = editor.GetObj(word);
    if (name.isEmpty())
        return nullptr;
    library = editor.objInfosLibrary();
    return library ? library->findType(name) : nullptr;
}

} // namespace

// Selects the entry found for the typed text, or the first entry when nothing is found, so that
// the list does not lose its selection. Blanks around the filter are ignored.
void CodeCompletion::selectFilter(codeedit::CodeMemberList &list, const QString &filter)
{
    list.setSelectedItem(list.FindString(filter.trimmed(), true));
    if (list.SelectedItem() < 0)
        list.setSelectedItem(0);
}

// The first letter is a mark and not part of the name: "m" for a method, "p" for a property.
// CodeList cuts it off, so "mRecalc" is listed as "Recalc" with the method image. Names are parted
// by commas without blanks, and a line that ends between two names must keep its comma, since the
// literals are joined as they stand.
const char *const CodeCompletion::GridMembers =
    "mAddColPageBreak,mAddPageBreak,mAddRowPageBreak,mAddSelection,pAllowArrows,pAllowAutoFill,"
    "pAllowCellTextDlg,pAllowDelete,pAllowEditHeaders,pAllowFillRange,pAllowFormatByEntry,"
    "pAllowFormulas,pAllowInCellEditing,pAllowMoveRange,pAllowObjSelections,pAllowResize,"
    "pAllowSelections,pAutoRecalc,pBackColor,mCancelEdit,mClearRange,pCol,pColHidden,pColText,"
    "pColWidth,pColWidthUnits,mCopyDataFromArray,mCopyDataToArray,mCopyRange,mDeleteRange,mEditClear,"
    "mEditCopy,mEditCopyDown,mEditCopyRight,mEditCut,mEditDelete,mEditInsert,mEditPaste,"
    "mEditPasteSpecial,mEditPasteValues,pEnableProtection,mEndEdit,pEnterMovesDown,pEntry,pEntryRC,"
    "mFilePrint,mFindEx,pFixedCol,pFixedCols,pFixedRow,pFixedRows,pFontBold,pFontCharSet,pFontColor,"
    "pFontItalic,pFontName,pFontSize,pFontStrikeOut,pFontUnderline,mFormatCurrency0,mFormatCurrency2,"
    "mFormatFixed,mFormatFixed2,mFormatFraction,mFormatGeneral,mFormatHmmampm,mFormatMdyy,"
    "mFormatPercent,mFormatScientific,pFormattedText,pFormattedTextRC,pFormula,pFormulaRC,"
    "mGetActiveCell,mGetAlignment,mGetBorder,mGetCellFormat,mGetFontEx,mGetHdrSelection,mGetPattern,"
    "mGetPrintScale,mGetProtection,mGetSelection,mGetTabbedTextEx,mGetValidationRule,pHAlign,"
    "pHdrHeight,pHdrWidth,pHeight,mInitTable,mInsertRange,pLastCol,pLastColForRow,pLastRow,pLeft,"
    "pLeftCol,pLogical,pLogicalRC,pMaxCol,pMaxRow,pMinCol,pMinRow,pMousePointer,mMoveRange,"
    "mNextColPageBreak,mNextRowPageBreak,pNumber,pNumberFormat,pNumberRC,mObjAddItem,"
    "mObjAddSelection,mObjBringToFront,pObjCellCol,pObjCellRow,pObjCellType,mObjCreate,"
    "mObjDeleteItem,mObjFirstID,mObjGetCell,mObjGetItemCount,mObjGetPos,mObjGetSelection,"
    "mObjGetSelectionCount,mObjGetType,mObjInsertItem,pObjItem,pObjItems,pObjName,mObjNameToID,"
    "mObjNextID,pObjPatternBG,pObjPatternFG,pObjPatternStyle,mObjPosShown,pObjSelection,"
    "mObjSendToBack,mObjSetCell,mObjSetPos,mObjSetSelection,pObjText,pObjValue,pObjVisible,"
    "pPrintArea,pPrintBottomMargin,pPrintColHeading,pPrintCopies,pPrintFooter,pPrintFooterMargin,"
    "pPrintGridLines,pPrintHCenter,pPrintHeader,pPrintHeaderMargin,pPrintLandscape,pPrintLeftMargin,"
    "pPrintLeftToRight,pPrintNoColor,pPrintRightMargin,pPrintRowHeading,pPrintScale,"
    "pPrintScaleFitHPages,pPrintScaleFitToPage,pPrintScaleFitVPages,pPrintTitles,pPrintTopMargin,"
    "pPrintVCenter,mRangeShown,mRecalc,mRefresh,mRemoveColPageBreak,mRemovePageBreak,"
    "mRemoveRowPageBreak,mReplace,pRow,pRowHeight,pRowHidden,pRowMode,pRowText,pScrollToLastRC,"
    "pSelection,pSelectionCount,pSelectionEx,pSelEndCol,pSelEndRow,pSelHdrCol,pSelHdrRow,"
    "pSelHdrTopLeft,pSelStartCol,pSelStartRow,mSetActiveCell,mSetAlignment,mSetBorder,mSetCellFormat,"
    "mSetColHidden,mSetColWidth,mSetColWidthAuto,mSetColWidthTwips,mSetFocus,mSetFont,"
    "mSetHdrSelection,mSetPattern,mSetPrintAreaFromSelection,mSetPrintScale,mSetProtection,"
    "mSetRowHeight,mSetRowHeightAuto,mSetRowHidden,mSetSelection,mSetTabbedText,mSetValidationRule,"
    "mShowActiveCell,pShowColHeading,pShowEditBar,pShowEditBarCellRef,pShowFormulas,pShowGridLines,"
    "pShowHScrollBar,pShowLockedCellsError,pShowRowHeading,pShowSelections,pShowTabs,"
    "pShowTypeMarkers,pShowVScrollBar,pShowZeroValues,mSort,mSort3,mStartEdit,pText,pTextRC,pTop,"
    "pTopLeftTex,pTopRow,mTransactCommit,mTransactRollback,mTransactStart,mTwipsToCol,mTwipsToRC,"
    "mTwipsToRow,pType,pTypeRC,pVAlign,pViewScale,pVisible,pWidth,pWordWrap";

// The order counts: the image numbers passed to AddItem refer to positions in this list.
QList<QIcon> CodeCompletion::imageListEditor()
{
    const ImageList &images = ImageList::editorIcons();
    return {images.icon(1), images.icon(2), images.icon(3), images.icon(4)};
}

// The editor must exist when this is called, as it is the sender of the connections. The window is
// their context object, so they end when either of the two is destroyed.
void CodeCompletion::connect(frmMain &window)
{
    using Control = codeedit::CodeEditControl;
    Control *editor = window.ctrEditor();
    QObject::connect(editor, &Control::KeyPress, &window, [](int &code) { KeyPress(code); });
    QObject::connect(editor, &Control::KeyDown, &window, [](int keyCode, int shift, bool &) { KeyDown(keyCode, shift); });
    // The control reads its answer from the reference parameter, here whether to show the list and
    // below which kind of tip. The handlers must therefore run directly, within the signal.
    QObject::connect(editor, &Control::CodeList, &window,
                     [](codeedit::CodeMemberList *list, bool &result) { result = CodeList(list); });
    QObject::connect(editor, &Control::CodeListSelMade, &window, &CodeListSelMade);
    QObject::connect(editor, &Control::CodeListClose, &window,
                     [](codeedit::CodeMemberList *, bool &) { CodeListClose(); });
    QObject::connect(editor, &Control::CodeTip, &window, [](int &kind) { kind = CodeTip(); });
    QObject::connect(editor, &Control::CodeTipUpdate, &window, &CodeTipUpdate);
    QObject::connect(editor, &Control::CodeAssist, &window, [](bool &) { CodeAssist(); });
}

void CodeCompletion::KeyPress(int charCode)
{
    // If the caret's surroundings cannot be determined, this stays false and the key is treated as
    // typed in code. In strings and comments the key opens neither list nor tip.
    bool inText = false;
    skipOnError([&] { inText = control().CaretTextKind() == codeedit::CodeEditControl::CaretInStringOrComment; });
    if (inText)
        return;
    const QString character{QChar(char16_t(charCode))};
    // Holds the character just while the commands below run and is cleared again at the end, so
    // that later lookups do not see an old key.
    skipOnError([&] { Globals::ScriptEditor().EditorKeyPress = character; });
    CompletionState &s = state();
    if (s.ActiveMemberList) {
        skipOnError([&] {
            // KeyDown has already shortened the filter for Backspace, so the character is not
            // added here. After "Re" and Backspace the filter is "R", and the selection is simply
            // made again.
            if (charCode != Backspace)
                s.MemberListFilter += character;
            selectFilter(*s.ActiveMemberList, s.MemberListFilter);
        });
    }
    // An opening bracket or a blank may start the arguments of a call, so the tip is requested.
    // CodeTip decides whether the word in front is a member that has one.
    if (charCode == '(' || charCode == ' ')
        skipOnError([] { control().ExecuteCmd(codeedit::CmdCodeTip); });
    // Comes after the filter step above, so a dot typed into an open list goes to that list's
    // filter. The list opened here begins with an empty one.
    if (charCode == '.')
        skipOnError([] { control().ExecuteCmd(codeedit::CmdMemberList); });
    skipOnError([] { Globals::ScriptEditor().EditorKeyPress.clear(); });
    // Returns the keyboard to the editor, so that typing goes on there after a list or tip has
    // opened.
    skipOnError([] { control().SetFocus(); });
}

// Handles Backspace while a list is open and something has been typed into it. Other keys, and a
// Backspace with an empty filter, are left to the control.
void CodeCompletion::KeyDown(int keyCode, int)
{
    CompletionState &s = state();
    if (keyCode != Backspace || !s.ActiveMemberList || s.MemberListFilter.isEmpty())
        return;
    skipOnError([&] {
        s.MemberListFilter.chop(1);
        selectFilter(*s.ActiveMemberList, s.MemberListFilter);
    });
}

// Returns whether the control should show the list. An argument that takes an enumeration comes
// first, then the members of the object at the caret. An unknown type, an error during the lookup
// or an empty result means no list.
bool CodeCompletion::CodeList(codeedit::CodeMemberList *list)
{
    if (!list)
        return false;
    // Starts as true so that a failed line count is treated like a text of one line, for which no
    // list is given.
    bool oneLine = true;
    skipOnError([&] { oneLine = control().LineCount() == 1; });
    if (oneLine)
        return false;
    bool shown = false;
    skipOnError([&] { shown = argumentList(*list); });
    if (shown)
        return true;

    QString name;
    const automation::TypeLibrary *library = nullptr;
    const automation::TypeInfo *type = nullptr;
    try {
        type = typeAtCaret(name, library);
    } catch (...) {
        return false;
    }
    if (!type)
        return false;
    std::vector<const automation::MemberInfo *> members;
    // A failure here leaves the members empty instead of ending the call, so the special names
    // below still get their entries.
    skipOnError([&] {
        if (const automation::ClassInfo *info = membersOf(*type))
            members = info->visibleMembers();
    });
    list->setImageList(imageListEditor());
    // For this name the entries come from the GridMembers table, and the members read from the
    // library are not used.
    if (name == QLatin1String("f1book")) {
        for (const QString &entry : QString::fromLatin1(GridMembers).split(QLatin1Char(',')))
            list->AddItem(entry.mid(1), entry.startsWith(QLatin1Char('m')) ? ImageMethod : ImageProperty);
    } else {
        for (const automation::MemberInfo *member : members)
            list->AddItem(member->name, imageOf(member->kinds));
    }
    // An addition and not a replacement: the members of this type are already in the list, and the
    // global names, procedures and constants join them.
    if (name == QLatin1String("GlobalObj"))
        addGlobalEntries(*list);
    // The control shows no empty list (an enumeration's name has no members):
    // no state may claim one is open.
    if (list->ItemCount() == 0)
        return false;
    // The state is set as the last step, once it is certain that the list will be shown. KeyPress
    // and KeyDown take the pointer as the sign of an open list.
    list->setSelectedItem(0);
    CompletionState &s = state();
    s.ActiveMemberList = list;
    s.MemberListFilter.clear();
    return true;
}

// Puts the chosen entry into the text and closes the books on the list.
void CodeCompletion::CodeListSelMade(codeedit::CodeMemberList *list)
{
    CompletionState &s = state();
    skipOnError([&] {
        if (!list)
            return;
        const QString text = list->ItemText(list->SelectedItem());
        codeedit::CodeEditControl &editor = control();
        // The letters typed as a filter already stand in the text, so the filter is deleted before
        // the name goes in. Otherwise "Re" and the choice "Recalc" would run together as
        // "ReRecalc".
        if (!s.MemberListFilter.trimmed().isEmpty())
            editor.ExecuteCmd(codeedit::CmdDeleteListFilter);
        editor.EditorCall58(text);
        codeedit::CodeSenseRange range = editor.GetSel(true);
        // Places an empty selection behind the name: from column 4, a name of six characters moves
        // start and end to column 10.
        range.StartColNo += qint32(text.size());
        range.EndColNo = range.StartColNo;
        range.EndLineNo = range.StartLineNo;
        editor.SetSel(range, true);
    });
    // Stands outside the guarded block so that the state is reset even when the insertion fails or
    // there is no list.
    s.ActiveMemberList = nullptr;
    s.MemberListFilter.clear();
}

// Covers a list that closes without a choice. The pointer must be dropped here, or the next key
// press would work on a closed list. After CodeListSelMade this changes nothing more.
void CodeCompletion::CodeListClose()
{
    CompletionState &s = state();
    s.ActiveMemberList = nullptr;
    s.MemberListFilter.clear();
}

// Returns 3 when a tip is to be shown and 0 when not. The text is not handed over here but left in
// CodeTipText, where CodeTipUpdate picks it up.
int CodeCompletion::CodeTip()
{
    try {
        codeedit::CodeEditControl &editor = control();
        const int kind = editor.CaretTextKind();
        if (kind != 255 && kind != codeedit::CodeEditControl::CaretInCode)
            return 0;
        CompletionState &s = state();
        const codeedit::CodeSenseRange selection = editor.GetSel(true);
        s.TipStartRange = selection;
        const QString word = editor.CurrentWord().toUpper();
        // The expression in front of the word decides the type.
        QString name;
        const automation::TypeLibrary *library = nullptr;
        const automation::TypeInfo *type = nullptr;
        // typeAtCaret looks at what stands left of the caret, so the caret goes to the start of
        // the word first. With the word "RECALC" ending at column 12, the lookup is made from
        // column 6.
        editor.SetCaretPos(selection.StartLineNo, selection.EndColNo - int(word.size()));
        try {
            type = typeAtCaret(name, library);
        } catch (...) {
            // The caret must be put back on the error path too, or the user would go on typing in
            // front of the word. The outer handler then turns the error into 0.
            editor.SetCaretPos(selection.StartLineNo, selection.EndColNo);
            throw;
        }
        editor.SetCaretPos(selection.StartLineNo, selection.EndColNo);
        const automation::ClassInfo *members = type ? membersOf(*type) : nullptr;
        if (!members)
            return 0;
        for (const automation::MemberInfo &member : members->members()) {
            // The word was upper-cased above, so the comparison ignores case. The first member
            // with that name decides.
            if (member.name.toUpper() != word)
                continue;
            // Kept beyond this call, as argumentList reads the parameters and enumerations through
            // these pointers. TipMember points into the type's member list and is no copy, so the
            // library has to stay loaded meanwhile.
            s.TipMember = &member;
            s.TipLibrary = library;
            const QString text = CodeTipText::of(member);
            if (text.isEmpty())
                return 0;
            s.CodeTipText = text;
            return 3;
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

void CodeCompletion::CodeTipUpdate(codeedit::CodeTip *tip)
{
    if (!tip)
        return;
    CompletionState &s = state();
    skipOnError([&] {
        codeedit::CodeEditControl &editor = control();
        // An empty tip text marks the first update after opening. Later updates find the text set
        // here and go on to follow the caret.
        if (tip->Text().isEmpty()) {
            // Just opened: the start lies past the character that opened it.
            tip->setCurrentArgument(0);
            s.TipStartRange = editor.GetSel(true);
            s.TipStartRange.EndColNo += 1;
            tip->setText(s.CodeTipText);
            // No argument is known yet. The next update works it out from the line.
            s.TipArgIndex = -1;
            return;
        }
        const codeedit::CodeSenseRange current = editor.GetSel(true);
        // The caret has gone back before the start of the arguments or to another line, so the tip
        // no longer fits. The argument is reset with it, or CodeList might offer constants for a
        // call that was left.
        if (current.EndColNo < s.TipStartRange.EndColNo || current.EndLineNo != s.TipStartRange.EndLineNo) {
            s.TipArgIndex = -1;
            tip->Close();
            return;
        }
        const QString line = editor.GetLine(current.EndLineNo);
        // Looks at the line up to the caret and not at what follows. A negative result means that
        // the caret is not in an argument, and the tip closes.
        const int argument = CodeTipText::argumentAt(QStringView(line).left(current.EndColNo));
        if (argument < 0) {
            tip->Close();
            s.TipArgIndex = -1;
            return;
        }
        tip->setCurrentArgument(argument);
        tip->setText(s.CodeTipText);
        // The tip counts arguments from 0 and the state from 1: the first argument is 0 for the
        // tip and 1 here, which argumentList turns back into params[0].
        s.TipArgIndex = qint16(argument + 1);
    });
}

// Answers a direct request for help at the caret: a member list if there is one, else the argument
// tip.
void CodeCompletion::CodeAssist()
{
    skipOnError([] {
        codeedit::CodeEditControl &editor = control();
        // Cancelling comes first, so that the test below speaks of the list opened by this request
        // and not of an earlier one.
        editor.ExecuteCmd(codeedit::CmdCancelMemberList);
        editor.ExecuteCmd(codeedit::CmdMemberList);
        // No keystrokes: the list stays where the member-list command put it.
        if (!state().ActiveMemberList)
            editor.ExecuteCmd(codeedit::CmdCodeTip);
    });
}
