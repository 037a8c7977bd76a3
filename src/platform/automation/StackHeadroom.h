#pragma once

#include <cstddef>
#include <cstdint>

namespace automation {

// Recursive interpreters (scripts calling themselves, deeply nested
// expressions) check this before going one level deeper, so that running out
// of native stack becomes a script error instead of a crash. The count of
// levels alone cannot tell: a level costs more stack in some builds (sanitisers)
// and on some paths than on others.
//
// True when less than a quarter of the current thread's stack (and at least
// 256 KiB) is left.
bool stackHeadroomLow();

// Bytes of stack left below the caller's frame, or a large number when the
// thread's stack bounds are unknown.
std::size_t stackHeadroom();

// The frame address below which stackHeadroomLow() holds on this thread, for
// callers that compare often; 0 when the bounds are unknown.
std::uintptr_t stackFloor();

} // namespace automation
