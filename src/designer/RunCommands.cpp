#include "RunCommands.h"

#include "clsDocument.h"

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
    QAction *item = Globals::frmMain().menuItem(QString::fromLatin1(entry));
    return item && item->isVisible() && item->isEnabled();
}

automation::Ref<Form> currentForm()
{
    return Globals::App().Forms()->find(Globals::App().Forms()->CurId);
}

void fire(const char *procedure)
{
    skipOnError([&] {
        QString name = QString::fromLatin1(procedure);
        Globals::ActiveForm().Run(name);
    });
}

void navigate(const char *entry, void (View::*move)(), const char *procedure)
{
    if (!reachable(entry))
        return;
    if (Globals::AutoNavigate)
        skipOnError([&] {
            if (auto form = currentForm())
                (form->View().get()->*move)();
        });
    fire(procedure);
}

void editCommand(const char *entry, const char *procedure)
{
    if (!reachable(entry))
        return;
    auto form = currentForm();
    if (form && form->EditEnabled)
        fire(procedure);
}

void plainCommand(const char *entry, const char *procedure)
{
    if (reachable(entry))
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
void RunCommands::mndDocumentFind_Click() { plainCommand("mndDocumentFind", "Form_Find"); }
void RunCommands::mndDocumentRefresh_Click() { plainCommand("mndDocumentRefresh", "Form_Refresh"); }
void RunCommands::mndDocumentMail_Click() { plainCommand("mndDocumentMail", "Form_Mail"); }
void RunCommands::mndDocumentNew_Click() { editCommand("mndDocumentNew", "Form_New"); }
void RunCommands::mndDocumentDelete_Click() { editCommand("mndDocumentDelete", "Form_Delete"); }
void RunCommands::mndDocumentUpdate_Click() { editCommand("mndDocumentUpdate", "Form_Update"); }
void RunCommands::mndDocumentInsertRow_Click() { editCommand("mndDocumentInsertRow", "Form_InsertRow"); }
void RunCommands::mndDocumentDeleteRow_Click() { editCommand("mndDocumentDeleteRow", "Form_DeleteRow"); }
void RunCommands::mndDocumentPopup_Click() { editCommand("mndDocumentPopup", "Form_Popup"); }

void RunCommands::mndDocumentExportToExcel_Click()
{
    if (!reachable("mndDocumentExportToExcel"))
        return;
    skipOnError([] {
        if (auto form = currentForm())
            form->View()->ExportToExcel(QString(), false, true);
    });
}
