// The nodes of = <> and Is; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode equalityNode(BinaryParts& parts)
{
    return makeOneOf<int(ast::Op::Eq), int(ast::Op::Ne), int(ast::Op::Is)>(parts);
}

} // namespace vbs::nodes
