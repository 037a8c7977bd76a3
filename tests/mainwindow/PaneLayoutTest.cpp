#include "MainWindowFixture.h"
#include "codeedit/CodeEditControl.h"

#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "view/clsModalForm.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QTreeWidget>

namespace {

class PaneLayoutTest : public MainWindowFixture {
protected:
    QWidget *run() { return window().widgetOf(window().ctrDocument); }
    QWidget *design() { return window().widgetOf(window().ctrTemplate); }
};

TEST_F(PaneLayoutTest, LeftPaneWidthIsStoredAndReused)
{
    show();
    frmMain &w = window();
    EXPECT_FLOAT_EQ(w.SizeControls(4200), 4200);
    EXPECT_EQ(border("vBorder"), "4200");
    // A tree switch lays out with 0: the dragged width stays.
    w.showTree(w.tvDatabase);
    EXPECT_FLOAT_EQ(w.SizeControls(0), 4200);
    EXPECT_TWIPS(onScreen(w.tvDatabase).width(), 4200);
    EXPECT_TWIPS(onScreen(w.imgSplitter).left(), 4200);
    EXPECT_TWIPS(onScreen(w.imgSplitter).width(), 84);
    EXPECT_TWIPS(onScreen(design()).left(), 4284);
    EXPECT_TWIPS(onScreen(design()).width(), clientWidth() - 4284);
    EXPECT_TWIPS(onScreen(w.ctrEditor()).left(), 4284);

    // A project's own menu width overrides it until the splitter moves again.
    setBorder("vBorder", QStringLiteral("3000"));
    EXPECT_FLOAT_EQ(w.SizeControls(0), 3000);
    EXPECT_TWIPS(onScreen(w.tvDatabase).width(), 3000);

    // Nothing stored: the project's menu width.
    ui::PerUserSettings::DeleteSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QStringLiteral("vBorder"));
    CurMenuWidth = 2500;
    EXPECT_FLOAT_EQ(w.SizeControls(0), 2500);

    // An unreadable value is ignored: the 0 passed stays.
    setBorder("vBorder", QStringLiteral("wide"));
    EXPECT_FLOAT_EQ(w.SizeControls(0), 0);
    EXPECT_TWIPS(onScreen(w.tvDatabase).width(), 0);
}

TEST_F(PaneLayoutTest, NoTreeCollapsesTheLeftPaneButStillStores)
{
    show();
    frmMain &w = window();
    w.tvProject->setVisible(false);
    EXPECT_FLOAT_EQ(w.SizeControls(2500), 0);
    EXPECT_EQ(border("vBorder"), "2500");
    EXPECT_TWIPS(w.placeOf(w.imgSplitter).width(), 0);
    EXPECT_TWIPS(onScreen(design()).left(), 0);
    EXPECT_TWIPS(onScreen(design()).width(), clientWidth());
    EXPECT_EQ(w.placeOf(w.pProp).width(), 0);
}

TEST_F(PaneLayoutTest, PanesFillTheRoomTheBarsLeave)
{
    show();
    frmMain &w = window();
    struct Case {
        bool tools, status;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case &c : cases) {
        // Both bands go: the band host then takes no room.
        w.tbToolBar->setVisible(c.tools);
        w.tbToolbarFormat->setVisible(c.tools);
        w.statusBar()->setVisible(c.status);
        w.SizeControls(3000);
        QApplication::processEvents();
        const double T = toolBand();
        if (c.tools)
            EXPECT_GT(T, 0);
        else
            EXPECT_EQ(T, 0);
        const double bottom = c.status ? statusTop() : clientHeight();
        SCOPED_TRACE(testing::Message() << "tools " << c.tools << ", status " << c.status);
        for (const QWidget *control : {design(), static_cast<QWidget *>(w.ctrEditor()), w.imgSplitter, run()}) {
            EXPECT_TWIPS(onScreen(control).top(), T);
            EXPECT_TWIPS(onScreen(control).height(), bottom - T);
        }
        EXPECT_TWIPS(w.placeOf(w.tvDocs).height(), bottom - T);
    }
}

