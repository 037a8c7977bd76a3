/*
 * Exercises the shell round the main window: menus and their styling, stored placement, closing,
 * the trees of the left pane, tool bands, splitters and the system timer. The tests work through
 * the window's menu items and its helper objects, then read the widgets or the stored per-user
 * settings back. A new window loads its settings as it is built, so a test that checks loading
 * stores values, calls Globals::releaseFrmMain() and asks for window() again. Design mode, package
 * mode and modal mode are shared flags that SetUp and TearDown put in order. Sizes are given in
 * twips and converted to pixels for comparison.
 */
#include "MainWindowFixture.h"

#include "core/ImageList.h"
#include "core/clsApp.h"
#include "core/clsINI.h"
#include "core/modMain.h"
#include "designer/MenuDesigner.h"
#include "designer/clsTemplate.h"
#include "mainwindow/ExitRoad.h"
#include "project/Forms.h"
#include "mainwindow/MenuSetup.h"
#include "mainwindow/MenuStyler.h"
#include "mainwindow/Splitters.h"
#include "mainwindow/ToolBands.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/WindowPlacement.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "ui/VbConstants.h"
#include "view/clsModalForm.h"

#include "TestSupport.h"

#include <QAction>
#include <QLayout>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

const QString app = QStringLiteral("Velmora");

class MainWindowShellTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ui::PerUserSettings::DeleteSetting(app, QStringLiteral("Settings"));
        // These flags are globals, and a test may set them differently, so each test starts from
        // design mode without a package.
        modMain::DesignMode = true;
        modMain::PackageMode = false;
    }
    void TearDown() override
    {
        // Catches a question that a test expected but that was never asked.
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "every prompt expected was asked";
        modMain::PackageMode = false;
        Globals::ModalForm().setMode(0);
        MainWindowFixture::TearDown();
    }
    QAction *item(const char *name) { return window().menuItem(QString::fromLatin1(name)); }
    static QString placement(const char *key)
    {
        return ui::PerUserSettings::GetSetting(app, QStringLiteral("Settings"), QString::fromLatin1(key),
                                               QStringLiteral("(none)"));
    }
    // Rounds to the nearest pixel, where cutting off could be one short. At 96 dots an inch a
    // pixel is 15 twips, so 2500 twips are 166.67 pixels and become 167.
    int px(double twips) { return int(std::lround(ui::Twips::toPixelsX(twips, &window()))); }
    int py(double twips) { return int(std::lround(ui::Twips::toPixelsY(twips, &window()))); }
};

TEST_F(MainWindowShellTest, MenuBarHoldsEveryMenuInOneOrderAndSwitchesByMode)
{
    QStringList names;
    for (QAction *top : window().menuBar()->actions())
        names << top->objectName();
    EXPECT_EQ(names, (QStringList{"mnpFile", "mnpEdit", "mnpView", "mnpProject", "mnpForm", "mnpFormat",
                                  "mnpMenuDesigner", "mnpDatabase", "mnpAddIns", "mnpHelp", "mndFile", "mndView",
                                  "mndDocument", "mndHelp"}));
    // The menus are already there when the window has been built, so this is the repeated call.
    MenuSetup::build(window());
    EXPECT_EQ(window().menuBar()->actions().size(), names.size()) << "a second set-up adds nothing";

    QMenu *view = MenuSetup::menu(window(), "mnpView");
    // Added after the set-up, so the mode switch must also cover items that came later.
    QAction *keyed = view->addAction("probe");
    keyed->setShortcut(QKeySequence("Ctrl+F8"));
    // True selects run mode: the "mnp" menus make way for the "mnd" ones, and a shortcut taken off
    // here has to come back with design mode.
    MenuSetup::setMode(window(), true);
    EXPECT_FALSE(view->menuAction()->isVisible());
    EXPECT_TRUE(MenuSetup::menu(window(), "mndDocument")->menuAction()->isVisible());
    EXPECT_TRUE(keyed->shortcut().isEmpty()) << "the other mode's keys are parked";
    MenuSetup::setMode(window(), false);
    EXPECT_TRUE(view->menuAction()->isVisible());
    // Design mode alone does not bring this menu up; it appears together with the menu designer's
    // tree.
    EXPECT_FALSE(MenuSetup::menu(window(), "mnpMenuDesigner")->menuAction()->isVisible());
    EXPECT_FALSE(MenuSetup::menu(window(), "mndDocument")->menuAction()->isVisible());
    EXPECT_EQ(keyed->shortcut(), QKeySequence("Ctrl+F8"));
}

