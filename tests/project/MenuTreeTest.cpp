/*
 * Tests the menu: a list of branches stored on a sheet of the application's workbook and shown as
 * a tree in the main window. Rows are read into the collection, edited there, written back by
 * Update, and turned into tree nodes by RefreshMenu. The collection and the tree are separate, so
 * a branch added after a refresh has no node until the next one. Setting the application's
 * branches to nothing makes the next access read the sheet again.
 */
#include "../core/ProjectFixture.h"

#include "automation/Error.h"
#include "core/AppSetting.h"
#include "core/KeyedTree.h"
#include "mainwindow/frmMain.h"
#include "project/Branches.h"
#include "ui/VbConstants.h"

#include <QTreeWidget>

using automation::Variant;

namespace {
constexpr int Sheet = Branches::SheetNumber;

class MenuTreeTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        Globals::App().Create();
        // Drops what creating the application left with the responder, so that each test starts
        // with its own prompts only.
        velmotest::responder().clear();
    }

    static sheet::F1Book &book() { return *Globals::App().Grid(); }
    // After a reset, this call is what reads the sheet, so bad rows raise their error here and not
    // in writeRows.
    static automation::Ref<Branches> menu() { return Globals::App().Branches(); }
    static KeyedTree &tree() { return KeyedTree::of(Globals::frmMain().tvDocs); }

    // Writes rows 2… of sheet 1 (ID, Name, ParentID, FormKey, Icon) and
    // makes the application read them afresh.
    static void writeRows(const QList<QStringList> &rows)
    {
        // Row 1 belongs to the headings, so entry 0 goes to row 2. A list shorter than five items
        // leaves the remaining cells empty, as value() gives an empty string past the end.
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList &r = rows[i];
            for (int col : {1, 2, 3, 4})
                book().setTextSRC(Sheet, i + 2, col, r.value(col - 1));
            // The icon skips column 5, which holds the level, and is passed as an entry, not as
            // text like the other columns.
            book().setEntrySRC(Sheet, i + 2, 6, r.value(4));
        }
        Globals::App().setBranches({});
    }

    static void setEnsureVisible(const QString &value)
    {
        Globals::App().Settings()->Item(Variant(QStringLiteral("MenuEnsureVisible")))->setValue(Variant(value));
    }

    static QStringList keysInOrder()
    {
        QStringList keys;
        // Positions count from 1, and nodeAt gives null past the last node, which ends the loop.
        for (int i = 1; QTreeWidgetItem *node = tree().nodeAt(i); ++i)
            keys << KeyedTree::key(node);
        return keys;
    }
};

// Icons are read leniently: "12abc" gives 12 and an empty cell 0. Halves go to the even neighbour,
// so 2.5 becomes 2 and 3.5 becomes 4. The row without an ID ends the list, so E is not read and
// the count is 4.
TEST_F(MenuTreeTest, ReadsSheetUpToTheFirstEmptyIdWithIconNumbers)
{
    writeRows({{"A", "Alpha", "", "F1", "12abc"}, {"B", "Beta", "A", "", ""}, {"C", "Gamma", "A", "", "2.5"},
               {"D", "Delta", "", "", "3.5"}, {"", "", "", "", ""}, {"E", "After gap", "", "", ""}});
    auto branches = menu();
    ASSERT_EQ(branches->Count(), 4);
    EXPECT_EQ(branches->at(1)->Icon, 12);
    EXPECT_EQ(branches->at(1)->FormKey, "F1");
    EXPECT_EQ(branches->at(2)->Icon, 0);
    EXPECT_EQ(branches->at(2)->ParentID, "A");
    EXPECT_EQ(branches->at(3)->Icon, 2);
    EXPECT_EQ(branches->at(4)->Icon, 4);
    EXPECT_FALSE(branches->Modified);
}

// IDs are compared without case, so "A" and "a" collide. The last, valid rows show that a failed
// creation leaves no partial collection behind: the next access reads the sheet anew and finds
// both.
TEST_F(MenuTreeTest, RepeatedIdOrHugeIconFailsTheCreationAndLeavesNothing)
{
    writeRows({{"A", "x", "", "", ""}, {"a", "y", "", "", ""}});
    EXPECT_THROW(menu(), automation::Error);
    writeRows({{"A", "x", "", "", "40000"}, {"B", "y", "", "", ""}});
    EXPECT_THROW(menu(), automation::Error);
    writeRows({{"A", "x", "", "", "7"}, {"B", "y", "", "", ""}});
    EXPECT_EQ(menu()->Count(), 2);
}

