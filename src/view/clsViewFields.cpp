/*
 * Holds the run-time fields of one view and runs lookups, refreshes, updates and tab moves over
 * them. The constructor builds the list from the form's design fields, giving each entry just its
 * name and the form's key. Refresh and Update share one walk in tab order, while Clear, SaveValues
 * and LoadValues go in list order. Work that needs the view finds the form again by ID on each
 * call, so the form has to be loaded by then.
 */
#include "clsViewFields.h"

#include "core/HostedControls.h"
#include "UpdateTransaction.h"
#include "View.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

using automation::opt;
using automation::Variant;

// Defines what scripts see. Item is the default member, so a script can index the collection
// directly. The optional arguments of Refresh and Update have the same defaults here as in the C++
// declarations, and the two must be changed together.
const automation::ClassInfo &clsViewFields::staticClassInfo()
{
    using C = clsViewFields;
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsViewFields"))
            .field<&C::ID>(QStringLiteral("ID"))
            .field<&C::LastField>(QStringLiteral("LastField"))
            .enumerator<&C::NewEnum>(QStringLiteral("NewEnum"))
            .property<&C::Item>(QStringLiteral("Item"), {"vntName"})
            .asDefault()
            .property<&C::Count>(QStringLiteral("Count"))
            .method<&C::Refresh>(QStringLiteral("Refresh"),
                    {opt("Record", Variant(int32_t(0))), opt("RS", Variant(int16_t(0))),
                     opt("FormRS", Variant(QString())), opt("Options", Variant(int32_t(0)))})
            .method<&C::Update>(QStringLiteral("Update"),
                    {opt("Record", Variant(int32_t(0))), opt("RS", Variant(int16_t(0))),
                     opt("FormRS", Variant(QString())), opt("Options", Variant(int32_t(0)))})
            .method<&C::RefreshRangeForFixErrorShiftColumns>(QStringLiteral("RefreshRangeForFixErrorShiftColumns"),
                    {"StartCol", "EndCol", "CountCol"})
            .method<&C::Selected>(QStringLiteral("Selected"))
            .method<&C::GetFieldByTab>(QStringLiteral("GetFieldByTab"), {"Index"})
            .method<&C::SelectTab>(QStringLiteral("SelectTab"), {opt("Index", Variant(int16_t(0)))})
            .method<&C::SelectNextTab>(QStringLiteral("SelectNextTab"), {opt("IgnoreTabStop", Variant(false))})
            .method<&C::SelectPrevTab>(QStringLiteral("SelectPrevTab"), {opt("IgnoreTabStop", Variant(false))})
            .method<&C::Clear>(QStringLiteral("Clear"))
            .method<&C::SaveValues>(QStringLiteral("SaveValues"))
            .method<&C::LoadValues>(QStringLiteral("LoadValues"))
            .build();
    return info;
}

clsViewFields::clsViewFields(const QString &formId)
{
    ID = formId.isEmpty() ? Globals::ActiveForm().ID() : formId;
    // With no forms loaded, or none under this ID, the collection stays empty but keeps its ID.
    if (Globals::App().Forms()->Count() == 0)
        return;
    auto form = Globals::App().Forms()->find(ID);
    if (!form)
        return;
    auto design = form->Fields();
    const int count = design->Count();
    for (int i = 1; i <= count; ++i) {
        auto field = automation::makeRef<clsViewField>();
        field->Name = design->at(i)->Name;
        field->ID = ID;
        m_fields.push_back(field);
    }
}

// Calls the given action for tab indexes 1 to count and stops at the first failure, an exception
// included. The indexes must have no gaps: with 1, 2 and 4 in use, index 3 finds no field, so the
// walk ends with false and the field at 4 is not reached.
template <typename Call>
bool clsViewFields::eachByTab(Call call)
{
    // Form and view are held while the fields' events run: a handler may
    // unload the form.
    auto form = Globals::App().Forms()->Item(Variant(ID));
    if (!form)
        return false;
    automation::Ref<View> view = form->View();
    const int count = form->Fields()->Count();
    for (int i = 1; i <= count; ++i) {
        try {
            auto field = view->Fields->Item(Variant(GetFieldByTab(int16_t(i))));
            if (!field || !call(*field))
                return false;
        } catch (...) {
            return false;
        }
    }
    return true;
}

// Fields refreshed before a failing one stay refreshed; only Update works as a unit.
bool clsViewFields::Refresh(int32_t Record, int16_t RS, const QString &FormRS, int32_t Options)
{
    return eachByTab([&](clsViewField &field) { return field.Refresh(QString(), Record, RS, FormRS, Options); });
}

bool clsViewFields::Update(int32_t Record, int16_t RS, const QString &FormRS, int32_t Options)
{
    // One transaction for all fields: a field that fails takes back what
    // the fields before it wrote.
    UpdateTransaction transaction;
    // The rollback state is asked after the walk, because the transaction can have been rolled
    // back although each field reported success. Returning here skips the commit.
    if (!eachByTab([&](clsViewField &field) { return field.Update(QString(), Record, RS, FormRS, Options); }) ||
        transaction.rolledBack())
        return false;
    try {
        transaction.commit();
    } catch (...) {
        return false;
    }
    return true;
}

