/*
 * Drives modal forms through script statements and direct calls on the one object behind
 * Globals::ModalForm(). Show returns only when its wait ends, so showModally queues a step
 * beforehand; that step runs inside the wait and must end it with Hide or Mode = 0. The scripts
 * append event names to the engine variable Log, and the order in log() shows which form heard
 * what. The tests cover refusals, the locking of the main window, return codes, the way back to
 * the calling form, and the parameter list that carries picked rows to the caller.
 */
#include "../project/RunTimeFixture.h"

#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "view/clsModalForm.h"

#include <QAction>
#include <optional>
#include <QTimer>
#include <QTreeWidget>

using automation::Variant;

namespace {
// Form 1 is current; "Pick" is a project form that records its events.
class ModalFormTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        addProjectForm(QStringLiteral("Pick"), QStringLiteral("Sub Form_Show()\r\n Rec \"Pick.Show\"\r\nEnd Sub\r\n"
                                                              "Sub Form_Hide()\r\n Rec \"Pick.Hide\"\r\nEnd Sub\r\n"));
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        // Log and Rec are added to the engine itself, so the code of both forms writes to the same
        // variable. Log starts Empty, and the first Rec "Pick.Show" turns it into "Pick.Show;".
        Globals::ScriptHost().engine().addCode(
            QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
        // Form 1 records only Form_Hide, which lets a test tell a form that was replaced from one
        // that was merely covered by a modal form.
        giveScript(1, QStringLiteral("Sub Form_Hide()\r\n Rec \"F1.Hide\"\r\nEnd Sub\r\n"));
        ASSERT_TRUE(form(1)->View()->Refresh(0));
    }
    void TearDown() override
    {
        // The mode lives in a global object and would outlast a test that stopped halfway. Hide(0)
        // clears it and unlocks the window, and it has to come before the base class takes the
        // fixture down.
        Globals::ModalForm().Hide(0);
        RunTimeFixture::TearDown();
    }

