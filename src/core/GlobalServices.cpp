#include "GlobalServices.h"
#include "clsApp.h"
#include "clsCalendar.h"
#include "project/clsChart.h"

#include "data/clsODBC.h"
#include "data/frmODBCLogon.h"
#include "data/query/clsSQLBrowser.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Components.h"
#include "project/References.h"
#include "project/clsZip.h"
#include "project/frmCell3D.h"
#include "script/clsAddIns.h"
#include "script/clsScript.h"
#include "view/SheetProtection.h"
#include "view/clsModalForm.h"

void Globals::releaseAll()
{
    releaseActiveForm();
    releaseApp();
    releaseProjectComponents();
    releaseREF();
    releaseScriptHost();
    releaseAddins();
    releaseModalForm();
    SheetProtected = false;
    releaseFormEditor();
    releaseRunDocument();
    releaseFrmODBCLogon();
    releaseSQLBrowser();
    releaseCalendar();
    releaseChart();
    frmCell3D::release();
    releaseScriptEditor();
    releaseFrmMain();
    PackageZip() = clsZip();
    SQL().Disconnect();
    SQL() = clsODBC();
    CurMenuWidth = 3000;
}
