#include "MenuHandlers.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {
const char *const DesignKeyProperty = "designKey";
} // namespace

void MenuHandlers::callOnTrigger(QAction *item, MenuHandlers &handlers, Handler MenuHandlers::*member)
{
    if (!item)
        return;
    QObject::connect(item, &QAction::triggered, item, [&handlers, member] {
        if (const Handler &handler = handlers.*member)
            handler();
    });
}

QShortcut *MenuHandlers::designKey(QWidget &window, int key, Handler command)
{
    auto *shortcut = new QShortcut(QKeySequence(key), &window);
    shortcut->setProperty(DesignKeyProperty, true);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [command = std::move(command)] {
        if (command)
            command();
    });
    return shortcut;
}

void MenuHandlers::setDesignKeysEnabled(QWidget &window, bool enabled)
{
    for (QShortcut *shortcut : window.findChildren<QShortcut *>())
        if (shortcut->property(DesignKeyProperty).toBool())
            shortcut->setEnabled(enabled);
}