    static Variant eval(const QString &expression) { return Globals::ScriptHost().engine().eval(expression); }
    static void exec(const QString &statement) { Globals::ScriptHost().engine().executeStatement(statement); }
    static clsModalForm &modal() { return Globals::ModalForm(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
    static sheet::F1Book &backdrop() { return *Globals::frmMain().ctrPopup; }
    static QString current() { return Globals::App().Forms()->find(Globals::App().Forms()->CurId)->Name(); }

    // Shows "Pick" modally; the step runs once the wait has begun.
    static Variant showModally(qint32 mode, const std::function<void()> &whileWaiting, Variant x0 = Variant::missing(),
                               Variant y0 = Variant::missing(), Variant x1 = Variant::missing(),
                               Variant y1 = Variant::missing())
    {
        // The step must be queued before Show, because the next line does not return until the
        // wait is over. The zero timer fires from the event loop that runs during the wait. Steps
        // capture locals of the test by reference, so they have to run before Show returns.
        QTimer::singleShot(0, whileWaiting);
        return modal().Show(Variant(QStringLiteral("Pick")), Variant(mode), x0, y0, x1, y1);
    }

    // Checks the fill of column 1 in the given row of the run sheet. GetPattern reads the
    // selection, so the row is selected first and stays selected afterwards. The start value -1
    // matches neither expected pattern, and the colour is compared only for a row that has a fill.
    static void expectPattern(int row, int pattern, sheet::ColorRef foreground)
    {
        run().SetSelection(row, 1, row, 1);
        int p = -1;
        sheet::ColorRef fg = 0, bg = 0;
        run().GetPattern(p, fg, bg);
        EXPECT_EQ(p, pattern) << "row " << row;
        if (pattern) {
            EXPECT_EQ(fg, foreground) << "row " << row;
        }
    }
};
} // namespace

TEST_F(ModalFormTest, ShowRefusesKeysNumbersAndASecondModalForm)
{
    // A form has to be named by its name: the number 1 and the key-like text both give Empty
    // instead of a Boolean. Mode stays 0 and no event is logged, so the refusal comes before any
    // form is touched.
    EXPECT_TRUE(eval(QStringLiteral("IsEmpty(ModalForm.Show(1))")).toBool());
    EXPECT_TRUE(eval(QStringLiteral("IsEmpty(ModalForm.Show(\"_ABCDE12345\", 1))")).toBool());
    EXPECT_EQ(modal().Mode(), 0);
    EXPECT_EQ(log(), QString());

    // A script that sets the mode locks the window without waiting.
    exec(QStringLiteral("App.ModalForm.Mode = 1"));
    EXPECT_TRUE(Globals::ScriptHost().GetConstApp().contains(QStringLiteral("vmAutoPosition")));
    frmMain &window = Globals::frmMain();
    EXPECT_FALSE(window.tvDocs->isEnabled());
    // Two messages are queued because two roads lead to the same refusal: ModalForm.Show and the
    // Show of the forms collection.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Method 'Show' disabled with modal form"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Method 'Show' disabled with modal form"));
    EXPECT_FALSE(eval(QStringLiteral("ModalForm.Show(\"Pick\", 1)")).toBool());
    EXPECT_FALSE(Globals::App().Forms()->Show(Variant(QStringLiteral("Pick"))));
    EXPECT_EQ(modal().Mode(), 1);
    // Setting Mode alone locks the window but does not bring up the backdrop; that belongs to a
    // real Show.
    EXPECT_FALSE(backdrop().Visible());

    // Hide while nothing waits: the code is kept and everything unlocked.
    run().setRowMode(true);
    exec(QStringLiteral("ModalForm.Hide 3"));
    EXPECT_EQ(modal().RetCode, 3);
    EXPECT_EQ(modal().Mode(), 0);
    EXPECT_TRUE(window.tvDocs->isEnabled());
    EXPECT_FALSE(run().RowMode());
}

// Hide without a code is an error for its caller, as any missing required
// argument is; the modal form goes on until a code comes.
TEST_F(ModalFormTest, HideWithoutACodeIsTheCallersErrorAndTheFormGoesOn)
{
    std::optional<automation::Error> raised;
    int modeAfter = -1;
    const Variant result = showModally(1, [&] {
        // The error is caught inside the step, since an exception must not travel through the Qt
        // event loop that called it. It is kept in a local and examined once Show has returned.
        try {
            exec(QStringLiteral("ModalForm.Hide"));
        } catch (const automation::Error &e) {
            raised = e;
        }
        modeAfter = modal().Mode();
        // The failed Hide left the wait running, so a second one with a code is needed; without it
        // Show would not return.
        exec(QStringLiteral("ModalForm.Hide 4"));
    });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number(), 449);
    EXPECT_EQ(raised->description(), QStringLiteral("Argument not optional"));
    EXPECT_EQ(modeAfter, 1);
    EXPECT_EQ(result.toLong(), 4);
}

TEST_F(ModalFormTest, UnknownFormsAreNamedAndNothingStaysModal)
{
    // Without a mode the call is an ordinary change of form. Form 1 has already received Form_Hide
    // when the name turns out to be unknown, which is why the log is not empty.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Form 'Nowhere' not found"));
    EXPECT_FALSE(eval(QStringLiteral("ModalForm.Show(\"Nowhere\")")).toBool());
    EXPECT_EQ(log(), QStringLiteral("F1.Hide;"));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Form 'Nowhere' not found"));
    // With a mode the same failure must also undo the lock: mode 0, no backdrop, and the document
    // tree usable again.
    EXPECT_FALSE(eval(QStringLiteral("ModalForm.Show(\"Nowhere\", 1)")).toBool());
    EXPECT_EQ(modal().Mode(), 0);
    EXPECT_FALSE(backdrop().Visible());
    EXPECT_TRUE(Globals::frmMain().tvDocs->isEnabled());
}

