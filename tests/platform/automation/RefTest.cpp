#include "automation/Collection.h"
#include "automation/Error.h"
#include "automation/Ref.h"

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

// A collection that has shown its "not found" message hands out a marked
// empty reference: every use of it, wherever it went, raises a 91 counted as
// reported. Any other empty reference raises a plain 91, even right after.
TEST(Ref, OnlyTheMarkedReferenceRaisesAReported91)
{
    const Ref<Collection> marked(missingReported);
    const Ref<Collection> plain;
    const Ref<Collection> copied = marked;
    Ref<Collection> moved{Ref<Collection>(missingReported)};
    Ref<Collection> assigned;
    assigned = marked;
    const Ref<Object> widened = marked;
    const Ref<Object> widenedByMove = Ref<Collection>(missingReported);
    Ref<Collection> emptied(missingReported);
    emptied.reset();
    Ref<Collection> detached(missingReported);
    detached.detach();

    const struct {
        const char *use;
        std::function<void()> action;
        bool reported;
    } cases[] = {
        {"marked ->", [&] { marked->Count(); }, true},
        {"an unrelated empty reference right after", [&] { plain->Count(); }, false},
        {"marked * again", [&] { (*marked).Count(); }, true},
        {"marked, checked first", [&] { marked.require(); }, true},
        {"unrelated, checked first", [&] { plain.require(); }, false},
        {"a copy", [&] { copied->Count(); }, true},
        {"moved", [&] { moved->Count(); }, true},
        {"assigned", [&] { assigned->Count(); }, true},
        {"as its base class", [&] { (void)*widened; }, true},
        {"moved to its base class", [&] { (void)*widenedByMove; }, true},
        {"reset", [&] { emptied->Count(); }, false},
        {"detached", [&] { detached->Count(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.use);
        const Error e = errorOf(c.action);
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.reported(), c.reported);
    }
    EXPECT_FALSE(marked);
    EXPECT_TRUE(marked.isMissingReported());
    EXPECT_FALSE(plain.isMissingReported());
    EXPECT_TRUE(marked == plain);

    // A held reference is not marked and passes the check.
    const auto held = makeRef<Collection>();
    EXPECT_NO_THROW(held.require());
}

} // namespace
