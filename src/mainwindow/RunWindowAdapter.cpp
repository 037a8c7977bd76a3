/*
 * Lets code that knows only the RunWindow interface drive the main window's toolbar, menus,
 * caption and layout. The single adapter keeps no state: window() fetches the main window for
 * every call that needs it. Buttons and menu items are looked up by key or name, and a request for
 * one that is not found is passed over.
 */
#include "RunWindowAdapter.h"

#include "designer/clsTemplate.h"

#include "frmMain.h"
#include "KeyedToolBar.h"

#include "core/RunWindow.h"
#include "designer/RunMenus.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {
// The main window as the views see it: buttons by key, run-mode entries by
// name, the Tools button's list, the caption and the layout.
class MainRunWindow : public RunWindow {
public:
    void setCaption(const QString &caption) override { window().setCaption(caption); }
    void setToolbarEnabled(bool enabled) override { window().tbToolBar->setEnabled(enabled); }
    void setButtonVisible(const QString &key, bool visible) override
    {
        if (QAction *b = window().toolButton(key))
            b->setVisible(visible);
    }
    void setButtonEnabled(const QString &key, bool enabled) override
    {
        if (QAction *b = window().toolButton(key))
            b->setEnabled(enabled);
    }
    void setButtonValue(const QString &key, int value) override
    {
        if (QAction *b = window().toolButton(key)) {
            // An action that is not checkable ignores setChecked(), so this comes first.
            b->setCheckable(true);
            b->setChecked(value != 0);
        }
    }
    void setMenuVisible(const QString &name, bool visible) override
    {
        if (QAction *item = window().menuItem(name))
            item->setVisible(visible);
    }
    void setMenuEnabled(const QString &name, bool enabled) override
    {
        if (QAction *item = window().menuItem(name))
            item->setEnabled(enabled);
    }
    void clearToolsList() override
    {
        if (QMenu *list = toolsMenu(false))
            list->clear();
    }
    bool addToolsEntry(int index, const QString &key, const QString &text) override
    {
        QMenu *list = toolsMenu(true);
        // Places count from 1 and may lie one past the end: with 3 entries, 1 to 4 are accepted.
        if (!list || index < 1 || index > list->actions().size() + 1)
            return false;
        auto *entry = new QAction(text, list);
        entry->setObjectName(key);
        // With 3 entries, index 2 goes before the present second one, and index 4 has nothing to
        // go before, so the null pointer appends it.
        list->insertAction(index <= list->actions().size() ? list->actions().at(index - 1) : nullptr, entry);
        return true;
    }
    void sizeControls(float x) override { window().SizeControls(x); }
    void removeEmptyPrompt() override { Globals::FormEditor().RemoveEmptyPrompt(); }

private:
    static frmMain &window()
    {
        frmMain &w = Globals::frmMain();
        // Runs on every access and not just the first, so install() must bear being repeated.
        RunMenus::install(w);
        return w;
    }
    // The entry list of the main toolbar's own "DocTools" drop-down button.
    QMenu *toolsMenu(bool)
    {
        return KeyedToolBar::of(window().tbToolBar).ButtonMenus(QStringLiteral("DocTools"));
    }
};
} // namespace

RunWindow &mainRunWindow()
{
    // Made on the first call and kept until the program ends, so the reference stays valid for
    // callers that hold it.
    static MainRunWindow adapter;
    return adapter;
}
