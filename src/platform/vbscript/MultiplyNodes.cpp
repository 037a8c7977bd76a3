// The nodes of * and /; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode multiplyNode(BinaryParts& parts)
{
    return makeOneOf<int(ast::Op::Mul), int(ast::Op::Div)>(parts);
}

} // namespace vbs::nodes
