/*
 * Starts a copy-only drag that carries the tree's object name and shows the node's icon; `exec`
 * returns once the drag has ended.
 */
#include "TreeNodeDrag.h"

#include "codeedit/CodeEditControl.h"

#include <QDrag>
#include <QMimeData>
#include <QTreeWidget>

void TreeNodeDrag::start(QTreeWidget *tree, QTreeWidgetItem *node)
{
    auto *drag = new QDrag(tree);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(codeedit::CodeEditControl::kTreeNodeMimeType), tree->objectName().toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(node->icon(0).pixmap(16, 16));
    drag->exec(Qt::CopyAction);
}
