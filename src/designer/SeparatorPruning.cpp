/*
 * Works out, from which items are visible, which separators still stand between something. Two
 * methods are used: toolbars and the design File menu are walked as a flat list by pruneLine, with
 * a predicate telling how that kind of list marks a separator, while the run menus are looked up
 * by name in fixed groups. Both keep no state and read only the current visibility, so they must
 * run after the items themselves have been shown or hidden. The run-menu pass also decides whether
 * the File and Document menus appear, so a caller that wants those hidden has to hide them
 * afterwards.
 */
#include "SeparatorPruning.h"

#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

bool isToolbarSeparator(const QAction *button)
{
    return KeyedToolBar::style(button) == KeyedToolBar::tbrSeparator;
}

// The text test also catches an entry that is titled "-" without being a real Qt separator.
bool isMenuSeparator(const QAction *item)
{
    return item->isSeparator() || item->text() == QLatin1String("-");
}

struct Group {
    const char *separator;
    std::initializer_list<const char *> items;
};

// The groups below a menu's first item, each with the separator above it.
void pruneGroups(frmMain &window, const char *menu, const char *first, std::initializer_list<Group> groups)
{
    // An item the window does not know counts as hidden, here and in the groups, so a missing name
    // never keeps a separator or menu alive.
    QAction *top = window.menuItem(QString::fromLatin1(first));
    bool above = top && top->isVisible();
    for (const Group &group : groups) {
        bool anyVisible = false;
        for (const char *name : group.items)
            if (QAction *item = window.menuItem(QString::fromLatin1(name)))
                anyVisible = anyVisible || item->isVisible();
        QAction *separator = window.menuItem(QString::fromLatin1(group.separator));
        if (anyVisible) {
            // With the first item and the print group hidden but mndFileExit visible, above is
            // still false here, so mndFileBar2 is hidden and the File menu does not open with a
            // line.
            if (separator)
                separator->setVisible(above);
            above = true;
        } else if (separator) {
            separator->setVisible(false);
        }
    }
    // By now above tells whether the first item or some group has anything visible; if not, the
    // whole menu goes.
    if (QAction *entry = window.menuItem(QString::fromLatin1(menu)))
        entry->setVisible(above);
}

} // namespace

void SeparatorPruning::pruneLine(const QList<QAction *> &items, bool (*isSeparator)(const QAction *))
{
    bool started = false;
    bool afterSeparator = false;
    for (QAction *item : items) {
        const bool separator = isSeparator(item);
        // Shown first because an earlier pass may have hidden it; the visibility test below would
        // otherwise skip it for good.
        if (separator)
            item->setVisible(true);
        if (!item->isVisible())
            continue;
        if (!separator) {
            afterSeparator = false;
            started = true;
            continue;
        }
        // For separator, separator, A, separator, separator, B the first is hidden here, the
        // second and the fourth through afterSeparator, and only the one right after A stays.
        if (!started) {
            item->setVisible(false);
            started = true;
        }
        if (afterSeparator)
            item->setVisible(false);
        afterSeparator = true;
    }
}

void SeparatorPruning::pruneToolbar(QToolBar *bar)
{
    if (!bar)
        return;
    // The count is taken when the walk starts.
    KeyedToolBar &keyed = KeyedToolBar::of(bar);
    QList<QAction *> buttons;
    // KeyedToolBar numbers its buttons from 1, hence the inclusive upper bound.
    for (int i = 1, count = keyed.Count(); i <= count; ++i)
        buttons << keyed.button(i);
    pruneLine(buttons, isToolbarSeparator);
}

void SeparatorPruning::pruneRunMenus(frmMain &window)
{
    if (QAction *bar = window.menuItem(QStringLiteral("mndViewBar1")))
        if (QAction *project = window.menuItem(QStringLiteral("mndViewProject")))
            bar->setVisible(project->isVisible());
    pruneGroups(window, "mndFile", "mndHome",
                {{"mndFileBar1", {"mndFilePrint", "mndFilePreview", "mndFilePrintSetup", "mndFilePageSetup"}},
                 {"mndFileBar2", {"mndFileExit"}}});
    pruneGroups(window, "mndDocument", "mndDocumentModify",
                {{"mndDocumentBar1", {"mndDocumentGoTop", "mndDocumentGoPrevious", "mndDocumentGoNext",
                                      "mndDocumentGoBottom"}},
                 {"mndDocumentBar2", {"mndDocumentFind"}},
                 {"mndDocumentBar3", {"mndDocumentNew", "mndDocumentDelete"}},
                 {"mndDocumentBar4", {"mndDocumentRefresh", "mndDocumentUpdate"}},
                 {"mndDocumentBar5", {"mndDocumentInsertRow", "mndDocumentDeleteRow"}},
                 {"mndDocumentBar6", {"mndDocumentPopup"}},
                 {"mndDocumentBar7", {"mndDocumentMail"}},
                 {"mndDocumentBar8", {"mndDocumentExportToExcel"}}});
}

void SeparatorPruning::prune(frmMain &window)
{
    pruneToolbar(window.tbToolBar);
    pruneToolbar(window.findChild<QToolBar *>(QStringLiteral("tbToolbarFormat")));
    pruneRunMenus(window);
    // The design File menu in menu order, the recent files among its items.
    if (auto *file = window.findChild<QMenu *>(QStringLiteral("mnpFile")))
        pruneLine(file->actions(), isMenuSeparator);
}
