/*
 * Joins the SQL pane's commands to menu items and switches the window's menus and toolbar over to
 * the data view and back. `build` looks up the File menu's query items, so that menu has to exist
 * first, and creates the rest of the Database menu around its Query Builder item. From then on
 * `updateDatabaseMenu` works out the enabled states whenever that menu is about to open.
 * `enterDataView` sets visibility in passes where later ones override earlier ones, and
 * `leaveDataView` takes back only the pane's own part.
 */
#include "SqlPaneMenus.h"

#include "FileMenu.h"
#include "MenuSetup.h"
#include "ViewMenu.h"

#include "frmMain.h"
#include "DatabaseBrowser.h"
#include "designer/clsTemplate.h"
#include "core/MenuStep.h"
#include "CodePaneMenus.h"


#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"

#include "automation/Error.h"
#include "codeedit/CodeEditControl.h"
#include "dao/Database.h"
#include "dao/QueryDefs.h"
#include "ui/PromptService.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

using ui::PromptService;

namespace {

// `leaveDataView` hides the items named here. A query item added in `buildFileItems` needs its
// name in this list too, or it will not be hidden there.
const QStringList queryFileItems = {
    QStringLiteral("mnpFileOpenQuery"),       QStringLiteral("mnpFileSaveQuery"),
    QStringLiteral("mnpFileSaveQueryAs"),     QStringLiteral("mnpFileSaveQueryToDB"),
    QStringLiteral("mnpFileSaveQueryToDBAs"), QStringLiteral("mnpFileSaveQueryToDBDel"),
};

// With a null `before`, insertAction appends the item at the end of the menu. The menu is the
// action's parent and deletes it along with itself.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption, QAction *before = nullptr)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(name);
    menu->insertAction(before, item);
    return item;
}

// The separator gets an object name like an ordinary item, so it can be found and hidden by name.
QAction *addBar(QMenu *menu, const QString &name, QAction *before = nullptr)
{
    QAction *bar = addItem(menu, name, QString(), before);
    bar->setSeparator(true);
    return bar;
}


void run(QAction *item, std::function<void()> handler)
{
    MenuStep::onTrigger(item, std::move(handler));
}

// A menu item whose command the toolbar calls too: both go through the window's handler.
void run(QAction *item, frmMain &window, MenuHandlers::Handler MenuHandlers::*handler, MenuHandlers::Handler command)
{
    // `handler` is a pointer to member that picks which slot of the window's Handlers is filled.
    // The item calls through that slot instead of holding the command itself, so replacing the
    // slot's content later changes what the item does as well.
    window.Handlers.*handler = std::move(command);
    MenuHandlers::callOnTrigger(item, window.Handlers, handler);
}

void showError(const automation::Error &error)
{
    PromptService::msgBox(error.description(), ui::vbCritical, QStringLiteral("Velmora"));
}

// The saved query a File menu item works on: the one the user sees selected
// in the database browser (the keyboard may have moved away from the node
// clicked last), by its stored name.
QString queryNodeName(frmMain &window)
{
    // Without a browser the name is empty, and both callers treat an empty name as nothing to do.
    return window.DbBrowser ? window.DbBrowser->SelectedQueryName() : QString();
}

// The File menu's query items are the File menu's; their commands are the pane's.
void buildFileItems(frmMain &window)
{
    run(window.menuItem(QStringLiteral("mnpFileOpenQuery")), [] { Globals::SQLEditor().Load(); });
    run(window.menuItem(QStringLiteral("mnpFileSaveQuery")), [] { Globals::SQLEditor().Save(); });
    run(window.menuItem(QStringLiteral("mnpFileSaveQueryAs")), [] { Globals::SQLEditor().SaveAs(); });
    run(window.menuItem(QStringLiteral("mnpFileSaveQueryToDB")), [&window] {
        const QString name = queryNodeName(window);
        if (!name.isEmpty())
            Globals::SQL().CreateQuery(name, Globals::SQLEditor().Query()->Text(), true);
    });
    run(window.menuItem(QStringLiteral("mnpFileSaveQueryToDBAs")), [] {
        const std::optional<QString> name = PromptService::inputBox(QStringLiteral("Enter Query Name:"));
        // No value and an empty text both end the command before anything is stored.
        if (!name || name->isEmpty())
            return;
        // The last argument differs from the plain save above: false for a name the user has just
        // typed, true for the name of the query selected in the browser.
        Globals::SQL().CreateQuery(*name, Globals::SQLEditor().Query()->Text(), false);
        Globals::SQLEditor().Refresh();
    });
    run(window.menuItem(QStringLiteral("mnpFileSaveQueryToDBDel")), [&window] {
        const QString name = queryNodeName(window);
        // Checked before the question, so the user is not asked to confirm a deletion that has no
        // query or no database to work on.
        if (name.isEmpty() || !Globals::SQL().Dbs)
            return;
        // The deletion cannot be undone.
        if (PromptService::msgBox(QStringLiteral("Delete the query '") + name + QStringLiteral("' from the database?"),
                                  ui::vbQuestion | ui::vbYesNo, QStringLiteral("Velmora"))
            != ui::vbYes)
            return;
        try {
            Globals::SQL().Dbs->queryDefs()->deleteQuery(name);
        } catch (const automation::Error &error) {
            // A query the database kept is not reported as gone.
            showError(error);
        }
        // Runs after a failed deletion as well as after a successful one; only the early returns
        // above skip it.
        Globals::SQLEditor().Refresh();
    });
}

