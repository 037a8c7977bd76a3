/*
 * Runs a form on screen: it copies the form's design into the run sheet, fills in field defaults,
 * runs the build and show scripts, and sets the window's buttons and menus from the form's
 * settings. Refresh is the main path: it calls Build when needed, then ApplyDisplaySettings,
 * applyPermissions and the Form_Show script. The view's own grid shares its workbook with the run
 * sheet, so cells written through either are the same cells. Script errors mostly end as a false
 * result, and steps that only affect the look are skipped when they fail. The view also keeps
 * numbered recordset slots for scripts.
 */
#include "View.h"

#include "FormSetting.h"
#include "RunState.h"
#include "core/HostedControls.h"
#include "core/RunWindow.h"
#include "SheetProtection.h"
#include "core/ReportFactory.h"
#include "clsViewField.h"
#include "clsViewFields.h"
#include "clsViewObjects.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "core/AppSettings.h"
#include "core/AppSetting.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "dao/Recordset.h"
#include "dao/script/ScriptRecordset.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "sheet/GridObject.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

using automation::opt;
using automation::Variant;

namespace {
// The TypeRS a script's Query call gets when it leaves that argument out.
constexpr int16_t FormRecordSetType = 32;

// Runs a step and drops whatever it throws. The rest of that step is lost but the caller goes on,
// so steps that must not stop each other need a call of their own.
template <typename F>
void skipOnError(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

// Holds a view and its form while their scripts run, so that a script that
// unloads the form or drops the view cannot pull them away mid-call.
struct Held {
    automation::Ref<View> view;
    automation::Ref<Form> form;
};
} // namespace

// The table through which scripts reach the view. The quoted names and the defaults for omitted
// arguments are what scripts rely on, so changing one changes how existing scripts behave. It is
// built once, on the first call, and then shared by all views.
const automation::ClassInfo &View::staticClassInfo()
{
    using C = View;
    const Variant zero(int16_t(0));
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("View"))
            .property<&C::gridObject>(QStringLiteral("Grid"))
            .property<&C::reportObject>(QStringLiteral("Report"))
            .field<&C::Fields>(QStringLiteral("Fields"))
            .property<&C::objsObject>(QStringLiteral("Objs"))
            .field<&C::IsBuild>(QStringLiteral("IsBuild"))
            .field<&C::ID>(QStringLiteral("ID"))
            .method<&C::Hide>(QStringLiteral("Hide"))
            .property<&C::activeFieldObject>(QStringLiteral("ActiveField"))
            .method<&C::Refresh>(QStringLiteral("Refresh"),
                    {opt("Options", zero).enumeration(QStringLiteral("vmViewRefreshConstants"))})
            .method<&C::Build>(QStringLiteral("Build"))
            .method<&C::ClearData>(QStringLiteral("ClearData"))
            .property<&C::rsGet, &C::rsSet>(QStringLiteral("RS"), {opt("Index", zero)})
            .method<&C::ExportToExcel>(QStringLiteral("ExportToExcel"),
                    {opt("File", Variant(QString())), opt("DataOnly", Variant(false)), opt("ShowExcel", Variant(true))})
            .method<&C::ExportToHTML>(QStringLiteral("ExportToHTML"),
                    {opt("File", Variant(QString())), opt("DataOnly", Variant(false)),
                     opt("ShowBrowser", Variant(false))})
            .property<&C::RecCount>(QStringLiteral("RecCount"), {opt("Index", zero)})
            .method<&C::CLS>(QStringLiteral("CLS"))
            .method<&C::Query>(QStringLiteral("Query"),
                    {"SQL", opt("RST", zero), opt("TypeRS", Variant(FormRecordSetType))})
            .method<&C::Execute>(QStringLiteral("Execute"), {"SQL"})
            .property<&C::Activecell, &C::setActivecell>(QStringLiteral("Activecell"))
            .property<&C::Cell, &C::setCell>(QStringLiteral("Cell"), {"Row", "Col"})
            .method<&C::GoTop>(QStringLiteral("GoTop"))
            .method<&C::GoNext>(QStringLiteral("GoNext"))
            .method<&C::GoPrevious>(QStringLiteral("GoPrevious"))
            .method<&C::GoBottom>(QStringLiteral("GoBottom"))
            .method<&C::FindDlg>(QStringLiteral("FindDlg"), {opt("Method", zero)})
            .method<&C::EndEdit>(QStringLiteral("EndEdit"))
            .method<&C::CancelEdit>(QStringLiteral("CancelEdit"))
            .method<&C::RecordCount>(QStringLiteral("RecordCount"), {opt("RecordSet", zero)})
            .method<&C::HasField>(QStringLiteral("HasField"), {"strField", opt("intRst", zero)})
            .method<&C::ReplaceAllFields>(QStringLiteral("ReplaceAllFields"), {"SQLstring"})
            .method<&C::SetUsedRange>(QStringLiteral("SetUsedRange"))
            .method<&C::Status>(QStringLiteral("Status"), {opt("strText", Variant(QString()))})
            .method<&C::GetField>(QStringLiteral("GetField"), {"lngRow", "lngCol"})
            .method<&C::Locate>(QStringLiteral("Locate"),
                    {"What", "Field", opt("RST", Variant(int16_t(0))), opt("FormRst", Variant(QString()))})
            .method<&C::Find>(QStringLiteral("Find"),
                    {"What", "Field", opt("RST", Variant(int16_t(0))), opt("FormRst", Variant(QString()))})
            .method<&C::RsGo>(QStringLiteral("RsGo"),
                    {"Record", opt("RST", Variant(int16_t(0))), opt("FormRst", Variant(QString()))})
            .method<&C::GetValueOfRange>(QStringLiteral("GetValueOfRange"), {"strRange", "lngCurRow", "lngCurCol"})
            .method<&C::SetValueOfRange>(QStringLiteral("SetValueOfRange"),
                    {"strRange", "lngCurRow", "lngCurCol", "vntValue"})
            .method<&C::LinkField>(QStringLiteral("LinkField"),
                    {"Obj", opt("ObjRow", Variant()), opt("ObjCol", Variant())})
            .build();
    return info;
}

