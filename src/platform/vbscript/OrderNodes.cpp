// The nodes of < <= > >=; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode orderNode(BinaryParts& parts)
{
    return makeOneOf<int(ast::Op::Lt), int(ast::Op::Le), int(ast::Op::Gt), int(ast::Op::Ge)>(parts);
}

} // namespace vbs::nodes
