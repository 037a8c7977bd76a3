// The nodes of \ (integer division) and Mod; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode integerDivideNode(BinaryParts& parts)
{
    return makeOneOf<int(ast::Op::IntDiv), int(ast::Op::Mod)>(parts);
}

} // namespace vbs::nodes