void buildDatabaseMenu(frmMain &window)
{
    // The menu and its Query Builder item are the window's; the rest goes around them.
    QMenu *database = window.mnpDatabase;
    database->setObjectName(QStringLiteral("mnpDatabase"));
    // A menu is shown, hidden and enabled through its menuAction, which is a separate object. It
    // needs the name too, so that a lookup by name that yields an action finds it.
    database->menuAction()->setObjectName(QStringLiteral("mnpDatabase"));
    window.mnpDatabaseSQLBulder->setObjectName(QStringLiteral("mnpDatabaseSQLBulder"));
    QAction *builder = window.mnpDatabaseSQLBulder;
    // Items given `builder` go directly before it, so they appear in the order of the calls:
    // Connect, Disconnect, the bar, then Query Builder. Those without it are appended behind,
    // which makes the order of the calls below the order on screen.
    QAction *connect = addItem(database, QStringLiteral("mnpDatabaseConnect"), QStringLiteral("&Connect..."), builder);
    QAction *disconnect =
        addItem(database, QStringLiteral("mnpDatabaseDisconnect"), QStringLiteral("&Disconnect"), builder);
    addBar(database, QStringLiteral("mnpDatabaseBar1"), builder);
    addBar(database, QStringLiteral("mnpDatabaseBar2"));
    // The key is plain caption text; no shortcut is set on the action here.
    QAction *execute =
        addItem(database, QStringLiteral("mnpDatabaseQueryExecute"), QStringLiteral("&SQL Execute   F9"));
    addBar(database, QStringLiteral("mnpDatabaseBar4"));
    QMenu *transactions = database->addMenu(QStringLiteral("&Transactions"));
    transactions->setObjectName(QStringLiteral("mnpDatabaseTrans"));
    transactions->menuAction()->setObjectName(QStringLiteral("mnpDatabaseTrans"));
    QAction *start = addItem(transactions, QStringLiteral("mnpDatabaseTransStart"), QStringLiteral("&Start Transaction"));
    QAction *commit = addItem(transactions, QStringLiteral("mnpDatabaseTransCommit"), QStringLiteral("&Commit"));
    QAction *rollback = addItem(transactions, QStringLiteral("mnpDatabaseTransRollback"), QStringLiteral("&Rollback"));
    addBar(database, QStringLiteral("mnpDatabaseBar3"));
    QAction *refresh = addItem(database, QStringLiteral("mnpDatabaseRefresh"), QStringLiteral("&Refresh"));

    // States are worked out at opening time, so code that connects or starts a transaction need
    // not notify the menu. With the menu as context object, the connection ends when the menu is
    // destroyed.
    QObject::connect(database, &QMenu::aboutToShow, database, [&window] { SqlPaneMenus::updateDatabaseMenu(window); });
    run(connect, window, &MenuHandlers::mnpDatabaseConnect, [] { Globals::SQLEditor().OpenDB(true); });
    run(disconnect, [] { Globals::SQLEditor().CloseDB(); });
    run(execute, window, &MenuHandlers::mnpDatabaseQueryExecute, [] { Globals::SQLEditor().Execute(); });
    run(refresh, [] { Globals::SQLEditor().Refresh(); });
    // A failed call says why; the transaction state follows the workspace's.
    using Call = clsSQLEditor::TransactionCall;
    run(start, [] { Globals::SQLEditor().CallTransaction(Call::Begin); });
    run(commit, [] { Globals::SQLEditor().CallTransaction(Call::Commit); });
    run(rollback, [] { Globals::SQLEditor().CallTransaction(Call::Rollback); });
}

} // namespace

