/*
 * Builds the Project menu and carries out its form and module commands. build() creates the items
 * and ties them to their functions, and Click() sets which remove commands are enabled from the
 * project's present state. The commands change the form and module collections and then bring the
 * designer or the script editor to the result. Each step runs in its own MenuStep::run, so later
 * steps must not count on earlier ones having worked.
 */
#include "ProjectMenu.h"

#include "MenuSetup.h"
#include "core/MenuStep.h"
#include "frmMain.h"

#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "project/ActiveForm.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/IgnoringErrors.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/frmReferences.h"

#include "sheet/F1Book.h"

#include <QAction>
#include <QMenu>

using automation::Variant;
using MenuStep::onTrigger;

namespace {

// A form made or added becomes the current one: the next View > Code opens
// its script, not the one shown last.
void forgetCodePlace()
{
    Globals::ScriptEditor().LastName.clear();
}

QAction *addItem(QMenu *menu, const char *name, const char *caption)
{
    // No caption means a separator. It gets an object name too, so it can be found like the other
    // items.
    QAction *item = caption ? menu->addAction(QString::fromLatin1(caption)) : menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The last module of the collection opens in the code editor at its start;
// nothing opens in a project without modules.
void openLastModule()
{
    auto modules = Globals::App().Modules();
    if (modules->Count() < 1)
        return;
    // Items are counted from 1, so the count is also the last position: with 3 modules this asks
    // for Item(3).
    auto last = modules->Item(Variant(qint32(modules->Count())));
    // Mode 3 opens a module's script; RemoveModule uses 2 for a form's.
    if (last)
        Globals::ScriptEditor().Activate(last->Name(), 3, 0, 0);
}

} // namespace

void ProjectMenu::build(frmMain &window)
{
    QMenu *menu = MenuSetup::menu(window, QStringLiteral("mnpProject"));
    window.mnpProject = menu;
    // The order of these calls is the order of the items in the menu. The items stored in window
    // members are connected further down, once they exist.
    onTrigger(addItem(menu, "mnpProjectNewForm", "&New Form"), [&window] { NewForm(window); });
    onTrigger(addItem(menu, "mnpProjectOpenForm", "&Add Form..."), [&window] { AddForm(window); });
    onTrigger(addItem(menu, "mnpProjectRemoveForm", "&Remove Form"), &RemoveForm);
    addItem(menu, "mnpProjectBar1", nullptr);
    onTrigger(addItem(menu, "mnpProjectNewModule", "New &Module"), &NewModule);
    onTrigger(addItem(menu, "mnpProjectAddModule", "A&dd Module..."), &AddModule);
    onTrigger(addItem(menu, "mnpProjectRemoveModule", "Remove Mod&ule"), &RemoveModule);
    addItem(menu, "mnpProjectBar101", nullptr);
    window.mnpProjectAddRef = addItem(menu, "mnpProjectAddRef", "Add Reference...");
    window.mnpProjectRemoveRef = addItem(menu, "mnpProjectRemoveRef", "Remove Reference");
    // The only road to the References dialog.
    window.mnpProjectReferences = addItem(menu, "mnpProjectReferences", "Function &Library References...");
    addItem(menu, "mnpProjectBar102", nullptr);
    MenuHandlers::callOnTrigger(addItem(menu, "mnpProjectProperties", "&Properties... "), window.Handlers,
                                &MenuHandlers::mnpProjectProperties);
    addItem(menu, "mnpProjectBar2", nullptr);
    window.mnpProjectCompile = addItem(menu, "mnpProjectCompile", "&Compile...");

    // Runs before each showing, so the enabled states are worked out afresh every time the menu
    // opens.
    QObject::connect(menu, &QMenu::aboutToShow, &window, &frmMain::mnpProject_Click);
    onTrigger(window.mnpProjectAddRef, [&window] { window.mnpProjectAddRef_Click(); });
    onTrigger(window.mnpProjectRemoveRef, [&window] { window.mnpProjectRemoveRef_Click(); });
    onTrigger(window.mnpProjectCompile, [&window] { window.mnpProjectCompile_Click(); });
    onTrigger(window.mnpProjectReferences, [] { frmReferences::showDialog(); });
}

void ProjectMenu::Click(frmMain &window)
{
    // When the collections cannot be read, the defaults 0 and false leave both remove items
    // disabled.
    const int forms = orDefault(0, [] { return Globals::App().Forms()->Count(); });
    const bool module = orDefault(false, [] { return !Globals::App().Modules()->CurId.isEmpty(); });
    // The last form cannot be removed: with 1 form the item is disabled, with 2 it is enabled.
    if (QAction *item = window.menuItem(QStringLiteral("mnpProjectRemoveForm")))
        item->setEnabled(forms > 1);
    if (QAction *item = window.menuItem(QStringLiteral("mnpProjectRemoveModule")))
        item->setEnabled(module);
}

void ProjectMenu::NewForm(frmMain &window)
{
    // The template area is hidden before the new form is made and the designer comes up.
    MenuStep::run([&window] { window.ctrTemplate->setVisible(false); });
    MenuStep::run([] { Globals::App().Forms()->Create(); });
    // Cleared before the designer is activated, and also when making the form failed.
    forgetCodePlace();
    MenuStep::run([] { Globals::FormEditor().Activate(); });
}

void ProjectMenu::AddForm(frmMain &window)
{
    MenuStep::run([&window] { window.ctrTemplate->setVisible(false); });
    MenuStep::run([] { Globals::App().Forms()->Add(QString(), true, QString()); });
    forgetCodePlace();
    MenuStep::run([] { Globals::FormEditor().Activate(); });
    MenuStep::run([] {
        auto forms = Globals::App().Forms();
        // There may be no current form to find, so the result is tested before it is activated.
        if (auto current = forms->find(forms->CurId))
            current->Activate(false, false);
    });
}

void ProjectMenu::RemoveForm()
{
    MenuStep::run([] { Globals::ActiveForm().Remove(); });
    // A separate step, so the tree is rebuilt from the project even when the removal failed.
    MenuStep::run([] { Globals::App().RefreshProjectExplorer(false); });
}

void ProjectMenu::NewModule()
{
    MenuStep::run([] { Globals::App().Modules()->Create(); });
    // Relies on a new module standing last in the collection.
    MenuStep::run(&openLastModule);
}

void ProjectMenu::AddModule()
{
    MenuStep::run([] {
        QString file;
        Globals::App().Modules()->Add(file, true, QString());
    });
    MenuStep::run(&openLastModule);
}

void ProjectMenu::RemoveModule()
{
    // A copy, because CurId itself is emptied below. Without a current module nothing is touched.
    const QString current = orDefault(QString(), [] { return Globals::App().Modules()->CurId; });
    if (current.isEmpty())
        return;
    MenuStep::run([&current] { Globals::App().Modules()->Delete(Variant(current)); });
    // Emptied after the deletion, so that no removed module stays current and Click() disables
    // Remove Module.
    MenuStep::run([] { Globals::App().Modules()->CurId.clear(); });
    MenuStep::run([] {
        // The first form's script takes the place of the deleted module's text in the editor.
        if (auto first = Globals::App().Forms()->Item(Variant(qint32(1))))
            Globals::ScriptEditor().Activate(first->Name(), 2, 0, 0);
    });
    // Inspector and tree are refreshed last, when the module is gone and the editor has moved on.
    MenuStep::run([] { Globals::PropertyInspector().RefreshProperties(); });
    MenuStep::run([] { Globals::App().RefreshProjectExplorer(false); });
}
