/*
 * Checks the inspector's property set without any window: how setters and arrows pass through an
 * event handler, and how a loaded definition ties items to properties. The handler receives values
 * by reference, so what it leaves there is what gets stored or returned. The x_ members reach the
 * stored value directly, past the handler. Item accessors throw until a definition has been read.
 */
#include "inspector/clsProp.h"

#include "propgrid/PropertyBinder.h"
#include "propgrid/PropertyDataSet.h"
#include "propgrid/PropertyItem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Corrects RowsCount and the RowsCount arrows, as the inspector's rules do.
struct Handler : clsPropEvents {
    void OnRowsCountSet(int32_t &newVal) override
    {
        // The incoming value is kept before it is overwritten, so a test can tell what arrived
        // (70000) from what was stored (1).
        typed = newVal;
        newVal = 1;
    }
    void OnRowsCountUpDown(int32_t &Dir, int32_t &nVal) override { nVal = Dir > 0 ? 65536 : 1; }
    int32_t typed = 0;
};

QByteArray definition()
{
    clsProp set; // registers the program's resources
    set.LoadFromResource(101);
    QFile file(QStringLiteral(":/pgxp/101.json"));
    // An unreadable resource gives an empty array, which the caller has to check for.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(clsPropTest, LetStoresWhatTheHandlerLeaves)
{
    Handler handler;
    clsProp set(&handler);
    set.setRowsCount(70000);
    EXPECT_EQ(handler.typed, 70000);
    EXPECT_EQ(set.RowsCount(), 1);
    // No handler: stored as typed.
    set.setColsCount(300);
    EXPECT_EQ(set.x_ColsCount, 300);
    set.setValue(QStringLiteral("x"));
    EXPECT_EQ(set.value(), QStringLiteral("x"));
}

TEST(clsPropTest, ArrowsReturnTheHandlersValueAndStoreNothing)
{
    Handler handler;
    clsProp set(&handler);
    set.x_RowsCount = 3;
    int32_t dir = 1, value = 3;
    // An arrow only proposes a value: the handler's 65536 is returned, while the stored 3 stays
    // until something sets it.
    EXPECT_EQ(set.RowsCountUpDown(dir, value), 65536);
    EXPECT_EQ(set.x_RowsCount, 3);
    // Through the grid's binding, by name without case.
    EXPECT_EQ(set.binding().upDown(QStringLiteral("rowscountupdown"), 0, 3), 1);
    EXPECT_EQ(set.x_RowsCount, 3);
    // An arrow nobody handles returns the value it was given.
    EXPECT_EQ(set.binding().upDown(QStringLiteral("ColStepUpDown"), 1, 41), 41);
}

TEST(clsPropTest, CategoryStatesAreSeven)
{
    Handler handler;
    clsProp set(&handler);
    // A set without a handler must report the same state of 7.
    clsProp alone;
    EXPECT_EQ(set.pFieldState(), 7);
    EXPECT_EQ(set.pObjectState(), 7);
    EXPECT_EQ(alone.binding().state(QStringLiteral("pFieldState")), 7);
}

TEST(clsPropTest, OtherIdentityBindsNothingAndTheRightOneBindsAFreshSet)
{
    QByteArray json = definition();
    ASSERT_FALSE(json.isEmpty());
    QByteArray wrong = json;
    // The text stays valid JSON with only the number raised by one, so the load fails on identity
    // and not on parsing. The items are still created, but none has a binder.
    wrong.replace("1346852944", "1346852945");

    clsProp set;
    EXPECT_FALSE(set.LoadFromJson(wrong));
    EXPECT_FALSE(set.Bound());
    EXPECT_TRUE(set.LoadError().contains(QStringLiteral("1346852945")));
    ASSERT_EQ(set.DataSet()->count(), clsProp::ItemCount);
    // Items are numbered from 1, so the last index is ItemCount itself.
    for (int n = 1; n <= clsProp::ItemCount; ++n)
        EXPECT_EQ(set.item(n)->binder(), nullptr) << n;

    // The same set is used after the refused load, which must not keep it from binding now.
    EXPECT_TRUE(set.LoadFromResource(101));
    EXPECT_TRUE(set.Bound());
    for (int n = 1; n <= clsProp::ItemCount; ++n)
        EXPECT_NE(set.item(n)->binder(), nullptr) << n;
    EXPECT_EQ(set.ControlItem()->binder()->property(), QStringLiteral("Control"));
    EXPECT_EQ(set.RowsCountItem()->binder()->method(), QStringLiteral("RowsCountUpDown"));
    EXPECT_EQ(set.RelFieldColItem()->binder()->method(), QStringLiteral("RelFieldColEdit"));
    EXPECT_NE(set.DataSet()->selectionNotifier(), nullptr);
}

TEST(clsPropTest, ValueItemReachesTheValueProperty)
{
    clsProp set;
    ASSERT_TRUE(set.LoadFromResource(101));
    const propgrid::PropertyBinder *binder = set.ValueItem()->binder();
    QVariant typed(QStringLiteral("42"));
    // Writes through the binder's target and property name, so a wrong name in the definition
    // would leave x_Value unchanged.
    binder->target()->set(binder->property(), typed);
    EXPECT_EQ(set.x_Value, QStringLiteral("42"));
    // Numbers keep their width, so the grid converts typed text to it.
    EXPECT_EQ(set.binding().get(QStringLiteral("TabIndex")).typeId(), QMetaType::Short);
    EXPECT_EQ(set.binding().get(QStringLiteral("RowsCount")).typeId(), QMetaType::Int);
}

TEST(clsPropTest, ItemsFailWithoutADefinition)
{
    clsProp set;
    EXPECT_THROW(set.pFieldItem(), std::exception);
    EXPECT_FALSE(set.LoadFromFile(QStringLiteral("/no/such/definition.json")));
    EXPECT_FALSE(set.LoadError().isEmpty());
    // The failed load leaves an error text and no items, so the accessor still throws.
    EXPECT_THROW(set.NameItem(), std::exception);
}