TEST_F(PaneLayoutTest, ExplorerSplitStoreRules)
{
    show();
    frmMain &w = window();
    w.SizeControls(3000);
    const double barTop = statusTop();
    const float fallback = float(twipsY(w.frameGeometry().height()) / 1.5);

    // At or above the status bar: stored and used.
    EXPECT_FLOAT_EQ(w.SizeControls2(3000, false), 3000);
    EXPECT_EQ(border("hBorder"), "3000");
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), 3000);
    EXPECT_TWIPS(onScreen(w.tvProject).height(), 3000 - toolBand());
    EXPECT_TWIPS(onScreen(w.pProp).top(), 3084);
    EXPECT_TWIPS(onScreen(w.pProp).top() + onScreen(w.pProp).height(), barTop);
    EXPECT_TWIPS(onScreen(w.pProp).width(), 3000);
    EXPECT_EQ(w.placeOf(w.picSplitter2).width(), 3000);
    const float exact = float(barTop);
    EXPECT_FLOAT_EQ(w.SizeControls2(exact, false), exact);
    EXPECT_FLOAT_EQ(border("hBorder").toFloat(), exact);

    // Below it: the default split, nothing stored.
    setBorder("hBorder", QStringLiteral("3000"));
    EXPECT_FLOAT_EQ(w.SizeControls2(float(barTop + 300), false), fallback);
    EXPECT_EQ(border("hBorder"), "3000");
    // 0 the stored split, below 0 the default.
    EXPECT_FLOAT_EQ(w.SizeControls2(0, false), 3000);
    EXPECT_FLOAT_EQ(w.SizeControls2(-1, false), fallback);
    EXPECT_EQ(border("hBorder"), "3000");
    // Nothing stored: the default; unreadable: the 0 passed.
    ui::PerUserSettings::DeleteSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QStringLiteral("hBorder"));
    EXPECT_FLOAT_EQ(w.SizeControls2(0, false), fallback);
    setBorder("hBorder", QStringLiteral("high"));
    EXPECT_FLOAT_EQ(w.SizeControls2(0, false), 0);

    // The code editor's call: neither read nor written, used as given.
    setBorder("hBorder", QStringLiteral("3000"));
    const float editorSplit = float(clientHeight() - 600);
    EXPECT_FLOAT_EQ(w.SizeControls2(editorSplit, true), editorSplit);
    EXPECT_EQ(border("hBorder"), "3000");
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), editorSplit);
    EXPECT_TWIPS(onScreen(w.tvProject).top() + onScreen(w.tvProject).height(), editorSplit);
    // A split below the status bar's top: the explorer ends at the bar.
    w.SizeControls2(float(barTop + 200), true);
    EXPECT_TWIPS(onScreen(w.tvProject).top() + onScreen(w.tvProject).height(), barTop);
}

// The default split, a stored low split and one dragged low all leave the
// property grid its eight rows; the position stored is the one asked for. In
// a window too low for that the grid gets half the room, and the code
// editor's own split stands where it asks.
TEST_F(PaneLayoutTest, ThePropertyGridKeepsEightRowsUnderALowSplit)
{
    show();
    frmMain &w = window();
    w.SizeControls(3000);
    const double barTop = statusTop();
    const double eightRows = twipsY(w.pProp->heightForRows(8));
    const auto gridHeight = [&] { return onScreen(w.pProp).height(); };

    ui::PerUserSettings::DeleteSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QStringLiteral("hBorder"));
    w.SizeControls2(0, false);
    EXPECT_GE(gridHeight(), eightRows - pixel()) << "the default split";
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top() + 84 + gridHeight(), barTop);

    setBorder("hBorder", QString::number(barTop - 300));
    w.SizeControls2(0, false);
    EXPECT_GE(gridHeight(), eightRows - pixel()) << "a stored split";

    const float dragged = float(barTop - 400);
    w.SizeControls2(dragged, false);
    EXPECT_GE(gridHeight(), eightRows - pixel()) << "a dragged split";
    EXPECT_FLOAT_EQ(border("hBorder").toFloat(), dragged);

    // A split high enough stays where it is.
    EXPECT_FLOAT_EQ(w.SizeControls2(2000, false), 2000);
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), 2000);

    const float editorSplit = float(clientHeight() - 600);
    EXPECT_FLOAT_EQ(w.SizeControls2(editorSplit, true), editorSplit);
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), editorSplit);

    show(900, 260);
    w.SizeControls2(dragged, false);
    const double room = statusTop() - onScreen(w.tvProject).top() - 84;
    EXPECT_LT(room, 2 * eightRows);
    EXPECT_NEAR(gridHeight(), room / 2, 2 * pixel());
}

