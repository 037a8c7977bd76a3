/*
 * Plays a user's session in the designer on the shown window and then checks the sheet's text, the
 * form's fields, the undo caption and the project explorer. The helpers send mouse and key events
 * and drain the event queue after each one, so a check sees the finished result. The active cell
 * and the keyboard focus carry over from one step to the next, so a cell is clicked before the
 * keys meant for it. Fields added straight to the collection are followed by a history restart or
 * an explorer refresh before the session begins.
 */
#include "DesignerFixture.h"

#include "core/KeyedTree.h"
#include "mainwindow/MenuSetup.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"

#include "sheet/widget/SheetControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// The user's road on the real window: mouse and keys, no handler called directly.
class EditWidgetRoadTest : public DesignerFixture {
protected:
    // The window is sized, shown and given a round of events before the test body runs, because
    // cell rectangles and keyboard focus need a window that is laid out and visible.
    void SetUp() override
    {
        DesignerFixture::SetUp();
        window().resize(900, 600);
        window().show();
        designer().Activate();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window().hide();
        DesignerFixture::TearDown();
    }
    // Gives null when the template's widget is not a SheetControl. clickCell uses the result
    // unchecked, which is why tests assert it first.
    static sheet::SheetControl *sheetWidget()
    {
        return qobject_cast<sheet::SheetControl *>(window().widgetOf(window().ctrTemplate));
    }
    static void clickCell(int row, int col)
    {
        sheet::SheetControl *control = sheetWidget();
        // The rectangle of the cell is used in viewport coordinates, so the viewport and not the
        // control receives the click.
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, control->cellRect(row, col).center());
        QApplication::processEvents();
    }
    // Each key to the widget that has the focus then: the first opens the cell's editor.
    static void typeText(const QString &text)
    {
        for (const QChar ch : text) {
            // The focus is looked up again for each character, since the first one moves it from
            // the sheet to the cell's editor. The window is the fallback when no widget has the
            // focus.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
            QTest::keyClicks(target, QString(ch));
            QApplication::processEvents();
        }
    }
    // Ctrl is the default, so key(Qt::Key_C) presses Ctrl+C. Plain keys such as Enter and Delete
    // must pass Qt::NoModifier.
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
};

TEST_F(EditWidgetRoadTest, CopyAndPasteOfAMarkerWithTheKeysMakesAFieldCopy)
{
    // "$B$3" is row 3, column 2, the cell clicked below; rows and columns count from 1.
    Globals::ActiveForm().Fields()->Add("Price", "$B$3", 0, true);
    Globals::ActiveForm().SnapReset();
    ASSERT_TRUE(sheetWidget());
    clickCell(3, 2);
    // The copy works on the active cell, so the test stops here if the click landed elsewhere.
    ASSERT_EQ(design().Row(), 3);
    key(Qt::Key_C);
    EXPECT_EQ(window().strCopyNameField, "Price");
    clickCell(12, 2);
    // The name Price is taken, so the pasted field becomes "Price?" and the marker written into
    // row 12 carries that new name.
    key(Qt::Key_V);
    EXPECT_TRUE(Globals::ActiveForm().Fields()->Has(automation::Variant(QStringLiteral("Price?"))));
    EXPECT_EQ(design().TextRC(12, 2), "[Price?]");

    // A Format item from its menu.
    clickCell(4, 3);
    window().menuItem("mnpFormatColumnInsert")->trigger();
    EXPECT_EQ(design().TextRC(3, 2), "[Price]") << "column C came in right of the marker";
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), "Insert columns");

    // A size typed into the box and Enter.
    QComboBox *size = window().cmbFontSize;
    size->setFocus();
    // Without the selection the digits would be inserted into the size already shown instead of
    // replacing it.
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), "16");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    // The sheet reports sizes in twentieths of a point: 16 * 20 = 320.
    EXPECT_EQ(design().FontSize(), 320);
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), "Font size");
}

TEST_F(EditWidgetRoadTest, RunModeKeysMissTheDesignHandlers)
{
    Globals::ActiveForm().Fields()->Add("Price", "$B$3", 0, true);
    Globals::ActiveForm().SnapReset();
    clickCell(3, 2);
    // The text and the snapshot give Undo something it could take back; with an empty history the
    // check on Ctrl+Z would prove nothing.
    design().setTextRC(5, 5, "typed");
    Globals::ActiveForm().SnapSave("Typing");
    MenuSetup::setMode(window(), true);
    // The keys go to the focused widget, so the focus is put on the window, where the menu
    // shortcuts would be found.
    window().setFocus();
    key(Qt::Key_C);
    key(Qt::Key_Z);
    EXPECT_EQ(window().strCopyNameField, "") << "Copy did not run";
    EXPECT_EQ(design().TextRC(5, 5), "typed") << "Undo did not run";
    MenuSetup::setMode(window(), false);
    // Returning to design mode must give the menu item its shortcut back.
    EXPECT_EQ(window().menuItem("mnpEditCopy")->shortcut().toString(), "Ctrl+C");
}

} // namespace

