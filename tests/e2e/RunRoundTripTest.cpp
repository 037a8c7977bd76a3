// The road a user takes to run an application and back, in the real main
// window: a saved project opened in the designer, F5, the run menus by their
// access keys, View > Project, and F5 again.
#include "ProjectFixture.h"

#include "core/Settings.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Branches.h"
#include "project/Modules.h"
#include "script/clsScript.h"
#include "vbscript/ScriptControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The fixture builds a project through the global application objects and saves it; the test then
// starts the program on that file and drives it by key events. The static helpers look at the one
// main window and the script engine afresh on each call, so they tell the state of the moment, in
// design and in run mode alike.
class RunRoundTrip : public ProjectFixture {
protected:
    // Two forms, a Global module whose App_Load and App_UnLoad leave a trace
    // and one menu label, saved beside each other.
    QString saveSmallProject()
    {
        clsApp &app = Globals::App();
        app.Create();
        EXPECT_TRUE(app.Forms()->Create());
        for (int i = 1; i <= 2; ++i)
            app.Forms()->Item(automation::Variant(int32_t(i)))->setFile(QStringLiteral("Form%1.vmf").arg(i));
        // Log is declared at module level, so both procedures append to the same variable and
        // trace() can read it from outside. It starts empty: after App_Load it holds "Load;",
        // after App_UnLoad "Load;UnLoad;".
        writeFile(QStringLiteral("Global.vmm"),
                  "Dim Log\r\nSub App_Load()\r\n Log = Log & \"Load;\"\r\nEnd Sub\r\n"
                  "Sub App_UnLoad()\r\n Log = Log & \"UnLoad;\"\r\nEnd Sub\r\n");
        QString module = home.filePath(QStringLiteral("Global.vmm"));
        EXPECT_TRUE(app.Modules()->Add(module, true));
        EXPECT_TRUE(app.Modules()->Item(automation::Variant(int32_t(1)))->LoadScript());
        // The start form allows Modify, so the Document menu stands on the bar.
        app.Forms()->Item(automation::Variant(int32_t(1)))->Settings()->Item(automation::Variant(QStringLiteral("AllowModify")))
            ->setValue(automation::Variant(QStringLiteral("1")));
        app.Branches()->Add(QStringLiteral("M1"), QStringLiteral("Customers"));
        app.Branches()->Modified = true;
        QString file = home.filePath(QStringLiteral("Small.vmp"));
        qint16 type = 12;
        EXPECT_TRUE(app.SaveAs(file, type, false));
        return file;
    }

    static frmMain &window() { return Globals::frmMain(); }
    static bool onBar(const char *menu)
    {
        // A name without a menu counts as not on the bar, the same as a hidden one.
        QAction *entry = window().menuItem(QString::fromLatin1(menu));
        return entry && entry->isVisible();
    }
    static QString trace() { return Globals::ScriptHost().engine().eval(QStringLiteral("Log")).toString(); }
    // Alt + the access key opens that top-level menu; the open menu.
    static QMenu *openWithAltV()
    {
        // The result is null when no popup opened or the popup is no QMenu, so callers check it
        // before sending keys to it.
        QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
        QApplication::processEvents();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    static void pressF5()
    {
        // The key goes where a user's typing would go, to the widget with the focus; the window
        // itself takes it when none has it.
        QTest::keyClick(window().focusWidget() ? window().focusWidget() : &window(), Qt::Key_F5);
        QApplication::processEvents();
    }
};

TEST_F(RunRoundTrip, F5RunsTheApplicationAndViewProjectBringsTheDesignerBack)
{
    const QString file = saveSmallProject();
    reset();
    writeIni("");
    // Main returns while the window lives on, so from here the test sends the events and has them
    // processed itself.
    ASSERT_EQ(modMain::Main({file}), 0);
    frmMain &w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(Globals::FormEditor().Active());

    pressF5();
    ASSERT_TRUE(Globals::RunDocument().Active);
    EXPECT_EQ(w.currentView(), w.ctrDocument);
    EXPECT_EQ(Globals::ActiveForm().Name(), QStringLiteral("Form1"));
    // An exact match: App_Load ran once and App_UnLoad has not run yet.
    EXPECT_EQ(trace(), QStringLiteral("Load;"));
    for (const char *menu : {"mndFile", "mndView", "mndDocument", "mndHelp"})
        EXPECT_TRUE(onBar(menu)) << menu;
    for (const char *menu : {"mnpFile", "mnpView", "mnpHelp", "mnpEdit"})
        EXPECT_FALSE(onBar(menu)) << menu;
    EXPECT_TRUE(w.tvProject->isHidden());
    EXPECT_TRUE(w.widgetOf(w.ctrTemplate)->isHidden());
    // Asserted first, because topLevelItem(0) is null in an empty tree.
    ASSERT_EQ(w.tvDocs->topLevelItemCount(), 1);
    EXPECT_EQ(w.tvDocs->topLevelItem(0)->text(0), QStringLiteral("Customers"));

    // Alt+V opens a View menu in either mode; the object name tells which of the two answered,
    // mndView in the run and mnpView in the designer.
    QMenu *view = openWithAltV();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("mndView"));
    QTest::keyClick(view, Qt::Key_P); // &Project
    QApplication::processEvents();

    EXPECT_FALSE(Globals::RunDocument().Active);
    EXPECT_TRUE(Globals::FormEditor().Active());
    // Log is still readable after the run has ended, which lets the order of the two procedures be
    // checked here.
    EXPECT_EQ(trace(), QStringLiteral("Load;UnLoad;"));
    for (const char *menu : {"mnpFile", "mnpView", "mnpHelp"})
        EXPECT_TRUE(onBar(menu)) << menu;
    for (const char *menu : {"mndFile", "mndView", "mndDocument", "mndHelp"})
        EXPECT_FALSE(onBar(menu)) << menu;
    EXPECT_FALSE(w.tvProject->isHidden());
    view = openWithAltV();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("mnpView"));
    // The open popup is closed first, as it would otherwise hold the keyboard when F5 is pressed
    // next.
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();

    pressF5();
    EXPECT_TRUE(Globals::RunDocument().Active);
    // Had Log outlived the first run, it would read "Load;UnLoad;Load;" here.
    EXPECT_EQ(trace(), QStringLiteral("Load;")) << "every start loads the scripts afresh";
}

} // namespace
