/*
 * Drives the menu tree of the main window through designer actions, mouse clicks and key presses,
 * then checks what became of the labels, the tree nodes, the script log and the current form. The
 * fixture builds a small project with four labels, fills the tree from them and opens the menu
 * designer, so a test starts in design mode and calls enterRunMode when it needs the other one.
 * The label collection, script engine and window are reached through Globals. Because the actions
 * work on the tree's current item, tests select a node by its key before triggering one.
 */
#include "../project/RunTimeFixture.h"

#include "core/ImageList.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "designer/MenuDesigner.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "mainwindow/MenuTreePane.h"
#include "mainwindow/ProjectMenu.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Branch.h"
#include "project/Branches.h"
#include "project/Component.h"
#include "project/Components.h"
#include "project/Forms.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "vbscript/ScriptControl.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using automation::Variant;

namespace {

// Labels: Home, Orders (attached to the form Orders, not loaded, with blanks
// around its key), Help (attached to Form1, child Topics).
class MenuTreeDesignerTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        form(1)->setName(QStringLiteral("Form1"));
        addProjectForm(QStringLiteral("Orders"), QString());
        // The added form is expected to be component 2, behind the one already there, so its key
        // can be read only after addProjectForm.
        ordersKey = Globals::ProjectComponents().Item(QVariant(2))->ObjID;
        auto labels = branches();
        labels->Add(QStringLiteral("K1"), QStringLiteral("Home"));
        // The stored key has a blank on either side, so a click on K2 finds the form only if the
        // lookup ignores them.
        labels->Add(QStringLiteral("K2"), QStringLiteral("Orders"), {}, QStringLiteral(" ") + ordersKey + " ");
        labels->Add(QStringLiteral("K3"), QStringLiteral("Help"), {}, form(1)->Key());
        labels->Add(QStringLiteral("K4"), QStringLiteral("Topics"), QStringLiteral("K3"));
        // Cleared after the labels are added, so that a test finding Modified true can put it down
        // to the action it triggered.
        labels->Modified = false;
        Globals::App().RefreshMenu(true);
        // App_MenuClick records its three arguments joined by "|", then overwrites k and returns
        // the script variable Keep. Tests set Keep to choose the result: with True the current
        // form stays, with False the click goes on to show the label's form.
        Globals::ScriptHost().engine().addCode(QStringLiteral("Dim Keep\r\n"
                                                              "Function App_MenuClick(k, t, f)\r\n"
                                                              " Rec k & \"|\" & t & \"|\" & f\r\n"
                                                              " k = \"changed\"\r\n"
                                                              " App_MenuClick = Keep\r\n"
                                                              "End Function\r\n"));
        window().resize(900, 600);
        window().show();
        Globals::FormEditor().Activate();
        window().Handlers.mnpViewMenuDesigner();
        // Pending show and layout events are handled here, because tests later read node
        // rectangles to aim their mouse clicks.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Run mode is a flag on the global document, so it is switched off before the base fixture
        // takes its own state down.
        Globals::RunDocument().Active = false;
        RunTimeFixture::TearDown();
    }

    static frmMain &window() { return Globals::frmMain(); }
    static MenuDesigner &designer() { return *Globals::frmMain().MenuDesign; }
    static QTreeWidget *tree() { return Globals::frmMain().tvDocs; }
    static automation::Ref<Branches> branches() { return Globals::App().Branches(); }
    static QTreeWidgetItem *node(const QString &key) { return KeyedTree::of(tree()).node(key); }
    static void select(const QString &key) { tree()->setCurrentItem(node(key)); }
    static automation::Ref<Branch> label(const QString &key) { return branches()->Item(Variant(key)); }

    // Labels under a parent ("" for the roots) as "name/icon", in order.
    static QStringList under(const QString &parent)
    {
        QStringList list;
        // Positions run from 1 up to and including Count. A null parent, as in under({}), compares
        // equal to an empty ParentID and so picks the roots.
        for (int i = 1; i <= branches()->Count(); ++i)
            if (branches()->at(i)->ParentID == parent)
                list << branches()->at(i)->Name + QLatin1Char('/') + QString::number(branches()->at(i)->Icon);
        return list;
    }

    // Run mode with the run sheet shown: no design view is current.
    static void enterRunMode()
    {
        Globals::RunDocument().Active = true;
        window().showView(window().ctrDocument);
        window().showTree(tree());
    }

    QString ordersKey;
};

