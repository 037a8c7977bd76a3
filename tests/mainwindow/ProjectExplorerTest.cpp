#include "core/ExplorerModel.h"
#include "core/KeyedTree.h"
#include "mainwindow/ProjectExplorer.h"

#include "automation/Error.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {
using View = ExplorerModel::View;

// One node as the handlers read it: parent key, key, text, tag, image, bold.
struct Node {
    QString parent, key, text, tag;
    int image;
    bool bold = false;
    bool operator==(const Node &) const = default;
};

void PrintTo(const Node &n, std::ostream *os)
{
    *os << qPrintable(n.parent + " > " + n.key + " | " + n.text + " | " + n.tag + " | " + QString::number(n.image)
                      + (n.bold ? " bold" : ""));
}

class ProjectExplorerTest : public ::testing::Test {
protected:
    QList<Node> nodes()
    {
        QList<Node> list;
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) {
            QTreeWidgetItem *item = *it;
            list.append({item->parent() ? KeyedTree::key(item->parent()) : QString(), KeyedTree::key(item),
                         item->text(0), KeyedTree::tag(item), KeyedTree::image(item), KeyedTree::bold(item)});
        }
        return list;
    }

    static ExplorerModel project()
    {
        ExplorerModel m;
        m.projectText = "Shop (shop.vmp)";
        ExplorerModel::Form orders{"Orders", "orders.vmf", "orders.vms", {}, {}, {"Sub Form_Load", "Function Total", ""}};
        orders.fields = {{"fldName", 1, 1, 2, 1}, {"fldLines", 10, 1, 2, 1}, {"fldGrid", 5, 1, 1, 1}};
        orders.objects = {{3, 5, "Chart 3"}, {4, 7, "btnButton1"}, {9, 5, "Chart 9"}, {5, 9, "chkCheckBox1"},
                          {6, 10, "lstListBox1"}, {7, 11, "thing"}, {8, 2, "oval"}};
        ExplorerModel::Form lib{"Cust", "cust.vmf", "cust.vms", {}, {}, {"?Expected end of statement in Line 12"}};
        m.forms = {orders, lib};
        m.modules = {{"Tools", "tools.vmm", {"Sub Helper"}}, {"Broken", "broken.vmm", {"?Syntax error in Line 12"}}};
        m.references = {{"Base", "base.vml"}};
        m.selectKey = "Orders.fldLines";
        return m;
    }

    QTreeWidget widget;
    KeyedTree &tree = KeyedTree::of(&widget);
};

TEST_F(ProjectExplorerTest, DesignViewNodes)
{
    ExplorerModel m = project();
    ProjectExplorer::build(tree, m);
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
    m.editorFileName = "Tools.VMA";
    m.editorProcedures = {"Sub b", "Function a", ""};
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
    ProjectExplorer::build(tree, m);
    EXPECT_EQ(nodes(), (QList<Node>{{"", "File", "VBScript (x.vbs)", "File", 30},
                                    {"File", "File.?Error", "Bad in Line 3", "ErrorScript", 59}}));
}

TEST_F(ProjectExplorerTest, EmptyProjectAndClashingKeys)
{
    ExplorerModel m;
    m.projectText = "P ()";
    ProjectExplorer::build(tree, m);
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138}, {"Project", "Forms", "Forms", "Forms", 92}}));

    // A form named "Forms" and a field named like an object are left out with
    // what stands under them; every other node keeps its own place and image.
    m.forms = {{"Forms", "f.vmf", "f.vms", {{"fld"}}, {}, {}},
               {"A", "a.vmf", "a.vms", {{"btn"}}, {{1, 7, "btn"}, {2, 9, "chk"}}, {}}};
    ProjectExplorer::build(tree, m);
    EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P ()", "Project", 138},
                                    {"Project", "Forms", "Forms", "Forms", 92},
                                    {"Forms", "A", "A (a.vmf)", "Form", 145},
                                    {"A", "A.btn", "btn", "Field", 86},
                                    {"A", "A.chk", "chk", "Obj", 141}}));
}

TEST_F(ProjectExplorerTest, MissingFormsAndModulesAreGreyedWithTheErrorImage)
{
    ExplorerModel m;
    m.projectText = "P (p.vmp)";
    m.listModules = true;
    ExplorerModel::Form gone{"Gone", "gone.vmf", "gone.vms", {{"fld"}}, {}, {"Sub X"}};
    gone.missing = true;
    m.forms = {gone};
    m.modules = {{"Lost", "lost.vmm", {}, true}};
    for (View view : {View::Design, View::Code}) {
        m.view = view;
        ProjectExplorer::build(tree, m);
        const QString formFile = view == View::Design ? "gone.vmf" : "gone.vms";
        EXPECT_EQ(nodes(), (QList<Node>{{"", "Project", "P (p.vmp)", "Project", 138},
                                        {"Project", "Forms", "Forms", "Forms", 92},
                                        {"Forms", "Gone", "Gone (" + formFile + ")", "Missing", 59},
                                        {"Project", "Modules", "Modules", "Modules", 92},
                                        {"Modules", "Lost", "Lost (lost.vmm)", "Missing", 59}}));
        QTreeWidgetItem *form = tree.find("Gone");
        EXPECT_EQ(form->toolTip(0), "File '" + formFile + "' not found");
        EXPECT_EQ(tree.find("Lost")->toolTip(0), "File 'lost.vmm' not found");
        EXPECT_NE(form->foreground(0).color(), tree.find("Forms")->foreground(0).color());
    }
}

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
    EXPECT_EQ(&KeyedTree::of(&widget), &tree);
    tree.add({}, "a", "A");
    tree.add("a", "b", "B", 4);
    EXPECT_THROW(tree.add({}, "a", "again"), automation::Error);
    EXPECT_THROW(tree.add("none", "c", "C"), automation::Error);
    EXPECT_THROW(tree.node("c"), automation::Error);
    EXPECT_EQ(tree.nodeAt(2), tree.node("b"));
    EXPECT_EQ(KeyedTree::image(tree.node("b")), 4);
    tree.clear();
    EXPECT_EQ(tree.find("a"), nullptr);
    tree.add({}, "a", "A again");
}
} // namespace
