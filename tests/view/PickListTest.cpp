/*
 * Checks the pick list that scripts reach as PopupMenu, a dialog with a checkable list and an OK
 * button. Entries come from ItemAdd, a recordset or a field and are kept sorted, so indexes count
 * from 0 in sorted order and not in the order of adding. Show blocks until the dialog closes,
 * which means a test has to queue the answer first. Ok then tells how it was closed, while the
 * checks are read separately.
 */
#include "../project/RunTimeFixture.h"
#include "ViewTestAnswers.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "mainwindow/frmMain.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "ui/Twips.h"
#include "view/View.h"
#include "view/clsPopupMenu.h"
#include "view/frmPopUpList.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using automation::Variant;

namespace {
// Shares one global pick list between the tests: SetUp empties it through the script engine, and
// TearDown unloads its window before the base fixture goes away.
class PickListTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        // The script objects have to be loaded before the next line can name PopupMenu.
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        exec(QStringLiteral("PopupMenu.Clear"));
    }
    void TearDown() override
    {
        Globals::PopupMenu().UnLoad();
        RunTimeFixture::TearDown();
    }

    static Variant eval(const QString &expression) { return Globals::ScriptHost().engine().eval(expression); }
    static void exec(const QString &statement) { Globals::ScriptHost().engine().executeStatement(statement); }
    static clsPopupMenu &menu() { return Globals::PopupMenu(); }
    static QListWidget &list() { return *menu().window().List; }
    static QStringList entries()
    {
        QStringList texts;
        for (int i = 0; i < list().count(); ++i)
            texts << list().item(i)->text();
        return texts;
    }
    // Adds the texts through script code, where each one is placed inside a quoted literal, so a
    // text must not contain a double quote.
    static void addEntries(const QStringList &texts)
    {
        for (const QString &text : texts)
            exec(QStringLiteral("PopupMenu.ItemAdd \"%1\"").arg(text));
    }
    static void answerWith(QList<int> toCheck, Qt::Key key) { viewtest::answerPickList(std::move(toCheck), key); }
};
} // namespace