TEST_F(MenuTreeDesignerTest, RunModeClicksFireTheProcedureAndShowTheForm)
{
    // The order of the cases matters. K2 is clicked first with Keep True, which leaves Orders
    // unloaded, and only the last case opens it; run earlier, that case would change both the
    // logged form name and the current form for those after it.
    enterRunMode();
    const struct {
        const char *key;
        bool keep;
        const char *logged, *current;
    } cases[] = {
        {"K1", false, "K1|Home|;", "Form1"},
        {"K3", true, "K3|Help (Form1)|Form1;", "Form1"},
        // Not loaded yet: the procedure gets "", then the form is loaded and shown.
        {"K2", true, "K2|Orders ()|;", "Form1"},
        {"K2", false, "K2|Orders ()|;", "Orders"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Emptying Log for each case means log() holds just the one click, for instance
        // "K1|Home|;" for the first.
        Globals::ScriptHost().engine().addCode(QStringLiteral("Log = \"\"\r\nKeep = ") + (c.keep ? "True" : "False"));
        window().MenuEvents->NodeClick(node(QString::fromLatin1(c.key)));
        EXPECT_EQ(log(), QString::fromLatin1(c.logged));
        EXPECT_EQ(forms()->GetName(forms()->CurId), QString::fromLatin1(c.current));
        // The procedure has set its first argument to "changed" by now, so the key would differ
        // here if the script had been handed the node's own value.
        EXPECT_EQ(KeyedTree::key(node(QString::fromLatin1(c.key))), QString::fromLatin1(c.key)) << "copies are passed";
    }
}

// In run mode Enter (or keypad Enter) on the highlighted label opens it as a
// click does; arrows, Space and Right only move or do nothing.
TEST_F(MenuTreeDesignerTest, RunModeEnterOpensTheHighlightedLabel)
{
    enterRunMode();
    Globals::ScriptHost().engine().addCode(QStringLiteral("Log = \"\"\r\nKeep = False"));
    select(QStringLiteral("K1"));
    // Key_Down moves from Home to Orders, whose form is not loaded, so a tree that opened labels
    // on mere movement would be caught by the log or by the current form.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Right})
        QTest::keyClick(tree(), key);
    EXPECT_EQ(log(), QString());
    EXPECT_EQ(forms()->GetName(forms()->CurId), QStringLiteral("Form1"));
    select(QStringLiteral("K2"));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(log(), QStringLiteral("K2|Orders ()|;"));
    EXPECT_EQ(forms()->GetName(forms()->CurId), QStringLiteral("Orders"));
    select(QStringLiteral("K3"));
    QTest::keyClick(tree(), Qt::Key_Enter, Qt::KeypadModifier);
    // Log is not emptied between the two key presses, so the K3 entry follows the K2 entry.
    EXPECT_EQ(log(), QStringLiteral("K2|Orders ()|;K3|Help (Form1)|Form1;"));
}

TEST_F(MenuTreeDesignerTest, DesignClicksFireNothingAndRightClickOpensTheDesignerMenu)
{
    Globals::ScriptHost().engine().addCode(QStringLiteral("Log = \"\""));
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // the same coordinates.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node("K1")).center());
    EXPECT_EQ(log(), QString());

    // The menu has to be up on the press already. The release is held back until the menu has been
    // read and hidden.
    QTest::mousePress(tree()->viewport(), Qt::RightButton, {}, tree()->visualItemRect(node("K2")).center());
    QMenu *menu = window().mnpMenuDesigner;
    EXPECT_TRUE(menu->isVisible());
    QStringList attach;
    for (QAction *item : designer().mnpMenuAttachForm->actions())
        attach << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // Orders belongs to the project but is not loaded, so Form1 is the one form offered.
    EXPECT_EQ(attach, (QStringList{"&Nothing", "-", "Form1 (" + form(1)->Settings()->text("Caption") + ")"}));
    menu->hide();
    QTest::mouseRelease(tree()->viewport(), Qt::RightButton, {}, tree()->visualItemRect(node("K2")).center());

    QStringList items;
    for (QAction *item : menu->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{"&Insert", "&Append", "-", "Insert &Child", "-", "&Rename", "Change &Icon...", "-",
                                  "&Delete", "-", "&Refresh Menu", "-", "&Attach Form"}));
}

