/*
 * Picks entries from the toolbar's button lists in run mode and checks what comes out at the far
 * end: script calls in the log, files on disk, prompts and launched documents. SetUp fills in form
 * 1's settings and script before it switches to run mode, refreshes the view and marks the run
 * document active; a test then triggers list entries by key. Launcher and run document are global
 * state, so TearDown puts both back before the base fixture closes down.
 */
#include "../project/RunTimeFixture.h"

#include "TestSupport.h"
#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"
#include "ui/DesktopServices.h"
#include "view/View.h"

#include <QFile>
#include <QMenu>

using automation::Variant;

namespace {

// Form 1 shown in run mode with two tools; its Form_Tools records what it is
// given, and the desktop's launcher records what it is asked to open.
class MainToolbarMenusTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        // The launcher captures this fixture, so TearDown has to take it out before the object
        // goes. Keeping just the file name leaves the folder out of the comparisons.
        ui::DesktopServices::setLauncher([this](const ui::DesktopServices::Launch &launch) {
            opened << QFileInfo(launch.url.toLocalFile()).fileName();
            return true;
        });
        setSetting("AllowTools", "1");
        // The blanks must be trimmed off, and the place in the list gives the index: Sum is 1,
        // Count is 2.
        setSetting("ToolsList", " Sum , Count ");
        setSetting("Caption", "Orders");
        // TypeName(i) goes into the log because an Integer and a Long would print the same digits.
        giveScript(1, QStringLiteral("Sub Form_Tools(name, i)\r\n Rec name & \"/\" & i & \"/\" & TypeName(i)\r\nEnd "
                                     "Sub\r\n"));
        RunMenus::setRunMode(window(), true);
        ASSERT_TRUE(form(1)->View()->Refresh(1));
        Globals::RunDocument().Active = true;
    }
    void TearDown() override
    {
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "every prompt expected was asked";
        Globals::RunDocument().Active = false;
        ui::DesktopServices::setLauncher({});
        RunTimeFixture::TearDown();
    }

    static frmMain &window() { return Globals::frmMain(); }
    static void setSetting(const char *name, const char *value)
    {
        form(1)->Settings()->Item(Variant(QString::fromLatin1(name)))->setValue(Variant(QString::fromLatin1(value)));
    }
    // Picks the entry of that key from a button's list, as the user does.
    static void pick(const char *button, const char *entry)
    {
        // A failed assertion here ends pick alone; the calling test runs on.
        QMenu *list = KeyedToolBar::of(window().tbToolBar).ButtonMenus(QString::fromLatin1(button));
        ASSERT_NE(list, nullptr);
        for (QAction *a : list->actions())
            if (a->objectName() == QLatin1String(entry)) {
                a->trigger();
                return;
            }
        FAIL() << "no entry " << entry;
    }

    QStringList opened;
};

} // namespace

TEST_F(MainToolbarMenusTest, ToolsRunFormToolsWithTheNameAndAnIntegerIndex)
{
    pick("DocTools", "Tools:Count");
    pick("DocTools", "Tools:Sum");
    // Count was picked first and still reports 2, so the index comes from the list and not from
    // the order of clicks.
    EXPECT_EQ(log(), QStringLiteral("Count/2/Integer;Sum/1/Integer;"));
    // A code-template entry does nothing in run mode.
    KeyedToolBar::of(window().tbToolBar).addButtonMenu(QStringLiteral("EditTemplate"), 1, QStringLiteral("tml:1"),
                                                       QStringLiteral("If"));
    pick("EditTemplate", "tml:1");
    EXPECT_EQ(log(), QStringLiteral("Count/2/Integer;Sum/1/Integer;"));
}

TEST_F(MainToolbarMenusTest, ExportEntriesWriteTheWorkbookAndSaveToFileAsksOnce)
{
    pick("DocExportToExcel", "DocExData");
    EXPECT_EQ(opened, QStringList{"Orders (Export from Velmora).xlsx"});
    EXPECT_TRUE(QFile::exists(path("Orders (Export from Velmora).xlsx")));

    // The proposed name is the trimmed caption's.
    setSetting("Caption", "  Orders ");
    // Cancelled: nothing is written.
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    pick("DocExportToExcel", "DocExFile");

    ui::Prompt asked;
    // The prompt is copied out so that its title, proposed name and filter can be checked after
    // the pick has returned.
    velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [&](const ui::Prompt &prompt) {
        asked = prompt;
        ui::PromptAnswer answer;
        answer.text = path(QStringLiteral("saved.xlsx"));
        return answer;
    });
    pick("DocExportToExcel", "DocExFile");
    EXPECT_EQ(asked.title, QStringLiteral("Save As"));
    EXPECT_TRUE(asked.defaultText.endsWith(QStringLiteral("/Orders.xlsx"))) << asked.defaultText.toStdString();
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.xlsx"))) << asked.filter.toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("saved.xlsx"))));
    // The one entry is left from the data export at the start of the test.
    EXPECT_EQ(opened.size(), 1) << "Save to file does not open Excel";
    EXPECT_EQ(log(), QString());
}