// An item found once is found again while it keeps its name and its place
// under the menu bar; renamed, moved out or deleted it is not.
TEST_F(MainWindowShellTest, MenuItemFollowsNamesAndRemovals)
{
    // Items known since the window was built follow a later name and a removal too.
    QAction *about = window().menuBar()->findChild<QAction *>("mnpHelpAbout");
    ASSERT_NE(about, nullptr);
    about->setObjectName("mnpHelpAboutNow");
    EXPECT_EQ(item("mnpHelpAbout"), nullptr);
    EXPECT_EQ(item("mnpHelpAboutNow"), about);
    QObject elsewhere;
    about->setParent(&elsewhere);
    EXPECT_EQ(item("mnpHelpAboutNow"), nullptr);
    // The item has to go home before "elsewhere" ends, because a QObject deletes its children. The
    // same holds for "outside" and the probe further down.
    about->setParent(MenuSetup::menu(window(), "mnpHelp"));
    about->setObjectName("mnpHelpAbout");
    EXPECT_EQ(item("mnpHelpAbout"), about);

    QSet<QString> names;
    for (QAction *action : window().menuBar()->findChildren<QAction *>()) {
        // Separators and other nameless actions are left out; a name, once seen, must not come up
        // again, or the lookup would have to choose between two items.
        if (!action->objectName().isEmpty())
            EXPECT_FALSE(names.contains(action->objectName())) << "one item a name: " << action->objectName().toStdString();
        names.insert(action->objectName());
        if (!action->objectName().isEmpty())
            EXPECT_EQ(item(action->objectName().toLatin1().constData()), action);
    }
    QMenu *view = MenuSetup::menu(window(), "mnpView");
    QAction *probe = view->addAction("probe");
    probe->setObjectName("mnpProbeItem");
    EXPECT_EQ(item("mnpProbeItem"), probe);
    // Asked twice on purpose: the repeated lookup must give the same item as the first.
    EXPECT_EQ(item("mnpProbeItem"), probe);
    probe->setObjectName("mnpProbeRenamed");
    EXPECT_EQ(item("mnpProbeItem"), nullptr);
    EXPECT_EQ(item("mnpProbeRenamed"), probe);
    QObject outside;
    probe->setParent(&outside);
    EXPECT_EQ(item("mnpProbeRenamed"), nullptr);
    probe->setParent(view);
    EXPECT_EQ(item("mnpProbeRenamed"), probe);
    delete probe;
    // The lookup must notice the deletion, as handing out the old pointer would lead into freed
    // memory.
    EXPECT_EQ(item("mnpProbeRenamed"), nullptr);
    auto *again = view->addAction("again");
    again->setObjectName("mnpProbeRenamed");
    // A new item under a name that was just given up must be found, and not the answer remembered
    // for the deleted one.
    EXPECT_EQ(item("mnpProbeRenamed"), again);
    delete again;
}

TEST_F(MainWindowShellTest, PlacementDefaultsRoundTripAndBadText)
{
    {
        // The block ends this reference before the window is released below. SetUp deleted the
        // stored settings, so these are the defaults; at 96 dots an inch 11300 by 6000 twips are
        // 753 by 400 pixels.
        frmMain &w = window();
        EXPECT_EQ(w.pos(), QPoint(px(1500), py(2500)));
        EXPECT_EQ(w.size(), QSize(px(11300), py(6000)));
    }
    // Two starts in a row land where the first one was left: nothing creeps.
    window().move(40, 30);
    window().resize(640, 480);
    ASSERT_TRUE(WindowPlacement::save(window()));
    // Each round loads and saves again. A frame border or a rounding loss added on the way would
    // show as a shift, at the latest in the second round.
    for (int start = 0; start < 2; ++start) {
        Globals::releaseFrmMain();
        window().show();
        QApplication::processEvents();
        EXPECT_EQ(window().size(), QSize(640, 480));
        EXPECT_EQ(window().pos(), QPoint(40, 30));
        ASSERT_TRUE(WindowPlacement::save(window()));
    }
    // Each value falls back on its own: text that is no number and empty text both give the
    // default, while the height of 480 stored above is still used.
    ui::PerUserSettings::SaveSetting(app, "Settings", "MainWidth", "wide");
    ui::PerUserSettings::SaveSetting(app, "Settings", "MainTop", "");
    Globals::releaseFrmMain();
    EXPECT_EQ(window().width(), px(11300));
    EXPECT_EQ(window().y(), py(2500));
    EXPECT_EQ(window().height(), 480);
}

