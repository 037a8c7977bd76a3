#pragma once

class QTreeWidget;
class QTreeWidgetItem;

// The drag of a tree node into the code editor, the SQL pane or the design
// sheet: the drop targets know it by its source, the tree named in the data,
// and read the node itself from that tree's selection.
namespace TreeNodeDrag {
// Runs the drag until the node is dropped or the drag is abandoned.
void start(QTreeWidget *tree, QTreeWidgetItem *node);
} // namespace TreeNodeDrag
