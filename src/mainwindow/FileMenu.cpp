/*
 * Builds the File menu from one table, shows the items that fit the current view and carries out
 * the project and print-setup commands. build names each action as it makes it, because the
 * connecting further down and setFor find the items again by name. Some commands go through a slot
 * in window.Handlers, the others are connected straight to their item. setFor compares each
 * entry's view bits with the current view and prunes the separators last. New and Open share one
 * path that asks about the present project before touching it.
 */
#include "FileMenu.h"

#include "ExitRoad.h"
#include "MenuSetup.h"
#include "core/MenuStep.h"
#include "frmMain.h"

#include "core/clsApp.h"
#include "designer/SeparatorPruning.h"
#include "designer/clsTemplate.h"
#include "project/ActiveForm.h"
#include "project/IgnoringErrors.h"

#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

// Where each item is shown: always, or by the view that is current.
enum Shown : unsigned { Always = 0, Design = 1, Code = 2, Sql = 4 };

// A null shortcut leaves the item without a key. shownIn combines Shown bits; Always is 0 and
// matches no bit, which is why it is compared by itself.
struct Item {
    const char *name;
    const char *caption; // nullptr: a separator
    const char *shortcut;
    unsigned shownIn;
};

// The menu's order; the recent-file places follow, Exit comes last.
const Item items[] = {
    {"mnpFileNewProject", "New Project", "Ctrl+N", Always},
    {"mnpFileOpenProject", "Open Project...", "Ctrl+O", Always},
    {"mnpFileSaveProject", "Save Project", "Ctrl+S", Always},
    {"mnpFileSaveProjectAs", "Save Project As...", nullptr, Always},
    {"mnpFileBar1", nullptr, nullptr, Always},
    {"mnpFileSaveForm", "Save Form", nullptr, Design},
    {"mnpFileSaveFormAs", "Save Form As...", nullptr, Design},
    {"mnpFileBar2", nullptr, nullptr, Always},
    {"mnpFilePrint", "Print", "Ctrl+P", Design | Code},
    {"mnpFilePrintPreview", "Print Preview...", nullptr, Design | Code},
    {"mnpFilePrintSetup", "Print Setup...", nullptr, Design},
    {"mnpFilePageSetup", "Page Setup...", nullptr, Design},
    {"mnpFileBarPrint", nullptr, nullptr, Always},
    {"mnpFileOpenScript", "Open Script...", nullptr, Code},
    {"mnpFileSaveScript", "Save Script", nullptr, Code},
    {"mnpFileSaveScriptAs", "Save Script As...", nullptr, Code},
    {"mnpFileBarScript", nullptr, nullptr, Always},
    {"mnpFileOpenQuery", "Open Query...", nullptr, Sql},
    {"mnpFileSaveQuery", "Save Query", nullptr, Sql},
    {"mnpFileSaveQueryAs", "Save Query As...", nullptr, Sql},
    {"mnpFileSaveQueryToDB", "Save Query To Database", nullptr, Sql},
    {"mnpFileSaveQueryToDBAs", "Save Query To Database As...", nullptr, Sql},
    {"mnpFileSaveQueryToDBDel", "Delete Query To Database", nullptr, Sql},
    {"mnpFileBarQuery", nullptr, nullptr, Always},
};

unsigned bitOf(FileMenu::View view)
{
    switch (view) {
    case FileMenu::View::DesignSheet: return Design;
    case FileMenu::View::CodeEditor: return Code;
    case FileMenu::View::SqlEditor: return Sql;
    }
    // Reached only by a value that is no enumerator; with 0 no view bit matches and only the
    // Always items are shown.
    return Always;
}

bool isSeparator(const QAction *item)
{
    return item->isSeparator();
}

void connectHandler(QAction *item, frmMain &window, MenuHandlers::Handler MenuHandlers::*handler,
                    MenuHandlers::Handler command)
{
    // The command goes into its slot in window.Handlers, and the item is bound to that slot
    // instead of to the command itself.
    window.Handlers.*handler = std::move(command);
    MenuHandlers::callOnTrigger(item, window.Handlers, handler);
}

// New and Open replace the project: its changes are asked for first, and a
// Cancel or a failed save there keeps it.
bool replaceProject(frmMain &window, const std::function<void()> &open)
{
    if (!ExitRoad::mayCloseProject())
        return false;
    // Each step is guarded alone: FormEditor is activated even when opening throws, and true says
    // only that the project was allowed to go, not that another one was loaded.
    ignoringErrors([&window] { window.pProp->setGridActive(false); });
    ignoringErrors(open);
    ignoringErrors([] { Globals::FormEditor().Activate(); });
    return true;
}

// The sheet whose print dialogs the setup items open.
sheet::F1Book &setupSheet(frmMain &window)
{
    // An error while asking counts as not active and selects the popup sheet.
    const bool design = orDefault(false, [] { return Globals::FormEditor().Active(); });
    return design ? *window.ctrTemplate : *window.ctrPopup;
}

} // namespace

