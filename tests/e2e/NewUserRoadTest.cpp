// A new user's road through design mode in the real program on its own X
// server: a project saved into a folder of its own with names typed without
// extensions, reopened and closed untouched, and compiled under the proposed
// name. Results are read from the files on disk and the window titles.
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class NewUserRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        shop = x.path(QStringLiteral("shop"));
        ASSERT_TRUE(QDir().mkpath(shop));
    }

    QString inShop(const QString &name) const { return QDir(shop).filePath(name); }

    // Types a name into a file dialog of that title and takes it.
    void answerFileDialog(const QString &title, const QString &name)
    {
        const qulonglong dialog = x.waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"), 15000);
        ASSERT_NE(dialog, 0u) << "no dialog " << title.toStdString();
        x.settle(dialog);
        x.keys(dialog, {QStringLiteral("ctrl+a")});
        x.type(dialog, name);
        x.keys(dialog, {QStringLiteral("Return")});
    }

    // Starts velmo on the project; its main window.
    qulonglong openProject()
    {
        EXPECT_TRUE(x.start({inShop(QStringLiteral("BookShop.vmp"))}));
        const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Project \\(.*BookShop.vmp\\)"));
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        if (window)
            x.settle(window);
        return window;
    }

    XSession x;
    QString shop;
};

TEST_F(NewUserRoad, SaveAsIntoANewFolderReopenUntouchedAndCompile)
{
    // A new project; File > Save Project As into the new folder, the name
    // typed without its extension, then the form's own Save As dialog, which
    // starts in that folder, with a bare name too.
    ASSERT_TRUE(x.start({}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Project \\(\\) - Form1"));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    x.keys(window, {QStringLiteral("alt+f")});
    x.press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    answerFileDialog(QStringLiteral("Save Project As"), inShop(QStringLiteral("BookShop")));
    answerFileDialog(QStringLiteral("Save Form Form1 As"), QStringLiteral("Card"));
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo::exists(inShop(QStringLiteral("BookShop.vmp"))); }, 15000))
        << QDir(shop).entryList().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(inShop(QStringLiteral("Card.vmf")))) << "the form lands beside the project";
    EXPECT_TRUE(QFileInfo::exists(inShop(QStringLiteral("Card.vms"))));
    EXPECT_FALSE(QFileInfo::exists(inShop(QStringLiteral("BookShop"))));
    // Saved: quitting asks nothing.
    x.keys(window, {QStringLiteral("alt+F4")});
    EXPECT_EQ(x.waitForExit(20000), 0) << "the saved project asked before quitting";

    // Opened and closed untouched: no question, the program ends.
    ASSERT_NE(openProject(), 0u);
    x.keys(x.waitForWindow(QStringLiteral("^Velmora - Project")), {QStringLiteral("alt+F4")});
    EXPECT_EQ(x.waitForExit(20000), 0) << "an untouched project asked before quitting";

    // Project > Compile with the proposed name: a package beside the project,
    // and the project file is still the project.
    const qulonglong again = openProject();
    ASSERT_NE(again, 0u);
    x.keys(again, {QStringLiteral("alt+p"), QStringLiteral("c")});
    const qulonglong dialog = x.waitForWindow(QStringLiteral("^Compile$"), 15000);
    ASSERT_NE(dialog, 0u) << "Project > Compile... asked for no file";
    x.settle(dialog);
    x.keys(dialog, {QStringLiteral("Return")});
    const QString package = inShop(QStringLiteral("Project.vmx"));
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo(package).size() > 0; }, 20000))
        << QDir(shop).entryList().join(QLatin1Char(' ')).toStdString();
    x.stop();

    // The package runs, and BookShop.vmp still opens as the project.
    ASSERT_TRUE(x.start({package}));
    EXPECT_NE(x.waitForWindow(QStringLiteral("^My Project")), 0u) << x.errorOutput().toStdString();
    EXPECT_TRUE(x.running());
    x.stop();
    EXPECT_NE(openProject(), 0u) << "the project file is still the project";
}

} // namespace
