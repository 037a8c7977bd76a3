/*
 * Builds the run-mode menus from one table and switches them on and off with run mode. install
 * makes the missing menus and actions, hidden and disabled, connects their handlers and attaches
 * the run sheet's event listener; a property on the window keeps this to a single time. setRunMode
 * calls install itself, then shows the menus and enables their entries, so callers need no set
 * order. Menus and actions are found again by object name, which ties the table to whatever else
 * looks up the same names.
 */
#include "RunMenus.h"

#include "RunCommands.h"
#include "RunMenuCommands.h"
#include "RunSheetEvents.h"

#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "mainwindow/MenuSetup.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
using Handler = MenuHandlers::Handler MenuHandlers::*;

// One row of a menu. A separator has caption 0 and no handler, yet still has a name, so that it
// can be found again like the other entries.
struct Entry {
    const char *name;
    int caption;        // text number; 0 for a separator
    const char *shortcut;
    void (*handler)();
    Handler shared;     // the member toolbar buttons and keys call as well
    bool ticked = false; // a check mark, set at start
};

struct RunMenu {
    const char *name;
    int caption;
    std::vector<Entry> entries;
};

const std::vector<RunMenu> &runMenus()
{
    using namespace RunCommands;
    using namespace RunMenuCommands;
    using H = MenuHandlers;
    // Built on the first call and shared from then on. The order of the rows is the order in which
    // new entries are added to a menu. Print and preview go through lambdas that read the window's
    // Handlers member when triggered, so they call whatever is assigned at that moment, not what
    // was there when the table was made.
    static const std::vector<RunMenu> menus = {
        {"mndFile",
         1000,
         {{"mndHome", 1001, "", &mndHome_Click, &H::mndHome},
          {"mndFileBar1", 0, "", nullptr, nullptr},
          {"mndFilePrint", 1005, "F3", [] { Globals::frmMain().Handlers.mndFilePrint(); }, nullptr},
          {"mndFilePreview", 1006, "Ctrl+F3", [] { Globals::frmMain().Handlers.mndFilePreview(); }, nullptr},
          {"mndFilePrintSetup", 1007, "Shift+F3", &mndFilePrintSetup_Click, &H::mndFilePrintSetup},
          {"mndFilePageSetup", 1022, "Ctrl+Shift+F3", &mndFilePageSetup_Click, nullptr},
          {"mndFileBar2", 0, "", nullptr, nullptr},
          {"mndFileExit", 1008, "", &mndFileExit_Click, nullptr}}},
        {"mndView",
         1009,
         {{"mndViewProject", 1011, "", &mndViewProject_Click, &H::mndViewProject},
          {"mndViewBar1", 0, "", nullptr, nullptr},
          {"mndViewTBStandard", 1159, "", &mndViewTBStandard_Click, nullptr, true},
          {"mndViewBar2", 0, "", nullptr, nullptr},
          {"mndViewTabs", 1013, "Ctrl+M", &mndViewTabs_Click, &H::mndViewTabs, true},
          {"mndViewBar3", 0, "", nullptr, nullptr},
          {"mndViewStatusBar", 1012, "", &mndViewStatusBar_Click, nullptr, true}}},
        {"mndDocument",
         1017,
         {{"mndDocumentModify", 1172, "Ctrl+F2", &mndDocumentModify_Click, &H::mndDocumentModify},
          {"mndDocumentBar1", 0, "", nullptr, nullptr},
          {"mndDocumentGoTop", 1168, "", &mndDocumentGoTop_Click, &H::mndDocumentGoTop},
          {"mndDocumentGoPrevious", 1169, "", &mndDocumentGoPrevious_Click, &H::mndDocumentGoPrevious},
          {"mndDocumentGoNext", 1170, "", &mndDocumentGoNext_Click, &H::mndDocumentGoNext},
          {"mndDocumentGoBottom", 1171, "", &mndDocumentGoBottom_Click, &H::mndDocumentGoBottom},
          {"mndDocumentBar2", 0, "", nullptr, nullptr},
          {"mndDocumentFind", 1173, "F7", &mndDocumentFind_Click, &H::mndDocumentFind},
          {"mndDocumentBar3", 0, "", nullptr, nullptr},
          {"mndDocumentNew", 1023, "F5", &mndDocumentNew_Click, &H::mndDocumentNew},
          {"mndDocumentDelete", 1024, "F6", &mndDocumentDelete_Click, &H::mndDocumentDelete},
          {"mndDocumentBar4", 0, "", nullptr, nullptr},
          {"mndDocumentRefresh", 1018, "F11", &mndDocumentRefresh_Click, &H::mndDocumentRefresh},
          {"mndDocumentUpdate", 1019, "F12", &mndDocumentUpdate_Click, &H::mndDocumentUpdate},
          {"mndDocumentBar5", 0, "", nullptr, nullptr},
          {"mndDocumentInsertRow", 1020, "F9", &mndDocumentInsertRow_Click, &H::mndDocumentInsertRow},
          {"mndDocumentDeleteRow", 1021, "F8", &mndDocumentDeleteRow_Click, &H::mndDocumentDeleteRow},
          {"mndDocumentBar6", 0, "", nullptr, nullptr},
          {"mndDocumentPopup", 1135, "F4", &mndDocumentPopup_Click, &H::mndDocumentPopup},
          {"mndDocumentBar7", 0, "", nullptr, nullptr},
          {"mndDocumentMail", 1220, "", &mndDocumentMail_Click, &H::mndDocumentMail},
          {"mndDocumentBar8", 0, "", nullptr, nullptr},
          {"mndDocumentExportToExcel", 1156, "", &mndDocumentExportToExcel_Click, &H::mndDocumentExportToExcel}}},
        {"mndHelp",
         1028,
         {{"mndHelpContenst", 1029, "F1", &mndHelpContenst_Click, &H::mndHelpContenst},
          {"mndHelpQuick", 1217, "Shift+F1", &mndHelpQuick_Click, nullptr},
          {"mndHelpAbout", 1031, "", &mndHelpAbout_Click, nullptr}}},
    };
    return menus;
}

