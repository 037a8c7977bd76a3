#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class frmMain;

namespace codeedit {
class CodeMemberList;
class CodeTip;
} // namespace codeedit

// The main window's handlers of the code editor's completion events: member
// lists after a full stop, code tips after "(" or a blank, Ctrl+Space, the
// narrowing of an open list by typed letters and Backspace. The type behind
// the text left of the caret comes from ScriptEditor.GetObj; members from the
// catalogue it chose. No handler lets an error out of its event: a failing
// step gives no list or tip.
class CodeCompletion {
public:
    // Connects the handlers to the window's code editor control.
    static void connect(frmMain &window);

    static void KeyPress(int charCode);
    // Only Backspace in an open member list is handled here.
    static void KeyDown(int keyCode, int shift);
    static bool CodeList(codeedit::CodeMemberList *list);
    static void CodeListSelMade(codeedit::CodeMemberList *list);
    static void CodeListClose();
    static int CodeTip();
    static void CodeTipUpdate(codeedit::CodeTip *tip);
    static void CodeAssist();
    // Selects the entry the filter (trimmed) starts, else the first.
    static void selectFilter(codeedit::CodeMemberList &list, const QString &filter);

    // vbaImageListEditor: property or object, method or procedure, event or
    // event procedure, constant.
    static QList<QIcon> imageListEditor();
    enum Image { ImageProperty = 0, ImageMethod = 1, ImageEvent = 2, ImageConstant = 3 };
    // The sheet control's member list: 244 entries, each a kind letter ("m"
    // method, "p" property) and a name, sorted by name without regard to case.
    static const char *const GridMembers;
};
