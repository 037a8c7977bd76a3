/*
 * Builds the explorer tree from hand-made models and compares it node by node with the tree
 * expected, then tests the keyed tree beneath it. A model goes into ProjectExplorer::build, which
 * fills the KeyedTree that belongs to a QTreeWidget; nodes() then reads the widget back as a flat
 * list, parents before children. The cases cover the design, code and one-file views, clashing
 * keys, missing files and the size suffix. The KeyedTree tests need no model: they check lookup by
 * key, scrolling while hidden, the data roles, batched roots and the order of sorted children.
 */
#include "core/ExplorerModel.h"
#include "core/ImageList.h"
#include "core/KeyedTree.h"
#include "mainwindow/ProjectExplorer.h"

#include "automation/Error.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>

namespace {
using View = ExplorerModel::View;

// One node as the handlers read it: parent key, key, text, tag, image, bold.
struct Node {
    // The parent is held by its key, which is empty for a top-level node, so a flat list still
    // fixes the shape of the whole tree.
    QString parent, key, text, tag;
    int image;
    bool bold = false;
    // Compares every member, so a wrong image or a missing bold fails a test just as a wrong text
    // does.
    bool operator==(const Node &) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, where a Node would
// otherwise show as raw bytes.
void PrintTo(const Node &n, std::ostream *os)
{
    *os << qPrintable(n.parent + " > " + n.key + " | " + n.text + " | " + n.tag + " | " + QString::number(n.image)
                      + (n.bold ? " bold" : ""));
}

class ProjectExplorerTest : public ::testing::Test {
protected:
    // Reads the widget and not the model, so order and nesting are those the user gets. Nodes
    // under collapsed parents are listed too.
    QList<Node> nodes()
    {
        QList<Node> list;
        // The iterator goes depth first: a node, then its children, then its next sibling. The
        // expected lists are written in that order.
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) {
            QTreeWidgetItem *item = *it;
            list.append({item->parent() ? KeyedTree::key(item->parent()) : QString(), KeyedTree::key(item),
                         item->text(0), KeyedTree::tag(item), KeyedTree::image(item), KeyedTree::bold(item)});
        }
        return list;
    }

    // The sample has its entries out of order on purpose: Orders before Cust, Tools before Broken,
    // and the fields and objects unsorted, so the sorting shows in the result.
    static ExplorerModel project()
    {
        ExplorerModel m;
        m.projectText = "Shop (shop.vmp)";
        // The empty procedure name at the end must give no node.
        ExplorerModel::Form orders{"Orders", "orders.vmf", "orders.vms", {}, {}, {"Sub Form_Load", "Function Total", ""}};
        orders.fields = {{"fldName", 1, 1, 2, 1}, {"fldLines", 10, 1, 2, 1}, {"fldGrid", 5, 1, 1, 1}};
        // The first number is the ID and the second picks the image: 7 gives 143, 9 gives 141, 10
        // gives 142. Objects with 5 are keyed by ID, so "Chart 3" becomes "Orders.Chart.3" with
        // the text "chChart".
        orders.objects = {{3, 5, "Chart 3"}, {4, 7, "btnButton1"}, {9, 5, "Chart 9"}, {5, 9, "chkCheckBox1"},
                          {6, 10, "lstListBox1"}, {7, 11, "thing"}, {8, 2, "oval"}};
        // A leading "?" marks an error text in place of a procedure. The node drops the mark from
        // its label and is keyed "?Error".
        ExplorerModel::Form lib{"Cust", "cust.vmf", "cust.vms", {}, {}, {"?Expected end of statement in Line 12"}};
        m.forms = {orders, lib};
        m.modules = {{"Tools", "tools.vmm", {"Sub Helper"}}, {"Broken", "broken.vmm", {"?Syntax error in Line 12"}}};
        m.references = {{"Base", "base.vml"}};
        m.selectKey = "Orders.fldLines";
        return m;
    }