QMenu *findMenu(frmMain &window, const QString &name)
{
    return MenuSetup::menu(window, name);
}

// An entry is looked up in its own menu: the start asks for every entry
// before it is made, and a search of the whole bar for each costs more than
// the rest of the menus' set-up.
QAction *findEntry(QMenu *menu, const QString &name)
{
    // Actions made through the menu's addAction or addSeparator are its direct children, so the
    // search need not go deeper. A null menu gives null, which lets setRunMode call this without a
    // check of its own.
    return menu ? menu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

void RunMenus::install(frmMain &window)
{
    // A second pass would connect each handler again, so that one click ran its command twice, and
    // would add a second listener to the run sheet.
    if (window.property("runMenusInstalled").toBool())
        return;
    window.setProperty("runMenusInstalled", true);
    for (const RunMenu &runMenu : runMenus()) {
        const QString menuName = QString::fromLatin1(runMenu.name);
        QMenu *menu = findMenu(window, menuName);
        // A menu already there under this name is used as it stands; a new one starts hidden until
        // run mode shows it. The name goes on the menu and on its action alike, so either can be
        // looked up.
        if (!menu) {
            menu = window.menuBar()->addMenu(QString::number(runMenu.caption));
            menu->setObjectName(menuName);
            menu->menuAction()->setObjectName(menuName);
            menu->menuAction()->setVisible(false);
        }
        for (const Entry &entry : runMenu.entries) {
            const QString name = QString::fromLatin1(entry.name);
            QAction *item = findEntry(menu, name);
            // An entry that already exists keeps its caption, shortcut and tick; the table's
            // values for these apply only to entries made here. Enabling and handlers are set up
            // for both.
            if (!item) {
                // The caption is its text number until the window localises it.
                item = entry.caption == 0 ? menu->addSeparator() : menu->addAction(QString::number(entry.caption));
                item->setObjectName(name);
                if (*entry.shortcut)
                    item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
                if (entry.ticked) {
                    item->setCheckable(true);
                    item->setChecked(true);
                }
            }
            // Entries start disabled, which also keeps their shortcuts from firing while the
            // designer is in use.
            item->setEnabled(false);
            if (entry.handler)
                MenuStep::onTrigger(item, entry.handler);
            // Toolbar buttons and keys reach the command through the shared member.
            if (entry.shared)
                window.Handlers.*entry.shared = entry.handler;
        }
    }
    // The listener lives as long as the run sheet: it is deleted when the sheet reports its own
    // destruction, so nothing else may delete it.
    auto *events = new RunSheetEvents(window);
    window.ctrDocument->addListener(events);
    QObject::connect(window.ctrDocument, &QObject::destroyed, [events] { delete events; });
}

void RunMenus::setRunMode(frmMain &window, bool on)
{
    // Makes sure the entries exist before they are switched; after the first time this returns at
    // once.
    install(window);
    for (const RunMenu &runMenu : runMenus()) {
        QMenu *menu = findMenu(window, QString::fromLatin1(runMenu.name));
        if (menu)
            menu->menuAction()->setVisible(on);
        // Every entry gets the same state here, separators included.
        for (const Entry &entry : runMenu.entries)
            if (QAction *item = findEntry(menu, QString::fromLatin1(entry.name)))
                item->setEnabled(on);
    }
    // Comes last, when the run menus already have their new state.
    MenuSetup::setMode(window, on);
}

bool RunMenus::holdBar(frmMain &window)
{
    // Before install has run the answer is no, whatever the bar holds.
    if (!window.property("runMenusInstalled").toBool())
        return false;
    for (const RunMenu &runMenu : runMenus())
        if (QMenu *menu = findMenu(window, QString::fromLatin1(runMenu.name)))
            if (window.menuBar()->actions().contains(menu->menuAction()))
                return true;
    return false;
}