// An empty id means the current form. The id is kept rather than a pointer to the form, and the
// other methods look the form up by it each time, so each of them has to cope with a form that is
// gone.
View::View(QString formId)
{
    ID = formId.isEmpty() ? Globals::App().Forms()->CurId : std::move(formId);
    Fields = automation::makeRef<clsViewFields>(ID);
    m_grid = std::make_unique<sheet::F1Book>();
    // Ties the run sheet to this view's workbook. ClearData and CopyPageBreaks depend on it, as
    // they write through m_grid and expect the result on the run sheet.
    skipOnError([&] { Globals::Controls().runSheet().AttachWorkbook(m_grid->WorkbookHandle()); });
}

View::~View()
{
    skipOnError([&] { m_grid.reset(); });
    m_report.reset();
    Fields.reset();
    m_objs.reset();
    // Each slot is closed in a step of its own, so one recordset that fails to close does not
    // leave the later ones open.
    for (auto &slot : m_recordsets)
        skipOnError([&] {
            if (slot && slot->isOpen())
                slot->close();
        });
    m_recordsets.clear();
}

// Made on the first request and kept, so a view whose report is never asked for does not create
// one.
automation::Ref<automation::Object> View::Report()
{
    if (!m_report)
        m_report = Globals::Reports().makeReport(ID);
    return m_report;
}

automation::Ref<clsViewObjects> View::Objs()
{
    if (!m_objs)
        m_objs = automation::makeRef<clsViewObjects>(ID);
    return m_objs;
}

Variant View::gridObject() const
{
    // Each call wraps the grid anew around a plain pointer; the grid itself stays owned by m_grid
    // and goes with the view.
    return Variant(static_cast<automation::Object *>(automation::makeRef<sheet::GridObject>(m_grid.get()).get()));
}