TEST_F(MenuTreeTest, AddInsertAppendAndLookUps)
{
    auto branches = menu();
    // Adding, inserting and appending don't set Modified, as the check below shows. Only the
    // deletion at the end of this test does, and only when it finds its item.
    branches->Modified = false;
    branches->Add("A", "Alpha");
    branches->Add("C", "Gamma", "A", "F7", 3);
    // Insert places the new item before the named one and Append after it. The list grows from A,
    // C to A, B, C and then to A, D, B, C.
    branches->Insert("B", "c", "Beta");
    branches->Append("D", "a", "alpha");
    EXPECT_EQ(branches->at(1)->ID, "A");
    EXPECT_EQ(branches->at(2)->ID, "D");
    EXPECT_EQ(branches->at(3)->ID, "B");
    EXPECT_EQ(branches->at(4)->ID, "C");
    EXPECT_EQ(branches->at(4)->Icon, 3);
    EXPECT_FALSE(branches->Modified);

    // A repeated ID and an unknown neighbour both raise an error before the list changes, so the
    // count stays at 4.
    EXPECT_THROW(branches->Add("b"), automation::Error);
    EXPECT_THROW(branches->Insert("X", "nope"), automation::Error);
    EXPECT_EQ(branches->Count(), 4);

    EXPECT_EQ(branches->Item(Variant(int32_t(2)))->ID, "D");
    // Both A and D match this name when case is ignored; the first in list order wins.
    EXPECT_EQ(branches->IDbyName("ALPHA"), "A");
    EXPECT_EQ(branches->IDbyFormKey("f7"), "C");
    EXPECT_EQ(branches->IDbyFormKey(""), "A");
    EXPECT_TRUE(branches->Has(Variant(QStringLiteral("d"))));
    // A string is taken as an ID even when it looks like a number, so "2" is not the second
    // position.
    EXPECT_FALSE(branches->Has(Variant(QStringLiteral("2"))));

    velmotest::responder().expectMsgBox(ui::vbOK, "MenuItem 'zz' not found");
    EXPECT_FALSE(branches->Item(Variant(QStringLiteral("zz"))));
    velmotest::responder().expectMsgBox(ui::vbOK, "MenuItem 'zz' not found");
    branches->Delete(Variant(QStringLiteral("zz")));
    EXPECT_FALSE(branches->Modified);
    branches->Delete(Variant(QStringLiteral("a")));
    EXPECT_TRUE(branches->Modified);
    EXPECT_EQ(branches->Count(), 3);
}

TEST_F(MenuTreeTest, UpdateWritesTheSheetAndReadsBackAfterDeletes)
{
    auto branches = menu();
    branches->Add("A", "Alpha", "", "F1", 5);
    branches->Add("B", "Beta", "A");
    branches->Add("C", "Gamma", "A", "", 0);
    branches->at(3)->IconFile = "g.ico";
    branches->Update();
    // The second Update writes A and C to rows 2 and 3. Row 4, where C stood, loses its ID, and
    // that alone ends the list on the next reading, whatever the other columns still hold.
    branches->Delete(Variant(QStringLiteral("B")));
    branches->Update();
    EXPECT_FALSE(branches->Modified);
    EXPECT_EQ(book().Sheet(), 4);
    const QStringList header{"ID", "Name", "ParentID", "FormKey", "Level", "Icon", "IconFile"};
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(book().TextSRC(Sheet, 1, col), header[col - 1]) << col;
    EXPECT_EQ(book().TextSRC(Sheet, 4, 1), "");
    EXPECT_EQ(book().TextSRC(Sheet, 4, 7), "g.ico"); // below the list, columns 3… keep their old text

    Globals::App().setBranches({});
    auto again = menu();
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->at(1)->Icon, 5);
    EXPECT_EQ(again->at(1)->FormKey, "F1");
    EXPECT_EQ(again->at(2)->ID, "C");
    EXPECT_EQ(again->at(2)->IconFile, "g.ico");
}

