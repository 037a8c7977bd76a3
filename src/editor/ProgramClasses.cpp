/*
 * Hands the program's scriptable classes to ProgramTypeLibrary as descriptions, in two parts: a
 * written list of C++ classes, and the service classes that ScriptObjects supplies at run time.
 * Only the static class information is passed, by address, so no application, form or report
 * object is created by listing its class. The list needs the full definition of each class it
 * names, which is why this one function draws in headers from nearly every part of the program,
 * from core and data to project, report and view.
 */
#include "ProgramClasses.h"

#include "clsEditor.h"
#include "core/AppSetting.h"
#include "core/AppSettings.h"
#include "core/ScriptINI.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "core/clsCalendar.h"
#include "data/ScriptDataControl.h"
#include "data/ScriptODBC.h"
#include "data/ScriptSQLEditor.h"
#include "data/query/clsSQLBrowser.h"
#include "mainwindow/VMApplication.h"
#include "project/ActiveForm.h"
#include "project/Branch.h"
#include "project/Branches.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/Reference.h"
#include "project/References.h"
#include "project/clsChart.h"
#include "project/clsObject.h"
#include "project/clsObjects.h"
#include "report/Group.h"
#include "report/Groups.h"
#include "report/ReportBand.h"
#include "report/clsReport.h"
#include "script/ProgramTypeLibrary.h"
#include "script/ScriptObjects.h"
#include "script/clsAddIns.h"
#include "script/clsPubFunc.h"
#include "view/PopupListBox.h"
#include "view/View.h"
#include "view/clsModalForm.h"
#include "view/clsPopup.h"
#include "view/clsPopupMenu.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "view/clsViewObject.h"
#include "view/clsViewObjects.h"

// The first call passes all listed classes together; the loop then passes the service classes one
// at a time, each in a list of one, because addClasses is given a braced list here and
// serviceClasses yields a range whose length is not fixed in this code. A service class added to
// that range is therefore picked up without a change here, whereas a class with its own
// staticClassInfo has to be entered by hand along with its header. The quoted names beside some
// entries are the names scripts use where these differ from the C++ class, such as "Data" for
// ScriptDataControl.
void ProgramClasses::registerAll()
{
    // A class a later part of the program declares is one more line here.
    ProgramTypeLibrary::addClasses({
        &clsApp::staticClassInfo(),
        &AppSettings::staticClassInfo(),
        &AppSetting::staticClassInfo(),
        &Settings::staticClassInfo(),
        &Setting::staticClassInfo(),
        &clsCalendar::staticClassInfo(),
        &ScriptINI::staticClassInfo(),          // "clsINI"
        &clsPubFunc::staticClassInfo(),
        &clsAddIns::staticClassInfo(),
        &ScriptODBC::staticClassInfo(),         // "clsODBC"
        &ScriptSQLEditor::staticClassInfo(),    // "clsSQLEditor"
        &clsSQLBrowser::staticClassInfo(),
        &ScriptDataControl::staticClassInfo(),  // "Data"
        &Forms::staticClassInfo(),
        &Form::staticClassInfo(),
        &ActiveForm::staticClassInfo(),
        &Fields::staticClassInfo(),
        &Field::staticClassInfo(),
        &clsObjects::staticClassInfo(),
        &clsObject::staticClassInfo(),
        &clsChart::staticClassInfo(),
        &Modules::staticClassInfo(),
        &Module::staticClassInfo(),
        &References::staticClassInfo(),
        &Reference::staticClassInfo(),
        &Branches::staticClassInfo(),
        &Branch::staticClassInfo(),
        &View::staticClassInfo(),
        &clsViewFields::staticClassInfo(),
        &clsViewField::staticClassInfo(),
        &clsViewObjects::staticClassInfo(),
        &clsViewObject::staticClassInfo(),
        &clsModalForm::staticClassInfo(),
        &clsPopup::staticClassInfo(),
        &clsPopupMenu::staticClassInfo(),
        &PopupListBox::staticClassInfo(),       // "ListBox"
        &clsEditor::staticClassInfo(),
        &VMApplication::staticClassInfo(),
        &clsReport::staticClassInfo(),
        &Headers::staticClassInfo(),
        &Details::staticClassInfo(),
        &Summary::staticClassInfo(),
        &Groups::staticClassInfo(),
        &Group::staticClassInfo(),
    });
    // Project, clsTemplate, clsProgress: objects made of member functions.
    for (const automation::ClassInfo *info : ScriptObjects::serviceClasses())
        ProgramTypeLibrary::addClasses({info});
}