TEST_F(PaneLayoutTest, TheCodeViewsLowSplitIsNotKeptForTheOtherViews)
{
    show();
    frmMain &w = window();
    w.SizeControls(3000);
    w.SizeControls2(2000, false);
    w.showView(w.ctrEditor());
    const float editorSplit = float(clientHeight() - 600);
    w.SizeControls2(editorSplit, true);

    // The window becomes active again after a box while the code shows: the
    // panes are laid out again, and the code view's split is not stored for
    // the others.
    const auto focusOn = [](QWidget &widget) {
        widget.activateWindow();
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == widget.windowHandle(); });
    };
    ASSERT_TRUE(focusOn(w));
    QDialog box(&w);
    box.show();
    ASSERT_TRUE(focusOn(box));
    box.close();
    ASSERT_TRUE(focusOn(w));
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), editorSplit);
    EXPECT_EQ(border("hBorder"), "2000");

    // Back in the designer the inspector has its rows again.
    w.showView(w.ctrTemplate);
    w.SizeControls2(0, false);
    EXPECT_TWIPS(onScreen(w.imgSplitter2).top(), 2000);
}

TEST_F(PaneLayoutTest, HiddenStatusBarCountsWhereItWouldStand)
{
    show();
    frmMain &w = window();
    w.statusBar()->setVisible(false);
    w.SizeControls(3000);
    const double wouldStand = clientHeight() - twipsY(w.statusBar()->sizeHint().height());
    const float below = float(wouldStand + 100);
    setBorder("hBorder", QStringLiteral("2000"));
    w.SizeControls2(below, false);
    EXPECT_EQ(border("hBorder"), "2000");
    w.SizeControls2(float(wouldStand - 100), false);
    EXPECT_FLOAT_EQ(border("hBorder").toFloat(), float(wouldStand - 100));
    // With the bar hidden the property grid reaches the bottom.
    EXPECT_TWIPS(onScreen(w.pProp).top() + onScreen(w.pProp).height(), clientHeight());
}

TEST_F(PaneLayoutTest, HiddenWindowAndHiddenExplorer)
{
    frmMain &w = window();
    // Hidden: the store still runs, nothing moves.
    const QRect before = w.tvProject->geometry();
    EXPECT_FLOAT_EQ(w.SizeControls2(2000, false), 2000);
    EXPECT_EQ(border("hBorder"), "2000");
    EXPECT_EQ(w.tvProject->geometry(), before);

    show();
    w.showTree(w.tvDocs);
    w.SizeControls(3000);
    EXPECT_FLOAT_EQ(w.SizeControls2(2000, false), 0);
    EXPECT_TRUE(w.pProp->isHidden());
    EXPECT_TRUE(w.imgSplitter2->isHidden());
    w.showTree(w.tvProject);
    EXPECT_FLOAT_EQ(w.SizeControls2(2000, false), 2000);
    EXPECT_FALSE(w.pProp->isHidden());
    EXPECT_FALSE(w.imgSplitter2->isHidden());
}

