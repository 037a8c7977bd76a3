#include "DesignerFixture.h"

#include "core/AppSetting.h"
#include "core/CodeEditor.h"
#include "core/KeyedTree.h"
#include "data/clsSQLEditor.h"
#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "editor/clsEditor.h"
#include "mainwindow/FileMenu.h"
#include "mainwindow/MenuSetup.h"
#include "project/ActiveForm.h"

#include "propgrid/PropertyGrid.h"
#include "ui/DesktopServices.h"
#include "ui/VbConstants.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class FileMenuTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // Captures this, so it must be replaced before the fixture goes away; TearDown does that.
        // desktopAccepts is read at each launch, which lets a test change the outcome halfway.
        ui::DesktopServices::setLauncher([this](const ui::DesktopServices::Launch &launch) {
            launched << launch.url;
            return desktopAccepts;
        });
    }
    void TearDown() override
    {
        // An answer still waiting means a prompt the test counted on never came up.
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "every prompt expected was asked";
        ui::DesktopServices::setLauncher({});
        DesignerFixture::TearDown();
    }

    static QAction *item(const char *name) { return window().menuItem(QString::fromLatin1(name)); }
    static int formCount() { return Globals::App().Forms()->Count(); }
    // The names of a menu's items in order, separators included.
    static QStringList namesIn(const char *menu)
    {
        QStringList names;
        for (const QAction *entry : MenuSetup::menu(window(), QString::fromLatin1(menu))->actions())
            names << entry->objectName();
        return names;
    }
    // A two-form project opened from its file; changed, it names another start form.
    QString opened(const QString &name, bool changed)
    {
        // The new project starts with one form, and the next call adds the second.
        Globals::App().Create();
        Globals::App().Forms()->Create();
        QString file = home.filePath(name + QStringLiteral(".vmp"));
        saveProject(file);
        EXPECT_TRUE(Globals::App().Load(file, true));
        // Saved once more after loading, so that the project starts out unmodified and the only
        // change is the one made below.
        EXPECT_TRUE(Globals::App().Save(false));
        // The start form doubles as a marker: the file says Form1 and memory says Form2 until
        // someone saves.
        if (changed)
            startForm()->setValue(automation::Variant(QStringLiteral("Form2")));
        EXPECT_EQ(Globals::App().Modified(), changed);
        return file;
    }
    // Looked up afresh on each call, so after a load it reads the setting of the project now open.
    static automation::Ref<AppSetting> startForm()
    {
        return Globals::App().Settings()->Item(automation::Variant(QStringLiteral("StartForm")));
    }

    QList<QUrl> launched;
    bool desktopAccepts = true;
};