void FileMenu::build(frmMain &window)
{
    QMenu *file = MenuSetup::menu(window, QStringLiteral("mnpFile"));
    for (const Item &entry : items) {
        const QString name = QString::fromLatin1(entry.name);
        QAction *item = entry.caption ? file->addAction(QString::fromLatin1(entry.caption)) : file->addSeparator();
        item->setObjectName(name);
        if (entry.shortcut)
            item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // Until the first setFor only the Always items show; Print, with Design | Code, starts
        // hidden.
        item->setVisible(entry.shownIn == Always);
    }
    window.mnpFileRecentFile1 = file->addAction(QStringLiteral("Recent File 1"));
    window.mnpFileRecentFile2 = file->addAction(QStringLiteral("Recent File 2"));
    window.mnpFileRecentFile3 = file->addAction(QStringLiteral("Recent File 3"));
    int place = 0;
    // These three are not in the table, so setFor leaves their visibility alone. Each lambda
    // copies its own item pointer, since the loop variable is gone by the time the item is
    // clicked.
    for (QAction *item : {window.mnpFileRecentFile1, window.mnpFileRecentFile2, window.mnpFileRecentFile3}) {
        item->setObjectName(QStringLiteral("mnpFileRecentFile%1").arg(++place));
        item->setVisible(false);
        MenuStep::onTrigger(item, [item] { frmMain::OpenRecentFile(item); });
    }

    auto item = [&window](const char *name) { return window.menuItem(QString::fromLatin1(name)); };
    connectHandler(item("mnpFileNewProject"), window, &MenuHandlers::mnpFileNewProject,
                   [&window] { NewProject(window); });
    connectHandler(item("mnpFileOpenProject"), window, &MenuHandlers::mnpFileOpenProject,
                   [&window] { OpenProject(window); });
    connectHandler(item("mnpFileSaveProject"), window, &MenuHandlers::mnpFileSaveProject,
                   [] { MenuStep::run([] { Globals::App().Save(false); }); });
    MenuStep::onTrigger(item("mnpFileSaveProjectAs"), [] {
        QString file;
        qint16 type = 12;
        Globals::App().SaveAs(file, type, false);
    });
    MenuStep::onTrigger(item("mnpFileSaveForm"), [] { Globals::ActiveForm().Save(); });
    MenuStep::onTrigger(item("mnpFileSaveFormAs"), [] { Globals::ActiveForm().SaveAs(QString(), 12, QStringLiteral("Save As")); });
    // Printing's own handlers are installed by the print commands.
    MenuHandlers::callOnTrigger(item("mnpFilePrint"), window.Handlers, &MenuHandlers::mnpFilePrint);
    MenuHandlers::callOnTrigger(item("mnpFilePrintPreview"), window.Handlers, &MenuHandlers::mnpFilePrintPreview);
    MenuStep::onTrigger(item("mnpFilePrintSetup"), [&window] { PrintSetup(window); });
    connectHandler(item("mnpFilePageSetup"), window, &MenuHandlers::mnpFilePageSetup,
                   [&window] { PageSetup(window); });
}

void FileMenu::setFor(frmMain &window, View view)
{
    const unsigned current = bitOf(view);
    // Print carries Design | Code = 3: in the code editor 3 & 2 = 2 shows it, in the SQL editor 3
    // & 4 = 0 hides it. An entry without an action is skipped.
    for (const Item &entry : items)
        if (QAction *item = window.menuItem(QString::fromLatin1(entry.name)))
            item->setVisible(entry.shownIn == Always || (entry.shownIn & current));
    // Separators are Always entries, so the loop has just shown every one again, also those pruned
    // for the previous view. Pruning must follow it, when the items between them have their final
    // visibility.
    if (QMenu *file = MenuSetup::menu(window, QStringLiteral("mnpFile")))
        SeparatorPruning::pruneLine(file->actions(), isSeparator);
}

void FileMenu::NewProject(frmMain &window)
{
    // The result is not needed: after a refusal nothing has been changed that would have to be put
    // back.
    replaceProject(window, [] { Globals::App().Create(); });
}

void FileMenu::OpenProject(frmMain &window)
{
    replaceProject(window, [] {
        QString file;
        Globals::App().Load(file, true);
    });
}

void FileMenu::PrintSetup(frmMain &window)
{
    ignoringErrors([&window] { setupSheet(window).FilePrintSetupDlg(); });
    ignoringErrors([] { Globals::ActiveForm().SnapSave(QStringLiteral("Print setup")); });
}

void FileMenu::PageSetup(frmMain &window)
{
    ignoringErrors([&window] { setupSheet(window).FilePageSetupDlg(); });
    ignoringErrors([] { Globals::ActiveForm().SnapSave(QStringLiteral("Page setup")); });
}