// Moves from the active field by step, which is 1 or -1, skipping disabled fields and wrapping at
// the ends: with 4 fields, 4 goes on to 1 and 1 goes back to 4. A tab index that no field has ends
// the move.
void clsViewFields::selectTab(int step, bool IgnoreTabStop)
{
    if (Selected().isEmpty())
        return;
    auto form = Globals::App().Forms()->Item(Variant(ID));
    if (!form)
        return;
    automation::Ref<View> view = form->View();
    auto active = view->ActiveField();
    // A field with TabStop set keeps the selection unless the caller passes IgnoreTabStop.
    if (!active || (active->TabStop() && !IgnoreTabStop))
        return;
    const int start = active->TabIndex();
    int t = start;
    for (;;) {
        t += step;
        if (t > Count())
            t = 1;
        if (t < 1)
            t = Count();
        const QString name = GetFieldByTab(int16_t(t));
        if (name.isEmpty())
            return;
        auto field = view->Fields->Item(Variant(name));
        if (!field)
            return;
        // Coming back to the start ends the loop when no other field is enabled; the starting
        // field is then activated again, even if disabled.
        if (field->Enabled() || t == start) {
            int32_t row = 0, col = 0;
            field->Activate(row, col);
            return;
        }
    }
}

// The result is false whether or not the selection moved.
bool clsViewFields::SelectNextTab(bool IgnoreTabStop)
{
    selectTab(1, IgnoreTabStop);
    return false;
}

bool clsViewFields::SelectPrevTab(bool IgnoreTabStop)
{
    selectTab(-1, IgnoreTabStop);
    return false;
}

automation::Ref<automation::Enumerator> clsViewFields::NewEnum() const
{
    return automation::ListEnumerator::overObjects(m_fields);
}

automation::Ref<clsViewField> clsViewFields::Item(const Variant &vntName) const
{
    const Variant &key = vntName.deref();
    // Strings are tested first, so "2" is looked up as a name, while the number 2 is a position.
    if (key.isString()) {
        for (const auto &field : m_fields)
            if (field->Name.compare(key.rawString(), Qt::CaseInsensitive) == 0)
                return field;
    } else if (key.isNumeric()) {
        const int32_t at = key.toLong();
        if (at >= 1 && at <= Count())
            return m_fields[std::size_t(at - 1)];
    }
    ui::PromptService::msgBox(QStringLiteral("Field '") + key.toString() + QStringLiteral("' not found"),
                              ui::vbCritical, QStringLiteral("Velmora"));
    return automation::missingReported;
}

// Moves the ranges of fields right of StartCol by CountCol columns and keeps their rows. With
// StartCol 4 and CountCol 2, a field on columns 6 to 7 goes to 8 to 9, and one on column 4 stays.
void clsViewFields::RefreshRangeForFixErrorShiftColumns(int32_t StartCol, int32_t, int32_t CountCol)
{
    for (const auto &field : m_fields) {
        if (field->Col() <= StartCol)
            continue;
        field->setRange(modCommonFunctions::CellRef(field->StartRow(), field->StartCol() + CountCol) +
                        QLatin1Char(':') + modCommonFunctions::CellRef(field->EndRow(), field->EndCol() + CountCol));
    }
}

// Reads the active cell of the shared run sheet; ID plays no part in it.
QString clsViewFields::Selected() const
{
    const sheet::F1Book &run = Globals::Controls().runSheet();
    return modCommonFunctions::FieldNameAtCell(run.Row(), run.Col());
}

// If two fields share a tab index, the first in list order wins. An empty name means that no field
// has the index.
QString clsViewFields::GetFieldByTab(int16_t Index) const
{
    for (const auto &field : m_fields)
        if (field->TabIndex() == Index)
            return field->Name;
    return QString();
}

void clsViewFields::SelectTab(int16_t &Index)
{
    // Index is a reference, so a caller that passes 0 gets 1 back.
    if (Index == 0)
        Index = 1;
    const QString name = GetFieldByTab(Index);
    if (name.isEmpty())
        return;
    auto form = Globals::App().Forms()->Item(Variant(ID));
    if (!form)
        return;
    if (auto field = form->View()->Fields->Item(Variant(name))) {
        int32_t row = 0, col = 0;
        field->Activate(row, col);
    }
}

void clsViewFields::Clear()
{
    for (const auto &field : m_fields)
        field->Clear();
}

void clsViewFields::SaveValues()
{
    for (const auto &field : m_fields) {
        // Declared inside the loop, so each field starts with empty strings whatever the call
        // before did to them.
        QString name, section;
        field->SaveValues(name, section);
    }
}

void clsViewFields::LoadValues()
{
    for (const auto &field : m_fields) {
        QString name, section;
        field->LoadValues(name, section);
    }
}