    QTreeWidget widget;
    // Must stay below widget: members are initialised in the order declared, and KeyedTree::of
    // needs the widget to exist.
    KeyedTree &tree = KeyedTree::of(&widget);
};

TEST_F(ProjectExplorerTest, DesignViewNodes)
{
    ExplorerModel m = project();
    ProjectExplorer::build(tree, m);
    // The model holds two modules, but listModules is not set, so no Modules folder is expected.
    // The two charts share a text and stay in the order given. A reference carries its file name
    // as its tag.
    const QList<Node> expected{
        {"", "Project", "Shop (shop.vmp)", "Project", 138},
        {"Project", "Forms", "Forms", "Forms", 92},
        {"Forms", "Cust", "Cust (cust.vmf)", "Form", 145},
        {"Forms", "Orders", "Orders (orders.vmf)", "Form", 145},
        // sorted by text, letter case aside
        {"Orders", "Orders.btnButton1", "btnButton1", "Obj", 143},
        {"Orders", "Orders.Chart.3", "chChart", "Obj", 111},
        {"Orders", "Orders.Chart.9", "chChart", "Obj", 111},
        {"Orders", "Orders.chkCheckBox1", "chkCheckBox1", "Obj", 141},
        {"Orders", "Orders.fldGrid", "fldGrid (5,1)", "Field", 86},
        {"Orders", "Orders.fldLines", "fldLines (10,1,2,1)", "Field", 86},
        {"Orders", "Orders.fldName", "fldName", "Field", 86},
        {"Orders", "Orders.lstListBox1", "lstListBox1", "Obj", 142},
        {"Orders", "Orders.oval", "oval", "Obj", 0},
        {"Orders", "Orders.thing", "thing", "Obj", 156},
        {"Project", "References", "References", "References", 92},
        {"References", "Base", "Base (base.vml)", "base.vml", 140},
    };
    EXPECT_EQ(nodes(), expected);
    // The selected node is current although its form stays collapsed: selecting it must not open
    // the form.
    EXPECT_EQ(widget.currentItem(), tree.find("Orders.fldLines"));
    EXPECT_FALSE(tree.find("Orders")->isExpanded()); // forms start collapsed
    EXPECT_TRUE(tree.find("Project")->isExpanded());
}

TEST_F(ProjectExplorerTest, CodeViewNodesWithModules)
{
    ExplorerModel m = project();
    m.view = View::Code;
    m.listModules = true;
    m.selectKey = "Tools";
    ProjectExplorer::build(tree, m);
    // Forms now show their script file, and procedures take the place of fields and objects. The
    // key keeps "Sub Form_Load" while the label drops the keyword. Under a module the tags end in
    // "Lib", so the handlers can tell its procedures and errors from a form's.
    const QList<Node> expected{
        {"", "Project", "Shop (shop.vmp)", "Project", 138},
        {"Project", "Forms", "Forms", "Forms", 92},
        {"Forms", "Cust", "Cust (cust.vms)", "Form", 146},
        {"Cust", "Cust.?Error", "Expected end of statement in Line 12", "Error", 59},
        {"Forms", "Orders", "Orders (orders.vms)", "Form", 146},
        {"Orders", "Orders.Sub Form_Load", "Form_Load", "Procedure", 129, true},
        {"Orders", "Orders.Function Total", "Total", "Procedure", 129, true},
        {"Project", "Modules", "Modules", "Modules", 92},
        {"Modules", "Broken", "Broken (broken.vmm)", "Module", 146},
        {"Broken", "Broken.?Error", "Syntax error in Line 12", "ErrorLib", 59},
        {"Modules", "Tools", "Tools (tools.vmm)", "Module", 146},
        {"Tools", "Tools.Sub Helper", "Helper", "ProcedureLib", 129, true},
        {"Project", "References", "References", "References", 92},
        {"References", "Base", "Base (base.vml)", "base.vml", 140},
    };
    EXPECT_EQ(nodes(), expected);
    EXPECT_EQ(widget.currentItem(), tree.find("Tools"));
}

TEST_F(ProjectExplorerTest, OneFileView)
{
    ExplorerModel m;
    m.view = View::OneFile;
    // The word before the file name follows its ending: "Tools.VMA" gives AddIn, and "x.vbs" below
    // gives VBScript.
    m.editorFileName = "Tools.VMA";
    m.editorProcedures = {"Sub b", "Function a", ""};
    // This view has no such node. A key that is not found leaves nothing current and is no error.
    m.selectKey = "Orders";
    ProjectExplorer::build(tree, m);
    const QList<Node> expected{
        {"", "File", "AddIn (Tools.VMA)", "File", 30},
        {"File", "File.Function a", "a", "ProcedureScript", 129, true},
        {"File", "File.Sub b", "b", "ProcedureScript", 129, true},
    };
    EXPECT_EQ(nodes(), expected);
    EXPECT_EQ(widget.currentItem(), nullptr);

    m.editorFileName = "x.vbs";
    m.editorProcedures = {"?Bad in Line 3"};
    // A second build on the same tree replaces the first: neither the old procedures nor the old
    // file name may remain.
    ProjectExplorer::build(tree, m);
    EXPECT_EQ(nodes(), (QList<Node>{{"", "File", "VBScript (x.vbs)", "File", 30},
                                    {"File", "File.?Error", "Bad in Line 3", "ErrorScript", 59}}));
}

TEST_F(ProjectExplorerTest, EmptyProjectAndClashingKeys)
{
    ExplorerModel m;
    m.projectText = "P ()";
    ProjectExplorer::build(tree, m);
    // The Forms folder is there even with no forms, while Modules and References appear just when
    // they have something to hold.
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138}, {"Project", "Forms", "Forms", "Forms", 92}}));

    // A form named "Forms" and a field named like an object are left out with
    // what stands under them; every other node keeps its own place and image.
    m.forms = {{"Forms", "f.vmf", "f.vms", {{"fld"}}, {}, {}},
               {"A", "a.vmf", "a.vms", {{"btn"}}, {{1, 7, "btn"}, {2, 9, "chk"}}, {}}};
    ProjectExplorer::build(tree, m);
    // The form "Forms" clashes with the folder's key. In A the field btn takes the key "A.btn"
    // first, so the object btn is dropped, and chk after it keeps its own image 141.
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138},
                                    {"Project", "Forms", "Forms", "Forms", 92},
                                    {"Forms", "A", "A (a.vmf)", "Form", 145},
                                    {"A", "A.btn", "btn", "Field", 86},
                                    {"A", "A.chk", "chk", "Obj", 141}}));
}

