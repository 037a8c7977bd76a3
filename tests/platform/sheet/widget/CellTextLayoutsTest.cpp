#include "sheet/widget/CellTextLayouts.h"

#include <QFont>
#include <gtest/gtest.h>

using sheet::CellTextLayouts;

namespace {
// One paint: the room for what it shows, then each text twice (a text is
// kept from its second paint on).
void paint(CellTextLayouts &kept, int shown, const QString &prefix)
{
    const QFont font;
    kept.makeRoomFor(shown);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < shown; ++i)
            kept.text(prefix + QString::number(i), font, 1, Qt::LeftToRight);
}
} // namespace

// Zoomed out, a paint shows many texts and the kept layouts grow with it;
// zoomed in again, they shrink back to the room the smaller view needs
// within two paints, instead of holding the largest view's texts for good.
TEST(CellTextLayouts, RoomFollowsWhatIsShownBothWays)
{
    CellTextLayouts kept(100);
    paint(kept, 20, QStringLiteral("a"));
    EXPECT_EQ(kept.size(), 20);

    paint(kept, 3000, QStringLiteral("wide"));
    EXPECT_GE(kept.size(), 3000);

    paint(kept, 20, QStringLiteral("a"));
    paint(kept, 20, QStringLiteral("a"));
    EXPECT_LE(kept.size(), 100);
    // What the small view shows is still served from kept layouts.
    paint(kept, 20, QStringLiteral("a"));
    EXPECT_GE(kept.size(), 20);
}
