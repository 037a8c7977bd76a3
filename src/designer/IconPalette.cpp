/*
 * Fills the icon toolbar with one button per menu tree picture and, on a press, writes the chosen
 * picture to the selected tree node and to its branch, so that view and stored menu agree.
 */
#include "IconPalette.h"

#include "core/ImageList.h"
#include "core/KeyedTree.h"
#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/Branch.h"
#include "project/Branches.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

using modCommonFunctions::skipOnError;

void IconPalette::build(QToolBar *palette, QTreeWidget *menuTree)
{
    const ImageList &pictures = ImageList::menuTreeIcons();
    for (int index = 1; index <= pictures.count(); ++index) {
        QAction *button = palette->addAction(pictures.icon(index - 1), QString());
        button->setObjectName(QStringLiteral("Icon%1").arg(index));
        MenuStep::onTrigger(button, [palette, menuTree, index] { ButtonClick(palette, menuTree, index); });
    }
}

void IconPalette::ButtonClick(QToolBar *palette, QTreeWidget *menuTree, int index)
{
    // Button 5 gives picture 4; button 1 gives 0, which the check below turns away.
    const int icon = index - 1;
    skipOnError([&] {
        QTreeWidgetItem *node = menuTree->currentItem();
        if (!node || icon <= 0)
            return;
        KeyedTree::of(menuTree).setImage(node, icon);
        auto branches = Globals::App().Branches();
        branches->Item(automation::Variant(KeyedTree::key(node)))->Icon = int16_t(icon);
        branches->Modified = true;
    });
    // Outside the guard, so the palette closes even when nothing was selected or the change
    // failed.
    palette->setVisible(false);
}