TEST_F(MainWindowShellTest, WindowKeepsItsMinimumSize)
{
    // Asks for less than is allowed. The limit of 3000 twips each way is 200 pixels at 96 dots an
    // inch, so 100 by 100 is raised to that.
    show(100, 100);
    EXPECT_EQ(window().width(), px(3000));
    EXPECT_EQ(window().height(), py(3000));
}

TEST_F(MainWindowShellTest, ExitRoad)
{
    // One row is one attempt to close. A row with an answer expects the save question; the modal
    // form stops the close before any question, and a package run closes without one. A minimised
    // window closes but leaves no placement behind.
    struct Case {
        const char *what;
        int modal;
        bool package;
        bool minimised;
        int answer; // to the save question; 0: none is asked
        bool closes;
        bool placementStored;
    } cases[] = {
        {"modal form open", 1, false, false, 0, false, false},
        {"Cancel at the save question", 0, false, false, ui::vbCancel, false, false},
        {"No at the save question", 0, false, false, ui::vbNo, true, true},
        {"package run", 0, true, false, 0, true, true},
        {"minimised", 0, false, true, ui::vbNo, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A row may have closed its window or left it open, so each one starts with new globals
        // and empty settings.
        Globals::releaseAll();
        ui::PerUserSettings::DeleteSetting(app, QStringLiteral("Settings"));
        Globals::App().Create();
        // The save question depends on unsaved changes. If a new project did not count as
        // modified, the rows with an answer would fail for the wrong reason.
        ASSERT_TRUE(Globals::App().Modified());
        modMain::PackageMode = c.package;
        Globals::ModalForm().setMode(c.modal);
        auto *modeless = new QWidget;
        modeless->setAttribute(Qt::WA_DeleteOnClose);
        // A QPointer turns null when its widget is deleted, which shows whether the modeless
        // window went with the main window.
        QPointer<QWidget> other = modeless;
        modeless->show();
        if (c.minimised)
            window().showMinimized();
        else
            show();
        if (c.answer)
            velmotest::responder().expectMsgBox(c.answer, "Save Project");
        EXPECT_EQ(window().close(), c.closes);
        EXPECT_EQ(window().isVisible(), !c.closes);
        // "(none)" is the default for a missing value, so this tells whether a width was written
        // at all.
        EXPECT_EQ(placement("MainWidth") != "(none)", c.placementStored);
        QApplication::processEvents();
        // WA_DeleteOnClose deletes through a deferred event, which processEvents() does not handle
        // outside a running event loop, so it is sent by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(other.isNull(), c.closes) << "a modeless window is closed with it";
        // Removes the survivor in the rows where the window stays open. In the others the pointer
        // is null and the delete does nothing.
        delete other;
        Globals::ModalForm().setMode(0);
        modMain::PackageMode = false;
    }
}

TEST_F(MainWindowShellTest, ExitRoadIgnoresACloseAskedForMeanwhile)
{
    Globals::App().Create();
    show();
    bool innerClosed = true;
    // While the save question is open, something asks the window to close again.
    velmotest::responder().expect(
        ui::Prompt::Kind::MessageBox,
        [&](const ui::Prompt &) {
            // Runs inside the outer close(), while that one still waits for its answer. The inner
            // call must return without putting a second question, or the two would nest.
            innerClosed = window().close();
            ui::PromptAnswer a;
            a.code = ui::vbNo;
            return a;
        },
        "Save Project");
    EXPECT_TRUE(window().close());
    EXPECT_EQ(velmotest::responder().prompts().size(), 1) << "the second close asked nothing";
    EXPECT_FALSE(window().isVisible());
    // The mark that a close is under way must be down again, or a later close would be taken for a
    // nested one.
    EXPECT_FALSE(ExitRoad::running());
    Q_UNUSED(innerClosed);
}

TEST_F(MainWindowShellTest, ViewMenuRowsPerView)
{
    using C = ViewMenu::Current;
    // What the View menu shows for each view. The view in front has its own item disabled: object
    // for the design view, code for the editor, data for the data view and help for quick help.
    // The data view ticks the browser in place of the explorer and is the one view that locks the
    // menu designer; the format toolbar item goes with the design view alone.
    struct Row {
        C view;
        bool object, help, code, data, explorerChecked, explorerEnabled, browserChecked, designerEnabled, formatShown;
    } rows[] = {
        {C::DesignView, false, true, true, true, true, true, false, true, true},
        {C::CodeEditor, true, true, false, true, true, true, false, true, false},
        {C::DataView, true, true, true, false, false, false, true, false, false},
        {C::QuickHelp, true, false, true, true, false, true, false, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.view));
        // Called for one view after another on the same window, so each call has to set whatever
        // the one before it changed.
        ViewMenu::setFor(window(), r.view);
        EXPECT_EQ(item("mnpViewForm")->isEnabled(), r.object);
        EXPECT_EQ(item("mnpViewHelpForm")->isEnabled(), r.help);
        EXPECT_EQ(item("mnpViewScript")->isEnabled(), r.code);
        EXPECT_EQ(item("mnpViewSQL")->isEnabled(), r.data);
        EXPECT_EQ(item("mnpViewProjectExplorer")->isChecked(), r.explorerChecked);
        EXPECT_EQ(item("mnpViewProjectExplorer")->isEnabled(), r.explorerEnabled);
        EXPECT_EQ(item("mnpViewDatabaseBrowser")->isChecked(), r.browserChecked);
        EXPECT_FALSE(item("mnpViewMenuDesigner")->isChecked());
        EXPECT_EQ(item("mnpViewMenuDesigner")->isEnabled(), r.designerEnabled);
        EXPECT_EQ(item("mnpViewFormatToolbar")->isVisible(), r.formatShown);
    }
    // The captions carry their key names in Qt's shortcut column once the menu opens.
    emit MenuSetup::menu(window(), "mnpView")->aboutToShow();
    EXPECT_EQ(item("mnpViewPreview")->text(), "&Start\tF5");
    EXPECT_EQ(item("mnpViewDatabaseBrowser")->text(), "Database &Browser\tF11");
}

