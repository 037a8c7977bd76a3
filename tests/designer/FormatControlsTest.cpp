/*
 * Covers the font name and size boxes and the two colour pickers beside them. Editing a box's text
 * applies it to the selection at once, and a value that differs from the current one takes an undo
 * snapshot. Leaving the size box writes the selection's real size back into it. The tests
 * therefore set the selection and restart the history first, then change a control and compare the
 * sheet with the undo captions.
 */
#include "DesignerFixture.h"

#include "designer/FormatControls.h"
#include "project/ActiveForm.h"

#include "ui/ColorPicker.h"
#include "ui/VbConstants.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace {

class FormatControlsTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        designer().Activate();
        // One cell is selected so that font and fill have a definite target, and the history is
        // restarted so that captions belong to the test alone.
        design().SetSelection(2, 2, 2, 2);
        Globals::ActiveForm().SnapReset();
    }
    // The undo captions taken since the history restarted, oldest first.
    static QStringList captions()
    {
        // Reads the captions by undoing each step until none is left, so the sheet goes back as
        // well. Checks on the sheet's values have to come before this call. Undo gives the newest
        // first, hence the prepend.
        QStringList taken;
        ActiveForm &form = Globals::ActiveForm();
        while (!form.GetSnapNameUndo().isEmpty()) {
            taken.prepend(form.GetSnapNameUndo());
            form.DoUndo();
        }
        return taken;
    }
    static QComboBox *nameBox() { return window().cmbFontName; }
    static QComboBox *sizeBox() { return window().cmbFontSize; }
};

TEST_F(FormatControlsTest, NameBoxAppliesEachTypedTextAndAPickedSameNameChangesNothing)
{
    const QString current = design().FontName();
    nameBox()->setEditText(current);
    FormatControls::applyFontName(window(), true);
    EXPECT_TRUE(captions().isEmpty()) << "the same name takes no snapshot";

    nameBox()->lineEdit()->clear();
    design().SetSelection(2, 2, 2, 2);
    // Restarted after the clearing, so that only the five insertions below can leave captions.
    Globals::ActiveForm().SnapReset();
    // Each inserted letter changes the text and is applied as a name of its own, so five letters
    // give five snapshots.
    for (QChar c : QStringLiteral("Arial"))
        nameBox()->lineEdit()->insert(QString(c));
    EXPECT_EQ(design().FontName(), "Arial");
    EXPECT_EQ(captions(), QStringList(5, "Font name")) << "A, Ar, Ari, Aria and Arial";
}

TEST_F(FormatControlsTest, SizeBoxReadsTheLeadingNumberAndRefusesWhatTheSheetCannotTake)
{
    // Sizes are set in points but read back in twentieths, so this 10 reads as 200 and the first
    // case changes nothing.
    design().setFontSize(10);
    struct Case {
        const char *text;
        int twentieths; // the selection's size afterwards
        bool snapshot;
    };
    // The cases run in order on one selection. "10.5" gives 10.5 * 20 = 210, "12pt" stops at the
    // letters for 240, and " 14" skips the blank for 280. The refused texts after it all expect
    // that same 280.
    const Case cases[] = {
        {"10", 200, false}, {"10.5", 210, true}, {"12pt", 240, true}, {" 14", 280, true},
        {"abc", 280, false}, {"0", 280, false},  {"-3", 280, false},  {"9999", 280, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Restarted for each case, otherwise the snapshot of an accepted size would still show
        // during a refused one.
        Globals::ActiveForm().SnapReset();
        sizeBox()->setEditText(QString::fromLatin1(c.text));
        EXPECT_EQ(design().FontSize(), c.twentieths);
        EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), c.snapshot ? "Font size" : "");
    }
    // The number ends at the second point, so " 1.5.2x" reads as 1.5.
    EXPECT_DOUBLE_EQ(FormatControls::leadingNumber(" 1.5.2x"), 1.5);
}

TEST_F(FormatControlsTest, LeavingTheSizeBoxShowsTheSelectionsValueAgain)
{
    design().setFontSize(12);
    window().show();
    // Focus events reach the box only in an active window.
    QApplication::setActiveWindow(&window());
    sizeBox()->setFocus();
    QApplication::processEvents();
    // The text holds no number, so the sheet stays at 12 points while the box shows something else
    // until it loses the focus.
    sizeBox()->setEditText("abc");
    design().SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(sizeBox()->currentText(), "12");
    EXPECT_EQ(design().FontSize(), 240);

    // Picking the name the selection has: no snapshot, the sheet takes the focus.
    const QString before = Globals::ActiveForm().GetSnapNameUndo();
    nameBox()->setFocus();
    nameBox()->setEditText(design().FontName());
    // Setting the text does not count as a pick from the list, so the signal is sent by hand.
    emit nameBox()->activated(nameBox()->currentIndex());
    QApplication::processEvents();
    QWidget *sheet = window().widgetOf(window().ctrTemplate);
    QWidget *focused = QApplication::focusWidget();
    // The focus may sit on a child of the sheet's widget, so either one is accepted.
    EXPECT_TRUE(focused && (focused == sheet || sheet->isAncestorOf(focused)));
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), before);
    window().hide();
}