TEST_F(MenuTreeDesignerTest, InsertAppendAndInsertChildPlaceNewLabels)
{
    // Removing Topics makes Help a childless root, and the refresh brings the tree into line
    // before a node is selected.
    branches()->Delete(Variant(QStringLiteral("K4")));
    Globals::App().RefreshMenu(true);
    select(QStringLiteral("K3"));
    designer().mnpMenuInsertLabel->trigger();
    EXPECT_EQ(under({}), (QStringList{"Home/0", "Orders/0", "New Label/0", "Help/0"}));
    EXPECT_TRUE(branches()->Modified);
    // K3 is selected again rather than relying on where the insert left the selection. Insert put
    // the new label before Help; Append must put one after it.
    select(QStringLiteral("K3"));
    designer().mnpMenuAppendLabel->trigger();
    EXPECT_EQ(under({}), (QStringList{"Home/0", "Orders/0", "New Label/0", "Help/0", "New Label/0"}));

    select(QStringLiteral("K1"));
    designer().mnpMenuInsertChildLabel->trigger();
    select(QStringLiteral("K1"));
    designer().mnpMenuInsertChildLabel->trigger();
    // New children carry icon 12, whereas new roots carry 0.
    EXPECT_EQ(under(QStringLiteral("K1")), (QStringList{"New Label/12", "New Label/12"}));

    // With a child selected the new label is its sibling.
    const QString child = KeyedTree::key(node(QStringLiteral("K1"))->child(0));
    select(child);
    designer().mnpMenuAppendLabel->trigger();
    EXPECT_EQ(under(QStringLiteral("K1")).size(), 3);

    // Without a selection: a root at the end; Insert Child does nothing.
    tree()->setCurrentItem(nullptr);
    // By now there are 8 labels: three left after the deletion, two new roots and three children
    // of K1. Insert Child must leave 8, and Insert must then make 9.
    const int count = branches()->Count();
    designer().mnpMenuInsertChildLabel->trigger();
    EXPECT_EQ(branches()->Count(), count);
    designer().mnpMenuInsertLabel->trigger();
    EXPECT_EQ(under({}).last(), QStringLiteral("New Label/0"));
    EXPECT_EQ(branches()->Count(), count + 1);
}

TEST_F(MenuTreeDesignerTest, DeleteRefusesALabelWithChildren)
{
    select(QStringLiteral("K3"));
    // The expected answer is registered before the trigger, since the message box comes up while
    // the action runs.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("To delete a label it is impossible"));
    designer().mnpMenuDeleteLabel->trigger();
    EXPECT_TRUE(branches()->Has(Variant(QStringLiteral("K3"))));
    EXPECT_FALSE(branches()->Modified);

    // Topics is the only child of Help, so once it is gone the same action on K3 goes through.
    select(QStringLiteral("K4"));
    designer().mnpMenuDeleteLabel->trigger();
    select(QStringLiteral("K3"));
    designer().mnpMenuDeleteLabel->trigger();
    EXPECT_FALSE(branches()->Has(Variant(QStringLiteral("K3"))));
    EXPECT_TRUE(branches()->Modified);
    EXPECT_EQ(KeyedTree::of(tree()).find(QStringLiteral("K3")), nullptr);
}

