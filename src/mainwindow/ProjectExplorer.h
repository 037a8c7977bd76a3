#pragma once

#include "core/ExplorerModel.h"

class KeyedTree;

// Builds the project explorer's nodes with the keys, texts, tags and images
// the node-click, drag and sheet-selection handlers read back.
class ProjectExplorer {
public:
    // Image positions in the toolbar image list.
    enum Image {
        FileImage = 30, ErrorImage = 59, FieldImage = 86, FolderImage = 92, ChartImage = 111,
        ProcedureImage = 129, ProjectImage = 138, ReferenceImage = 140, CheckBoxImage = 141,
        ListBoxImage = 142, ButtonImage = 143, FormDesignImage = 145, FormCodeImage = 146, Type11Image = 156
    };

    // The tag of a form or module whose file was missing at load: no handler
    // opens it, since there is nothing loaded to open.
    static constexpr const char *MissingTag = "Missing";

    // Empties the tree and builds it anew; an item whose node cannot be
    // added (key taken) is left out with everything under it.
    static void build(KeyedTree &tree, const ExplorerModel &model);

    // " (rows,cols[,rowStep,colStep])" for a field of more than one cell.
    static QString sizeSuffix(const ExplorerModel::Field &field);
};