TEST_F(ProjectExplorerTest, FormsNamedLikeAFolderKeepTheFolderAndItsItemsOut)
{
    ExplorerModel m;
    m.projectText = "P ()";
    m.listModules = true;
    // Forms and folders share one set of keys. The forms are added first, so they hold "Modules"
    // and "References" when the folders are due.
    m.forms = {{"Modules", "m.vmf", "m.vms", {}, {}, {}}, {"References", "r.vmf", "r.vms", {}, {}, {}}};
    m.modules = {{"Tools", "tools.vmm", {"Sub Helper"}}};
    m.references = {{"Base", "base.vml"}};
    ProjectExplorer::build(tree, m);
    // Tools and Base must not end up under the forms that hold their folders' keys, so they are
    // left out along with the folders.
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138},
                                    {"Project", "Forms", "Forms", "Forms", 92},
                                    {"Forms", "Modules", "Modules (m.vmf)", "Form", 145},
                                    {"Forms", "References", "References (r.vmf)", "Form", 145}}));
}

TEST_F(ProjectExplorerTest, AKeyTwiceKeepsItsFirstEntryWhereverItsTextSorts)
{
    // The field comes first in the lists; the object's text sorts before it.
    ExplorerModel m;
    m.projectText = "P ()";
    // The field's label is "x (5,1)" and the object's is "x", which would sort first. The field
    // still wins, as the key goes by the order in the lists and not by the sorted order.
    m.forms = {{"A", "a.vmf", "a.vms", {{"x", 5, 1, 1, 1}, {"b"}}, {{1, 7, "x"}, {2, 9, "B"}}, {}}};
    ProjectExplorer::build(tree, m);
    // Keys heed letter case, so "A.b" and "A.B" both stay. Their texts sort as equal, which leaves
    // the field, added first, in front.
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138},
                                    {"Project", "Forms", "Forms", "Forms", 92},
                                    {"Forms", "A", "A (a.vmf)", "Form", 145},
                                    {"A", "A.b", "b", "Field", 86},
                                    {"A", "A.B", "B", "Obj", 141},
                                    {"A", "A.x", "x (5,1)", "Field", 86}}));
}

