#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(MessageText, QuotedOutsideTextIsCutWithAnEllipsis)
{
    EXPECT_EQ(ui::quoted(QStringLiteral("Orders.vmp")), QStringLiteral("Orders.vmp"));
    const QString exact(ui::QuotedTextLimit, u'x');
    EXPECT_EQ(ui::quoted(exact), exact);
    const QString cut = ui::quoted(QString(10 << 20, u'y'));
    EXPECT_EQ(cut.size(), ui::QuotedTextLimit + 1);
    EXPECT_EQ(cut, QString(ui::QuotedTextLimit, u'y') + QChar(0x2026));
    // A surrogate pair is never split.
    QString pairs;
    for (int i = 0; i < 200; ++i)
        pairs += QString::fromUcs4(U"\U0001F600");
    const QString cutPairs = ui::quoted(pairs);
    EXPECT_FALSE(cutPairs.at(cutPairs.size() - 2).isHighSurrogate());
}

TEST(MessageText, PromptsAreNeverLongerThanVBsLimit)
{
    velmotest::responder().expectMsgBox(ui::vbOK);
    ui::PromptService::msgBox(QString(100000, u'z'), ui::vbCritical);
    ASSERT_FALSE(velmotest::responder().prompts().isEmpty());
    EXPECT_EQ(velmotest::responder().prompts().last().text.size(), ui::PromptTextLimit);
}
