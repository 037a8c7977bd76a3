/*
 * Runs the Document commands by checking whether a command may act now and then firing a named
 * procedure on the active form. Most commands are one-line calls to navigate, editCommand or
 * plainCommand, which differ in the checks they make and in whether the sheet moves first. The
 * menu entry's own state is the gate, so the entry names here must match those the menus are built
 * with. Text still being typed is ended after the other checks, so a command that may not run
 * leaves it alone.
 */
#include "RunCommands.h"

#include "clsDocument.h"

#include "core/AppWindow.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "core/clsApp.h"
#include "view/RunState.h"
#include "core/RunWindow.h"
#include "view/View.h"

#include <QAction>

namespace {
// Swallows whatever the step throws, so that the caller carries on with its next step.
template <typename F>
void skipOnError(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

// Run mode on, and the command's entry shown and enabled.
bool reachable(const char *entry)
{
    if (!Globals::RunDocument().Active)
        return false;
    // Toolbar buttons and keys can call a command without triggering its action, so the entry's
    // state has to be asked here. A name with no action counts as out of reach.
    QAction *item = Globals::frmMain().menuItem(QString::fromLatin1(entry));
    return item && item->isVisible() && item->isEnabled();
}

automation::Ref<Form> currentForm()
{
    // Looks the form up by the collection's current ID on each call; callers test the result
    // before using it.
    return Globals::App().Forms()->find(Globals::App().Forms()->CurId);
}

void fire(const char *procedure)
{
    skipOnError([&] {
        QString name = QString::fromLatin1(procedure);
        Globals::ActiveForm().Run(name);
    });
}

// A text still being typed into the card is ended as Enter would, so that
// the form hears of the change before the record it belongs to is left; a
// refused one stops the command.
bool editEnded()
{
    return Globals::Window().finishPendingEdit();
}

// The member pointer picks the move, so the four directions share one body. The move comes before
// the procedure, which therefore runs with the new position in place. With AutoNavigate off, or
// when the move throws, the procedure is still fired.
void navigate(const char *entry, void (View::*move)(), const char *procedure)
{
    if (!reachable(entry) || !editEnded())
        return;
    if (Globals::AutoNavigate)
        skipOnError([&] {
            if (auto form = currentForm())
                (form->View().get()->*move)();
        });
    fire(procedure);
}

// Record marks a command that leaves the current record, for which pending text must be ended
// first; Stays fires without touching that text.
enum class Leaves { Stays, Record };

void editCommand(const char *entry, const char *procedure, Leaves leaves = Leaves::Stays)
{
    if (!reachable(entry))
        return;
    // Edit mode is tested before the pending text is ended, so a press outside edit mode does not
    // disturb the typing.
    auto form = currentForm();
    if (!form || !form->EditEnabled)
        return;
    if (leaves == Leaves::Record && !editEnded())
        return;
    fire(procedure);
}

void plainCommand(const char *entry, const char *procedure, Leaves leaves = Leaves::Stays)
{
    if (!reachable(entry))
        return;
    if (leaves == Leaves::Record && !editEnded())
        return;
    fire(procedure);
}
} // namespace

void RunCommands::mndDocumentModify_Click()
{
    if (!reachable("mndDocumentModify"))
        return;
    auto form = currentForm();
    if (!form)
        return;
    // The mode is switched before the button, the edit commands and Form_Modify, as all three
    // follow the new value. The two window updates are guarded apart, so a failure in one still
    // lets the other and the procedure run.
    form->EditEnabled = !form->EditEnabled;
    RunWindow &window = Globals::RunControls();
    skipOnError([&] { window.setButtonValue(QStringLiteral("DocModify"), form->EditEnabled ? 1 : 0); });
    skipOnError([&] { setEditCommandsEnabled(window, form->EditEnabled); });
    fire("Form_Modify");
}

void RunCommands::mndDocumentGoTop_Click() { navigate("mndDocumentGoTop", &View::GoTop, "Form_GoTop"); }
void RunCommands::mndDocumentGoPrevious_Click() { navigate("mndDocumentGoPrevious", &View::GoPrevious, "Form_GoPrevious"); }
void RunCommands::mndDocumentGoNext_Click() { navigate("mndDocumentGoNext", &View::GoNext, "Form_GoNext"); }
void RunCommands::mndDocumentGoBottom_Click() { navigate("mndDocumentGoBottom", &View::GoBottom, "Form_GoBottom"); }
void RunCommands::mndDocumentFind_Click() { plainCommand("mndDocumentFind", "Form_Find", Leaves::Record); }
void RunCommands::mndDocumentRefresh_Click() { plainCommand("mndDocumentRefresh", "Form_Refresh", Leaves::Record); }
void RunCommands::mndDocumentMail_Click() { plainCommand("mndDocumentMail", "Form_Mail"); }
void RunCommands::mndDocumentNew_Click() { editCommand("mndDocumentNew", "Form_New", Leaves::Record); }
void RunCommands::mndDocumentDelete_Click() { editCommand("mndDocumentDelete", "Form_Delete", Leaves::Record); }
void RunCommands::mndDocumentUpdate_Click() { editCommand("mndDocumentUpdate", "Form_Update"); }
void RunCommands::mndDocumentInsertRow_Click() { editCommand("mndDocumentInsertRow", "Form_InsertRow"); }
void RunCommands::mndDocumentDeleteRow_Click() { editCommand("mndDocumentDeleteRow", "Form_DeleteRow"); }
void RunCommands::mndDocumentPopup_Click() { editCommand("mndDocumentPopup", "Form_Popup"); }

void RunCommands::mndDocumentExportToExcel_Click()
{
    // The workbook holds the card with the text still being typed, as a print does.
    if (!reachable("mndDocumentExportToExcel") || !editEnded())
        return;
    // Unlike its siblings this command fires no form procedure; the view does the export itself,
    // and without a current form nothing happens.
    skipOnError([] {
        if (auto form = currentForm())
            form->View()->ExportToExcel(QString(), false, true);
    });
}