TEST_F(ProjectExplorerTest, MissingFormsAndModulesAreGreyedWithTheErrorImage)
{
    ExplorerModel m;
    m.projectText = "P (p.vmp)";
    m.listModules = true;
    // Given a field and a procedure that must not show: a missing form has no children in either
    // view.
    ExplorerModel::Form gone{"Gone", "gone.vmf", "gone.vms", {{"fld"}}, {}, {"Sub X"}};
    gone.missing = true;
    m.forms = {gone};
    m.modules = {{"Lost", "lost.vmm", {}, true}};
    // One tree is built twice, so the grey text and the tooltip have to be right after a rebuild
    // as well.
    for (View view : {View::Design, View::Code}) {
        m.view = view;
        ProjectExplorer::build(tree, m);
        // The file reported as missing is the one the view shows, so label and tooltip both change
        // from gone.vmf to gone.vms.
        const QString formFile = view == View::Design ? "gone.vmf" : "gone.vms";
        EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P (p.vmp)", "Project", 138},
                                        {"Project", "Forms", "Forms", "Forms", 92},
                                        {"Forms", "Gone", "Gone (" + formFile + ")", "Missing", 59},
                                        {"Project", "Modules", "Modules", "Modules", 92},
                                        {"Modules", "Lost", "Lost (lost.vmm)", "Missing", 59}}));
        QTreeWidgetItem *form = tree.find("Gone");
        EXPECT_EQ(form->toolTip(0), "File '" + formFile + "' not found");
        EXPECT_EQ(tree.find("Lost")->toolTip(0), "File 'lost.vmm' not found");
        // Compared with a normal node instead of a fixed colour, so the test does not depend on
        // the palette.
        EXPECT_NE(form->foreground(0).color(), tree.find("Forms")->foreground(0).color());
    }
}

