#include "core/HelpDocument.h"

#include "ui/DesktopServices.h"
#include "ui/PromptService.h"
#include "ui/ScriptedResponder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HelpFixture {
    ui::ScriptedResponder responder;
    QList<QUrl> opened;
    bool desktopAccepts = true;

    HelpFixture()
    {
        responder.setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        ui::PromptService::setResponder(&responder);
        ui::DesktopServices::setLauncher([this](const ui::DesktopServices::Launch &launch) {
            opened << launch.url;
            return desktopAccepts;
        });
    }
    ~HelpFixture()
    {
        responder.reportUnconsumed();
        ui::DesktopServices::setLauncher({});
        ui::PromptService::setResponder(nullptr);
    }
};

} // namespace

TEST(HelpDocument, MissingFileIsReportedWithTheCallersIcon)
{
    for (const int icon : {int(ui::vbInformation), int(ui::vbCritical)}) {
        HelpFixture f;
        f.responder.expectMsgBox(ui::vbOK, "File '/no/such/help.html' not found.");
        EXPECT_FALSE(HelpDocument::open("/no/such/help.html", icon));
        ASSERT_EQ(f.responder.prompts().size(), 1);
        EXPECT_EQ(f.responder.prompts().first().buttons & 0xF0, icon);
        EXPECT_TRUE(f.opened.isEmpty());
    }
}

TEST(HelpDocument, PathWithBlanksReachesTheDesktopWholeAndARefusalIsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("my help; rm -rf x.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    HelpFixture f;
    EXPECT_TRUE(HelpDocument::open(path, ui::vbInformation));
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened.first().toLocalFile(), path);

    f.desktopAccepts = false;
    f.responder.expectMsgBox(ui::vbOK, path);
    EXPECT_FALSE(HelpDocument::open(path, ui::vbInformation));
    EXPECT_EQ(f.responder.prompts().last().buttons & 0xF0, int(ui::vbCritical));
}