Variant View::reportObject()
{
    return Variant(static_cast<automation::Object *>(Report().get()));
}

Variant View::objsObject()
{
    return Variant(static_cast<automation::Object *>(Objs().get()));
}

Variant View::activeFieldObject() const
{
    auto field = ActiveField();
    // With no field selected the script gets Nothing, which it can test for, and not an error.
    return field ? Variant(static_cast<automation::Object *>(field.get())) : Variant::nothing();
}

// The result is false whether or not the sheet could be hidden, so it says nothing about success.
bool View::Hide()
{
    skipOnError([] { Globals::Controls().runSheet().setVisible(false); });
    return false;
}

// Looks up the form by id and takes the field list of the view that the form holds now. The
// selected name is then resolved to its field; an empty reference means there is no such form or
// no selection.
automation::Ref<clsViewField> View::ActiveField() const
{
    auto form = Globals::App().Forms()->Item(Variant(ID));
    if (!form)
        return {};
    auto fields = form->View()->Fields;
    const QString name = fields->Selected();
    return name.isEmpty() ? automation::Ref<clsViewField>() : fields->Item(Variant(name));
}

// ---- build ------------------------------------------------------------------------

bool View::Build()
{
    // Stops recursion: a Form_Build script that calls Build, or a Refresh that leads to it, would
    // otherwise start over inside the running build. The check stands before the try block, so the
    // error reaches the caller and is not turned into false.
    if (m_building)
        throw automation::Error(automation::ErrInvalidProcedureCall,
                                QStringLiteral("The form is being built: it cannot be built again from its build events"));
    // The references keep view and form alive until this call returns, since the scripts run below
    // may unload the form.
    Held held{automation::Ref<View>(this), Globals::App().Forms()->Item(Variant(ID))};
    if (!held.form) {
        IsBuild = false;
        return false;
    }
    m_building = true;
    bool built = false;
    // Anything thrown counts as a failed build. It must not leave this function, as m_building
    // would then stay set and every later Build would be refused.
    try {
        built = build(*held.form);
    } catch (...) {
        built = false;
    }
    m_building = false;
    IsBuild = built;
    return built;
}

// Does the work of Build in an order that matters: design, defaults, page breaks, Form_Build, then
// one build event for each field. The first step that reports failure ends it with false, and the
// run sheet keeps what was done up to then.
bool View::build(Form &form)
{
    form.Activate(true, true);
    sheet::F1Book &run = Globals::Controls().runSheet();
    run.InitTable();
    // Painting stays off until the copied design, its options and the active cell are in place, so
    // the steps between are not drawn.
    run.setPaintEnabled(false);
    run.CopyWorkbook(form.Grid()->WorkbookHandle());
    m_loaded.clear();
    run.setSheet(1);
    for (int option : {1, 75, 64, 72, 67, 112, 26})
        run.setSheetOption(option, 0);
    run.setAllowSelections(false);
    for (int option : {27, 96, 1447, 109, 108, 1447, 110})
        run.setSheetOption(option, 0);
    // Has to come before ClearData, which remembers the run sheet's active cell and returns to it
    // at the end.
    run.SetActiveCell(form.CurRow, form.CurCol);
    run.setPaintEnabled(true);
    // Defaults go in before any script runs, so that values written by Form_Build or the field
    // events are not overwritten by them.
    ClearData();
    CopyPageBreaks(form);
    if (!form.Run(QStringLiteral("Form_Build")))
        return false;
    auto fields = form.Fields();
    const int count = fields->Count();
    // Fields count from 1. The count is read once, before the loop, and is not adjusted if an
    // event script adds or removes fields.
    for (int i = 1; i <= count; ++i) {
        auto field = fields->at(i);
        const QString name = field->Name;
        const QString control = field->Control;
        if (!control.isEmpty()) {
            // A control is named by its form and its own name with a backslash between.
            // "Parts\List" runs Form_FieldBuild on the form "Parts" with the argument "List". A
            // control without a backslash, or one whose form is not found, fails the build.
            const qsizetype slash = control.indexOf(QLatin1Char('\\'));
            if (slash < 0)
                return false;
            auto other = Globals::App().Forms()->Item(Variant(control.left(slash)));
            if (!other)
                return false;
            automation::Variant argument(control.mid(slash + 1));
            if (!other->Run(QStringLiteral("Form_FieldBuild"), automation::Args(&argument, 1)))
                return false;
        } else {
            automation::Variant argument(name);
            if (!form.Run(QStringLiteral("Form_FieldBuild"), automation::Args(&argument, 1)))
                return false;
            // The name goes into a second Variant, so App_FieldBuild gets the field's own name
            // whatever the form's handler did with its argument. This application-wide event runs
            // only for fields without a control.
            automation::Variant again(name);
            if (!Globals::App().Run(QStringLiteral("App_FieldBuild"), automation::Args(&again, 1)))
                return false;
        }
    }
    // The setting has to exist, or the build fails. A leading number of 0 makes the form editable
    // at once; any other number starts it locked, and applyPermissions then shows that state on
    // the Modify button.
    const auto allowModify = FormSetting::read(form, QStringLiteral("AllowModify"));
    if (!allowModify)
        return false;
    form.EditEnabled = FormSetting::leadingNumber(*allowModify) == 0;
    return true;
}

