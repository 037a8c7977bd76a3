/*
 * Answers the signals of the SQL pane's editor with completion lists, inserted text and drops.
 * Once `attach` has joined a pane's control to the window, CodeList fills a list from the open
 * database and records it in the window's CompletionState. KeyPress then narrows that same list
 * with each typed character, until CodeListSelMade inserts the choice and forgets the list. The
 * commands KeyPress runs find the typed character in the SQL editor's EditorKeyPress, which is set
 * before them and cleared after them.
 */
#include "SqlPaneEvents.h"

#include "CodeCompletion.h"
#include "CodePaneEvents.h"
#include "DropCell.h"
#include "OptionsSaving.h"
#include "frmMain.h"

#include "core/ImageList.h"
#include "core/modCommonFunctions.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"

#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeMemberList.h"
#include "codeedit/EditorCommand.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/TableDef.h"
#include "dao/TableDefs.h"

#include <QTreeWidget>

namespace {

constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int KeyB = 66;
constexpr int CtrlMask = 2;
// Table attributes that mark the database's own tables.
constexpr qint64 SystemObjectMask = 0x80000002LL;
const char *const AttachedProperty = "velmoSqlPaneEvents";

using modCommonFunctions::skipOnError;

CompletionState &state()
{
    return Globals::frmMain().Completion;
}

// Throws when there is no editor, so callers can use the reference without a null check.
codeedit::CodeEditControl &query()
{
    codeedit::CodeEditControl *control = Globals::SQLEditor().Query();
    if (!control)
        throw std::runtime_error("no SQL editor");
    return *control;
}

// The tree itself counts, and so does another object that carries the tree's object name; a null
// source or a window without the tree does not.
bool fromBrowser(QObject *source)
{
    QTreeWidget *tree = Globals::frmMain().tvDatabase;
    return source && tree && (source == tree || source->objectName() == tree->objectName());
}

} // namespace

// Entries are numbered from 1, as in the Image enum, so entry 5 sits at list index 4.
QList<QIcon> SqlPaneEvents::imageListSqlEditor()
{
    const ImageList &images = ImageList::sqlEditorIcons();
    QList<QIcon> icons;
    for (int i = 1; i <= 6; ++i)
        icons.append(images.icon(i));
    return icons;
}

// A name without a dot comes back whole: "dbo.Orders" and "Orders" both give "Orders".
QString SqlPaneEvents::lastPart(const QString &name)
{
    return name.section(QLatin1Char('.'), -1);
}

void SqlPaneEvents::attach(frmMain &window)
{
    using Control = codeedit::CodeEditControl;
    Control *control = Globals::SQLEditor().Query();
    // Once per pair of window and pane: either may be made again.
    if (!control || window.property(AttachedProperty).value<QObject *>() == control)
        return;
    // The control itself is stored rather than a flag, so a newly made pane compares unequal and
    // gets its own connections.
    window.setProperty(AttachedProperty, QVariant::fromValue<QObject *>(control));
    QObject::connect(control, &Control::CodeList, &window,
                     [](codeedit::CodeMemberList *list, bool &result) { result = CodeList(list); });
    QObject::connect(control, &Control::CodeListSelMade, &window, &CodeListSelMade);
    QObject::connect(control, &Control::KeyDown, &window, [](int keyCode, int shift, bool &) { KeyDown(keyCode, shift); });
    QObject::connect(control, &Control::KeyPress, &window, [](int &charCode) { KeyPress(charCode); });
    QObject::connect(control, &Control::PropsChange, &window, &PropsChange);
    QObject::connect(control, &Control::DragOver, &window,
                     [](QObject *source, double x, double y, int) { DragOver(source, x, y); });
    QObject::connect(control, &Control::DragDrop, &window, &DragDrop);
}

