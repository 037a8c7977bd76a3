#include "RunMenus.h"

#include "RunCommands.h"
#include "RunSheetEvents.h"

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
// The run's way out is the main window's one exit road.
void mndFileExit_Click()
{
    Globals::App().setTimer(automation::Variant(int32_t(0)));
    Globals::frmMain().close();
}

struct Entry {
    const char *name;
    int caption;        // text number; 0 for a separator
    const char *shortcut;
    void (*handler)();
    const char *button; // the toolbar button that runs the same command
};

struct RunMenu {
    const char *name;
    int caption;
    std::vector<Entry> entries;
};

const std::vector<RunMenu> &runMenus()
{
    using namespace RunCommands;
    static const std::vector<RunMenu> menus = {
        {"mndFile",
         1000,
         {{"mndHome", 1001, "", nullptr, nullptr},
          {"mndFileBar1", 0, "", nullptr, nullptr},
          {"mndFilePrint", 1005, "F3", [] { Globals::frmMain().Handlers.mndFilePrint(); }, nullptr},
          {"mndFilePreview", 1006, "Ctrl+F3", [] { Globals::frmMain().Handlers.mndFilePreview(); }, nullptr},
          {"mndFilePrintSetup", 1007, "Shift+F3", nullptr, nullptr},
          {"mndFilePageSetup", 1022, "Ctrl+Shift+F3", nullptr, nullptr},
          {"mndFileBar2", 0, "", nullptr, nullptr},
          {"mndFileExit", 1008, "", &mndFileExit_Click, nullptr}}},
        {"mndView", 1009, {{"mndViewProject", 1011, "", nullptr, nullptr}}},
        {"mndDocument",
         1017,
         {{"mndDocumentModify", 1172, "Ctrl+F2", &mndDocumentModify_Click, "DocModify"},
          {"mndDocumentBar1", 0, "", nullptr, nullptr},
          {"mndDocumentGoTop", 1168, "", &mndDocumentGoTop_Click, "DocGoTop"},
          {"mndDocumentGoPrevious", 1169, "", &mndDocumentGoPrevious_Click, "DocGoPrevious"},
          {"mndDocumentGoNext", 1170, "", &mndDocumentGoNext_Click, "DocGoNext"},
          {"mndDocumentGoBottom", 1171, "", &mndDocumentGoBottom_Click, "DocGoBottom"},
          {"mndDocumentBar2", 0, "", nullptr, nullptr},
          {"mndDocumentFind", 1173, "F7", &mndDocumentFind_Click, "DocFind"},
          {"mndDocumentBar3", 0, "", nullptr, nullptr},
          {"mndDocumentNew", 1023, "F5", &mndDocumentNew_Click, "DocNew"},
          {"mndDocumentDelete", 1024, "F6", &mndDocumentDelete_Click, "DocDelete"},
          {"mndDocumentBar4", 0, "", nullptr, nullptr},
          {"mndDocumentRefresh", 1018, "F11", &mndDocumentRefresh_Click, "DocRefresh"},
          {"mndDocumentUpdate", 1019, "F12", &mndDocumentUpdate_Click, "DocUpdate"},
          {"mndDocumentBar5", 0, "", nullptr, nullptr},
          {"mndDocumentInsertRow", 1020, "F9", &mndDocumentInsertRow_Click, "DocInsertRow"},
          {"mndDocumentDeleteRow", 1021, "F8", &mndDocumentDeleteRow_Click, "DocDeleteRow"},
          {"mndDocumentBar6", 0, "", nullptr, nullptr},
          {"mndDocumentPopup", 1135, "F4", &mndDocumentPopup_Click, "DocPopup"},
          {"mndDocumentBar7", 0, "", nullptr, nullptr},
          {"mndDocumentMail", 1220, "", &mndDocumentMail_Click, "DocMail"},
          {"mndDocumentBar8", 0, "", nullptr, nullptr},
          {"mndDocumentExportToExcel", 1156, "", &mndDocumentExportToExcel_Click, "DocExportToExcel"}}},
    };
    return menus;
}

QMenu *findMenu(frmMain &window, const QString &name)
{
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>(name))
        return menu;
    return nullptr;
}
} // namespace

void RunMenus::install(frmMain &window)
{
    if (window.property("runMenusInstalled").toBool())
        return;
    window.setProperty("runMenusInstalled", true);
    for (const RunMenu &runMenu : runMenus()) {
        const QString menuName = QString::fromLatin1(runMenu.name);
        QMenu *menu = findMenu(window, menuName);
        if (!menu) {
            menu = window.menuBar()->addMenu(modMain::GetLocalString(runMenu.caption));
            menu->setObjectName(menuName);
            menu->menuAction()->setObjectName(menuName);
            menu->menuAction()->setVisible(false);
        }
        for (const Entry &entry : runMenu.entries) {
            const QString name = QString::fromLatin1(entry.name);
            QAction *item = window.menuItem(name);
            if (!item) {
                item = entry.caption == 0 ? menu->addSeparator() : menu->addAction(modMain::GetLocalString(entry.caption));
                item->setObjectName(name);
                if (*entry.shortcut)
                    item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            }
            item->setEnabled(false);
            if (entry.handler)
                QObject::connect(item, &QAction::triggered, &window, entry.handler);
            if (entry.button)
                if (QAction *button = window.toolButton(QString::fromLatin1(entry.button)))
                    QObject::connect(button, &QAction::triggered, &window, entry.handler);
        }
    }
    auto *events = new RunSheetEvents(window);
    window.ctrDocument->addListener(events);
    QObject::connect(window.ctrDocument, &QObject::destroyed, [events] { delete events; });
}

void RunMenus::setRunMode(frmMain &window, bool on)
{
    install(window);
    for (const RunMenu &runMenu : runMenus()) {
        if (QMenu *menu = findMenu(window, QString::fromLatin1(runMenu.name)))
            menu->menuAction()->setVisible(on);
        for (const Entry &entry : runMenu.entries)
            if (QAction *item = window.menuItem(QString::fromLatin1(entry.name)))
                item->setEnabled(on);
    }
    MenuSetup::setMode(window, on);
}