// Puts each field back to its default value, with protection, painting and validation rules lifted
// meanwhile and put back afterwards. The active cell is saved first and restored last, because
// selecting the fields' ranges can move it. With no forms loaded, only the active cell, header
// selection and protection are set.
void View::ClearData()
{
    sheet::F1Book &g = Globals::Controls().runSheet();
    int row = 1, col = 1;
    skipOnError([&] {
        row = g.Row();
        col = g.Col();
    });
    if (Globals::App().Forms()->Count() > 0) {
        Held held{automation::Ref<View>(this), Globals::App().Forms()->find(ID)};
        // The fields' ranges are selected on the view's own control, which
        // shares the run sheet's workbook but none of its events: on the run
        // sheet a selection over locked cells of a protected form is put
        // back on an unlocked cell by its handler, and the defaults would go
        // into that one cell instead of the field's range.
        sheet::F1Book &cells = *m_grid;
        // Both controls are unlocked, as each has its own protection switch, and both get it back
        // from Globals::SheetProtected below.
        g.setEnableProtection(false);
        cells.setEnableProtection(false);
        QString rule, text;
        bool ruleLifted = false;
        // No repaint while every field's cells are written.
        const bool painting = g.PaintEnabled();
        g.setPaintEnabled(false);
        try {
            if (!held.form)
                throw std::runtime_error("form not found");
            auto fields = held.form->Fields();
            const int count = fields->Count();
            // One try block surrounds the whole loop, so a field that fails ends it, and the
            // fields after it keep what their cells hold.
            for (int i = 1; i <= count; ++i) {
                auto field = fields->at(i);
                // A field's cells are found through the defined name equal to the field's name.
                // The validation rule and the entry below both act on this selection, so it has to
                // be made first.
                cells.setSelection(cells.DefinedName(field->Name));
                cells.GetValidationRule(rule, text);
                // The rule is lifted so that the default is never refused by it.
                ruleLifted = !rule.isEmpty() || !text.isEmpty();
                if (ruleLifted)
                    cells.SetValidationRule(QString(), QString());
                const Variant &value = field->DefaultValue.deref();
                // Empty, missing and Null defaults all clear the field; other defaults are entered
                // as text, as if typed.
                cells.setEntry(value.isEmpty() || value.isMissing() || value.isNull() ? QString() : value.toString());
                if (ruleLifted)
                    cells.SetValidationRule(rule, text);
                // Cleared once the rule is back, so that the catch block below does not apply it
                // again when a later field fails.
                ruleLifted = false;
            }
            cells.SetHdrSelection(false, false, false);
            modCommonFunctions::DeleteFieldObjectCopies();
        } catch (...) {
            // The rule of the field whose entry failed goes back as well.
            if (ruleLifted)
                skipOnError([&] { cells.SetValidationRule(rule, text); });
        }
        // Goes back to the state found, not simply to on, since a caller may have turned painting
        // off for longer.
        skipOnError([&] { g.setPaintEnabled(painting); });
        skipOnError([&] { cells.setEnableProtection(Globals::SheetProtected); });
    }
    skipOnError([&] { g.SetActiveCell(row, col); });
    skipOnError([&] { g.SetHdrSelection(false, false, false); });
    // Uses the setting last stored, not this form's own. When Refresh builds a form,
    // ApplyDisplaySettings comes afterwards and sets the protection the form asks for.
    skipOnError([&] { g.setEnableProtection(Globals::SheetProtected); });
}