// A first pair of 1,1 gives no suffix, even when the second pair is 2,1. Otherwise a second pair
// of 1,1 is left off, so 5,1,1,1 gives (5,1), and any other pair is written out, as in (1,3,1,4).
TEST(ProjectExplorerSize, SuffixRules)
{
    struct Case {
        ExplorerModel::Field field;
        const char *suffix;
    } cases[] = {
        {{"f", 1, 1, 1, 1}, ""},
        {{"f", 1, 1, 2, 1}, ""},
        {{"f", 5, 1, 1, 1}, " (5,1)"},
        {{"f", 10, 1, 2, 1}, " (10,1,2,1)"},
        {{"f", 1, 3, 1, 4}, " (1,3,1,4)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProjectExplorer::sizeSuffix(c.field), c.suffix);
}

TEST(KeyedTreeTest, KeysRelativesAndPlaces)
{
    QTreeWidget widget;
    KeyedTree &tree = KeyedTree::of(&widget);
    // Asking twice for the same widget gives the same tree, so callers need not pass the KeyedTree
    // around.
    EXPECT_EQ(&KeyedTree::of(&widget), &tree);
    tree.add({}, "a", "A");
    tree.add("a", "b", "B", 4);
    // A key already used and a parent that does not exist both throw, and so does node() for an
    // unknown key. find() returns null instead, for callers that expect a miss.
    EXPECT_THROW(tree.add({}, "a", "again"), automation::Error);
    EXPECT_THROW(tree.add("none", "c", "C"), automation::Error);
    EXPECT_THROW(tree.node("c"), automation::Error);
    // Places count from 1: "a" is 1 and "b" is 2.
    EXPECT_EQ(tree.nodeAt(2), tree.node("b"));
    EXPECT_EQ(KeyedTree::image(tree.node("b")), 4);
    // Clearing must free the keys as well as the nodes, or adding "a" again would throw.
    tree.clear();
    EXPECT_EQ(tree.find("a"), nullptr);
    tree.add({}, "a", "A again");
    // Under a node already at hand.
    QTreeWidgetItem *c = tree.addUnder(tree.node("a"), "c", "C");
    EXPECT_EQ(c->parent(), tree.node("a"));
    // Keys are unique in the whole tree, not just among siblings. The refused node must leave
    // nothing behind, so the count stays at 2.
    EXPECT_THROW(tree.addUnder(c, "c", "again"), automation::Error);
    EXPECT_EQ(tree.count(), 2);
}

// A hidden tree expands at once but scrolls only when shown, in the order
// asked, passing over nodes removed meanwhile; a shown tree scrolls at once.
TEST(KeyedTreeTest, HiddenTreeScrollsWhenShown)
{
    QTreeWidget widget;
    // Too low for a hundred rows, so a node far down can be seen only if the tree has scrolled.
    widget.resize(200, 120);
    KeyedTree &tree = KeyedTree::of(&widget);
    QTreeWidgetItem *folder = tree.add({}, "folder", "Folder");
    for (int i = 0; i < 100; ++i)
        tree.add("folder", QStringLiteral("n%1").arg(i), QStringLiteral("Node %1").arg(i));
    tree.add({}, "gone", "Gone");
    // Two requests wait while the tree is hidden. Their nodes are removed below, so showing the
    // widget must not touch either of them.
    tree.ensureVisible(tree.node("n80"));
    tree.ensureVisible(tree.node("gone"));
    EXPECT_TRUE(folder->isExpanded());
    // The folder is already open, but the scroll bar has not moved.
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    tree.clear();
    // The same keys are used again for new nodes, now at top level, so a waiting request must not
    // be tied to the old node.
    for (int i = 0; i < 100; ++i)
        tree.add({}, QStringLiteral("n%1").arg(i), QStringLiteral("Node %1").arg(i));
    tree.ensureVisible(tree.node("n60"));
    widget.show();
    // The whole row has to be inside the viewport; one cut off at the edge does not count.
    const auto shown = [&](const char *key) {
        return widget.viewport()->rect().contains(widget.visualItemRect(tree.node(key)));
    };
    EXPECT_TRUE(shown("n60"));
    tree.ensureVisible(tree.node("n5"));
    EXPECT_TRUE(shown("n5"));
}

// A keyed node answers for its roles as a plain item given the same values
// does, and tells the view of a change once.
TEST(KeyedTreeTest, NodesReadLikePlainItems)
{
    QTreeWidget widget;
    KeyedTree &tree = KeyedTree::of(&widget);
    tree.setImageList(&ImageList::toolbarIcons());
    QTreeWidgetItem *keyed = tree.add(QString(), "k", "Text", 3, "Tag");
    QTreeWidgetItem *untagged = tree.add(QString(), "u", "Plain");
    // Makes the item to compare with, using just Qt's own storage. The tag role is set only for a
    // tag that is not empty, so a keyed node without one must answer with an invalid value.
    auto plain = [](const QString &key, const QString &text, const QString &tag, int image, const QIcon &icon) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, KeyedTree::KeyRole, key);
        if (!tag.isEmpty())
            item->setData(0, KeyedTree::TagRole, tag);
        item->setData(0, KeyedTree::ImageRole, image);
        item->setIcon(0, icon);
        return std::unique_ptr<QTreeWidgetItem>(item);
    };
    // Validity is checked apart from the value, so a role that was never set cannot pass for one
    // that holds an empty value.
    const auto same = [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        EXPECT_EQ(a->flags(), b->flags());
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), KeyedTree::KeyRole, KeyedTree::TagRole,
                         KeyedTree::ImageRole, KeyedTree::SortedRole, int(Qt::ToolTipRole)}) {
            EXPECT_EQ(a->data(0, role), b->data(0, role)) << "role " << role;
            EXPECT_EQ(a->data(0, role).isValid(), b->data(0, role).isValid()) << "role " << role;
        }
        // QIcon has no comparison of its own; equal cache keys mean the same icon.
        const QVariant ia = a->data(0, Qt::DecorationRole), ib = b->data(0, Qt::DecorationRole);
        EXPECT_EQ(ia.isValid(), ib.isValid());
        EXPECT_EQ(ia.value<QIcon>().cacheKey(), ib.value<QIcon>().cacheKey());
        // The key belongs to column 0. Asked for column 1, a keyed node must have none, as the
        // plain one.
        EXPECT_EQ(a->data(1, KeyedTree::KeyRole).isValid(), b->data(1, KeyedTree::KeyRole).isValid());
    };
    same(keyed, plain("k", "Text", "Tag", 3, ImageList::toolbarIcons().icon(3)).get());
    same(untagged, plain("u", "Plain", {}, 0, QIcon()).get());

    int changes = 0;
    // Counts the changes of this one node, so signals for others do not disturb the result.
    QObject::connect(&widget, &QTreeWidget::itemChanged, [&](QTreeWidgetItem *item) { changes += item == keyed; });
    KeyedTree::setTag(keyed, "Other");
    // The same tag again is no change and must send no signal, hence one in all.
    KeyedTree::setTag(keyed, "Other");
    EXPECT_EQ(changes, 1);
    tree.setImage(keyed, 5);
    EXPECT_EQ(KeyedTree::image(keyed), 5);
    EXPECT_EQ(keyed->icon(0).cacheKey(), ImageList::toolbarIcons().icon(5).cacheKey());
    // The node stays the same object and is found under the new key, so pointers to it remain
    // good.
    tree.rekey(keyed, "k2");
    EXPECT_EQ(tree.find("k2"), keyed);
    // A role that KeyedTree does not handle itself must still be stored and read back as usual.
    keyed->setData(0, Qt::ToolTipRole, "tip");
    EXPECT_EQ(keyed->toolTip(0), "tip");
    auto expected = plain("k2", "Text", "Other", 5, ImageList::toolbarIcons().icon(5));
    expected->setData(0, Qt::ToolTipRole, "tip");
    same(keyed, expected.get());
}