TEST_F(FileMenuTest, MenusHoldTheirItemsInOrder)
{
    // The whole list is compared, so an item added, dropped or moved fails the test, and so does a
    // separator.
    EXPECT_EQ(namesIn("mnpFile"),
              (QStringList{"mnpFileNewProject", "mnpFileOpenProject", "mnpFileSaveProject", "mnpFileSaveProjectAs",
                           "mnpFileBar1", "mnpFileSaveForm", "mnpFileSaveFormAs", "mnpFileBar2", "mnpFilePrint",
                           "mnpFilePrintPreview", "mnpFilePrintSetup", "mnpFilePageSetup", "mnpFileBarPrint",
                           "mnpFileOpenScript", "mnpFileSaveScript", "mnpFileSaveScriptAs", "mnpFileBarScript",
                           "mnpFileOpenQuery", "mnpFileSaveQuery", "mnpFileSaveQueryAs", "mnpFileSaveQueryToDB",
                           "mnpFileSaveQueryToDBAs", "mnpFileSaveQueryToDBDel", "mnpFileBarQuery",
                           "mnpFileRecentFile1", "mnpFileRecentFile2", "mnpFileRecentFile3", "mnpFileBarExit",
                           "mnpFileExit"}));
    EXPECT_EQ(namesIn("mnpProject"),
              (QStringList{"mnpProjectNewForm", "mnpProjectOpenForm", "mnpProjectRemoveForm", "mnpProjectBar1",
                           "mnpProjectNewModule", "mnpProjectAddModule", "mnpProjectRemoveModule", "mnpProjectBar101",
                           "mnpProjectAddRef", "mnpProjectRemoveRef", "mnpProjectReferences", "mnpProjectBar102",
                           "mnpProjectProperties", "mnpProjectBar2", "mnpProjectCompile"}));
    EXPECT_EQ(namesIn("mnpHelp"), (QStringList{"mnpHelpContents", "mnpHelpAbout"}));

    // Captions are compared to the letter, with their & marks and, for Properties, the blank at
    // the end.
    const std::pair<const char *, const char *> captions[] = {
        {"mnpFileNewProject", "New Project"},          {"mnpFileSaveProjectAs", "Save Project As..."},
        {"mnpFilePrintSetup", "Print Setup..."},       {"mnpFileSaveQueryToDBDel", "Delete Query To Database"},
        {"mnpProjectOpenForm", "&Add Form..."},        {"mnpProjectRemoveModule", "Remove Mod&ule"},
        {"mnpProjectProperties", "&Properties... "},   {"mnpProjectReferences", "Function &Library References..."},
        {"mnpHelpAbout", "&About Velmora..."},
    };
    for (const auto &[name, caption] : captions)
        EXPECT_EQ(item(name)->text(), QString::fromLatin1(caption)) << name;
    // Made with 20 blanks before the key name, which the menu styling turns into a tab when the menu opens.
    emit MenuSetup::menu(window(), "mnpHelp")->aboutToShow();
    EXPECT_EQ(item("mnpHelpContents")->text(), QStringLiteral("&Contents...\tF1"));
    const std::pair<const char *, const char *> shortcuts[] = {
        {"mnpFileNewProject", "Ctrl+N"}, {"mnpFileOpenProject", "Ctrl+O"}, {"mnpFileSaveProject", "Ctrl+S"},
        {"mnpFilePrint", "Ctrl+P"},      {"mnpFileExit", "Ctrl+Q"},        {"mnpFileSaveProjectAs", ""},
    };
    for (const auto &[name, keys] : shortcuts)
        EXPECT_EQ(item(name)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
    // Must be checked before the design view is activated, since that is what makes the menu
    // visible.
    EXPECT_FALSE(MenuSetup::menu(window(), "mnpAddIns")->menuAction()->isVisible()) << "until the design view shows it";
    designer().Activate();
    EXPECT_TRUE(MenuSetup::menu(window(), "mnpAddIns")->menuAction()->isVisible());
}

TEST_F(FileMenuTest, EachViewShowsItsOwnFileItems)
{
    // The three flags stand in the same order as the views below; the loop picks one by the view's
    // index.
    struct Row {
        const char *name;
        bool design, code, sql;
    };
    const Row rows[] = {
        {"mnpFileNewProject", true, true, true},         {"mnpFileSaveProjectAs", true, true, true},
        {"mnpFileSaveForm", true, false, false},         {"mnpFileSaveFormAs", true, false, false},
        {"mnpFilePrint", true, true, false},             {"mnpFilePrintPreview", true, true, false},
        {"mnpFilePrintSetup", true, false, false},       {"mnpFilePageSetup", true, false, false},
        {"mnpFileOpenScript", false, true, false},       {"mnpFileSaveScriptAs", false, true, false},
        {"mnpFileOpenQuery", false, false, true},        {"mnpFileSaveQueryToDBDel", false, false, true},
        {"mnpFileExit", true, true, true},
    };
    const std::pair<const char *, std::function<void()>> views[] = {
        {"design", [] { designer().Activate(); }},
        {"code", [] { Globals::CodePane().Activate(QString(), 2); }},
        {"sql", [] { Globals::SQLEditor().Activate(); }},
    };
    // The views follow one another in the same window, so each pass also shows that the items of
    // the view before it were hidden again.
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(views[v].first);
        views[v].second();
        for (const Row &row : rows) {
            const bool expected[] = {row.design, row.code, row.sql};
            EXPECT_EQ(item(row.name)->isVisible(), expected[v]) << row.name;
        }
        // No two separators in a row, none first.
        bool afterSeparator = true;
        // The flag starts as true, so a separator at the top fails like a doubled one. Hidden
        // entries are passed over without touching it: two separators with only hidden items
        // between them count as adjacent, as they would look on the screen.
        for (const QAction *entry : MenuSetup::menu(window(), "mnpFile")->actions()) {
            if (!entry->isVisible())
                continue;
            EXPECT_FALSE(afterSeparator && entry->isSeparator()) << entry->objectName().toStdString();
            afterSeparator = entry->isSeparator();
        }
    }
}