// Walks the design's breaks and adds each to the view's grid. A result of 0 ends a walk, and the
// loop's increment steps past the break just found: with breaks at 10 and 20 the searches start at
// 1, 11 and 21. Rows and columns have separate try blocks, so a failure in one does not keep the
// other from being copied.
void View::CopyPageBreaks(Form &form)
{
    const sheet::F1Book &source = *form.Grid();
    try {
        for (int r = 1;; ++r) {
            r = source.NextRowPageBreak(r);
            if (r == 0)
                break;
            m_grid->AddRowPageBreak(r);
        }
    } catch (...) {
    }
    try {
        for (int16_t c = 1;; ++c) {
            c = int16_t(source.NextColPageBreak(c));
            if (c == 0)
                break;
            m_grid->AddColPageBreak(c);
        }
    } catch (...) {
    }
}

// ---- recordset slots ----------------------------------------------------------------

std::shared_ptr<dao::Recordset> View::RS(int16_t Index) const
{
    // RSMax is the highest valid index, and the vector must hold at least RSMax + 1 slots for this
    // access. A slot in range may still be empty, in which case null comes back without a message.
    if (Index >= 0 && Index <= RSMax)
        return m_recordsets[std::size_t(Index)];
    QString form;
    // The form's name only serves the message, so a missing form or setting leaves it blank.
    if (auto f = Globals::App().Forms()->find(ID))
        skipOnError([&] { form = FormSetting::read(*f, QStringLiteral("Name")).value_or(QString()); });
    // Numbers from 0 up get a leading space, as Basic's Str function writes them: " 5", but "-1".
    const QString index = (Index < 0 ? QString() : QStringLiteral(" ")) + QString::number(Index);
    ui::PromptService::msgBox(QStringLiteral("Recordset N ") + ui::quoted(index) + QStringLiteral(" of ") + form +
                                  QStringLiteral(" not found"),
                              ui::vbCritical, QStringLiteral("Velmora"));
    return nullptr;
}

// Stores a recordset in a slot, growing the list as needed. A recordset already in the slot is let
// go but not closed here.
void View::setRS(int16_t Index, std::shared_ptr<dao::Recordset> recordset)
{
    // The design leaves a negative slot undefined: it is refused as an index out of range.
    if (Index < 0)
        throw automation::Error::standard(automation::ErrSubscriptOutOfRange);
    if (Index > RSMax) {
        // Size and RSMax change together, as RS checks only RSMax before it reads. Storing at 4
        // when RSMax is 1 makes five slots, with 2 and 3 empty.
        m_recordsets.resize(std::size_t(Index) + 1);
        RSMax = Index;
    }
    m_recordsets[std::size_t(Index)] = std::move(recordset);
}

// Wraps the slot's recordset for scripts. The wrapper is new on each call, but the recordset
// behind it is the same one. An empty slot gives Nothing.
Variant View::rsGet(int16_t Index) const
{
    auto rs = RS(Index);
    if (!rs)
        return Variant::nothing();
    return Variant(static_cast<automation::Object *>(automation::makeRef<dao::script::ScriptRecordset>(rs).get()));
}

