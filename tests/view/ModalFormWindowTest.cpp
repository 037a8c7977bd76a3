/*
 * Plays a whole run-mode session on the visible main window with real menu commands, mouse and
 * keyboard events. Both menu commands block until their modal form or pick list is closed, so the
 * user's part is prepared before each trigger: a polling timer for the form, a queued answer for
 * the list. The scripts write their results to Log, and the second result is appended to the
 * first.
 */
#include "../project/RunTimeFixture.h"
#include "ViewTestAnswers.h"

#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"
#include "sheet/widget/SheetControl.h"
#include "view/View.h"
#include "view/clsModalForm.h"
#include "view/frmPopUpList.h"

#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using automation::Variant;

namespace {
void setSetting(const QString &name, const QString &value)
{
    Globals::App().Forms()->Item(Variant(int32_t(1)))->Settings()->Item(Variant(name))->setValue(Variant(value));
}
} // namespace

// Run mode on the main window: Find's script picks a row on a modal form
// the user double-clicks, Refresh's script asks for entries of a pick list
// the user ticks and confirms with Return.
TEST_F(RunTimeFixture, UserPicksARowOnAModalFormAndEntriesOfAPickList)
{
    // Form_Show fills B1:B5, so the double click on row 3, column 2 lands on a cell with content.
    addProjectForm(QStringLiteral("Pick"), QStringLiteral("Sub Form_Show()\r\n For i = 1 To 5\r\n"
                                                          "  ActiveForm.View.Cell(i, 2) = \"Customer \" & i\r\n"
                                                          " Next\r\nEnd Sub\r\n"));
    for (const char *name : {"AllowFind", "AllowRefresh"})
        setSetting(QString::fromLatin1(name), QStringLiteral("1"));
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(
        QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    // Form_Find records the code from Show, the first picked row and the form active afterwards,
    // which together prove the way back to the caller. Form_Refresh records how the list was
    // closed and how many entries were ticked.
    giveScript(1, QStringLiteral("Sub Form_Find()\r\n r = ModalForm.Show(\"Pick\", 6)\r\n"
                                 " Rec r & \"/\" & ModalForm.Param(1) & \"/\" & ActiveForm.Name\r\nEnd Sub\r\n"
                                 "Sub Form_Refresh()\r\n PopupMenu.Clear\r\n"
                                 " PopupMenu.ItemAdd \"C\" : PopupMenu.ItemAdd \"A\" : PopupMenu.ItemAdd \"B\"\r\n"
                                 " PopupMenu.Show \"Pick\", True\r\n"
                                 " Rec PopupMenu.Ok & \"/\" & PopupMenu.SelCount\r\nEnd Sub\r\n"));

    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, true);
    Globals::RunDocument().Active = true;
    window.showView(window.ctrDocument);
    window.show();
    window.activateWindow();
    // show() and activateWindow() only ask the window system, so the test waits here until the
    // window really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(form(1)->View()->Refresh(0));
    const QString caller = form(1)->Name();

    // Once the modal form is up, the user double-clicks row 3; a wait that
    // never comes up is ended so that the test fails instead of hanging.
    bool pickShownOverBackdrop = false;
    // The timer polls because the moment the form comes up is not known. It runs inside the event
    // loop of the modal wait, while trigger() below has not yet returned.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Both conditions are needed: the mode may be set before "Pick" has become the active
        // form, and a click then would hit the wrong sheet.
        if (Globals::ModalForm().Mode() == 0 || Globals::ActiveForm().Name() != QStringLiteral("Pick")) {
            if (waited.elapsed() > 20000)
                Globals::ModalForm().Hide(-99);
            return;
        }
        // Stopped before the click, so that events handled during the click cannot start this step
        // again.
        poll.stop();
        pickShownOverBackdrop = window.ctrPopup->Visible();
        auto *sheet = qobject_cast<sheet::SheetControl *>(window.widgetOf(window.ctrDocument));
        ASSERT_TRUE(sheet);
        // cellRect gives viewport coordinates, so the event goes to the viewport and not to the
        // sheet widget around it.
        QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, {}, sheet->cellRect(3, 2).center());
        // The double click is expected to end the mode before it returns. If it did not, the code
        // -99 releases the wait and also spoils the expected log text.
        if (Globals::ModalForm().Mode() != 0) {
            ADD_FAILURE() << "the double click did not end the modal form";
            Globals::ModalForm().Hide(-99);
        }
    });
    poll.start(10);
    window.menuItem(QStringLiteral("mndDocumentFind"))->trigger();
    EXPECT_TRUE(pickShownOverBackdrop);
    EXPECT_EQ(log(), QStringLiteral("1/3/") + caller + QStringLiteral(";"));
    EXPECT_FALSE(window.ctrPopup->Visible());
    EXPECT_FALSE(window.ctrDocument->RowMode());
    EXPECT_TRUE(window.tvDocs->isEnabled());

    // The entries were added as C, A, B but stand sorted, so 0 and 2 tick A and C. Return
    // confirms, which gives "True/2".
    viewtest::answerPickList({0, 2}, Qt::Key_Return);
    window.menuItem(QStringLiteral("mndDocumentRefresh"))->trigger();
    EXPECT_EQ(log(), QStringLiteral("1/3/") + caller + QStringLiteral(";True/2;"));
}
