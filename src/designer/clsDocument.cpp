#include "clsDocument.h"
#include "clsTemplate.h"

#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "mainwindow/frmMain.h"
#include "project/Components.h"
#include "script/clsScript.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <memory>

namespace {
std::unique_ptr<clsDocument> &instance()
{
    static std::unique_ptr<clsDocument> view;
    return view;
}
} // namespace

clsDocument &Globals::RunDocument()
{
    if (!instance())
        instance() = std::make_unique<clsDocument>();
    return *instance();
}

void Globals::releaseRunDocument()
{
    instance().reset();
}

QRectF clsDocument::lastClickedObject() const
{
    const frmMain &window = Globals::frmMain();
    return QRectF(QPointF(window.LastObjX1, window.LastObjY1), QPointF(window.LastObjX2, window.LastObjY2));
}

void clsDocument::setStartedFrom(const QString &formName)
{
    Globals::frmMain().strProjectActiveForm = formName;
}

sheet::F1Book *clsDocument::Grid() const
{
    return Globals::frmMain().ctrDocument;
}

bool clsDocument::Activate()
{
    auto settings = Globals::App().Settings();
    if (modMain::NoMenuSwitch) {
        for (const char *name : {"MenuEnabled", "MenuShow"})
            if (auto entry = settings->Item(automation::Variant(QString::fromLatin1(name))))
                entry->setValue(automation::Variant(0));
    }
    QString startForm = modMain::StartFormSwitch;
    if (!startForm.isEmpty())
        modMain::StartFormSwitch.clear();
    else
        startForm = settings->text(QStringLiteral("StartForm"));
    if (startForm.isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form not selected"), ui::vbCritical);
        return false;
    }
    if (Globals::ProjectComponents().IDbyObjName(startForm).isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("Startup Form '") + startForm + QStringLiteral("' not found"), ui::vbCritical);
        return false;
    }
    clsScript &host = Globals::ScriptHost();
    host.ErrFound = false;
    if (!host.LoadObj() || !host.LoadCode())
        return false;
    if (!host.Run(QString(), QStringLiteral("App_Load")))
        return false;
    Globals::FormEditor().m_active = false;
    Active = true;
    frmMain &window = Globals::frmMain();
    window.showView(window.ctrDocument);
    return true;
}