void View::rsSet(int16_t Index, const Variant &recordset)
{
    const Variant &value = recordset.deref();
    std::shared_ptr<dao::Recordset> stored;
    // Nothing or Empty clears the slot. Any other value must be a script recordset, or a type
    // mismatch is raised before the slot is touched.
    if (!value.isNothing() && !value.isEmpty()) {
        auto *script = value.isObject() ? dynamic_cast<dao::script::ScriptRecordset *>(value.rawObject()) : nullptr;
        if (!script)
            throw automation::Error::standard(automation::ErrTypeMismatch);
        stored = script->core();
    }
    setRS(Index, std::move(stored));
}

// ---- showing ------------------------------------------------------------------------

bool View::Refresh(int16_t Options)
{
    // Shows the form on the run sheet. Bit 2 of Options forces a new build, and bit 1 leaves out
    // Form_Show and the selection of the first field. So 0 builds only when the view is not built
    // yet, while 3 rebuilds without running Form_Show.
    RunWindow &window = Globals::RunControls();
    sheet::F1Book &run = Globals::Controls().runSheet();
    Held held{automation::Ref<View>(this), {}};
    try {
        // Hidden while it is being built. Each way out from here on has to make the sheet visible
        // again, failures included.
        run.setVisible(false);
        held.form = Globals::App().Forms()->Item(Variant(ID));
        if (!held.form)
            throw std::runtime_error("form not found");
        held.form->Activate(true, true);
        if (((Options & 2) != 0 || !IsBuild) && !Build())
            throw std::runtime_error("build failed");
        ApplyDisplaySettings(*held.form);
    } catch (const automation::Error &) {
        skipOnError([&] { run.setVisible(true); });
        throw;
    } catch (...) {
        skipOnError([&] { run.setVisible(true); });
        return false;
    }
    Form &form = *held.form;
    // Reads "application caption - form caption". When the form has no Caption, value() throws and
    // the window keeps the title it had.
    skipOnError([&] {
        window.setCaption(Globals::App().Settings()->Item(Variant(QStringLiteral("Caption")))->value().toString() +
                          QStringLiteral(" - ") + FormSetting::read(form, QStringLiteral("Caption")).value());
    });
    skipOnError([&] { window.setToolbarEnabled(true); });
    skipOnError([&] {
        const auto color = FormSetting::read(form, QStringLiteral("BackColor"));
        bool ok = false;
        const double value = color ? color->trimmed().toDouble(&ok) : 0;
        // Text that is no number, or a number of -1 or less, leaves the background as it is.
        if (ok && value > -1)
            run.setBackColor(int32_t(value));
    });
    // Comes after the build, which sets the EditEnabled value read here, and before Form_Show, so
    // that the script has the last word on buttons and menus.
    applyPermissions(form);
    skipOnError([&] { window.removeEmptyPrompt(); });
    skipOnError([&] { window.sizeControls(0); });
    if ((Options & 1) == 0) {
        if (!form.Run(QStringLiteral("Form_Show"))) {
            skipOnError([&] { run.setVisible(true); });
            return false;
        }
        skipOnError([&] {
            // Selects the first field in tab order and records it as the last field, but only when
            // the selection really yields an active field.
            auto fields = form.View()->Fields;
            int16_t first = 0;
            fields->SelectTab(first);
            if (!fields->Selected().isEmpty())
                if (auto active = form.View()->ActiveField())
                    fields->LastField = active->Name;
        });
    }
    skipOnError([&] { SetUsedRange(); });
    skipOnError([&] {
        run.setAllowEditHeaders(false);
        run.setAllowFillRange(false);
        run.setAllowMoveRange(false);
        run.setEnterMovesDown(false);
    });
    skipOnError([&] { run.setVisible(true); });
    return true;
}

