/*
 * Gives scripts and C++ code one lasting object that stands for whichever form is current. It
 * holds no form itself: current() looks the form up by Forms()->CurId on each call, so the same
 * object follows every change of the current form. Calls about names, files, the grid, undo and
 * the like are passed on to that form, while script, help sheet and field selection calls go to
 * the script host, the run sheet and m_fieldSelection. Some methods turn exceptions into an empty
 * or false answer, while the others let them through to the caller.
 */
#include "ActiveForm.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/ExplorerTrees.h"
#include "core/HostedControls.h"
#include "Components.h"
#include "Field.h"
#include "Fields.h"
#include "clsObjects.h"
#include "Forms.h"

#include "automation/ClassBuilder.h"
#include "core/KeyedTree.h"
#include "project/Branches.h"
#include "automation/Error.h"
#include "automation/Ref.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "sheet/GridObject.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "view/View.h"

using automation::Variant;

namespace {
// Held inside a function so that it is constructed on first use and not during program start, when
// the order between source files is not fixed.
automation::Ref<ActiveForm> &instance()
{
    static automation::Ref<ActiveForm> facade;
    return facade;
}
} // namespace

::ActiveForm &Globals::ActiveForm()
{
    if (!instance())
        instance() = automation::makeRef<::ActiveForm>();
    return *instance();
}

// Drops this holder's reference; a script that still holds its own keeps the object alive, but it
// is then no longer the one Globals::ActiveForm() returns.
void Globals::releaseActiveForm()
{
    instance().reset();
}

// Built once, on the first call. The strings are the names scripts use, so renaming a C++ method
// does not break scripts as long as its string stays. The opt() values are what a script gets when
// it leaves an argument out, for example type 12 and the title "Save As" for SaveAs. Properties
// given without a setter, such as Modified, Index and ID, can only be read.
const automation::ClassInfo &ActiveForm::staticClassInfo()
{
    using automation::opt;
    static const auto info =
        automation::ClassBuilder<ActiveForm>(QStringLiteral("ActiveForm"))
            .field<&ActiveForm::DoRefreshRange>(QStringLiteral("DoRefreshRange"))
            .field<&ActiveForm::DoSelectedRange>(QStringLiteral("DoSelectedRange"))
            .field<&ActiveForm::DoDeletedRange>(QStringLiteral("DoDeletedRange"))
            .property<&ActiveForm::ActiveField>(QStringLiteral("ActiveField"))
            .property<&ActiveForm::EditEnabled, &ActiveForm::setEditEnabled>(QStringLiteral("EditEnabled"))
            .property<&ActiveForm::Modified>(QStringLiteral("Modified"))
            .property<&ActiveForm::Index>(QStringLiteral("Index"))
            .property<&ActiveForm::ID>(QStringLiteral("ID"))
            .property<&ActiveForm::CurRow, &ActiveForm::setCurRow>(QStringLiteral("CurRow"))
            .property<&ActiveForm::CurCol, &ActiveForm::setCurCol>(QStringLiteral("CurCol"))
            .property<&ActiveForm::FileScript>(QStringLiteral("FileScript"))
            .property<&ActiveForm::File, &ActiveForm::setFile>(QStringLiteral("File"))
            .property<&ActiveForm::Caption, &ActiveForm::setCaption>(QStringLiteral("Caption"))
            .property<&ActiveForm::Script, &ActiveForm::setScript>(QStringLiteral("Script"))
            .property<&ActiveForm::Name, &ActiveForm::setName>(QStringLiteral("Name"))
            .property<&ActiveForm::Key, &ActiveForm::setKey>(QStringLiteral("Key"))
            .property<&ActiveForm::gridObject>(QStringLiteral("Grid"))
            .asDefault()
            .property<&ActiveForm::View, &ActiveForm::setView>(QStringLiteral("View"))
            .property<&ActiveForm::Fields, &ActiveForm::setFields>(QStringLiteral("Fields"))
            .property<&ActiveForm::Objs, &ActiveForm::setObjs>(QStringLiteral("Objs"))
            .property<&ActiveForm::Settings, &ActiveForm::setSettings>(QStringLiteral("Settings"))
            .method<&ActiveForm::ShowHelp>(QStringLiteral("ShowHelp"))
            .method<&ActiveForm::HideHelp>(QStringLiteral("HideHelp"))
            .method<&ActiveForm::Run>(QStringLiteral("Run"), {"strFunction"})
            .method<&ActiveForm::Refresh>(QStringLiteral("Refresh"),
                    {opt("blnDoc", Variant(true)), opt("blnTml", Variant(true))})
            .method<&ActiveForm::Recalculate>(QStringLiteral("Recalculate"))
            .method<&ActiveForm::Load>(QStringLiteral("Load"),
                    {opt("strFile", Variant(QString())), opt("AlloyOpenExcelFile", Variant(true))})
            .method<&ActiveForm::SaveAs>(QStringLiteral("SaveAs"),
                    {opt("strFile", Variant(QString())), opt("intType", Variant(int16_t(12))),
                     opt("Title", Variant(QStringLiteral("Save As")))})
            .method<&ActiveForm::Save>(QStringLiteral("Save"))
            .method<&ActiveForm::UnLoad>(QStringLiteral("UnLoad"))
            .method<&ActiveForm::Create>(QStringLiteral("Create"))
            .method<&ActiveForm::ShowFormProperties>(QStringLiteral("ShowFormProperties"))
            .method<&ActiveForm::HasField>(QStringLiteral("HasField"), {"strName"})
            .method<&ActiveForm::HasObj>(QStringLiteral("HasObj"), {"strFieldName"})
            .method<&ActiveForm::SnapReset>(QStringLiteral("SnapReset"))
            .method<&ActiveForm::DoUndo>(QStringLiteral("DoUndo"))
            .method<&ActiveForm::DoRedo>(QStringLiteral("DoRedo"))
            .method<&ActiveForm::SnapSave>(QStringLiteral("SnapSave"), {"text"})
            .method<&ActiveForm::SnapLoad>(QStringLiteral("SnapLoad"))
            .method<&ActiveForm::GetSnapNameUndo>(QStringLiteral("GetSnapNameUndo"))
            .method<&ActiveForm::GetSnapNameRedo>(QStringLiteral("GetSnapNameRedo"))
            .method<&ActiveForm::FieldsSelected>(QStringLiteral("FieldsSelected"))
            .method<&ActiveForm::DeleteSelected>(QStringLiteral("DeleteSelected"))
            .method<&ActiveForm::HasSetting>(QStringLiteral("HasSetting"), {"strName"})
            .method<&ActiveForm::HasProcedure>(QStringLiteral("HasProcedure"), {"strName"})
            .method<&ActiveForm::Remove>(QStringLiteral("Remove"))
            .method<&ActiveForm::RefreshFieldsRange>(QStringLiteral("RefreshFieldsRange"))
            .method<&ActiveForm::SetPrompt>(QStringLiteral("SetPrompt"))
            .build();
    return info;
}