TEST_F(MainWindowShellTest, LeftPaneShowsAtMostOneTree)
{
    Globals::App().Create();
    show();
    frmMain &w = window();
    QMenu *designerMenu = MenuSetup::menu(w, "mnpMenuDesigner");
    // The designer's Attach Form list is rebuilt when its tree is shown.
    const auto attachEntries = [&w] { return w.MenuDesign->mnpMenuForms.size(); };
    // A leftover entry is planted so that a list merely added to can be told from one rebuilt:
    // with it still there the count below would be one too high.
    w.MenuDesign->mnpMenuForms.append(new QAction(QStringLiteral("stale"), w.MenuDesign->mnpMenuAttachForm));

    // trigger() flips a checkable item, so unchecking first makes the next line a request to show
    // the tree, whatever the state was.
    item("mnpViewDatabaseBrowser")->setChecked(false);
    item("mnpViewDatabaseBrowser")->trigger();
    EXPECT_TRUE(w.tvProject->isHidden());
    EXPECT_FALSE(w.tvDatabase->isHidden());
    EXPECT_FALSE(item("mnpViewProjectExplorer")->isChecked());
    EXPECT_TRUE(item("mnpViewDatabaseBrowser")->isChecked());
    EXPECT_FALSE(designerMenu->menuAction()->isVisible());

    item("mnpViewMenuDesigner")->setChecked(false);
    item("mnpViewMenuDesigner")->trigger();
    EXPECT_TRUE(Globals::FormEditor().Active()) << "the design view comes first";
    EXPECT_FALSE(w.tvDocs->isHidden());
    EXPECT_TRUE(w.tvDatabase->isHidden());
    EXPECT_TRUE(designerMenu->menuAction()->isVisible());
    // One fixed entry and one for each form of the project.
    EXPECT_EQ(attachEntries(), qsizetype(1 + Globals::App().Forms()->Count()));
    EXPECT_TRUE(item("mnpViewMenuDesigner")->isChecked());
    EXPECT_FALSE(item("mnpViewDatabaseBrowser")->isChecked());

    item("mnpViewProjectExplorer")->trigger();
    EXPECT_FALSE(w.tvProject->isHidden());
    EXPECT_TRUE(w.tvDocs->isHidden());
    EXPECT_FALSE(designerMenu->menuAction()->isVisible());
    // The second trigger of the same item takes the tree away again, and no other tree steps in
    // for it.
    item("mnpViewProjectExplorer")->trigger();
    EXPECT_TRUE(w.tvProject->isHidden() && w.tvDocs->isHidden() && w.tvDatabase->isHidden()) << "no tree at all";
    EXPECT_FALSE(item("mnpViewProjectExplorer")->isChecked());
    EXPECT_EQ(w.placeOf(w.imgSplitter).width(), 0) << "the left pane takes no width";

    // Brings a tree back first, so that the help form has one to hide.
    item("mnpViewProjectExplorer")->trigger();
    item("mnpViewHelpForm")->trigger();
    EXPECT_EQ(w.ctrTemplate->Sheet(), 5);
    EXPECT_TRUE(w.ctrTemplate->ShowColHeading() && w.ctrTemplate->ShowRowHeading());
    EXPECT_TRUE(w.tvProject->isHidden());
    EXPECT_FALSE(item("mnpViewProjectExplorer")->isChecked());
    EXPECT_FALSE(item("mnpViewHelpForm")->isEnabled());
}

