// The nodes of And and Or; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode logicalNode(BinaryParts& parts)
{
    return makeOneOf<int(ast::Op::And), int(ast::Op::Or)>(parts);
}

} // namespace vbs::nodes