TEST_F(FormatControlsTest, ColourPickersFillAndColourTheSelection)
{
    ui::ColorPicker *back = window().VColorPickerBack;
    ui::ColorPicker *fore = window().VColorPickerFore;
    EXPECT_EQ(fore->value(), 255);
    EXPECT_EQ(back->value(), 12648447);
    EXPECT_EQ(fore->toolTip(), "ForeColor");
    EXPECT_EQ(back->toolTip(), "BackColor");

    velmotest::responder().expectColor(QColor(0, 0, 255));
    back->click();
    sheet::CellFormat f = design().GetCellFormat();
    EXPECT_EQ(f.patternStyle, 1);
    // Blue sits in the high byte, so a pure blue pick reads as 0xFF0000.
    EXPECT_EQ(f.patternBG, 0xFF0000u);

    FormatControls::setBackColor(window(), back->DefaultColor());
    EXPECT_EQ(design().GetCellFormat().patternStyle, 0) << "the default colour removes the fill";

    // The same colour is picked twice and both picks take a snapshot, unlike the font boxes, which
    // skip an unchanged value.
    for (int i = 0; i < 2; ++i) {
        velmotest::responder().expectColor(QColor(0, 128, 0));
        fore->click();
    }
    EXPECT_EQ(design().FontColor(), 0x008000u);
    // Comes last because reading the captions undoes the colours checked above.
    EXPECT_EQ(captions(), (QStringList{"Set backcolor", "Set backcolor", "Set forecolor", "Set forecolor"}));
}

TEST_F(FormatControlsTest, AColourPickWhoseSnapshotFailsGoesOnQuietly)
{
    // No current form: the snapshot cannot be taken.
    Globals::App().Forms()->CurId = QStringLiteral("gone");
    velmotest::responder().expectColor(QColor(0, 0, 255));
    velmotest::responder().expectMsgBox(ui::vbOK); // the collection's own not-found message
    window().VColorPickerFore->click();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 2) << "the colour and the collection's message only";
    // The order is colour first, snapshot second, so a failed snapshot costs the undo step but not
    // the user's colour.
    EXPECT_EQ(design().FontColor(), 0xFF0000u) << "the colour was set before the failing step";
}

TEST_F(FormatControlsTest, SwitchingWindowsOrOpeningTheListIsNoLeaving)
{
    design().setFontSize(12);
    window().show();
    // Both reasons mean the user is still busy with the box, so the unfinished text must be left
    // alone. The events are sent directly, which fixes the reason without moving the real focus.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        sizeBox()->setEditText("abc");
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(sizeBox(), &out);
        EXPECT_EQ(sizeBox()->currentText(), "abc") << reason;
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(sizeBox(), &out);
    EXPECT_EQ(sizeBox()->currentText(), "12") << "leaving by the keyboard checks the box";
    window().hide();
}

} // namespace

namespace {
// Coming back to the design sheet writes the selection's size into the box
// with its fraction; the box then finds nothing to apply: no resize, no snapshot.
TEST_F(FormatControlsTest, ReturningToTheDesignSheetLeavesAFractionalSizeAlone)
{
    design().setFontSize(10.5);
    Globals::ActiveForm().SnapReset();
    // Makes the box differ from the size set below, so the activation really has to rewrite it.
    // Typing 8 takes a snapshot, which the restart that follows drops.
    sizeBox()->setEditText(QStringLiteral("8"));
    Globals::ActiveForm().SnapReset();
    design().setFontSize(10.5);
    designer().Activate();
    // Had the box been given a plain 10, its text would count as a new size and shrink the
    // selection from 210 to 200 twentieths.
    EXPECT_EQ(sizeBox()->currentText(), QStringLiteral("10.5"));
    EXPECT_EQ(design().FontSize(), 210);
    EXPECT_EQ(Globals::ActiveForm().GetSnapNameUndo(), QString()) << "no \"Font size\" snapshot";
}
} // namespace
