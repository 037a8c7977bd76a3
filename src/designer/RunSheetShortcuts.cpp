/*
 * Matches keys pressed on the run sheet with the run menus' shortcuts. The event filter turns a Qt
 * key into a virtual key and a 1/2/4 shift mask, and menuAction turns that pair back into a Qt key
 * sequence to look up. The run sheet's key-down handler asks menuAction with the same kind of
 * pair, so claiming a key and running its command follow one rule.
 */
#include "RunSheetShortcuts.h"

#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "sheet/widget/VirtualKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
QAction *findShortcut(const QMenu &menu, const QKeySequence &key)
{
    // Depth first in menu order: of two enabled entries with the same shortcut the first wins. An
    // entry that opens a submenu is searched, never returned itself.
    for (QAction *item : menu.actions()) {
        if (QMenu *sub = item->menu()) {
            if (QAction *found = findShortcut(*sub, key))
                return found;
        } else if (item->isEnabled() && item->shortcuts().contains(key)) {
            return item;
        }
    }
    return nullptr;
}
} // namespace

RunSheetShortcuts::RunSheetShortcuts(frmMain &window, QWidget *sheetWidget)
    : QObject(sheetWidget)
    , m_window(window)
{
    // The sheet widget is also this object's parent, so the filter lives exactly as long as the
    // widget it watches.
    sheetWidget->installEventFilter(this);
}

QAction *RunSheetShortcuts::menuAction(frmMain &window, int virtualKey, int shift)
{
    const int key = sheet::VirtualKeys::toQt(virtualKey);
    if (!key)
        return nullptr;
    Qt::KeyboardModifiers modifiers;
    // A mask of 3 gives Shift and Ctrl: F4's code 115 with 3 is looked up as Ctrl+Shift+F4.
    modifiers.setFlag(Qt::ShiftModifier, shift & 1);
    modifiers.setFlag(Qt::ControlModifier, shift & 2);
    modifiers.setFlag(Qt::AltModifier, shift & 4);
    const QKeySequence sequence(QKeyCombination(modifiers, Qt::Key(key)));
    // The run menus are the menu bar's "mnd…" menus; design menus are "mnp…".
    for (QAction *entry : window.menuBar()->actions())
        if (QMenu *menu = entry->menu(); menu && menu->objectName().startsWith(QLatin1String("mnd")))
            if (QAction *found = findShortcut(*menu, sequence))
                return found;
    return nullptr;
}

bool RunSheetShortcuts::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !Globals::runModeActive())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = sheet::VirtualKeys::fromQt(key->key(), key->modifiers());
    if (code && menuAction(m_window, code, sheet::VirtualKeys::shiftMask(key->modifiers()))) {
        // Claimed here, the key comes to the sheet as a press instead.
        key->accept();
        return true;
    }
    return false;
}
