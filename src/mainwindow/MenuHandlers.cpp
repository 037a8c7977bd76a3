#include "MenuHandlers.h"

#include <QAction>

void MenuHandlers::callOnTrigger(QAction *item, MenuHandlers &handlers, Handler MenuHandlers::*member)
{
    if (!item)
        return;
    QObject::connect(item, &QAction::triggered, item, [&handlers, member] {
        if (const Handler &handler = handlers.*member)
            handler();
    });
}
