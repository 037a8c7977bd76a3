/*
 * Presents the main window as an automation object whose members can be reached by name. The class
 * keeps no values of its own here: calls are passed on to the window, to Globals for
 * blnValidFailed, or to the active form's field selection for the last hit. `staticClassInfo` ties
 * the names to the C++ functions, so a new member also needs an entry there before callers can
 * reach it by name.
 */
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
// Asked for on every call, so no reference to the window is kept between calls.
frmMain &w()
{
    return Globals::frmMain();
}

Variant sheetObject(sheet::F1Book *control)
{
    // A new wrapper is made at each read, so two reads of the same property give two objects over
    // one control. The reference made here ends with the statement; after that the wrapper lives
    // only through what the Variant holds.
    return Variant(automation::makeRef<sheet::GridObject>(control).get());
}
} // namespace

QString VMApplication::Caption() const { return w().Caption(); }
void VMApplication::setCaption(const QString &value) { w().setCaption(value); }
bool VMApplication::Enabled() const { return w().isEnabled(); }
void VMApplication::setEnabled(bool value) { w().setEnabled(value); }
// The value used goes back into the caller's variable.
float VMApplication::SizeControls(float &x)
{
    // If the window answers 300 to a request for 500, both the caller's variable and the result
    // are 300.
    x = w().SizeControls(x);
    return x;
}

float VMApplication::SizeControls2(float &y, bool &noSave)
{
    // Only `y` is assigned here; `noSave` is handed on to the window as it came.
    y = w().SizeControls2(y, noSave);
    return y;
}
void VMApplication::HideCoolBar() { w().HideCoolBar(); }

bool VMApplication::EndEdit()
{
    return w().EndEdit();
}

// These four positions have getters only and are registered that way, so a caller can read them
// but has no setter to go through.
float VMApplication::LastObjX1() const { return w().LastObjX1; }
float VMApplication::LastObjY1() const { return w().LastObjY1; }
float VMApplication::LastObjX2() const { return w().LastObjX2; }
float VMApplication::LastObjY2() const { return w().LastObjY2; }
QString VMApplication::strStartEditValue() const { return w().strStartEditValue; }
void VMApplication::setStrStartEditValue(const QString &value) { w().strStartEditValue = value; }
// Unlike its neighbours, this flag is in Globals and not in the window.
bool VMApplication::blnValidFailed() const { return Globals::blnValidFailed; }
void VMApplication::setBlnValidFailed(bool value) { Globals::blnValidFailed = value; }
bool VMApplication::blnStartActiveForm() const { return w().blnStartActiveForm; }
// Like the other setters that assign a window member, this one stores the value and starts nothing
// further.
void VMApplication::setBlnStartActiveForm(bool value) { w().blnStartActiveForm = value; }
QString VMApplication::strProjectActiveForm() const { return w().strProjectActiveForm; }
void VMApplication::setStrProjectActiveForm(const QString &value) { w().strProjectActiveForm = value; }
// The last hit lives with the search that records it.
std::int32_t VMApplication::FoundRow() const { return Globals::ActiveForm().fieldSelection().FoundRow; }
// Row and column are written separately and go to whichever form is active at that moment. To move
// the last hit, set both while the same form is active.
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
// The window's own object is passed without a wrapper, so repeated reads reach the same one for as
// long as the window keeps it.
Variant VMApplication::ctrZip() const { return Variant(w().ctrZip.get()); }

const automation::ClassInfo &VMApplication::staticClassInfo()
{
    using C = VMApplication;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A property with two functions can be read and written, one with a single function
    // only read. The strings are the names callers use: assigning "strStartEditValue" runs
    // setStrStartEditValue. Parameter names in braces follow the order of the C++ parameters, as
    // in "y", "noSave".
    static const auto info = automation::ClassBuilder<C>(QStringLiteral("VMApplication"))
                                 .property<&C::Caption, &C::setCaption>(QStringLiteral("Caption"))
                                 .property<&C::Enabled, &C::setEnabled>(QStringLiteral("Enabled"))
                                 .method<&C::SizeControls>(QStringLiteral("SizeControls"), {"x"})
                                 .method<&C::SizeControls2>(QStringLiteral("SizeControls2"), {"y", "noSave"})
                                 .method<&C::HideCoolBar>(QStringLiteral("HideCoolBar"))
                                 .method<&C::EndEdit>(QStringLiteral("EndEdit"))
                                 .property<&C::LastObjX1>(QStringLiteral("LastObjX1"))
                                 .property<&C::LastObjY1>(QStringLiteral("LastObjY1"))
                                 .property<&C::LastObjX2>(QStringLiteral("LastObjX2"))
                                 .property<&C::LastObjY2>(QStringLiteral("LastObjY2"))
                                 .property<&C::strStartEditValue, &C::setStrStartEditValue>(QStringLiteral("strStartEditValue"))
                                 .property<&C::blnValidFailed, &C::setBlnValidFailed>(QStringLiteral("blnValidFailed"))
                                 .property<&C::blnStartActiveForm, &C::setBlnStartActiveForm>(QStringLiteral("blnStartActiveForm"))
                                 .property<&C::strProjectActiveForm, &C::setStrProjectActiveForm>(QStringLiteral("strProjectActiveForm"))
                                 .property<&C::FoundRow, &C::setFoundRow>(QStringLiteral("FoundRow"))
                                 .property<&C::FoundCol, &C::setFoundCol>(QStringLiteral("FoundCol"))
                                 .property<&C::tvDatabaseLoad, &C::setTvDatabaseLoad>(QStringLiteral("tvDatabaseLoad"))
                                 .property<&C::StartEdit, &C::setStartEdit>(QStringLiteral("StartEdit"))
                                 .property<&C::ctrProfile>(QStringLiteral("ctrProfile"))
                                 .property<&C::ctrTemplate>(QStringLiteral("ctrTemplate"))
                                 .property<&C::ctrDocument>(QStringLiteral("ctrDocument"))
                                 .property<&C::ctrPopup>(QStringLiteral("ctrPopup"))
                                 .property<&C::ctrZip>(QStringLiteral("ctrZip"))
                                 .build();
    return info;
}
