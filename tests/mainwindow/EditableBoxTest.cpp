/*
 * Checks that a combo box prepared by EditableBox::make cannot be told from one on which
 * setEditable(true) was called. Qt's own box is built next to ours from the same entries and
 * supplies the expected values, so few results are spelled out here. The first test compares
 * sizes, pictures and the open list; the second types into both boxes and compares the text and
 * the completer. The one difference it demands is that our box has no completer until it gets the
 * focus or a key.
 */
#include "mainwindow/EditableBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A box in a window of its own, made editable by Qt or here.
struct Shown {
    // Declared first because the other two are its children. Members are destroyed in reverse, so
    // the line edit leaves the window before the window deletes the children it still has, the box
    // among them.
    QWidget window;
    QLineEdit before{&window}; // takes the focus first
    QComboBox *box = new QComboBox(&window);

    Shown(const QStringList &entries, bool ours)
    {
        box->addItems(entries);
        // Keeps typed text from being added to the list, so both boxes hold just the given
        // entries.
        box->setInsertPolicy(QComboBox::NoInsert);
        if (ours)
            EditableBox::make(box);
        else
            box->setEditable(true);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(&before);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, so the wait has to come
        // before setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before.setFocus();
        QApplication::processEvents();
    }
};

// The view's window is the popup around the list, so its frame is compared too. The list is closed
// again before the picture is returned, leaving the box as it was.
QImage popupPicture(QComboBox *box)
{
    box->showPopup();
    QApplication::processEvents();
    const QImage picture = box->view()->window()->grab().toImage();
    box->hidePopup();
    QApplication::processEvents();
    return picture;
}

const QStringList sizes{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "72"};
const QStringList names{"Arial", "Courier New", "DejaVu Sans", "DejaVu Serif", "Times New Roman", "arial black"};

} // namespace

TEST(EditableBox, LooksAndListsAsABoxQtMadeEditable)
{
    for (const QStringList &entries : {sizes, names}) {
        // Neither box has a parent or a layout here, so the sizes compared are those the boxes
        // have on their own.
        QComboBox unlaid;
        unlaid.addItems(entries);
        EditableBox::make(&unlaid);
        QComboBox qtsUnlaid;
        qtsUnlaid.addItems(entries);
        qtsUnlaid.setEditable(true);
        EXPECT_EQ(unlaid.size(), qtsUnlaid.size()) << "sized to its entries before any layout";

        Shown ours(entries, true);
        Shown qts(entries, false);
        EXPECT_TRUE(ours.box->isEditable());
        EXPECT_EQ(ours.box->sizeHint(), qts.box->sizeHint());
        EXPECT_EQ(ours.box->currentText(), qts.box->currentText());
        EXPECT_EQ(ours.box->lineEdit()->text(), qts.box->lineEdit()->text());
        // Each box owns a delegate of its own, so the classes are compared and not the pointers.
        EXPECT_STREQ(ours.box->itemDelegate()->metaObject()->className(),
                     qts.box->itemDelegate()->metaObject()->className());
        EXPECT_EQ(ours.box->focusPolicy(), qts.box->focusPolicy());
        EXPECT_TRUE(ours.box->grab().toImage() == qts.box->grab().toImage());
        EXPECT_TRUE(popupPicture(ours.box) == popupPicture(qts.box)) << "its list";
    }
}

TEST(EditableBox, CompletesAsQtsBoxFromItsFirstFocusOrKey)
{
    const struct {
        const char *name;
        QStringList entries;
        bool focused;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"a size typed after a click", sizes, true, "1", "10"},
        {"a size typed after a click, then more", sizes, true, "22", "22"},
        {"a name typed into a box without the focus", names, false, "ar", "ar"},
        {"a name in another case", names, true, "dejavu s", "dejavu sans"},
        {"no entry starting so", names, true, "x", "x"},
    };
    // Copied out of the box and its completer, since both are gone once the Shown of that run
    // ends.
    struct Typed {
        QString text;
        QString selected;
        QCompleter::CompletionMode mode;
        Qt::CaseSensitivity sensitivity;
        int column;
        bool sameModel;
        bool onTheBox;
    };
    for (const auto &c : cases) {
        const auto type = [&c](bool ours) {
            Shown shown(c.entries, ours);
            QComboBox *box = shown.box;
            // Tests our box only; for Qt's the condition is false whatever its completer is.
            EXPECT_EQ(ours && box->completer(), false) << c.name << ": made only when reached";
            if (c.focused) {
                QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
                QApplication::processEvents();
            }
            // The first entry is the current text, so the keys must replace it. For "22", the
            // first 2 completes to "20" with the 0 selected, and the second 2 overwrites that 0.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QCompleter *completer = box->completer();
            EXPECT_NE(completer, nullptr) << c.name;
            // Without a completer the empty record is returned, so the comparisons fail instead of
            // a null pointer being used.
            return completer ? Typed{box->currentText(),
                                     box->lineEdit()->selectedText(),
                                     completer->completionMode(),
                                     completer->caseSensitivity(),
                                     completer->completionColumn(),
                                     completer->model() == box->model(),
                                     completer->widget() == box}
                             : Typed{};
        };
        const Typed qts = type(false);
        const Typed ours = type(true);
        EXPECT_EQ(ours.text, qts.text) << c.name;
        // The fixed text guards against both boxes agreeing on a wrong result: "1" must give "10",
        // the first entry in the list that starts with it.
        EXPECT_EQ(ours.text, QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(ours.selected, qts.selected) << c.name;
        EXPECT_EQ(ours.mode, qts.mode) << c.name;
        EXPECT_EQ(ours.sensitivity, qts.sensitivity) << c.name;
        EXPECT_EQ(ours.column, qts.column) << c.name;
        EXPECT_TRUE(ours.sameModel) << c.name;
        EXPECT_TRUE(ours.onTheBox) << c.name;
    }
}
