// The node that serves any binary operator without one of its own (Xor,
// Eqv, Imp, ^, &), the operator read when it runs; see BinaryNode.h.

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

ExprCode anyOperatorNode(BinaryParts& parts)
{
    return makeBinary<-1>(parts);
}

} // namespace vbs::nodes
