/*
 * Connects the main window's menus, toolbar and code editor signals to the script editor. build
 * runs on the window and installs menu items and handlers, while connectEditor needs the editor
 * control to exist. Modes tie the functions together: 2 means a form's code and 3 a module's,
 * which decides both where viewCode returns to and which object an edit marks as modified.
 * leaveCodeView stores the place that viewCode later reopens.
 */
#include "CodePaneMenus.h"
#include "CodeCompletion.h"
#include "OptionsSaving.h"

#include "frmMain.h"

#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "designer/clsDocument.h"
#include "editor/clsEditor.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"

#include "automation/Error.h"
#include "codeedit/CodeEditControl.h"
#include "ui/PromptService.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using automation::Variant;

namespace {

// Returns an item of that name unchanged if the window already has one, so the caption and
// position apply only to a new item. Gives null when the menu is not found. With no item to insert
// before, Qt appends the new one at the end.
QAction *ensureItem(frmMain &window, const QString &menuName, const QString &name, const QString &caption,
                    QAction *before = nullptr)
{
    if (QAction *item = window.menuItem(name))
        return item;
    auto *menu = window.findChild<QMenu *>(menuName);
    if (!menu)
        return nullptr;
    auto *item = new QAction(caption, menu);
    item->setObjectName(name);
    menu->insertAction(before, item);
    return item;
}

void run(QAction *item, void (*handler)())
{
    MenuStep::onTrigger(item, handler);
}

// Null both when no script editor exists yet and when it is not active, so callers need one test
// and do not create an editor just to find nothing to do.
clsEditor *activeEditor()
{
    clsEditor *editor = Globals::ScriptEditorIfCreated();
    return editor && editor->Active() ? editor : nullptr;
}

} // namespace

void CodePaneMenus::build(frmMain &window)
{
    QAction *recent = window.mnpFileRecentFile1;
    QAction *open = ensureItem(window, QStringLiteral("mnpFile"), QStringLiteral("mnpFileOpenScript"),
                               QStringLiteral("Open Script..."), recent);
    QAction *save = ensureItem(window, QStringLiteral("mnpFile"), QStringLiteral("mnpFileSaveScript"),
                               QStringLiteral("Save Script"), recent);
    QAction *saveAs = ensureItem(window, QStringLiteral("mnpFile"), QStringLiteral("mnpFileSaveScriptAs"),
                                 QStringLiteral("Save Script As..."), recent);
    // All three start hidden, though their handlers are attached below.
    for (QAction *item : {open, save, saveAs})
        if (item)
            item->setVisible(false);
    run(open, &openScript);
    run(save, &saveScript);
    run(saveAs, &saveScriptAs);

    // View > Code and F7 belong to the View menu and the key rules; both run this.
    window.Handlers.mnpViewScript = &viewCode;

    // The Edit menu routes its commands to the code view itself (EditCommands).

    // The toolbar's editor buttons act on the code view only.
    window.Handlers.CommentsSelection = [] {
        if (clsEditor *editor = activeEditor())
            editor->CommentsSelection();
    };
    window.Handlers.UnCommentsSelection = [] {
        if (clsEditor *editor = activeEditor())
            editor->UnCommentsSelection();
    };
    window.Handlers.editorCommand = [](int command) {
        if (clsEditor *editor = activeEditor())
            editor->Script->ExecuteCmd(command, 0);
    };
    // Wraps the handler already installed. The capture moves the old one out before the assignment
    // replaces it, and clicks from buttons other than EditTemplate are passed on to it.
    window.tbToolBar_ButtonMenuClick = [previous = std::move(window.tbToolBar_ButtonMenuClick)](QAction *button,
                                                                                              QAction *entry) {
        if (button && entry && button->objectName() == QLatin1String("EditTemplate"))
            buttonMenuClick(entry->objectName(), entry->text());
        else if (previous)
            previous(button, entry);
    };
}

