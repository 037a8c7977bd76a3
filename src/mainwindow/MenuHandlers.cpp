/*
 * Ties a menu item to a handler member that is read at each trigger.
 */
#include "MenuHandlers.h"

#include "core/MenuStep.h"

#include <QAction>

void MenuHandlers::callOnTrigger(QAction *item, MenuHandlers &handlers, Handler MenuHandlers::*member)
{
    MenuStep::onTrigger(item, [&handlers, member] {
        if (const Handler &handler = handlers.*member)
            handler();
    });
}