TEST_F(MenuTreeDesignerTest, AttachFormAndNothing)
{
    // The Attach Form items must be filled before one is picked by index. Form items count from 1,
    // so entry 1 belongs to form(1).
    window().SetMenuDocs();
    select(QStringLiteral("K1"));
    designer().mnpMenuForms[1]->trigger();
    const QString caption = form(1)->Settings()->text(QStringLiteral("Caption"));
    EXPECT_EQ(label("K1")->FormKey, form(1)->Key());
    // Attaching replaces the name Home with the form's caption, while the form name in brackets
    // appears in the node's text and not in Name.
    EXPECT_EQ(label("K1")->Name, caption);
    EXPECT_EQ(node(QStringLiteral("K1"))->text(0), caption + QStringLiteral(" (Form1)"));
    EXPECT_TRUE(branches()->Modified);

    select(QStringLiteral("K1"));
    designer().mnpMenuNothingForms->trigger();
    EXPECT_EQ(label("K1")->FormKey, QString());
    // Detaching empties the name as well; the earlier Home does not come back.
    EXPECT_EQ(label("K1")->Name, QString());
    EXPECT_EQ(node(QStringLiteral("K1"))->text(0), QString());
}

// The form behind an Attach Form item was removed after the menu was filled:
// the form collection says so, the label stays as it was, the tree is rebuilt.
TEST_F(MenuTreeDesignerTest, AttachingARemovedFormFailsQuietlyAndRefreshes)
{
    ASSERT_TRUE(forms()->Create());
    // The new form is the current one, and its id is kept because the menu item has to be found by
    // it and the removal checked with it.
    const QString removedId = forms()->CurId;
    window().SetMenuDocs();
    // Stays -1 if no item carries the id, which the assertion below turns into a failure before
    // the value is used as an index.
    int item = -1;
    for (int i = 1; i < designer().mnpMenuForms.size(); ++i)
        if (designer().mnpMenuForms[i]->data().toString() == removedId)
            item = i;
    ASSERT_GT(item, 0);
    ProjectMenu::RemoveForm();
    ASSERT_FALSE(forms()->Has(Variant(removedId)));

    branches()->Modified = false;
    // This text is put on the node alone, so finding Home there at the end shows that the tree was
    // filled again from the labels.
    node(QStringLiteral("K1"))->setText(0, QStringLiteral("stale"));
    select(QStringLiteral("K1"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("not found"));
    designer().mnpMenuForms[item]->trigger();
    // Nothing pending means the expected message box did appear.
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(label("K1")->FormKey, QString());
    EXPECT_EQ(label("K1")->Name, QStringLiteral("Home"));
    EXPECT_FALSE(branches()->Modified);
    EXPECT_EQ(node(QStringLiteral("K1"))->text(0), QStringLiteral("Home"));
}

TEST_F(MenuTreeDesignerTest, RenameEditsTheBareNameAndADirectEditIsSaved)
{
    select(QStringLiteral("K3"));
    ASSERT_EQ(node(QStringLiteral("K3"))->text(0), QStringLiteral("Help (Form1)"));
    designer().mnpMenuRenameLabel->trigger();
    // Starting the rename already marks the labels as modified, before any text has been typed.
    EXPECT_TRUE(branches()->Modified);
    auto *edit = tree()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Help"));
    edit->setText(QStringLiteral("Sales"));
    QTest::keyClick(edit, Qt::Key_Return);
    // An item editor commits its text through queued events after Return, so the name can be
    // checked only once they have run. The second pass picks up work posted during the first.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(label("K3")->Name, QStringLiteral("Sales"));
    EXPECT_EQ(node(QStringLiteral("K3"))->text(0), QStringLiteral("Sales (Form1)"));

    // F2 straight on a label: the changed name counts as a change of the project.
    branches()->Modified = false;
    tree()->setFocus();
    select(QStringLiteral("K1"));
    QTest::keyClick(tree(), Qt::Key_F2);
    edit = tree()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Start"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(label("K1")->Name, QStringLiteral("Start"));
    EXPECT_TRUE(branches()->Modified);
    // Update has to write the labels to the grid first, because load builds a separate collection
    // from what the grid holds.
    branches()->Update();
    auto reread = Branches::load(*Globals::App().Grid());
    EXPECT_EQ(reread->Item(Variant(QStringLiteral("K1")))->Name, QStringLiteral("Start"));

    // No edits in run mode.
    enterRunMode();
    // True is the answer that cancels the edit.
    EXPECT_TRUE(window().MenuEvents->BeforeLabelEdit());
}

TEST_F(MenuTreeDesignerTest, ChangeIconShowsTheIconBarOverTheProfileSheet)
{
    QToolBar *icons = designer().tbIcons();
    EXPECT_TRUE(icons->isHidden());
    select(QStringLiteral("K1"));
    designer().mnpMenuChangeIcon->trigger();
    EXPECT_TRUE(icons->isVisible());
    EXPECT_EQ(icons->geometry(), window().widgetOf(window().ctrProfile)->geometry());
    // Opening the icon bar is enough to set Modified; no picture has been chosen yet.
    EXPECT_TRUE(branches()->Modified);
    EXPECT_EQ(window().findChildren<QToolBar *>(QStringLiteral("tbIcons")).size(), 1);
}

TEST_F(MenuTreeDesignerTest, APaletteButtonGivesTheSelectedLabelItsPictureAndHides)
{
    QToolBar *icons = designer().tbIcons();
    const QList<QAction *> buttons = icons->actions();
    // There is one button per picture in the list, and the check stops the test before the fixed
    // indexes below could run past the end.
    ASSERT_EQ(buttons.size(), ImageList::menuTreeIcons().count());
    EXPECT_TRUE(buttons.at(0)->icon().isNull()) << "the first button gives no picture";
    EXPECT_EQ(buttons.at(4)->icon().cacheKey(), ImageList::menuTreeIcons().icon(4).cacheKey())
        << "button 5 shows the picture it gives";

    struct Case {
        const char *name;
        const char *selected; // "" for none
        int button;
        int icon;
        bool modified;
    };
    // Buttons count from 1 and give the picture one lower, so button 5 gives 4. K1 starts with
    // icon 0, so the first button changes nothing and Modified stays false.
    const Case cases[] = {
        {"no label selected", "", 5, 0, false},
        {"first button", "K1", 1, 0, false},
        {"fifth button", "K1", 5, 4, true},
    };
    // Read before any button is pressed: a label with icon 0 shows this default picture in the
    // tree, not picture 0.
    const int defaultPicture = KeyedTree::image(node(QStringLiteral("K1")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tree()->setCurrentItem(*c.selected ? node(QString::fromLatin1(c.selected)) : nullptr);
        // A press hides the bar, so it is shown again for each case; otherwise the check for
        // hidden would prove nothing.
        icons->setVisible(true);
        branches()->Modified = false;
        buttons.at(c.button - 1)->trigger();
        EXPECT_TRUE(icons->isHidden());
        EXPECT_EQ(label(QStringLiteral("K1"))->Icon, c.icon);
        EXPECT_EQ(KeyedTree::image(node(QStringLiteral("K1"))), c.icon > 0 ? c.icon : defaultPicture);
        EXPECT_EQ(branches()->Modified, c.modified);
    }
}

TEST_F(MenuTreeDesignerTest, ARunModeLabelClickOnTheTreeShowsItsForm)
{
    enterRunMode();
    // The view has just been switched, so layout events are run before the node's rectangle is
    // read.
    QApplication::processEvents();
    // A real mouse click covers the path from the tree widget to the handler, which the tests
    // calling NodeClick directly skip. Keep is not assigned in this test, and the form opens as it
    // does with False.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node("K2")).center());
    EXPECT_EQ(forms()->GetName(forms()->CurId), QStringLiteral("Orders"));
}

} // namespace