TEST(KeyedTreeTest, BatchedRootsJoinTheTreeTogetherInOrder)
{
    QTreeWidget widget;
    KeyedTree &tree = KeyedTree::of(&widget);
    tree.add(QString(), "first", "First");
    {
        // Top-level nodes added from here on are held back until this object goes out of scope.
        KeyedTree::Batch outer(tree);
        tree.add(QString(), "b", "B");
        tree.add("b", "b1", "B1");
        {
            // The end of the inner batch must not release anything while the outer one lasts.
            KeyedTree::Batch inner(tree);
            tree.add(QString(), "a", "A");
        }
        tree.add("first", "f1", "F1");
        // Found by key, not yet in the tree's own listing.
        EXPECT_NE(tree.find("a"), nullptr);
        // Just "first" is in the widget, while the count has all five: first, b, b1, a and f1. A
        // key held back is already taken, so adding "a" again throws.
        EXPECT_EQ(widget.topLevelItemCount(), 1);
        EXPECT_EQ(tree.count(), 5);
        EXPECT_THROW(tree.add(QString(), "a", "again"), automation::Error);
    }
    ASSERT_EQ(widget.topLevelItemCount(), 3);
    // The roots come in by the order they were added, b before a, although a belonged to the inner
    // batch.
    EXPECT_EQ(widget.topLevelItem(1), tree.node("b"));
    EXPECT_EQ(widget.topLevelItem(2), tree.node("a"));
    EXPECT_EQ(tree.node("b1")->parent(), tree.node("b"));
    EXPECT_EQ(tree.node("f1")->parent(), tree.node("first"));
    // Places follow the tree from top to bottom and not the order of adding: first, f1, b, b1, a.
    // So 4 is b1, where the order of adding would give a.
    EXPECT_EQ(tree.nodeAt(4), tree.node("b1"));

    // Cleared while held: the waiting roots go too.
    {
        KeyedTree::Batch batch(tree);
        tree.add(QString(), "c", "C");
        // The batch ends after this and must not bring back "c", which was waiting when the tree
        // was cleared.
        tree.clear();
    }
    EXPECT_EQ(widget.topLevelItemCount(), 0);
    EXPECT_EQ(tree.count(), 0);
}