TEST_F(MainWindowShellTest, ExplorerRebuiltBeforeShowingKeepsItsTree)
{
    Globals::App().Create();
    Globals::App().RefreshProjectExplorer(false);
    // isHidden() reports the widget's own state. isVisible() would be false here for any tree,
    // because the window has not been shown.
    EXPECT_FALSE(window().tvProject->isHidden()) << "still hidden window: the tree keeps its own state";
    EXPECT_TRUE(window().tvDatabase->isHidden());
}

TEST_F(MainWindowShellTest, BandsAndStatusBar)
{
    show();
    frmMain &w = window();
    EXPECT_EQ(w.cmbFontSize->currentText(), "10");
    QStringList sizes;
    for (int i = 0; i < w.cmbFontSize->count(); ++i)
        sizes << w.cmbFontSize->itemText(i);
    EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                                  "48", "72"}));
    EXPECT_EQ(w.toolBarBreak(w.tbToolbarFormat), true) << "band 2 on a row of its own";
    // 330 twips are 22 pixels at 96 dots an inch; one pixel is allowed for rounding.
    EXPECT_GE(w.tbToolBar->height(), py(330) - 1);
    for (const char *lock : {"sbStatusPanelINS", "sbStatusPanelNUM", "sbStatusPanelCAPS"})
        EXPECT_FALSE(w.findChild<QWidget *>(lock)->isEnabled()) << lock;

    // The two bands share one flag, CoolBarVisible: hiding the first leaves it true, hiding the
    // second too makes it false, and showing either one makes it true again.
    item("mnpViewStandardToolbar")->trigger();
    EXPECT_TRUE(w.CoolBarVisible) << "band 2 still shows";
    item("mnpViewFormatToolbar")->trigger();
    EXPECT_FALSE(w.CoolBarVisible);
    // The layout has to run before the freed room can be measured.
    QApplication::processEvents();
    EXPECT_EQ(toolBand(), 0) << "no band: the host takes no room";
    EXPECT_FALSE(item("mnpViewStandardToolbar")->isChecked());
    item("mnpViewFormatToolbar")->trigger();
    EXPECT_TRUE(w.CoolBarVisible);
    EXPECT_TRUE(item("mnpViewFormatToolbar")->isChecked());
    QApplication::processEvents();
    EXPECT_GT(toolBand(), 0);

    item("mnpViewStatusBar")->trigger();
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(item("mnpViewStatusBar")->isChecked());
}

