#include "VMApplication.h"

#include "frmMain.h"

#include "automation/ClassBuilder.h"
#include "project/ActiveForm.h"
#include "sheet/F1Book.h"
#include "sheet/GridObject.h"
#include "view/RunState.h"
#include "zip/ZipControl.h"

using automation::Variant;

namespace {
frmMain &w()
{
    return Globals::frmMain();
}

Variant sheetObject(sheet::F1Book *control)
{
    return Variant(automation::makeRef<sheet::GridObject>(control).get());
}
} // namespace

QString VMApplication::Caption() const { return w().Caption(); }
void VMApplication::setCaption(const QString &value) { w().setCaption(value); }
bool VMApplication::Enabled() const { return w().isEnabled(); }
void VMApplication::setEnabled(bool value) { w().setEnabled(value); }
float VMApplication::SizeControls(float &x) { return w().SizeControls(x); }
float VMApplication::SizeControls2(float &y, bool &noSave) { return w().SizeControls2(y, noSave); }
void VMApplication::HideCoolBar() { w().HideCoolBar(); }

bool VMApplication::EndEdit()
{
    return w().EndEdit();
}

float VMApplication::LastObjX1() const { return w().LastObjX1; }
float VMApplication::LastObjY1() const { return w().LastObjY1; }
float VMApplication::LastObjX2() const { return w().LastObjX2; }
float VMApplication::LastObjY2() const { return w().LastObjY2; }
QString VMApplication::strStartEditValue() const { return w().strStartEditValue; }
void VMApplication::setStrStartEditValue(const QString &value) { w().strStartEditValue = value; }
bool VMApplication::blnValidFailed() const { return Globals::blnValidFailed; }
void VMApplication::setBlnValidFailed(bool value) { Globals::blnValidFailed = value; }
bool VMApplication::blnStartActiveForm() const { return w().blnStartActiveForm; }
void VMApplication::setBlnStartActiveForm(bool value) { w().blnStartActiveForm = value; }
QString VMApplication::strProjectActiveForm() const { return w().strProjectActiveForm; }
void VMApplication::setStrProjectActiveForm(const QString &value) { w().strProjectActiveForm = value; }
// The last hit lives with the search that records it.
std::int32_t VMApplication::FoundRow() const { return Globals::ActiveForm().fieldSelection().FoundRow; }
void VMApplication::setFoundRow(std::int32_t value) { Globals::ActiveForm().fieldSelection().FoundRow = value; }
std::int32_t VMApplication::FoundCol() const { return Globals::ActiveForm().fieldSelection().FoundCol; }
void VMApplication::setFoundCol(std::int32_t value) { Globals::ActiveForm().fieldSelection().FoundCol = value; }
bool VMApplication::tvDatabaseLoad() const { return w().tvDatabaseLoad; }
void VMApplication::setTvDatabaseLoad(bool value) { w().tvDatabaseLoad = value; }
bool VMApplication::StartEdit() const { return w().StartEdit; }
void VMApplication::setStartEdit(bool value) { w().StartEdit = value; }

Variant VMApplication::ctrProfile() const { return sheetObject(w().ctrProfile); }
Variant VMApplication::ctrTemplate() const { return sheetObject(w().ctrTemplate); }
Variant VMApplication::ctrDocument() const { return sheetObject(w().ctrDocument); }
Variant VMApplication::ctrPopup() const { return sheetObject(w().ctrPopup); }
Variant VMApplication::ctrZip() const { return Variant(w().ctrZip.get()); }

const automation::ClassInfo &VMApplication::staticClassInfo()
{
    using C = VMApplication;
    static const auto info = automation::ClassBuilder<C>(QStringLiteral("VMApplication"))
                                 .property(QStringLiteral("Caption"), &C::Caption, &C::setCaption)
                                 .property(QStringLiteral("Enabled"), &C::Enabled, &C::setEnabled)
                                 .method(QStringLiteral("SizeControls"), &C::SizeControls, {"x"})
                                 .method(QStringLiteral("SizeControls2"), &C::SizeControls2, {"y", "noSave"})
                                 .method(QStringLiteral("HideCoolBar"), &C::HideCoolBar)
                                 .method(QStringLiteral("EndEdit"), &C::EndEdit)
                                 .property(QStringLiteral("LastObjX1"), &C::LastObjX1)
                                 .property(QStringLiteral("LastObjY1"), &C::LastObjY1)
                                 .property(QStringLiteral("LastObjX2"), &C::LastObjX2)
                                 .property(QStringLiteral("LastObjY2"), &C::LastObjY2)
                                 .property(QStringLiteral("strStartEditValue"), &C::strStartEditValue,
                                           &C::setStrStartEditValue)
                                 .property(QStringLiteral("blnValidFailed"), &C::blnValidFailed, &C::setBlnValidFailed)
                                 .property(QStringLiteral("blnStartActiveForm"), &C::blnStartActiveForm,
                                           &C::setBlnStartActiveForm)
                                 .property(QStringLiteral("strProjectActiveForm"), &C::strProjectActiveForm,
                                           &C::setStrProjectActiveForm)
                                 .property(QStringLiteral("FoundRow"), &C::FoundRow, &C::setFoundRow)
                                 .property(QStringLiteral("FoundCol"), &C::FoundCol, &C::setFoundCol)
                                 .property(QStringLiteral("tvDatabaseLoad"), &C::tvDatabaseLoad, &C::setTvDatabaseLoad)
                                 .property(QStringLiteral("StartEdit"), &C::StartEdit, &C::setStartEdit)
                                 .property(QStringLiteral("ctrProfile"), &C::ctrProfile)
                                 .property(QStringLiteral("ctrTemplate"), &C::ctrTemplate)
                                 .property(QStringLiteral("ctrDocument"), &C::ctrDocument)
                                 .property(QStringLiteral("ctrPopup"), &C::ctrPopup)
                                 .property(QStringLiteral("ctrZip"), &C::ctrZip)
                                 .build();
    return info;
}