// Sorted children: by text without regard to case, equal texts in the order
// added, whether sorted after the fact or inserted one by one.
TEST(KeyedTreeTest, SortedChildrenKeepEqualTextsInTheirOrder)
{
    QTreeWidget widget;
    KeyedTree &tree = KeyedTree::of(&widget);
    tree.add(QString(), "late", "Late");
    tree.add(QString(), "early", "Early");
    // Sorting a node that has no children must do no harm.
    tree.setSorted(tree.add(QString(), "none", "None"));
    const QStringList texts{"b", "A", "\u00e9", "a2", "a", "B", "\u00c9", "a10"};
    for (int i = 0; i < texts.size(); ++i) {
        tree.add("late", "l" + QString::number(i), texts[i]);
        // "early" is sorted from its first child on, so each later one is inserted at its place.
        // "late" gets all its children first and is sorted once at the end.
        if (i == 0)
            tree.setSorted(tree.node("early"));
        tree.add("early", "e" + QString::number(i), texts[i]);
    }
    tree.setSorted(tree.node("late"));
    // Equal but for case, "A" was added before "a" and "b" before "B", and they stay so. Digits go
    // character by character, which puts a10 before a2.
    const QStringList expected{"A", "a", "a10", "a2", "b", "B", "\u00e9", "\u00c9"};
    for (const char *key : {"late", "early"}) {
        QStringList order;
        for (int i = 0; i < tree.node(key)->childCount(); ++i)
            order << tree.node(key)->child(i)->text(0);
        EXPECT_EQ(order, expected) << key;
    }
    // Sorting again keeps the order.
    QTreeWidgetItem *second = tree.node("late")->child(1);
    // The second child is the "a" that equals its neighbour "A", so a sort that swaps equal texts
    // would be noticed.
    tree.setSorted(tree.node("late"));
    EXPECT_EQ(tree.node("late")->child(1), second);
}

TEST(KeyedTreeTest, TextOrderIsQtsOrderWithoutRegardToCase)
{
    // Picked for the places where a quick comparison could go wrong: the empty text, the signs
    // between "Z" and "a", prefixes, letters beyond ASCII, the three sigmas, and characters that
    // take two UTF-16 units.
    const QStringList texts{"", "a", "A", "ab", "aB", "b", "Z", "[", "_", "`", "{", "a1", "a10", "\u00e4", "\u00c4b",
                            "a\u00e4", "A\u00c4", "\u00df", "ss", "\u0130", "i", "\u03a3", "\u03c3", "\u03c2",
                            QString::fromUtf16(u"\U0001D400"), QString::fromUtf16(u"\U0001D41A"), "\uffff"};
    // Just the sign of a comparison has a meaning; the two functions may return different sizes.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Each text meets each other one in both orders, and itself, so a result that does not turn
    // round with its arguments fails as well.
    for (const QString &a : texts)
        for (const QString &b : texts)
            EXPECT_EQ(sign(KeyedTree::compareTexts(a, b)), sign(QString::compare(a, b, Qt::CaseInsensitive)))
                << qPrintable(a) << " / " << qPrintable(b);
}
} // namespace