namespace {

TEST_F(EditWidgetRoadTest, AMarkerTypedDeletedAndTheRightClickMenu)
{
    ASSERT_TRUE(sheetWidget());
    QTreeWidget *explorer = window().tvProject;
    // Explorer nodes are keyed by form name, a dot and the field name, as in "Form1.Amount".
    const auto explorerHas = [explorer](const QString &key) { return KeyedTree::of(explorer).find(key) != nullptr; };

    clickCell(5, 3);
    typeText("[Amount]");
    // Enter ends the edit, and only then is the marker turned into a field.
    key(Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(Globals::ActiveForm().Fields()->Has(automation::Variant(QStringLiteral("Amount"))));
    EXPECT_EQ(design().TextRC(5, 3), "[Amount]");
    EXPECT_TRUE(explorerHas("Form1.Amount"));
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), "") << "Undo cannot take the field back";
    EXPECT_FALSE(window().StartEdit);

    // An ordinary text is one undo step.
    clickCell(6, 3);
    typeText("plain");
    key(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(design().TextRC(6, 3), "plain");
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), "Edit cell");

    clickCell(5, 3);
    EXPECT_EQ(KeyedTree::key(explorer->currentItem()), "Form1.Amount") << "the explorer follows the selection";
    // One Delete takes the field, the cell's text and the explorer node together, and the undo
    // caption is empty again as after the field's creation.
    key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(Globals::ActiveForm().Fields()->Has(automation::Variant(QStringLiteral("Amount"))));
    EXPECT_EQ(design().TextRC(5, 3), "");
    EXPECT_FALSE(explorerHas("Form1.Amount"));
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), "");

    QMenu *edit = MenuSetup::menu(window(), "mnpEdit");
    sheet::SheetControl *control = sheetWidget();
    QTest::mouseClick(control->viewport(), Qt::RightButton, {}, control->cellRect(6, 3).center());
    QApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    // An open popup grabs mouse and keyboard, so it is closed before the test ends.
    edit->close();
}

} // namespace

namespace {

// A field bound as Form > Add Fields binds one, renamed by typing in its cell
// ("[fldGenre]Library" names fldGenreLibrary), Ctrl+Z pressed, and the cell
// typed back to "[fldGenre]": each edit ends with Enter, which recalculates
// the sheet, and after every step one field stands on the cell with its column.
TEST_F(EditWidgetRoadTest, ARenameUndoneWithCtrlZAndTypedBackKeepsTheFieldsColumn)
{
    ASSERT_TRUE(sheetWidget());
    auto added = Globals::ActiveForm().Fields()->Add("fldGenre", "$B$3", 0, true);
    ASSERT_TRUE(added);
    // This binding is what the renames must carry along; a field deleted and created anew from the
    // marker would lose it.
    added->DataField = "Genre";
    added->RowsCount = 65536;
    Globals::App().RefreshProjectExplorer(false);
    // Writes the whole collection as Name=DataField@Range, joined by commas, so one comparison
    // also proves that no second field has appeared.
    const auto field = [] {
        QStringList out;
        auto fields = Globals::ActiveForm().Fields();
        for (int i = 1; i <= fields->Count(); ++i)
            out << fields->at(i)->Name + '=' + fields->at(i)->DataField + '@' + fields->at(i)->Range();
        return out.join(',').toStdString();
    };
    // The click comes first because the typed keys open the editor of the active cell.
    const auto typeInto = [](int row, int col, const QString &text) {
        clickCell(row, col);
        typeText(text);
        key(Qt::Key_Return, Qt::NoModifier);
    };

    typeInto(3, 2, "[fldGenre]Library");
    EXPECT_EQ(field(), "fldGenreLibrary=Genre@$B$3");
    EXPECT_EQ(design().TextRC(3, 2), "[fldGenre]Library");

    clickCell(3, 2);
    // Ctrl+Z changes nothing here: the field keeps its new name and the cell its new text, so the
    // two cannot drift apart.
    key(Qt::Key_Z);
    EXPECT_EQ(field(), "fldGenreLibrary=Genre@$B$3");
    EXPECT_EQ(design().TextRC(3, 2), "[fldGenre]Library");

    typeInto(3, 2, "[fldGenre]");
    EXPECT_EQ(field(), "fldGenre=Genre@$B$3");
    EXPECT_EQ(design().TextRC(3, 2), "[fldGenre]");
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);

    // A new field whose marker stands inside other text stays too.
    typeInto(5, 3, "x[y]z");
    EXPECT_TRUE(Globals::ActiveForm().Fields()->Has(automation::Variant(QStringLiteral("xyz"))));
    EXPECT_EQ(design().TextRC(5, 3), "x[y]z");
}

} // namespace