TEST_F(MainWindowShellTest, SplittersClampAndStoreOnRelease)
{
    show(900, 600);
    frmMain &w = window();
    // Both splitters start at a known 3000 twips, from which the first drag is worked out.
    w.SizeControls(3000);
    w.SizeControls2(3000, false);
    Splitters &grips = *w.SplitterGrips;

    // A move counts only between MouseDown and MouseUp, so without a press the drag bar stays
    // hidden.
    grips.imgSplitter_MouseMove(500);
    EXPECT_FALSE(w.picSplitter->isVisible()) << "no button held: nothing moves";
    const double width = twipsX(w.width());
    const double height = twipsY(w.height());
    // Drags are relative, results absolute: 3000 + 600 gives 3600. The far drags end at the
    // limits, which are 10 at the near edge, the width less 200 to the right and the height less
    // 1200 downwards. They overshoot so widely that the place reached by the row before does not
    // matter.
    struct Drag {
        bool vertical;
        double by;
        double expected;
    } drags[] = {{true, 600, 3600}, {true, -100000, 10}, {true, 100000, width - 200},
                 {false, -100000, 10}, {false, 100000, height - 1200}};
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.by);
        if (d.vertical) {
            grips.imgSplitter_MouseDown();
            EXPECT_TRUE(w.picSplitter->isVisible());
            grips.imgSplitter_MouseMove(d.by);
            EXPECT_NEAR(grips.barLeft(), d.expected, 1);
            grips.imgSplitter_MouseUp();
            EXPECT_FALSE(w.picSplitter->isVisible());
            // It is the clamped place that is stored, and the mouse release is what stores it.
            EXPECT_NEAR(border("vBorder").toDouble(), d.expected, 1);
        } else {
            grips.imgSplitter2_MouseDown();
            grips.imgSplitter2_MouseMove(d.by);
            EXPECT_NEAR(grips.barTop(), d.expected, 1);
            grips.imgSplitter2_MouseUp();
        }
    }
    // Releasing the vertical splitter keeps the horizontal one where it was.
    w.SizeControls2(2500, false);
    grips.imgSplitter_MouseDown();
    grips.imgSplitter_MouseMove(100);
    grips.imgSplitter_MouseUp();
    EXPECT_TWIPS(w.placeOf(w.imgSplitter2).top(), 2500);
    // A drop below the status bar's top: two thirds of the window, not stored.
    // The grip stops 1200 twips above the window's lower edge, so only a
    // status bar taller than that lets a drag reach below its top. The window
    // is tall enough that the default split leaves the property grid its rows.
    show(900, 1100);
    // With a status bar 2000 twips high and a grip that stops 1200 above the lower edge, at least
    // 800 twips below the bar's top can be reached. The drag further down aims for 600.
    w.statusBar()->setFixedHeight(int(ui::Twips::toPixelsY(2000, &w)));
    // Runs on an early return from a failed assertion as well. setFixedHeight sets both the least
    // and the greatest height, so both are given back.
    const auto restore = qScopeGuard([&w] {
        w.statusBar()->setMinimumHeight(0);
        w.statusBar()->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    // Applies the new height at once; statusTop() is read below and would otherwise still give the
    // old place.
    w.layout()->activate();
    const QString stored = border("hBorder");
    grips.imgSplitter2_MouseDown();
    // The move takes a distance and not a place, so the present top is subtracted from the target.
    grips.imgSplitter2_MouseMove(statusTop() - w.placeOf(w.imgSplitter2).top() + 600);
    // If the bar did not get below the status bar's top, the checks that follow would test an
    // ordinary drop.
    ASSERT_GT(grips.barTop(), statusTop());
    grips.imgSplitter2_MouseUp();
    EXPECT_EQ(border("hBorder"), stored);
    EXPECT_TWIPS(w.placeOf(w.imgSplitter2).top(), twipsY(w.frameGeometry().height()) / 1.5);
}

TEST_F(MainWindowShellTest, DraggingTheGripWithTheMouseStoresTheBorder)
{
    show(900, 600);
    frmMain &w = window();
    w.SizeControls(3000);
    QWidget *grip = w.imgSplitter;
    const QPoint middle(grip->width() / 2, grip->height() / 2);
    QTest::mousePress(grip, Qt::LeftButton, {}, middle);
    // In a move event the button itself is NoButton, and the one held down is in the buttons mask.
    // The grip needs that mask to see a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(60, 0)), grip->mapToGlobal(QPointF(middle + QPoint(60, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, middle + QPoint(60, 0));
    // The splitter moves by the pointer's x inside the grip, so the press point counts too. With a
    // grip 4 pixels wide the middle is 2, and at 15 twips a pixel the 62 pixels add 930 to 3000.
    const double expected = 3000 + twipsX(60 + middle.x());
    EXPECT_NEAR(border("vBorder").toDouble(), expected, pixel() * 2);
    EXPECT_NEAR(w.placeOf(w.imgSplitter).left(), expected, pixel() * 2);
}

TEST_F(MainWindowShellTest, TheHighlightedMenuItemKeepsItsHighlight)
{
    // A menu background from the style sheet must not hide the highlighted
    // item's background, or its highlighted text disappears on the menu.
    show(900, 600);
    MenuStyler::attach(window()).apply();
    QMenu *menu = nullptr;
    // Takes the first visible menu that has entries, so the test does not depend on one menu's
    // name.
    for (QAction *top : window().menuBar()->actions())
        if (top->isVisible() && top->menu() && !top->menu()->actions().isEmpty()) {
            menu = top->menu();
            break;
        }
    ASSERT_TRUE(menu);
    // Separators, disabled items and submenus are passed over, since the test needs a plain item
    // that takes the highlight.
    QAction *item = nullptr;
    for (QAction *a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu()) {
            item = a;
            break;
        }
    ASSERT_TRUE(item);
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(item);
    const QRect place = menu->actionGeometry(item);
    // Draws the menu with its style sheet into a picture, so the check is on what appears and not
    // on what the palette promises.
    const QImage image = menu->grab().toImage();
    const QColor highlight = menu->palette().color(QPalette::Highlight);
    int highlighted = 0;
    for (int x = place.left(); x <= place.right(); ++x)
        if (image.pixelColor(x, place.center().y()) == highlight)
            ++highlighted;
    menu->hide();
    // One row of pixels through the middle of the item is counted. Text and icon cover part of it,
    // so a quarter in the highlight colour is enough.
    EXPECT_GT(highlighted, place.width() / 4);
}

TEST_F(MainWindowShellTest, MenusAreStyledWhenFirstOpenedAndTheBarLooksTheSameBefore)
{
    show(900, 600);
    QMenuBar *bar = window().menuBar();
    // Taken before any menu has been opened, for the comparison at the end.
    const QImage unstyled = bar->grab().toImage();
    const int height = bar->height();
    QMenu *help = MenuSetup::menu(window(), "mnpHelp");
    EXPECT_TRUE(help->styleSheet().isEmpty()) << "not opened yet";
    EXPECT_TRUE(item("mnpHelpContents")->icon().isNull());

    // Opened from the bar by its access key, as a user does: the menu stays
    // open while it is styled.
    window().activateWindow();
    // Access keys reach the active window, so the key press has to wait until this one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), help);
    EXPECT_TRUE(help->styleSheet().contains("QMenu { background-color: #fafafa;")) << help->styleSheet().toStdString();
    EXPECT_EQ(item("mnpHelpContents")->text(), QStringLiteral("&Contents...\tF1"));
    // QIcon has no comparison of its own, so the pictures drawn at 16 pixels are compared.
    EXPECT_EQ(item("mnpHelpContents")->icon().pixmap(16).toImage(),
              ImageList::toolbarIcons().icon("k115").pixmap(16).toImage());
    EXPECT_EQ(help->palette().color(QPalette::Window), QColor(0xfa, 0xfa, 0xfa)) << "the sheet's colour";
    // Opening Help must style Help alone: the File menu and its items stay plain until it is their
    // turn.
    EXPECT_TRUE(item("mnpFileSaveProject")->icon().isNull()) << "a menu not opened waits";
    EXPECT_TRUE(MenuSetup::menu(window(), "mnpFile")->styleSheet().isEmpty());
    EXPECT_TRUE(bar->styleSheet().isEmpty());
    // An open menu keeps its title marked in the bar, which would spoil the comparison of the
    // pictures.
    help->hide();
    QApplication::processEvents();

    EXPECT_EQ(bar->height(), height);
    EXPECT_TRUE(bar->grab().toImage() == unstyled) << "the bar itself looks as before";
}

TEST_F(MainWindowShellTest, MenuStyling)
{
    clsINI &ini = modMain::IniFile();
    // Colours are decimal numbers with red in the lowest byte: 255 is 0x0000FF and becomes
    // #ff0000, 65280 is 0x00FF00 and becomes #00ff00. "0" is a real colour, black, and not a
    // missing one. Text that is no number counts as missing, so the background falls back to
    // #fafafa and no rule for the selected item is written.
    struct Case {
        const char *back;
        const char *fore;
        QString sheetHas;
        bool foreSet;
    } cases[] = {
        {nullptr, nullptr, "#fafafa", false},
        {"0", nullptr, "#000000", false},
        {"255", "65280", "#ff0000", true},
        {"dark", "light", "#fafafa", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sheetHas.toStdString());
        // A null in the table stands for a missing entry, so the values of the row before must be
        // taken out first.
        ini.RemoveValue("SYSTEM", "MenuBackgroundColor");
        ini.RemoveValue("SYSTEM", "ActiveMenuForeColor");
        if (c.back)
            ini.setValue("SYSTEM", "MenuBackgroundColor", c.back);
        if (c.fore)
            ini.setValue("SYSTEM", "ActiveMenuForeColor", c.fore);
        MenuStyler::attach(window()).apply();
        QMenu *edit = MenuSetup::menu(window(), "mnpEdit");
        // The sheet is put on a menu when it is about to open, so the signal stands in for really
        // opening it.
        emit edit->aboutToShow();
        const QString sheet = edit->styleSheet();
        EXPECT_TRUE(sheet.contains("background-color: " + c.sheetHas)) << sheet.toStdString();
        EXPECT_EQ(sheet.contains("item:selected"), c.foreSet);
        if (c.foreSet) {
            EXPECT_TRUE(sheet.contains("#00ff00"));
        }
    }
    // The settings object is shared, and values left in it would colour the menus of later tests.
    ini.RemoveValue("SYSTEM", "MenuBackgroundColor");
    ini.RemoveValue("SYSTEM", "ActiveMenuForeColor");
    EXPECT_EQ(&MenuStyler::attach(window()), &MenuStyler::attach(window())) << "one styler per window";

    // Twin captions keep their own icons; items added later get theirs when their menu opens.
    const ImageList &images = ImageList::toolbarIcons();
    // Both items carry a caption like "&Properties...", so the icon has to be looked up by object
    // name.
    EXPECT_NE(MenuStyler::iconKey("mnpProjectProperties"), MenuStyler::iconKey("mnpFormProperties"));
    QMenu *project = MenuSetup::menu(window(), "mnpProject");
    QAction *later = project->addAction("&Properties... ");
    later->setObjectName("mnpProjectProperties");
    EXPECT_TRUE(later->icon().isNull());
    // The menu has been set up long before; the new item gets its icon because opening goes
    // through the items again.
    emit project->aboutToShow();
    // A null icon has the cache key 0.
    EXPECT_EQ(later->icon().cacheKey() != 0, true);
    EXPECT_EQ(later->icon().pixmap(16).toImage(), images.icon("k95").pixmap(16).toImage());
    emit MenuSetup::menu(window(), "mnpView")->aboutToShow();
    EXPECT_EQ(item("mnpViewForm")->icon().pixmap(16).toImage(), images.icon("k107").pixmap(16).toImage());
    EXPECT_TRUE(item("mnpViewProject")->icon().isNull()) << "not in the table";

    // A run of blanks before a key name turns into a tab, so "&SQL Execute   F9" splits before F9
    // while the single blank inside the caption stays. Without a key name at the end the text
    // comes back unchanged, trailing blank included.
    const std::pair<const char *, const char *> captions[] = {
        {"&Code                       F7", "&Code\tF7"},
        {"&SQL Execute   F9", "&SQL Execute\tF9"},
        {"&Properties... ", "&Properties... "},
        {"Page Setup...", "Page Setup..."},
    };
    for (const auto &[in, out] : captions)
        EXPECT_EQ(MenuStyler::shortcutColumn(in), out);
}

TEST_F(MainWindowShellTest, TimerStopsOverTheDesignSheet)
{
    Globals::App().Create();
    show();
    // The design sheet must be the active view, as this is the state in which a tick ends the
    // timer.
    Globals::FormEditor().Activate();
    Globals::App().setTimer(automation::Variant(int32_t(50)));
    ASSERT_TRUE(window().SysTimer->isActive());
    // Calls the tick handler directly, so the test need not wait out the 50 set above.
    window().SysTimer_Timer();
    EXPECT_FALSE(window().SysTimer->isActive()) << "stopped for good";
}

} // namespace
