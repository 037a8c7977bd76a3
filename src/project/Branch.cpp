#include "Branch.h"

#include "core/ExplorerTrees.h"
#include "automation/ClassBuilder.h"
#include "core/KeyedTree.h"

const automation::ClassInfo &Branch::staticClassInfo()
{
    static const auto info = automation::ClassBuilder<Branch>(QStringLiteral("Branch"))
                                 .field(QStringLiteral("ID"), &Branch::ID)
                                 .asDefault()
                                 .field(QStringLiteral("Name"), &Branch::Name)
                                 .field(QStringLiteral("ParentID"), &Branch::ParentID)
                                 .field(QStringLiteral("FormKey"), &Branch::FormKey)
                                 .field(QStringLiteral("Icon"), &Branch::Icon)
                                 .field(QStringLiteral("IconFile"), &Branch::IconFile)
                                 .method(QStringLiteral("SetPrompt"), &Branch::SetPrompt)
                                 .build();
    return info;
}

void Branch::SetPrompt()
{
    KeyedTree &tree = KeyedTree::of(Globals::Trees().menuTree());
    tree.select(tree.node(ID));
}