// Meant to run once for a window: a second call would add the Database items again.
void SqlPaneMenus::build(frmMain &window)
{
    buildFileItems(window);

    buildDatabaseMenu(window);

}

void SqlPaneMenus::updateDatabaseMenu(frmMain &window)
{
    const bool connected = Globals::SQL().Connected;
    // The items are used without a null check, so `build` must have run. Connect is left out of
    // the list on purpose of the rule: it stays usable without a connection.
    for (const char *name : {"mnpDatabaseDisconnect", "mnpDatabaseQueryExecute", "mnpDatabaseRefresh",
                             "mnpDatabaseSQLBulder", "mnpDatabaseTrans"})
        window.menuItem(QString::fromLatin1(name))->setEnabled(connected);
    // Start is the opposite of Commit and Rollback. With a connection and no running transaction,
    // Start is enabled and the other two are not; without a connection the whole submenu is
    // already disabled above.
    const bool running = Globals::SQLEditor().RunTransaction;
    window.menuItem(QStringLiteral("mnpDatabaseTransStart"))->setEnabled(!running);
    window.menuItem(QStringLiteral("mnpDatabaseTransCommit"))->setEnabled(running);
    window.menuItem(QStringLiteral("mnpDatabaseTransRollback"))->setEnabled(running);
}

void SqlPaneMenus::enterDataView(frmMain &window)
{
    auto each = [&window](std::initializer_list<const char *> names, const std::function<void(QAction *)> &apply) {
        for (const char *name : names)
            if (QAction *item = window.menuItem(QString::fromLatin1(name)))
                apply(item);
    };
    const auto show = [](QAction *a) { a->setVisible(true); };
    const auto hide = [](QAction *a) { a->setVisible(false); };

    each({"mnpProject", "mnpForm", "mnpFormat"}, hide);
    each({"mnpDatabase", "mnpFile", "mnpView"}, show);
    each({"mnpMenuDesigner"}, hide);
    each({"mnpHelp"}, show);

    ViewMenu::setFor(window, ViewMenu::Current::DataView);

    each({"mnpEditClearContents", "mnpEditClearFormats", "mnpEditCopyCellFormat", "mnpEditGoto", "mnpEditPasteSpecial",
          "mnpEditSort", "mnpEditBar2", "mnpEditInsert", "mnpEditDelete", "mnpEditBar21"},
         hide);

    FileMenu::setFor(window, FileMenu::View::SqlEditor);

    if (auto *format = window.findChild<QToolBar *>(QStringLiteral("tbToolbarFormat")))
        format->setVisible(false);
    window.tbToolBar->setEnabled(true);
    window.tbToolBar->setVisible(true);
    auto button = [&window](std::initializer_list<const char *> keys, bool visible) {
        for (const char *key : keys)
            if (QAction *b = window.toolButton(QString::fromLatin1(key)))
                b->setVisible(visible);
    };
    button({"New", "Save", "Open"}, true);
    // Hides whole groups by the beginning of their key, in upper case so that spelling does not
    // matter. "Document" becomes "DOCUMENT" and falls under "DOC", and "Editor" falls under
    // "EDIT"; both are wanted here, so the calls that show them by name have to come after this
    // loop.
    for (QAction *b : window.tbToolBar->actions()) {
        const QString key = b->objectName().toUpper();
        if (key.startsWith(QLatin1String("DOC")) || key.startsWith(QLatin1String("PH"))
            || key.startsWith(QLatin1String("EDIT")) || key.startsWith(QLatin1String("PRINT")))
            b->setVisible(false);
    }
    button({"Cut", "Copy", "Paste", "Undo", "Redo", "Document", "Template"}, true);
    // The button is hidden while the pane is the current view; `leaveDataView` shows it again.
    button({"SQL"}, false);
    button({"Editor", "AppProperty", "FormProperty", "DBOpen"}, true);

    Globals::FormEditor().RemoveEmptyPrompt();
    // The pruning may have put the run-mode File and Document menus back.
    each({"mndDocument", "mndFile", "mndHelp", "mndView"}, hide);
}

void SqlPaneMenus::leaveDataView(frmMain &window)
{
    // The view taking over sets its own items; these are the pane's alone.
    for (const QString &name : queryFileItems + QStringList{QStringLiteral("mnpFileBarQuery")})
        if (QAction *item = window.menuItem(name))
            item->setVisible(false);
    if (QAction *sql = window.toolButton(QStringLiteral("SQL")))
        sql->setVisible(true);
}
