#include "clsDocument.h"
#include "clsTemplate.h"

#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "RunMenus.h"
#include "RunStart.h"
#include "project/Components.h"
#include "script/clsScript.h"
#include "ui/MessageText.h"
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

bool clsDocument::MenuSetting(const QString &name)
{
    if (modMain::NoMenuSwitch)
        return false;
    return Globals::App().Settings()->text(name).trimmed().toDouble() != 0;
}

bool clsDocument::Activate()
{
    // The switch M hides the menu tree for this session only (MenuSetting);
    // the project's own "MenuEnabled" and "MenuShow" are never overwritten,
    // or the next save would keep the switch's effect.
    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, true);
    clsScript &host = Globals::ScriptHost();
    host.ErrFound = false;
    Globals::ScriptEditor().AllowDebug = true;
    if (!host.LoadObj() || !host.LoadCode())
        return false;
    if (!RunStart::loadAutoLoadForms())
        return false;
    RunStart::openAppIniFile();
    if (!host.Run(QString(), QStringLiteral("App_Load")))
        return false;
    Active = true;
    window.showView(window.ctrDocument);
    if (!RunStart::showStartForm()) {
        Active = false;
        return false;
    }
    return true;
}
