// The driver's own rules: a step passes on its effect only, also in a window
// whose editor shows a caret, and a window is found by its exact title
// whatever characters the title holds.
#include "XSession.h"

#include <gtest/gtest.h>

namespace {

class SessionStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        window = x.startAt({}, QStringLiteral("^Velmora - Project \\(\\) - Form1"), {1200, 900});
        ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    }

    XSession x;
    qulonglong window = 0;
};

TEST_F(SessionStep, AStepThatDoesNothingFailsBesideAFocusedEditor)
{
    // The code view (F7), its editor clicked and typed into: the caret shows.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F7")})) << "the code view did not show";
    x.click(window, 600, 300);
    ASSERT_TRUE(x.step(window, [&] { x.type(window, QStringLiteral("' typed")); })) << "the code was not reached";
    EXPECT_FALSE(x.step(window, [] {}, 3000)) << "a step passed on a caret's blink";
    // Without a first picture of its window a step fails, and does not act.
    bool acted = false;
    EXPECT_FALSE(x.step(1, [&acted] { acted = true; }, 1000));
    EXPECT_FALSE(acted);
}

TEST_F(SessionStep, TitlesAreMatchedAsTheyAre)
{
    const QString title = x.title(window);
    ASSERT_TRUE(title.contains(QLatin1Char('('))) << title.toStdString();
    EXPECT_EQ(x.dialog(title), window);
    EXPECT_EQ(x.waitForWindow(XSession::exactly(title.left(title.size() - 1) + QStringLiteral(".")), 0), 0u)
        << "a dot is no wildcard";
    EXPECT_TRUE(x.titled(window, XSession::exactly(title)));
}

} // namespace