bool SqlPaneEvents::CodeList(codeedit::CodeMemberList *list)
{
    try {
        clsODBC &sql = Globals::SQL();
        if (!list || !sql.Connected || !sql.Dbs)
            return false;
        const QString word = Globals::SQLEditor().GetLex(false);
        list->setImageList(imageListSqlEditor());
        // A word is taken as a table name. If looking it up throws, the catch below returns false
        // and CompletionState keeps what it held before.
        if (!word.isEmpty()) {
            auto fields = sql.Dbs->tableDefs()->item(word)->fields();
            for (int i = 0; i < fields->count(); ++i)
                list->AddItem(lastPart(fields->item(i)->name()), ImageField);
        } else {
            auto tables = sql.Dbs->tableDefs();
            for (int i = 0; i < tables->count(); ++i) {
                const auto &table = tables->item(i);
                // Either bit of the mask is enough to leave a table out: attributes of 2 give 2
                // and skip it, attributes of 0 list it.
                if (table->attributes() & SystemObjectMask)
                    continue;
                list->AddItem(lastPart(table->name()), ImageTable);
            }
        }
        list->setSelectedItem(0);
        CompletionState &s = state();
        s.ActiveMemberList = list;
        // Letters left from an earlier list would otherwise narrow the new one.
        s.MemberListFilter.clear();
        return true;
    } catch (...) {
        return false;
    }
}

void SqlPaneEvents::CodeListSelMade(codeedit::CodeMemberList *list)
{
    if (!list)
        return;
    codeedit::CodeEditControl &control = query();
    const QString text = list->ItemText(list->SelectedItem());
    // The typed filter is deleted before the chosen text goes in; a filter of blanks alone deletes
    // nothing.
    if (!state().MemberListFilter.trimmed().isEmpty())
        control.ExecuteCmd(codeedit::CmdDeleteListFilter, 0);
    control.EditorCall58(text);
    codeedit::CodeSenseRange range = control.GetSel(true);
    // Collapses the selection behind the inserted name: from start column 7, the six characters of
    // "Orders" put both ends at column 13.
    range.StartColNo += int(text.size());
    range.EndLineNo = range.StartLineNo;
    range.EndColNo = range.StartColNo;
    control.SetSel(range, true);
    state().ActiveMemberList = nullptr;
}

void SqlPaneEvents::KeyPress(int charCode)
{
    clsSQLEditor &editor = Globals::SQLEditor();
    const QString character{QChar(char16_t(charCode))};
    skipOnError([&] { editor.EditorKeyPress = character; });
    CompletionState &s = state();
    if (s.ActiveMemberList) {
        skipOnError([&] {
            // Backspace turns "ord" into "or"; on an empty filter `chop` does nothing.
            if (charCode == Backspace)
                s.MemberListFilter.chop(1);
            else
                s.MemberListFilter += character;
            CodeCompletion::selectFilter(*s.ActiveMemberList, s.MemberListFilter);
        });
    }
    if (charCode == '(')
        skipOnError([] { query().ExecuteCmd(codeedit::CmdCodeTip, 0); });
    // This runs after the filter step: if the command leads to CodeList, the filter is emptied
    // there, and in the other order the dot would become the new list's first letter.
    if (charCode == '.')
        skipOnError([] { query().ExecuteCmd(codeedit::CmdMemberList, 0); });
    skipOnError([&] { editor.EditorKeyPress.clear(); });
}

void SqlPaneEvents::KeyDown(int keyCode, int shift)
{
    if (keyCode == Enter) {
        Globals::SQLEditor().SetDeviders();
        return;
    }
    // The test is for equality, so Ctrl held together with another modifier does not match.
    if (keyCode != KeyB || shift != CtrlMask)
        return;
    QString text = CodePaneEvents::takeClipboardText().trimmed();
    if (text.isEmpty())
        return;
    codeedit::CodeEditControl &control = query();
    const codeedit::CodeSenseRange selection = control.GetSel(false);
    // One quote at most goes from each end, and the trimming above has brought it to the edge.
    // Quotes further inside are left to FormatReVBS.
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    codeedit::CodeSensePosition position;
    position.LineNo = selection.StartLineNo;
    position.ColNo = selection.StartColNo;
    control.ReplaceText(clsSQLEditor::FormatReVBS(text), position);
}

void SqlPaneEvents::PropsChange()
{
    // Static, so `save` gets the same flag on every change during the run.
    static bool reported = false;
    OptionsSaving::save([] { Globals::SQLEditor().SaveProperties(); }, reported);
}

void SqlPaneEvents::DragOver(QObject *source, double x, double y)
{
    if (fromBrowser(source))
        skipOnError([&] { DropCell::follow(query(), x, y); });
}

void SqlPaneEvents::DragDrop(QObject *source, double x, double y)
{
    if (!fromBrowser(source))
        return;
    skipOnError([&] {
        DropCell::drop(query(), x, y, &CodePaneEvents::browserNodeText);
    });
}
