#include "automation/ArrayLock.h"
#include "automation/VariantArray.h"

#include <gtest/gtest.h>

#include <memory>

using automation::ArrayLock;
using automation::Variant;

namespace {

Variant threeElements()
{
    return Variant(automation::VariantArray::fromList({Variant(1), Variant(2), Variant(3)}));
}

// An element reached while the lock is held stays the variable's element:
// a copy taken meanwhile is a copy of its own, not a share the next write
// would split off.
TEST(ArrayLock, KeepsTheVariablesOwnStorage)
{
    Variant variable = threeElements();
    const Variant shared = variable;   // shared before the lock: the lock splits it off
    ArrayLock lock(variable);
    Variant& element = variable.array().at({1});
    const Variant copy = variable;
    variable.array().at({1}) = Variant(20);
    element = Variant(element.toLong() + 1);
    EXPECT_EQ(variable.array().at({1}).toLong(), 21);
    EXPECT_EQ(copy.array().at({1}).toLong(), 2);
    EXPECT_EQ(shared.array().at({1}).toLong(), 2);
    EXPECT_TRUE(ArrayLock::holds(variable));
    EXPECT_FALSE(ArrayLock::holds(copy));
}

// A variable that lets go of its locked array leaves the storage to the
// lock: the element stays readable and writable until the lock goes.
TEST(ArrayLock, StorageOutlivesTheVariableUntilReleased)
{
    Variant variable = threeElements();
    auto lock = std::make_unique<ArrayLock>(variable);
    Variant& element = variable.array().at({2});
    variable = Variant(QStringLiteral("replaced"));
    element = Variant(QStringLiteral("a text the storage frees"));
    EXPECT_EQ(element.toString(), QStringLiteral("a text the storage frees"));
    EXPECT_FALSE(ArrayLock::holds(variable));
    lock.reset();
    EXPECT_EQ(variable.toString(), QStringLiteral("replaced"));
}

// Locks count: the array stays locked until the last goes; moving a lock
// moves it.
TEST(ArrayLock, CountsNestedLocks)
{
    Variant variable = threeElements();
    {
        ArrayLock outer(variable);
        {
            ArrayLock inner(variable);
            ArrayLock moved(std::move(inner));
            EXPECT_TRUE(ArrayLock::holds(variable));
        }
        EXPECT_TRUE(ArrayLock::holds(variable));
        Variant byRef = Variant::byRef(variable);
        EXPECT_TRUE(ArrayLock::holds(byRef));
    }
    EXPECT_FALSE(ArrayLock::holds(variable));
    const Variant copy = variable;
    EXPECT_EQ(copy.array().at({0}).toLong(), 1);
}

} // namespace