TEST_F(FileMenuTest, LoadingSelectsTheStartFormsNodeByItsKey)
{
    QString file = opened(QStringLiteral("Start"), true);
    // Writes Form2 as the start form, so the load that follows has to take it from the file.
    ASSERT_TRUE(Globals::App().Save(false));
    ASSERT_TRUE(Globals::App().Load(file, true));
    QTreeWidget *tree = window().tvProject;
    // Asserted first, because a missing node could otherwise compare equal to a tree with nothing
    // selected.
    ASSERT_TRUE(KeyedTree::of(tree).find(QStringLiteral("Form2")));
    EXPECT_EQ(tree->currentItem(), KeyedTree::of(tree).find(QStringLiteral("Form2")));
}

TEST_F(FileMenuTest, NewAndOpenAskForTheProjectsChangesFirst)
{
    // An answer of 0 also means an unchanged project, since opened() takes the answer as its
    // changed flag.
    struct Case {
        const char *name;
        int answer; // to "Save Project ...?"; 0: not asked (no changes)
        bool replaced;
        const char *startFormOnDisk;
    };
    // Only Yes writes the change, so only there does the file name Form2.
    const Case cases[] = {
        {"clean", 0, true, "Form1"},
        {"Cancel", ui::vbCancel, false, "Form1"},
        {"No", ui::vbNo, true, "Form1"},
        {"Yes", ui::vbYes, true, "Form2"},
    };
    for (const bool open : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(open ? "Open " : "New ") + c.name);
            // Each pass gets a file of its own, such as OpenCancel or NewYes, so nothing saved in
            // one pass is read in another.
            const QString file = opened(QString::fromLatin1(open ? "Open" : "New") + QLatin1String(c.name), c.answer);
            if (c.answer)
                velmotest::responder().expectMsgBox(c.answer, "Save Project");
            // Queued after the save question, the order in which the command asks. After Cancel no
            // file is offered, because the command has to stop at the question. The same file is
            // opened again, which shows what the answer left on disk.
            if (open && c.replaced)
                velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, file);
            // Switched on as a marker: replacing the project must switch it off, and keeping the
            // project must leave it on.
            window().pProp->setGridActive(true);
            item(open ? "mnpFileOpenProject" : "mnpFileNewProject")->trigger();
            EXPECT_EQ(velmotest::responder().pendingCount(), 0);
            EXPECT_EQ(window().pProp->gridActive(), !c.replaced);
            // Reads as (not replaced, or open) ? file : none. Only New that goes through leaves a
            // project without a file.
            EXPECT_EQ(Globals::App().File, !c.replaced || open ? file : QString());
            // New leaves a single form; the opened file and a kept project both have two.
            EXPECT_EQ(Globals::App().Forms()->Count(), c.replaced && !open ? 1 : 2);
            if (open || !c.replaced) {
                // With Open, No brings back Form1 from the file and Yes finds the saved Form2.
                // After Cancel the unsaved Form2 is still in memory.
                EXPECT_EQ(startForm()->value().toString(), QLatin1String(c.replaced ? c.startFormOnDisk : "Form2"));
            }
            if (c.replaced) {
                EXPECT_TRUE(designer().Active());
            }
        }
    }
}

TEST_F(FileMenuTest, AFailedSaveAtTheQuestionKeepsTheProject)
{
    Globals::App().Forms()->Create(); // untitled and changed: saving asks for a file
    velmotest::responder().expectMsgBox(ui::vbYes, "Save Project");
    // Yes followed by a cancelled file dialog means nothing was saved, so New must give up and
    // keep both forms and the unsaved change.
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    window().Handlers.mnpFileNewProject(); // the toolbar's New runs the same
    EXPECT_EQ(formCount(), 2);
    EXPECT_TRUE(Globals::App().Modified());
}

