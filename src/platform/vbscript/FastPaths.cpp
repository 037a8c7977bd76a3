#include "vbscript/Nodes.h"

namespace vbs::nodes {

namespace {
// Compiling runs on the engine's thread; a compile inside another (Execute
// while code is compiled) restores the outer one's setting.
thread_local bool compilingFast = true;
} // namespace

bool fastPaths() { return compilingFast; }

FastPathsWhileCompiling::FastPathsWhileCompiling(bool on) : m_outer(compilingFast) { compilingFast = on; }

FastPathsWhileCompiling::~FastPathsWhileCompiling() { compilingFast = m_outer; }

} // namespace vbs::nodes