// Roots are placed first, then the remaining branches in list order, each only if its parent is
// already in the tree. C1 can therefore stand before its root R2, while G comes before C2 and is
// lost, and H with it.
TEST_F(MenuTreeTest, TwoPassTreeLeavesOutLateGrandchildrenAndOrphans)
{
    auto branches = menu();
    branches->Add("G", "Grandchild", "C2");    // stands before its parent: left out
    branches->Add("H", "Under G", "G");        // and so is what stands under it
    branches->Add("C1", "Child", "R2");        // a child of a root is shown wherever it stands
    branches->Add("R1", "Root one");
    branches->Add("C2", "Child two", "R1", "", 7);
    branches->Add("O", "Orphan", "nothing");
    branches->Add("R2", "Root two", "", "", 7);
    Globals::App().RefreshMenu(false);

    EXPECT_EQ(keysInOrder(), (QStringList{"R1", "C2", "R2", "C1"}));
    // R1 and C1 have no icon of their own and get the default images, 12 for a root and 10 for a
    // child. The others show their icon 7.
    EXPECT_EQ(KeyedTree::image(tree().node("R1")), 12);
    EXPECT_EQ(KeyedTree::image(tree().node("R2")), 7);
    EXPECT_EQ(KeyedTree::image(tree().node("C1")), 10);
    EXPECT_EQ(KeyedTree::image(tree().node("C2")), 7);
    // The default "1" opens every node and selects none.
    EXPECT_TRUE(tree().node("R1")->isExpanded());
    EXPECT_EQ(Globals::frmMain().tvDocs->currentItem(), nullptr);
}

TEST_F(MenuTreeTest, EnsureVisibleZeroCollapsesAndSelectsTheFirstRoot)
{
    auto branches = menu();
    branches->Add("R1", "Root one");
    branches->Add("C1", "Child", "R1");
    branches->Add("R2", "Root two");
    branches->Add("C2", "Child", "R2");
    // The setting is read while the tree is rebuilt, so it must be changed before RefreshMenu.
    setEnsureVisible("0");
    Globals::App().RefreshMenu(false);
    EXPECT_EQ(Globals::frmMain().tvDocs->currentItem(), tree().node("R1"));
    EXPECT_FALSE(tree().node("R1")->isExpanded());
    EXPECT_FALSE(tree().node("R2")->isExpanded());
}

TEST_F(MenuTreeTest, LinksShowTheFormNameOrNothingBetweenParentheses)
{
    auto forms = Globals::App().Forms();
    ASSERT_TRUE(forms->Create());
    // A new form goes to the end of the collection, so the count is its position.
    auto form = forms->Item(Variant(int32_t(forms->Count())));
    auto branches = menu();
    branches->Add("A", "Orders", "", form->Key());
    branches->Add("B", "Lost", "", "no such key");
    Globals::App().RefreshMenu(true);
    EXPECT_EQ(tree().node("A")->text(0), "Orders (" + form->Name() + ")");
    EXPECT_EQ(tree().node("B")->text(0), "Lost ()");
    Globals::App().RefreshMenu(false);
    EXPECT_EQ(tree().node("A")->text(0), "Orders");
}

// HasBranch asks the collection, by ID or by position from 1, and ignores case. HasChild compares
// the parent's ID exactly, so "ROOT" has no children although the branch is found.
TEST_F(MenuTreeTest, HasBranchIgnoresCaseHasChildDoesNot)
{
    auto branches = menu();
    branches->Add("Root");
    branches->Add("K", "", "Root");
    branches->Add("L");
    clsApp &app = Globals::App();
    EXPECT_TRUE(app.HasBranch(Variant(QStringLiteral("ROOT"))));
    EXPECT_TRUE(app.HasBranch(Variant(int32_t(3))));
    EXPECT_FALSE(app.HasBranch(Variant(int32_t(4))));
    EXPECT_TRUE(app.HasChild(Variant(QStringLiteral("Root"))));
    EXPECT_FALSE(app.HasChild(Variant(QStringLiteral("ROOT"))));
}

TEST_F(MenuTreeTest, SetPromptSelectsTheNodeOrRaises)
{
    auto branches = menu();
    branches->Add("A", "Alpha");
    Globals::App().RefreshMenu(false);
    // B joins the collection after the tree was built, so it has no node to select and SetPrompt
    // raises an error.
    branches->Add("B", "Beta");
    branches->at(1)->SetPrompt();
    EXPECT_EQ(Globals::frmMain().tvDocs->currentItem(), tree().node("A"));
    EXPECT_THROW(branches->at(2)->SetPrompt(), automation::Error);
}
} // namespace