// Applies the form's settings for the look and behaviour of the run sheet. Each goes in a step of
// its own, so one that fails does not hold back the rest.
void View::ApplyDisplaySettings(Form &form)
{
    sheet::F1Book &g = Globals::Controls().runSheet();
    // Gives nullopt for a setting the form lacks, so that each use picks its own default. Only
    // AllowAutoNavigating falls back to on; the others fall back to off.
    auto on = [&form](const char *name) -> std::optional<bool> {
        const auto text = FormSetting::read(form, QString::fromLatin1(name));
        if (!text)
            return std::nullopt;
        return FormSetting::isOn(*text);
    };
    skipOnError([&] {
        if (const auto caption = FormSetting::read(form, QStringLiteral("Caption")))
            g.setAppName(*caption);
    });
    skipOnError([&] { g.setShowGridLines(on("ShowGridLines").value_or(false)); });
    skipOnError([&] { g.setShowZeroValues(on("ShowZeroValues").value_or(false)); });
    skipOnError([&] { g.setShowColHeading(on("ShowColHeading").value_or(false)); });
    skipOnError([&] { g.setShowRowHeading(on("ShowRowHeading").value_or(false)); });
    skipOnError([&] { g.setShowEditBar(on("ShowEditBar").value_or(false)); });
    skipOnError([&] { g.setAllowFormulas(on("AllowFormulas").value_or(false)); });
    Globals::AutoNavigate = on("AllowAutoNavigating").value_or(true);
    const bool protection = on("Protection").value_or(false);
    skipOnError([&] { g.setEnableProtection(protection); });
    // Kept globally as well, because ClearData lifts protection for its writes and takes the value
    // to restore from here.
    Globals::SheetProtected = protection;
    const bool selection = on("AllowSelection").value_or(false);
    skipOnError([&] {
        g.setAllowSelections(selection);
        g.setShowSelections(selection ? 1 : 0);
    });
    skipOnError([&] { g.setShowHScrollBar(on("ShowHScrollBar").value_or(false)); });
    skipOnError([&] { g.setShowVScrollBar(on("ShowVScrollBar").value_or(false)); });
}