// The form is fetched anew at each call and should not be stored by the methods here, as the
// current form can change between two calls. require() comes before the return because callers use
// the result without a null test of their own.
automation::Ref<Form> ActiveForm::current() const
{
    auto forms = Globals::App().Forms();
    auto form = forms->Item(Variant(forms->CurId));
    form.require();
    return form;
}

// Reads the ID without going through current(), so it also answers when there is no current form;
// Name() relies on this.
QString ActiveForm::ID() const
{
    return Globals::App().Forms()->CurId;
}

// Found by the form's name, not by its ID, and narrowed to 16 bits.
qint16 ActiveForm::Index()
{
    return qint16(Globals::App().Forms()->Index(current()->Name()));
}

// With no current form the answer is an empty name, where Key(), Caption() and File() go straight
// to current().
QString ActiveForm::Name()
{
    if (ID().isEmpty())
        return {};
    return current()->Name();
}

void ActiveForm::setName(const QString &name)
{
    current()->setName(name);
}

QString ActiveForm::Key()
{
    return current()->Key();
}

QString ActiveForm::Caption()
{
    return current()->Caption();
}

QString ActiveForm::File()
{
    return current()->File();
}

void ActiveForm::setFile(const QString &file)
{
    current()->setFile(file);
}

void ActiveForm::setCaption(const QString &caption)
{
    current()->setCaption(caption);
}

void ActiveForm::setKey(const QString &key)
{
    current()->setKey(key);
}

bool ActiveForm::EditEnabled()
{
    return current()->EditEnabled;
}

void ActiveForm::setEditEnabled(bool on)
{
    current()->EditEnabled = on;
}

bool ActiveForm::Modified()
{
    return current()->Modified();
}

// Any failure, a missing current form included, comes back as an empty reference, so callers test
// the result before using it.
automation::Ref<Field> ActiveForm::ActiveField()
{
    try {
        return current()->ActiveField();
    } catch (...) {
        return {};
    }
}

