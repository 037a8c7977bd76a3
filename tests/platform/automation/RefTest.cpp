#include "automation/Collection.h"
#include "automation/Error.h"
#include "automation/Ref.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

using namespace automation;

namespace {

// The error an action raises; number 0 when it raises none.
Error errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e;
    }
    return Error();
}

TEST(Ref, AnEmptyReferenceUsedAsAnObjectRaisesError91)
{
    const Ref<Collection> empty;
    const std::function<void()> uses[] = {
        [&] { empty->Count(); },
        [&] { (*empty).Count(); },
    };
    for (const auto &use : uses) {
        const Error e = errorOf(use);
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.description(), QStringLiteral("Object variable not set"));
        EXPECT_FALSE(e.reported());
    }
    // Testing first stays unchecked.
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty);

    const auto held = makeRef<Collection>();
    EXPECT_EQ(held->Count(), 0);
    EXPECT_EQ((*held).Count(), 0);
}

TEST(Ref, The91AfterAShownNotFoundMessageCountsAsReportedOnce)
{
    const Ref<Collection> empty;
    noteMissingReported();
    EXPECT_TRUE(errorOf([&] { empty->Count(); }).reported());
    // Taken by that error: the next one is the caller's own.
    EXPECT_FALSE(errorOf([&] { empty->Count(); }).reported());

    // A note nobody used lapses once the program waits for events again.
    noteMissingReported();
    QCoreApplication::processEvents();
    EXPECT_FALSE(errorOf([&] { empty->Count(); }).reported());
}

} // namespace