// Shows or hides the window's buttons and menu entries by the form's Allow settings. The window
// outlives the form, so what the form before left visible has to be set again for this one.
void View::applyPermissions(Form &form)
{
    RunWindow &window = Globals::RunControls();
    // Each key has its own guarded step, so a button or menu entry the window does not know is
    // passed over and the others are still set.
    auto show = [&window](const QStringList &buttons, const QStringList &entries, bool visible) {
        for (const QString &key : buttons)
            skipOnError([&] { window.setButtonVisible(key, visible); });
        for (const QString &name : entries)
            skipOnError([&] { window.setMenuVisible(name, visible); });
    };
    // A missing setting counts as off here, so a command stays hidden unless the form allows it.
    auto on = [&form](const QString &name) {
        const auto text = FormSetting::read(form, name);
        return text && FormSetting::isOn(*text);
    };
    auto simple = [&](const char *setting, const QStringList &buttons, const QStringList &entries) {
        show(buttons, entries, on(QString::fromLatin1(setting)));
    };
    // Prefixes for the keys: doc + "Find" is the button "DocFind", and mnd + "Find" the menu entry
    // "mndDocumentFind".
    const QString doc = QStringLiteral("Doc"), mnd = QStringLiteral("mndDocument");
    simple("AllowFind", {doc + "Find"}, {mnd + "Find"});

    // With AllowModify off or missing there is no Modify button to unlock the form, so editing is
    // simply on. With it on, the button shows the state that the build or the user left in
    // EditEnabled, and the edit commands follow it.
    const auto allowModify = FormSetting::read(form, QStringLiteral("AllowModify"));
    if (!allowModify || !FormSetting::isOn(*allowModify)) {
        show({doc + "Modify"}, {mnd + "Modify"}, false);
        form.EditEnabled = true;
        // The form is editable, so its edit commands are too (whatever the
        // form shown before left them at).
        setEditCommandsEnabled(window, true);
    } else {
        show({doc + "Modify"}, {mnd + "Modify"}, true);
        skipOnError([&] { window.setButtonValue(doc + "Modify", form.EditEnabled ? 1 : 0); });
        setEditCommandsEnabled(window, form.EditEnabled);
    }
    simple("AllowGoTop", {doc + "GoTop"}, {mnd + "GoTop"});
    simple("AllowGoBottom", {doc + "GoBottom"}, {mnd + "GoBottom"});
    simple("AllowGoNext", {doc + "GoNext"}, {mnd + "GoNext"});
    simple("AllowGoPrevious", {doc + "GoPrevious"}, {mnd + "GoPrevious"});
    simple("AllowNew", {doc + "New"}, {mnd + "New"});
    simple("AllowZoom", {doc + "IncSize", doc + "DecSize"}, {});
    simple("AllowDelete", {doc + "Delete"}, {mnd + "Delete"});
    simple("AllowDeleteRow", {doc + "DeleteRow"}, {mnd + "DeleteRow"});
    simple("AllowInsertRow", {doc + "InsertRow"}, {mnd + "InsertRow"});
    simple("AllowRefresh", {doc + "Refresh"}, {mnd + "Refresh"});
    simple("AllowUpdate", {doc + "Update"}, {mnd + "Update"});
    simple("AllowPopup", {doc + "Popup"}, {mnd + "Popup"});
    // Needs the form's permission and a run in which menu switching has not been turned off.
    show({QStringLiteral("Home")}, {QStringLiteral("mndHome")}, on(QStringLiteral("AllowHome")) && !modMain::NoMenuSwitch);
    simple("AllowMail", {doc + "Mail"}, {mnd + "Mail"});
    const bool print = on(QStringLiteral("AllowPrint"));
    show({QStringLiteral("Print"), QStringLiteral("PrintPreview"), QStringLiteral("PrintSetup")},
         {QStringLiteral("mndFilePrint"), QStringLiteral("mndFilePreview"), QStringLiteral("mndFilePrintSetup")}, print);
    // Page setup depends on AllowPrint too, so a form that forbids printing hides it even with
    // AllowPageSetup on.
    show({}, {QStringLiteral("mndFilePageSetup")}, print && on(QStringLiteral("AllowPageSetup")));

    const bool tools = on(QStringLiteral("AllowTools"));
    show({doc + "Tools"}, {}, tools);
    // The list is rebuilt only when the Tools button is shown; otherwise the entries of the form
    // before stay in it, out of reach behind the hidden button.
    if (tools) {
        skipOnError([&] {
            window.clearToolsList();
            const QString list = FormSetting::read(form, QStringLiteral("ToolsList")).value_or(QString()).trimmed();
            int n = 0;
            if (!list.isEmpty()) {
                // One more than the number of commas. "Sum, Sort" gives n = 2 and the entries 1
                // "Tools:Sum" and 2 "Tools:Sort", with the blanks around each name trimmed.
                n = 1 + modCommonFunctions::CountOf(QStringLiteral(","), list);
                for (int i = 1; i <= n; ++i) {
                    const QString name = modCommonFunctions::GetToken(int16_t(i), list, QStringLiteral(",")).trimmed();
                    window.addToolsEntry(i, QStringLiteral("Tools:") + name, name);
                }
            }
            // The "-" entry takes the next free number, 3 in that example, and is left out when
            // the list is empty.
            if (on(QStringLiteral("ToolsListDefault")) && n > 0)
                window.addToolsEntry(n + 1, QStringLiteral("-"), QStringLiteral("-"));
        });
    }
    // These depend on the program's design mode alone, not on a setting of the form.
    show({QStringLiteral("Template"), QStringLiteral("Editor")}, {QStringLiteral("mndViewProject")}, modMain::DesignMode);
    // Hidden for every form that is shown, whatever its settings say.
    show({QStringLiteral("Document"), QStringLiteral("Project"), QStringLiteral("Database"), QStringLiteral("Menu"),
          QStringLiteral("AppProperty"), QStringLiteral("FormProperty"), QStringLiteral("DBOpen"),
          QStringLiteral("DBBuild"), QStringLiteral("DBQuery"), QStringLiteral("Cut"), QStringLiteral("Copy"),
          QStringLiteral("Paste")},
         {}, false);
    simple("AllowExportToExcel", {doc + "ExportToExcel"}, {mnd + "ExportToExcel"});
}