void CodePaneMenus::connectEditor(frmMain &window)
{
    codeedit::CodeEditControl *pane = window.ctrEditor();
    QObject::connect(pane, &codeedit::CodeEditControl::Change, &window, &ctrEditor_Change);
    QObject::connect(pane, &codeedit::CodeEditControl::PropsChange, &window, &ctrEditor_PropsChange);
    // The control asks when its line count changed; only a loaded editor draws dividers.
    QObject::connect(pane, &codeedit::CodeEditControl::DividerRefresh, &window, [](int, int) {
        if (clsEditor *editor = Globals::ScriptEditorIfCreated())
            editor->SetDeviders();
    });
    CodeCompletion::connect(window);
}

void CodePaneMenus::openScript()
{
    clsEditor &editor = Globals::ScriptEditor();
    // Set before loading. Mode 1 is neither a form nor a module, so ctrEditor_Change marks no
    // project object for such a script.
    editor.Mode = 1;
    editor.Load();
}

void CodePaneMenus::saveScript()
{
    Globals::ScriptEditor().Save();
}

void CodePaneMenus::saveScriptAs()
{
    Globals::ScriptEditor().SaveAs();
}

void CodePaneMenus::viewCode()
{
    clsEditor &editor = Globals::ScriptEditor();
    clsApp &app = Globals::App();
    bool known = false;
    try {
        known = !editor.LastName.isEmpty()
                && ((editor.LastMode == 2 && app.Forms()->HasName(editor.LastName))
                    || (editor.LastMode == 3 && app.Modules()->HasName(editor.LastName)));
    } catch (const std::exception &) {
    }
    if (known)
        editor.Activate(editor.LastName, editor.LastMode, editor.LastLine, editor.LastCol);
    else
        editor.Activate(QString(), 2, 0, 0);
}

void CodePaneMenus::rememberPlace()
{
    clsEditor *editor = activeEditor();
    if (!editor)
        return;
    // Mode comes first here, whereas Activate takes the name first.
    editor->setLastPlace(editor->Mode, editor->Name, editor->GetLineNo(), editor->GetColNo());
}

void CodePaneMenus::leaveCodeView()
{
    // Must come before Hide, because a place is recorded only while the editor is active.
    rememberPlace();
    if (clsEditor *editor = Globals::ScriptEditorIfCreated())
        editor->Hide();
}

void CodePaneMenus::buttonMenuClick(const QString &key, const QString &text)
{
    // Only the part before the first colon is tested, so "tml:5" and "tml" both pass. Nothing is
    // inserted while a document is running.
    if (Globals::RunDocument().Active || key.section(QLatin1Char(':'), 0, 0) != QLatin1String("tml"))
        return;
    QString name = text;
    Globals::ScriptEditor().TemplateCopy(name);
}

void CodePaneMenus::ctrEditor_Change()
{
    // Before the editor object exists nothing is loaded, so nothing is edited.
    clsEditor *editor = Globals::ScriptEditorIfCreated();
    // Filling the editor with code also changes its text; without the loading test, merely opening
    // a form would mark it as modified.
    if (!editor || editor->loading())
        return;
    try {
        if (editor->Mode == 2) {
            auto forms = Globals::App().Forms();
            if (auto form = forms->find(forms->CurId))
                form->ScriptModified = true;
        } else if (editor->Mode == 3) {
            auto modules = Globals::App().Modules();
            // Asks Has first, so that Item is not called for a module that is no longer there.
            if (modules->Has(Variant(modules->CurId)))
                if (auto module = modules->Item(Variant(modules->CurId)))
                    module->ScriptModified = true;
        }
    } catch (const std::exception &) {
    }
}

void CodePaneMenus::ctrEditor_PropsChange()
{
    // Static, so the flag outlives a single event and is the same one at each save.
    static bool reported = false;
    OptionsSaving::save([] { Globals::ScriptEditor().SaveProp(); }, reported);
}
