// Fast paths off means no node in a fast form: each factory that makes one
// (an operator, an assignment, a call or element, a chain of &, an append,
// a compared If, Select Case, For) makes its general form instead. A fast
// form made anyway would take the same shortcut in both runs of the fixture
// and hide any departure from the general rules.

#include "vbscript/Nodes.h"
#include "vbscript/ScriptControl.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* name;
    const char* body;    // statements of a procedure with locals a, b and e(1); compiled, never run
    int fastForms;       // made with fast paths on
};

const FormCase formCases[] = {
    {"operator", "If a + b Then\nEnd If", 1},
    {"sign", "If -a Then\nEnd If", 1},
    {"assignment", "a = b", 1},
    {"set_to_local", "Set a = b", 1},
    {"assignment_computed_in_place", "a = a + b", 3},
    {"element_read", "If e(a) Then\nEnd If", 1},
    {"element_assignment", "e(a) = b", 2},
    {"call", "If Pick(a) Then\nEnd If", 1},
    {"chain_of_concatenations", "If a & b & a Then\nEnd If", 1},
    {"append", "a = a & b", 3},
    {"compared_if", "If a < b Then\nEnd If", 2},
    {"select_case", "Select Case a\nCase 1\nEnd Select", 1},
    {"for_next", "For a = 1 To b\nNext", 1},
};

std::uint64_t fastFormsIn(const FormCase& c, bool fastPaths)
{
    vbs::ScriptControl control;
    control.setFastPaths(fastPaths);
    const QString code = QStringLiteral("Function Pick(x)\nEnd Function\nSub S(a, b)\nDim e(1)\n%1\nEnd Sub\n")
                             .arg(QString::fromUtf8(c.body));
    const std::uint64_t before = vbs::nodes::fastFormsMade();
    control.addCode(code);
    return vbs::nodes::fastFormsMade() - before;
}

class FastForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(FastForms, AreMadeOnlyWithFastPathsOn)
{
    const FormCase& c = GetParam();
    EXPECT_EQ(fastFormsIn(c, true), std::uint64_t(c.fastForms));
    EXPECT_EQ(fastFormsIn(c, false), 0u);
}

INSTANTIATE_TEST_SUITE_P(Factories, FastForms, ::testing::ValuesIn(formCases),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

} // namespace