// Placed while hidden, with the bars switched before and after, the window
// stands at its first paint as one placed when shown: the panes fill the room
// the bars leave, and placing them again moves nothing.
TEST_F(PaneLayoutTest, PlacedWhileHiddenStandsRightWhenShown)
{
    frmMain &w = window();
    w.tbToolbarFormat->setVisible(false);
    w.statusBar()->setVisible(false);
    window().resize(900, 600);
    EXPECT_FLOAT_EQ(w.SizeControls(3000), 3000);
    w.SizeControls2(0, false);
    w.tbToolbarFormat->setVisible(true);
    w.statusBar()->setVisible(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    const double T = toolBand();
    EXPECT_GT(T, 0);
    for (const QWidget *control : {design(), static_cast<QWidget *>(w.ctrEditor()), w.imgSplitter, run()}) {
        EXPECT_TWIPS(onScreen(control).top(), T);
        EXPECT_TWIPS(onScreen(control).height(), statusTop() - T);
    }
    EXPECT_TWIPS(onScreen(w.tvProject).top(), T);
    EXPECT_TWIPS(onScreen(w.pProp).top() + onScreen(w.pProp).height(), statusTop());

    QList<QRect> shown;
    const QList<QWidget *> panes = w.clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *pane : panes)
        shown << pane->geometry();
    w.SizeControls(0);
    w.SizeControls2(0, false);
    for (qsizetype n = 0; n < panes.size(); ++n)
        EXPECT_EQ(panes[n]->geometry(), shown[n]) << panes[n]->objectName().toStdString();

    // The window's redrawing is back on after a placement, and stays off
    // where something else switched it off.
    EXPECT_TRUE(w.updatesEnabled());
    w.setUpdatesEnabled(false);
    w.SizeControls(0);
    w.SizeControls2(0, false);
    EXPECT_FALSE(w.updatesEnabled());
    w.setUpdatesEnabled(true);
}

// Coming back to the window, after a dialog closed, lays the panes out
// again as a resize does.
TEST_F(PaneLayoutTest, BecomingActiveAgainLaysThePanesOut)
{
    show();
    frmMain &w = window();
    const auto focusOn = [](QWidget &widget) {
        widget.activateWindow();
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == widget.windowHandle(); });
    };
    ASSERT_TRUE(focusOn(w));
    const QRect placed = design()->geometry();
    QDialog dialog(&w);
    dialog.show();
    ASSERT_TRUE(focusOn(dialog));
    design()->setGeometry(0, 0, 10, 10);
    dialog.close();
    ASSERT_TRUE(focusOn(w));
    EXPECT_EQ(design()->geometry(), placed);
}

TEST_F(PaneLayoutTest, SplitsSurviveARestart)
{
    show();
    window().SizeControls(4200);
    window().SizeControls2(3300, false);
    Globals::releaseFrmMain();
    show();
    EXPECT_TWIPS(onScreen(window().tvProject).width(), 4200);
    EXPECT_TWIPS(onScreen(window().imgSplitter2).top(), 3300);
}

TEST_F(PaneLayoutTest, ModalFormByFractions)
{
    show();
    frmMain &w = window();
    w.SizeControls(3000);
    const QRectF area = w.placeOf(design());
    clsModalForm &modal = Globals::ModalForm();
    modal.setMode(clsModalForm::vmModal);
    struct Case {
        float X0, x1, Y0, y1;
    } cases[] = {{0, 1, 0, 1}, {0.25f, 0.75f, 0.25f, 0.75f}};
    for (const Case &c : cases) {
        modal.X0 = c.X0;
        modal.x1 = c.x1;
        modal.Y0 = c.Y0;
        modal.y1 = c.y1;
        w.ctrDocument->setShowHScrollBar(true);
        w.SizeControls(0);
        const double wi = std::lrint(area.width());
        const double hi = std::lrint(area.height());
        const QRectF placed = w.placeOf(run());
        EXPECT_DOUBLE_EQ(placed.left(), area.left() + wi * c.X0);
        EXPECT_DOUBLE_EQ(placed.width(), wi * (c.x1 - c.X0));
        EXPECT_DOUBLE_EQ(placed.top(), area.top() + hi * c.Y0);
        EXPECT_DOUBLE_EQ(placed.height(), hi * (c.y1 - c.Y0));
        EXPECT_TWIPS(onScreen(run()).left(), placed.left());
        EXPECT_TRUE(w.ctrDocument->ShowHScrollBar()); // fractions leave the scroll bars
    }
}