TEST_F(PickListTest, EntriesAreSortedAndNumbersOutsideTheListChangeNothing)
{
    addEntries({QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(entries(), (QStringList{"A", "B", "C"}));
    // C was added first but stands last, at index 2.
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.ItemText(2)")).toString(), QStringLiteral("C"));
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.ItemText(99)")).toString(), QString());
    // Checking entry 99 is ignored without an error. The count of 1 below comes from entry 1, "B",
    // alone.
    exec(QStringLiteral("PopupMenu.ItemSelected(99) = True"));
    exec(QStringLiteral("PopupMenu.ItemSelected(1) = True"));
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.SelCount")).toLong(), 1);
    // These are the nearest numbers outside the valid range 0 to 2: one below the first entry, and
    // the count 3 just past the last.
    for (const char *outside : {"-1", "PopupMenu.ItemsCount"}) {
        exec(QStringLiteral("PopupMenu.ItemDelete %1").arg(QLatin1String(outside)));
        EXPECT_EQ(list().count(), 3) << outside;
    }
    EXPECT_THROW(exec(QStringLiteral("PopupMenu.ItemDelete \"first\"")), automation::Error);

    // The list box itself, as a script uses one.
    exec(QStringLiteral("PopupMenu.List.AddItem \"0\""));
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.List.ListCount")).toLong(), 4);
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.List.List(0)")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(eval(QStringLiteral("PopupMenu.List.Selected(2)")).toBool());
    exec(QStringLiteral("PopupMenu.List.RemoveItem 0"));
    // Index 0 is deleted three times because the rest moves up after each deletion: A, then B,
    // then C.
    exec(QStringLiteral("PopupMenu.ItemDelete 0"));
    exec(QStringLiteral("PopupMenu.ItemDelete 0"));
    exec(QStringLiteral("PopupMenu.ItemDelete 0"));
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.ItemsCount")).toLong(), 0);
}

TEST_F(PickListTest, UserClosesWithEscOrEnterAndTheChecksStay)
{
    addEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Escape only makes Ok false. The two entries ticked before it remain checked, so a script has
    // to look at Ok and not at SelCount alone.
    answerWith({0, 2}, Qt::Key_Escape);
    exec(QStringLiteral("PopupMenu.Show \"Customers\""));
    EXPECT_FALSE(eval(QStringLiteral("PopupMenu.Ok")).toBool());
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.SelCount")).toLong(), 2);
    EXPECT_EQ(menu().window().windowTitle(), QStringLiteral("Customers"));

    // The checks outlast the dialog, so they are taken back by hand before the second Show. Return
    // then gives Ok with nothing selected.
    exec(QStringLiteral("PopupMenu.ItemSelected(0) = False"));
    exec(QStringLiteral("PopupMenu.ItemSelected(2) = False"));
    answerWith({}, Qt::Key_Return);
    exec(QStringLiteral("PopupMenu.Show"));
    EXPECT_TRUE(eval(QStringLiteral("PopupMenu.Ok")).toBool());
    EXPECT_EQ(eval(QStringLiteral("PopupMenu.SelCount")).toLong(), 0);
    // A Show without a caption falls back to the default title; "Customers" is not carried over.
    EXPECT_EQ(menu().window().windowTitle(), QStringLiteral("PopupMenu"));

    // A right click checks all; the next one, with entry 0 checked, unchecks all.
    for (int expected : {3, 0}) {
        QTest::mouseClick(list().viewport(), Qt::RightButton);
        EXPECT_EQ(menu().SelCount(), expected);
    }
}

TEST_F(PickListTest, EmptyListIsNotShown)
{
    // Caught by hand because the error number matters here. An empty list raises 380 instead of
    // opening a dialog, so no answer is queued.
    try {
        exec(QStringLiteral("PopupMenu.Show \"Never\""));
        ADD_FAILURE() << "no error";
    } catch (const automation::Error &error) {
        EXPECT_EQ(error.number(), 380);
    }
    EXPECT_EQ(menu().window().windowTitle(), QStringLiteral("PopupMenu"));
    // The right click looks at entry 0 to choose between checking and unchecking, and it must cope
    // when there is no such entry.
    QTest::mouseClick(list().viewport(), Qt::RightButton);
    EXPECT_EQ(list().count(), 0);
}

TEST_F(PickListTest, PlacementKeepsThePlaceWithoutAClickAndFitsTheMainWindow)
{
    frmMain &window = Globals::frmMain();
    // Zeros stand for no last clicked object, so there is nothing to place the window by and it
    // stays where it was moved.
    window.LastObjX1 = window.LastObjY1 = window.LastObjX2 = window.LastObjY2 = 0;
    window.setGeometry(0, 0, 900, 300);
    addEntries({QStringLiteral("A")});
    frmPopUpList &frm = menu().window();
    frm.move(123, 45);
    auto accept = [](QDialog *) { return int(QDialog::Accepted); };
    // One answer is queued for each Show, as the dialog would otherwise wait for a user. The
    // geometry can still be read after it has closed.
    velmotest::responder().expectDialog(accept);
    exec(QStringLiteral("PopupMenu.Show , True"));
    EXPECT_EQ(frm.pos(), QPoint(123, 45));
    // The bottom edge is the limit: with the main window at y 0 and 300 high, a list at y 45 gets
    // 300 - 45 = 255 pixels.
    EXPECT_EQ(frm.y() + frm.height(), window.y() + window.height()) << "shortened to the main window's bottom";
    // The list takes the height left above the button, so shortening the window must resize the
    // list and move the button as well.
    EXPECT_EQ(frm.List->height(), frm.height() - frm.cmdOk->height());
    EXPECT_EQ(frm.cmdOk->y(), frm.List->height());

    // With room to spare the list gets its full height of 5000 twips. At 96 dots per inch that is
    // 5000 / 15, rounded to 333 pixels, which would not have fitted below y 45 before.
    window.setGeometry(0, 0, 900, 2000);
    velmotest::responder().expectDialog(accept);
    exec(QStringLiteral("PopupMenu.Show"));
    EXPECT_EQ(frm.height(), qRound(ui::Twips::toPixelsY(5000)));
}

TEST_F(PickListTest, LoadsRecordsetColumnsWithoutNulls)
{
    const QString file = path(QStringLiteral("pick.db"));
    auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE T (Name TEXT)"));
    // Two of the five rows are NULL. They must not become blank entries, so three names remain, in
    // sorted order.
    db->execute(QStringLiteral("INSERT INTO T VALUES ('Eve'), (NULL), ('Ann'), (NULL), ('Bob')"));
    db->close();
    ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    ASSERT_TRUE(eval(QStringLiteral("ActiveForm.View.Query(\"SELECT Name FROM T\")")).toBool());
    exec(QStringLiteral("PopupMenu.LoadFromRS \"Name\""));
    EXPECT_EQ(entries(), (QStringList{"Ann", "Bob", "Eve"}));
    // Loading runs through the view's recordset and leaves it at the end; it does not go back to
    // where it stood.
    EXPECT_TRUE(form(1)->View()->RS(0)->eof());
    // A query without rows adds nothing, and the three earlier entries stay, since loading does
    // not clear the list.
    ASSERT_TRUE(eval(QStringLiteral("ActiveForm.View.Query(\"SELECT Name FROM T WHERE 0 = 1\")")).toBool());
    exec(QStringLiteral("PopupMenu.LoadFromRS \"Name\""));
    EXPECT_EQ(list().count(), 3);
}

TEST_F(PickListTest, LoadsEveryValueCellOfAField)
{
    ASSERT_TRUE(form(1)->Fields()->Add(QStringLiteral("fldCity"), QStringLiteral("$B$2:$B$5")));
    ASSERT_TRUE(form(1)->View()->Refresh(0));
    sheet::F1Book &run = *Globals::frmMain().ctrDocument;
    run.setEnableProtection(false);
    // Row 4 is left out on purpose. Unlike a NULL in a recordset, an empty cell of the field does
    // become an entry, and "" sorts first.
    for (int row : {2, 3, 5})
        run.setTextRC(row, 2, QStringLiteral("City%1").arg(row));
    exec(QStringLiteral("PopupMenu.LoadFromField \"fldCity\""));
    EXPECT_EQ(entries(), (QStringList{"", "City2", "City3", "City5"}));
    // An unknown field is reported to the user and leaves the four entries as they are.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field 'fldTown' not found"));
    exec(QStringLiteral("PopupMenu.LoadFromField \"fldTown\""));
    EXPECT_EQ(list().count(), 4);
}
