/*
 * Keeps at most one visible window of each properties dialog and connects both to the main
 * window's menus. Menu items call handlers stored in the window, the handlers go to the shared
 * instance, and showOne() raises the open dialog or creates one.
 */
#include "OptionsDialogs.h"

#include "core/MenuStep.h"

#include "frmOptionsApp.h"
#include "frmOptionsForm.h"

#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>

namespace {

// Brings an open window forward, or makes, loads and shows a new one;
// failures are ignored (the load reports its own).
template <class Dialog>
void showOne(QPointer<Dialog> &slot)
{
    // The pointer clears itself when the dialog is deleted, but a closed dialog can exist hidden
    // for a while, so visibility is tested too.
    if (slot && slot->isVisible()) {
        slot->raise();
        slot->activateWindow();
        return;
    }
    auto *dialog = new Dialog;
    try {
        dialog->load();
    } catch (...) {
        delete dialog;
        return;
    }
    // Stored only after a successful load, so a failed dialog never gets into the slot.
    slot = dialog;
    dialog->show();
    dialog->activateWindow();
}

template <class Dialog>
void closeOne(QPointer<Dialog> &slot)
{
    if (Dialog *dialog = slot.data()) {
        // Cleared first, so code running during hide or delete finds no open window. Nothing is
        // saved.
        slot = nullptr;
        dialog->hide();
        delete dialog;
    }
}

// An item the menu set-up made already calls the handler on its own.
void addPropertiesItem(frmMain &window, QMenu *menu, const QString &name, const QString &caption,
                       MenuHandlers::Handler MenuHandlers::*handler)
{
    for (QAction *item : menu->actions())
        if (item->objectName() == name)
            return;
    if (!menu->isEmpty())
        menu->addSeparator();
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // The handler is looked up at each trigger, so one assigned later takes effect. The window
    // must outlive the item.
    MenuStep::onTrigger(item, [&window, handler] { (window.Handlers.*handler)(); });
}

} // namespace

OptionsDialogs &OptionsDialogs::instance()
{
    static OptionsDialogs dialogs;
    return dialogs;
}

void OptionsDialogs::showFormProperties()
{
    showOne(m_form);
}

void OptionsDialogs::showProjectProperties()
{
    showOne(m_app);
}

void OptionsDialogs::closeAll()
{
    closeOne(m_form);
    closeOne(m_app);
}

// Handlers are replaced on every call, menu items added only if absent.
void OptionsDialogs::install(frmMain &window)
{
    window.Handlers.mnpFormProperties = [] { instance().showFormProperties(); };
    window.Handlers.mnpProjectProperties = [] { instance().showProjectProperties(); };
    addPropertiesItem(window, window.mnpForm, QStringLiteral("mnpFormProperties"), QStringLiteral("&Properties..."),
                      &MenuHandlers::mnpFormProperties);
    addPropertiesItem(window, window.mnpProject, QStringLiteral("mnpProjectProperties"),
                      QStringLiteral("&Properties... "), &MenuHandlers::mnpProjectProperties);
}