TEST_F(PaneLayoutTest, ModalFormFittedToItsCells)
{
    show();
    frmMain &w = window();
    w.SizeControls(3000);
    const QRectF area = w.placeOf(design());
    const long wi = std::lrint(area.width());
    const long hi = std::lrint(area.height());
    sheet::F1Book &sheet = *w.ctrDocument;
    sheet.setShowRowHeading(true);
    sheet.setShowColHeading(false);
    sheet.setMinCol(1);
    sheet.setMinRow(1);
    clsModalForm &modal = Globals::ModalForm();

    struct Case {
        int cols, colWidth, rows, rowHeight, mode;
        bool hBar, vBar;
    } cases[] = {
        {2, 1000, 3, 300, clsModalForm::vmModal | clsModalForm::vmAutoPosition, false, false},
        {60, 1000, 3, 300, clsModalForm::vmModal | clsModalForm::vmAutoPosition, true, false},
        {2, 1000, 300, 300, clsModalForm::vmModal | clsModalForm::vmAutoPosition, false, true},
        {60, 1000, 300, 300, clsModalForm::vmAutoPosition | clsModalForm::vmScrollBarOff, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " columns, " << c.rows << " rows, mode " << c.mode);
        sheet.setMaxCol(c.cols);
        sheet.setMaxRow(c.rows);
        sheet.SetColWidthTwips(1, c.cols, c.colWidth, false);
        sheet.SetRowHeight(1, c.rows, c.rowHeight, false);
        modal.setMode(c.mode);
        w.SizeControls(0);
        long across = sheet.HdrWidth();
        for (int col = 1; col <= c.cols; ++col)
            across += sheet.ColWidthTwips(col);
        long down = 0;
        for (int row = 1; row <= c.rows; ++row)
            down += sheet.RowHeight(row);
        across = std::min(across, wi);
        down = std::min(down, hi);
        const QRectF placed = w.placeOf(run());
        EXPECT_DOUBLE_EQ(placed.left(), area.left() + (wi - across) / 2);
        EXPECT_DOUBLE_EQ(placed.width(), across + 30);
        EXPECT_DOUBLE_EQ(placed.top(), area.top() + (hi - down) / 2);
        EXPECT_DOUBLE_EQ(placed.height(), down);
        EXPECT_EQ(sheet.ShowHScrollBar(), c.hBar);
        EXPECT_EQ(sheet.ShowVScrollBar(), c.vBar);
    }
    // Back to no modal form: the whole area, scroll bars as they are.
    modal.setMode(0);
    sheet.setShowVScrollBar(true);
    w.SizeControls(0);
    EXPECT_EQ(w.placeOf(run()), area);
    EXPECT_TRUE(sheet.ShowVScrollBar());
}

TEST_F(PaneLayoutTest, CurrentViewIsTheShownOne)
{
    frmMain &w = window();
    w.showView(w.ctrTemplate);
    EXPECT_EQ(w.currentView(), w.ctrTemplate);
    w.showView(w.ctrEditor());
    EXPECT_EQ(w.currentView(), w.ctrEditor());
    EXPECT_TRUE(design()->isHidden());
    // A modal form's run sheet over the frozen popup sheet: the run sheet is current.
    w.showView(w.ctrPopup);
    w.ctrDocument->setVisible(true);
    EXPECT_EQ(w.currentView(), w.ctrDocument);
}

} // namespace