TEST_F(ModalFormTest, ModalFormReturnsItsCodeAndTheCallerComesBack)
{
    const QString caller = current();
    // A scale other than the usual 100 makes it visible that the caller's view comes back as it
    // was after the modal form.
    run().setViewScale(150);
    bool waitedOnBackdrop = false;
    const Variant result = showModally(
        1,
        [&] {
            // Backdrop and current form are sampled during the wait, because both are reset by the
            // time Show returns.
            waitedOnBackdrop = backdrop().Visible() && !backdrop().Enabled() && current() == QStringLiteral("Pick");
            exec(QStringLiteral("ModalForm.Hide 7"));
        },
        Variant(0.1), Variant(0.2), Variant(0.9), Variant(0.8));
    EXPECT_TRUE(waitedOnBackdrop);
    EXPECT_EQ(result.toLong(), 7);
    // ParentForm keeps the caller's name even after the modal form has ended.
    EXPECT_EQ(modal().ParentForm, caller);
    EXPECT_EQ(current(), caller);
    EXPECT_FALSE(backdrop().Visible());
    EXPECT_EQ(run().ViewScale(), 150);
    // The covered form does not hear Form_Hide; the modal one does when it ends.
    EXPECT_EQ(log(), QStringLiteral("Pick.Show;Pick.Hide;"));
    EXPECT_FLOAT_EQ(modal().X0, 0.1f);
    EXPECT_FLOAT_EQ(modal().y1, 0.8f);

    // Without coordinates the last rectangle stays; Mode = 0 ends the wait
    // with the code the last Hide left.
    const Variant again = showModally(1, [] { exec(QStringLiteral("ModalForm.Mode = 0")); });
    EXPECT_EQ(again.toLong(), 7);
    EXPECT_FLOAT_EQ(modal().X0, 0.1f);
    EXPECT_FLOAT_EQ(modal().x1, 0.9f);
    EXPECT_FLOAT_EQ(modal().Y0, 0.2f);
}

TEST_F(ModalFormTest, RowPicksToggleAndComeBackAsParameters)
{
    // This value is there to be lost: the count is 0 once the form is up, so a modal form in this
    // mode starts with an empty list and its picks begin at Param(1).
    exec(QStringLiteral("ModalForm.Param(1) = \"for the modal form\""));
    const Variant result = showModally(clsModalForm::vmMenu, [&] {
        EXPECT_TRUE(run().RowMode());
        EXPECT_EQ(modal().ParamCount, 0);
        // A second pick of the same row takes it out again. The list goes from 5 to 5, 7 and then
        // to 7, so one parameter remains and row 5 loses its fill.
        for (int row : {5, 7, 5})
            exec(QStringLiteral("ModalForm.SelRec %1").arg(row));
        EXPECT_EQ(modal().ParamCount, 1);
        EXPECT_EQ(modal().Param(1).toLong(), 7);
        expectPattern(5, 0, 0);
        // A ColorRef has red in its lowest byte: 0xFF is 255, and the two 0xAA bytes above it are
        // 170 each for green and blue.
        expectPattern(7, 1, 0xAAAAFF); // RGB(255, 170, 170)
        exec(QStringLiteral("ModalForm.Hide ModalForm.ParamCount"));
    });
    EXPECT_EQ(result.toLong(), 1);
    EXPECT_FALSE(run().RowMode());
    // Row mode ends with the form, but the picks stay readable, since the caller collects them
    // only after Show has returned.
    EXPECT_EQ(eval(QStringLiteral("ModalForm.Param(1)")).toLong(), 7);
}

TEST_F(ModalFormTest, ParametersStayWithinTheStoredList)
{
    exec(QStringLiteral("ModalForm.ParamClear"));
    // Writing past the end lengthens the list. Param(5) on an empty list makes five entries, with
    // 1 to 4 left Empty.
    exec(QStringLiteral("ModalForm.Param(5) = \"e\""));
    EXPECT_EQ(modal().ParamCount, 5);
    EXPECT_TRUE(eval(QStringLiteral("IsEmpty(ModalForm.Param(4))")).toBool());
    EXPECT_EQ(eval(QStringLiteral("ModalForm.Param(5)")).toString(), QStringLiteral("e"));
    // A write below 1 raises an error, while the reads below only show a message and give Empty.
    EXPECT_THROW(exec(QStringLiteral("ModalForm.Param(0) = 1")), automation::Error);

    // Reads below 1, past the count, and past what a script claims the count is.
    exec(QStringLiteral("ModalForm.ParamCount = 1000"));
    for (int index : {0, -2, 6, 1000}) {
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Parameter not found\r\n%1").arg(index));
        EXPECT_TRUE(eval(QStringLiteral("IsEmpty(ModalForm.Param(%1))").arg(index)).toBool()) << index;
    }
    // The pick goes behind the five stored entries and sets the count anew from the list, giving 6
    // and not 1001.
    exec(QStringLiteral("ModalForm.SelRec 9"));
    EXPECT_EQ(modal().ParamCount, 6);
    EXPECT_EQ(modal().Param(6).toLong(), 9);
}