TEST_F(FileMenuTest, SetupDialogsOpenOnTheShownSheetAndAlwaysTakeASnapshot)
{
    // Different headers on the two sheets let the dialog's text reveal which sheet it was opened
    // for.
    window().ctrTemplate->setPrintHeader(QStringLiteral("design"));
    window().ctrPopup->setPrintHeader(QStringLiteral("popup"));
    QStringList seen;
    // Queues one answer per call. It notes the header while the dialog is open and then cancels
    // it, so a snapshot found afterwards does not depend on OK.
    const auto answerPageSetup = [&seen] {
        velmotest::responder().expectDialog(
            [&seen](QDialog *dialog) {
                seen << dialog->findChild<QLineEdit *>(QStringLiteral("PrintHeader"))->text();
                return int(QDialog::Rejected);
            },
            QStringLiteral("PageSetupDlg"));
    };
    designer().Activate();
    answerPageSetup();
    item("mnpFilePageSetup")->trigger();
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QStringLiteral("Page setup")) << "cancelled, still a snapshot";
    velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Rejected); },
                                        QStringLiteral("FilePrintSetupDlg"));
    // Also changes the latest snapshot's name, so the "Page setup" expected at the end can only
    // come from a new snapshot.
    item("mnpFilePrintSetup")->trigger();
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QStringLiteral("Print setup"));

    // The code view is in front now, and the page setup is expected to work on ctrPopup instead of
    // the design sheet.
    Globals::CodePane().Activate(QString(), 2);
    answerPageSetup();
    window().Handlers.mnpFilePageSetup(); // the PrintSetup button, from the code view
    EXPECT_EQ(seen, (QStringList{"design", "popup"}));
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QStringLiteral("Page setup"));
}

TEST_F(FileMenuTest, HelpContentsOpensTheProgramsHelpPage)
{
    // A program folder with blanks: the path reaches the desktop whole.
    QDir(home.path()).mkpath(QStringLiteral("my programs/velmora"));
    const QString folder = home.filePath(QStringLiteral("my programs/velmora"));
    // Moves the program's folder to the one with the blank, where the help page is then looked
    // for.
    qputenv("VELMO_HOME", folder.toUtf8());
    const QString page = folder + QStringLiteral("/Velmo.html");

    // The page has not been created yet, so the first try must name the missing file and launch
    // nothing.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File '") + page + QStringLiteral("' not found."));
    item("mnpHelpContents")->trigger();
    // The mask removes the low four bits, which hold the choice of buttons, and leaves the icon:
    // 64 for information, 16 for critical.
    EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0xF0, int(ui::vbInformation));
    EXPECT_TRUE(launched.isEmpty());

    // An empty file is enough, since only its presence makes the difference here.
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    item("mnpHelpContents")->trigger();
    ASSERT_EQ(launched.size(), 1);
    // Compared as a local path, so blanks encoded in the address are turned back first.
    EXPECT_EQ(launched.first().toLocalFile(), page);

    // From here the launcher reports failure. The page exists, so the message has to be the
    // critical one about opening it.
    desktopAccepts = false;
    velmotest::responder().expectMsgBox(ui::vbOK, page);
    window().Handlers.mnpHelpContents(); // the Help button and F1
    EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0xF0, int(ui::vbCritical));
}

TEST_F(FileMenuTest, KeysOnTheRealWindow)
{
    window().resize(900, 600);
    window().show();
    // Shortcuts answer only in the active window, so key presses before this point could go
    // unnoticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    designer().Activate();
    QWidget *sheet = window().widgetOf(window().ctrTemplate);
    sheet->setFocus();

    // Ctrl+N with a changed project, answered Cancel: the project stays.
    Globals::App().Forms()->Create();
    // Without a queued answer the question raised by the key would have nothing to close it as the
    // test intends.
    velmotest::responder().expectMsgBox(ui::vbCancel, "Save Project");
    QTest::keyClick(sheet, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "Ctrl+N asked";
    EXPECT_EQ(formCount(), 2);

    // F1 reaches the desktop with the help page.
    QFile file(home.filePath(QStringLiteral("Velmo.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The key is sent to the sheet, so this also shows that the sheet lets F1 through to the menu.
    QTest::keyClick(sheet, Qt::Key_F1);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().toLocalFile(), file.fileName());

    // In run mode Ctrl+N is the design menu's no more.
    int news = 0;
    // Swaps the command for a counter, so the presses below create no project and ask nothing. It
    // works because the menu item looks up the handler when it is triggered.
    window().Handlers.mnpFileNewProject = [&news] { ++news; };
    Globals::RunDocument().Active = true;
    RunMenus::setRunMode(window(), true);
    window().showView(window().ctrDocument);
    QWidget *runSheet = window().widgetOf(window().ctrDocument);
    // The run sheet gets the focus, so the key arrives where a user of the running form would
    // press it.
    runSheet->setFocus();
    QTest::keyClick(runSheet, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 0);
    // Undoes both halves of run mode, the document's flag and the menus, before the key is tried
    // again.
    Globals::RunDocument().Active = false;
    RunMenus::setRunMode(window(), false);
    // The same key now has to count once, which proves that the 0 above came from run mode and not
    // from a counter that was never connected.
    QTest::keyClick(sheet, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1) << "back in design mode the key works again";
}

} // namespace
