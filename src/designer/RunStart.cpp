// The application steps of entering run mode: automatically loaded forms,
// the application's settings file and the start form.
#include "RunStart.h"

#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Component.h"
#include "project/Components.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/AppIniFile.h"

#include <QToolBar>

bool RunStart::loadAutoLoadForms()
{
    Components &records = Globals::ProjectComponents();
    for (int i = 1; i <= records.Count(); ++i) {
        const Component *record = records.Item(QVariant(i));
        if (record && record->AutoLoad && record->ObjType == Components::FormType)
            if (!Globals::App().Forms()->Load(record->ObjName))
                return false;
    }
    return true;
}

void RunStart::openAppIniFile()
{
    try {
        const QString file = Globals::App().Settings()->text(QStringLiteral("INIFile"));
        if (!file.isEmpty())
            Globals::AppINIFile().setFileName(Globals::App().Path() + file);
    } catch (...) {
    }
}

bool RunStart::showStartForm()
{
    frmMain &window = Globals::frmMain();
    QString name = modMain::StartFormSwitch;
    if (!name.isEmpty())
        modMain::StartFormSwitch.clear();
    else
        name = Globals::App().Settings()->text(QStringLiteral("StartForm"));
    if (name.trimmed().isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form not selected"), ui::vbCritical);
        return false;
    }
    if (!Globals::ProjectComponents().HasObjName(name)) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form '") + ui::quoted(name) + QStringLiteral("' not found"), ui::vbCritical);
        return false;
    }
    // The way back to design mode after a failed start is run mode's.
    if (!Globals::App().Forms()->Show(automation::Variant(name), 0))
        return false;
    try {
        Globals::ActiveForm().SetPrompt();
    } catch (...) {
    }
    window.tbToolBar->setVisible(true);
    window.SizeControls(CurMenuWidth);
    try {
        window.ctrDocument->SetFocus();
    } catch (...) {
    }
    return true;
}