automation::Ref<::Fields> ActiveForm::Fields()
{
    return current()->Fields();
}

void ActiveForm::setFields(automation::Ref<::Fields> store)
{
    current()->setFields(std::move(store));
}

automation::Ref<clsObjects> ActiveForm::Objs()
{
    return current()->Objs();
}

void ActiveForm::setObjs(automation::Ref<clsObjects> objects)
{
    current()->setObjs(std::move(objects));
}

// A failed lookup counts as "no such field". HasObj() below has no such catch, and an exception
// there reaches the caller.
bool ActiveForm::HasField(const QString &strName)
{
    try {
        return current()->HasField(Variant(strName));
    } catch (...) {
        return false;
    }
}

bool ActiveForm::HasObj(const QString &strFieldName)
{
    return current()->HasObj(strFieldName);
}

// A cell edit still in progress is finished first, so that its value is part of what is saved.
// When the edit cannot be finished the answer is false and the form's SaveAs is not reached;
// Save() follows the same order.
bool ActiveForm::SaveAs(const QString &strFile, int16_t intType, const QString &Title)
{
    if (!Globals::Window().finishPendingEdit())
        return false;
    return current()->SaveAs(strFile, intType, Title, false);
}

bool ActiveForm::Save()
{
    if (!Globals::Window().finishPendingEdit())
        return false;
    return current()->Save(false);
}

void ActiveForm::Create()
{
    current()->Create();
}

// Exceptions end here, so a caller is not told when the properties could not be shown.
void ActiveForm::ShowFormProperties()
{
    try {
        current()->ShowFormProperties();
    } catch (...) {
    }
}

void ActiveForm::SnapReset()
{
    current()->SnapReset();
}

QString ActiveForm::FileScript()
{
    return current()->FileScript();
}

QString ActiveForm::Script()
{
    return current()->Script;
}

void ActiveForm::setScript(const QString &script)
{
    current()->Script = script;
}

qint32 ActiveForm::CurRow()
{
    return current()->CurRow;
}

void ActiveForm::setCurRow(qint32 row)
{
    current()->CurRow = row;
}

qint32 ActiveForm::CurCol()
{
    return current()->CurCol;
}

void ActiveForm::setCurCol(qint32 col)
{
    current()->CurCol = col;
}

// For C++ callers, who get the sheet itself. Scripts reach the grid through gridObject(), which is
// registered under the name "Grid" and marked as default.
sheet::F1Book *ActiveForm::Grid()
{
    return current()->Grid();
}

Variant ActiveForm::gridObject()
{
    return current()->gridObject();
}

automation::Ref<::Settings> ActiveForm::Settings()
{
    return current()->Settings();
}

void ActiveForm::setSettings(automation::Ref<::Settings> store)
{
    current()->setSettings(std::move(store));
}

automation::Ref<::View> ActiveForm::View()
{
    return current()->View();
}

void ActiveForm::setView(automation::Ref<::View> view)
{
    current()->setView(std::move(view));
}

// Runs the function under the current form's ID and hands any further script arguments on in Par.
// The form object itself is not looked up here.
bool ActiveForm::Run(const QString &strFunction, automation::Args Par)
{
    return Globals::ScriptHost().RunEvent(ID(), strFunction, Par);
}

// Refreshing means activating the current form again with the two flags; a script that passes none
// gets both as true.
void ActiveForm::Refresh(bool blnDoc, bool blnTml)
{
    current()->Activate(blnDoc, blnTml);
}

// Looks in the "Global" module, not in the current form's script, so the answer does not depend on
// which form is current.
bool ActiveForm::HasProcedure(const QString &strName)
{
    return Globals::ScriptHost().HasProcedure(strName, QStringLiteral("Global"));
}

bool ActiveForm::HasSetting(const QString &strName)
{
    return current()->Settings()->Has(Variant(strName));
}

// The second argument is accepted but not used, so the result is the same whichever value a script
// passes.
bool ActiveForm::Load(const QString &strFile, bool)
{
    // The file's form is read into the current form object; the project's
    // records stay as they are, so no saved form is written over the file
    // read (a template, or another form's file).
    return current()->Load(strFile);
}

// Goes through the form collection by ID, not through the form object, so current() and its check
// are not involved.
bool ActiveForm::UnLoad()
{
    return Globals::App().Forms()->UnLoad(Variant(ID()));
}

