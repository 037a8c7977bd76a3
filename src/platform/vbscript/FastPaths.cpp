#include "vbscript/Nodes.h"

namespace vbs::nodes {

namespace {
// Compiling runs on the engine's thread; a compile inside another (Execute
// while code is compiled) restores the outer one's setting.
thread_local bool compilingFast = true;
thread_local std::uint64_t fastForms = 0;
} // namespace

bool fastPaths() { return compilingFast; }

std::uint64_t fastFormsMade() { return fastForms; }

FastForm::FastForm() { ++fastForms; }

FastSwitch::FastSwitch(bool on) : m_on(on)
{
    if (on)
        ++fastForms;
}

FastPathsWhileCompiling::FastPathsWhileCompiling(bool on) : m_outer(compilingFast) { compilingFast = on; }

FastPathsWhileCompiling::~FastPathsWhileCompiling() { compilingFast = m_outer; }

} // namespace vbs::nodes