// Shows sheet 5 of the run sheet as a page to look at: protected, without selections and without
// row or column headings. HideHelp() is its counterpart.
void ActiveForm::ShowHelp()
{
    sheet::F1Book &sheet = Globals::Controls().runSheet();
    sheet.setSheet(5);
    sheet.setEnableProtection(true);
    sheet.setShowSelections(0);
    sheet.setAllowSelections(false);
    sheet.setSheetOption(1447, 0);
    sheet.setShowColHeading(false);
    sheet.setShowRowHeading(false);
}

// Returns to sheet 1 and sets the selection state from the form's own setting, not from what was
// in force before ShowHelp(). Protection, headings and the sheet option are not touched here.
void ActiveForm::HideHelp()
{
    sheet::F1Book &sheet = Globals::Controls().runSheet();
    sheet.setSheet(1);
    // The setting is text read as a number: "1" and "-1" allow selection, while "0", an empty text
    // or a word such as "True" converts to 0 and turns it off.
    const bool allow = current()->Settings()->text(QStringLiteral("AllowSelection")).toDouble() != 0;
    sheet.setAllowSelections(allow);
    sheet.setShowSelections(allow ? 1 : 0);
}

// The design sheet is calculated before the field ranges and the project explorer are refreshed,
// so both refreshes run after the new values are in place. Keep that order.
void ActiveForm::Recalculate()
{
    Globals::Controls().designSheet().Recalc();
    RefreshFieldsRange();
    Globals::App().RefreshProjectExplorer(false);
}

void ActiveForm::RefreshFieldsRange()
{
    m_fieldSelection.RefreshFieldsRange();
}

// Deletes the current form and makes the first one current. A project keeps at least one form:
// with two the deletion goes ahead, with one the user gets a message and nothing changes.
void ActiveForm::Remove()
{
    auto forms = Globals::App().Forms();
    if (forms->Count() < 2) {
        ui::PromptService::msgBox(QStringLiteral("There should be even one form in the project"), ui::vbCritical);
        return;
    }
    // A failed deletion is swallowed and the method goes on, so the first form is activated in
    // either case.
    try {
        forms->Delete(Variant(ID()));
    } catch (...) {
    }
    // A number selects by position, counted from 1, whereas current() passes the ID as text. The
    // lookup has to come after the deletion, since the deleted form may have been the first.
    auto first = forms->Item(Variant(qint32(1)));
    if (!first)
        return;
    try {
        // Activation comes first; the window title and then the code pane follow it. The pane is
        // switched only if it is already active, so removing a form does not bring it up. An
        // exception in any step skips the remaining ones.
        first->Activate(false, true);
        clsApp &app = Globals::App();
        Globals::Window().widget().setWindowTitle(app.designCaption(first->Name(), first->File()));
        if (Globals::CodePane().Active())
            Globals::CodePane().Activate(first->Name(), 2, 0, 0);
    } catch (...) {
    }
}

// Selects the current form's node in the menu tree by going from the form's key to a branch ID and
// from there to the node. A form that no branch belongs to leaves the selection as it was, and so
// does an exception during the lookup.
void ActiveForm::SetPrompt()
{
    try {
        const QString branch = Globals::App().Branches()->IDbyFormKey(current()->Key());
        if (branch.isEmpty())
            return;
        KeyedTree &tree = KeyedTree::of(Globals::Trees().menuTree());
        tree.select(tree.node(branch));
    } catch (...) {
    }
}

// Undo and redo act on the form that is current at the moment of the call, so switching forms also
// switches which form's steps are undone. The same holds for the snapshot methods below.
void ActiveForm::DoUndo()
{
    current()->DoUndo();
}

void ActiveForm::DoRedo()
{
    current()->DoRedo();
}

Variant ActiveForm::SnapSave(const QString &text)
{
    return current()->SnapSave(text);
}

Variant ActiveForm::SnapLoad()
{
    return current()->SnapLoad();
}

QString ActiveForm::GetSnapNameUndo()
{
    return current()->GetSnapNameUndo();
}

QString ActiveForm::GetSnapNameRedo()
{
    return current()->GetSnapNameRedo();
}

// Asks m_fieldSelection, a member of this object, and not the current form; DeleteSelected() and
// RefreshFieldsRange() work through the same member.
bool ActiveForm::FieldsSelected()
{
    return m_fieldSelection.FieldsSelected();
}

bool ActiveForm::DeleteSelected()
{
    return m_fieldSelection.DeleteSelected();
}
