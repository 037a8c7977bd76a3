// The field page of the property inspector: loading a field of the current
// form, its three lists, and the rules every edit passes before it reaches
// the field.
#include "clsPropView.h"

#include "core/clsApp.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Forms.h"
#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyItem.h"
#include "ui/PromptService.h"

#include <algorithm>

using automation::Variant;

namespace {
// The text shown for an empty choice. It is for display only: fields hold an empty string instead,
// and the handlers and loaders translate between the two.
const QString None = QStringLiteral("<None>");
constexpr int32_t MaxRows = 65536;
constexpr int32_t MaxCols = 256;

// Keeps a value within 1..highest: with 65536 as highest, 0 gives 1 and 70000 gives 65536.
int32_t clamp(int32_t value, int32_t highest)
{
    return std::clamp(value, int32_t(1), highest);
}

// The arrows of the counts jump to a limit; those of the steps move by one.
int32_t jump(int32_t dir, int32_t highest)
{
    // The current value plays no part, and a direction of 0 counts as down.
    return dir > 0 ? highest : 1;
}

// Stops at the ends instead of wrapping: with 256 as highest, 256 stays 256 going up and 1 stays 1
// going down. A direction of 0 counts as down.
int32_t step(int32_t dir, int32_t value, int32_t highest)
{
    if (dir > 0)
        return value < highest ? value + 1 : value;
    return value > 1 ? value - 1 : value;
}

// A relative field names a field of the current form, or none.
QString relativeField(const QString &name)
{
    // A failing lookup counts as an unknown name. The "<None>" entry needs no case of its own, as
    // both branches give that text back for it.
    try {
        return Globals::ActiveForm().Fields()->Has(Variant(name)) ? name : None;
    } catch (...) {
        return None;
    }
}
} // namespace

void clsPropView::RefreshFieldProperties()
{
    showPage(m_propset.pFieldItem(), [this] { return FieldLoadSettings(); }, true);
}

bool clsPropView::FieldLoadSettings()
{
    // From here on the edit handlers have a target; until this line RefreshProperties has left the
    // name empty and they write nothing.
    CurFieldName = Globals::ActiveForm().Fields()->Selected();
    if (CurFieldName.isEmpty())
        return false;
    if (!Globals::ActiveForm().HasField(CurFieldName)) {
        ui::PromptService::msgBox(QStringLiteral("Field '") + CurFieldName + QStringLiteral("' not found"),
                                  ui::vbCritical);
        return false;
    }
    const Field &field = *Globals::ActiveForm().Fields()->Item(Variant(CurFieldName));
    // The x_ variables are written directly, not through the lets: those would raise the handlers,
    // which write to the field and mark the sheet modified, so merely selecting a field would
    // count as an edit.
    clsProp &set = m_propset;
    set.x_Name = CurFieldName;
    set.NameItem()->setEditable(false);
    set.x_DataField = field.DataField;
    set.x_ControlSet = field.ControlSet;
    // A default that was never given is shown as empty text without being converted.
    set.x_Value = field.DefaultValue.isEmpty() ? QString() : field.DefaultValue.toString();
    set.x_RowsCount = field.RowsCount;
    set.x_RowStep = field.RowStep;
    set.x_ColsCount = field.ColsCount;
    set.x_ColStep = field.ColStep;
    set.x_TabIndex = field.TabIndex();
    set.x_TabStop = field.TabStop;
    set.x_HOrder = field.HOrder;
    set.HOrderItem()->setVisible(false);
    // Both list loaders look the field up by CurFieldName, so they must run after it has been set
    // and checked.
    LoadRelFieldLists();
    LoadListControl();
    return true;
}

void clsPropView::LoadRelFieldLists()
{
    try {
        auto fields = Globals::ActiveForm().Fields();
        const Field &page = *fields->Item(Variant(CurFieldName));
        // Both lists are the same; set whole, a list that stays as it was is
        // not shown again.
        QList<propgrid::PropertyItem::Entry> entries{{1, 0, None, true}};
        entries.reserve(fields->Count() + 1);
        // Number 1 belongs to "<None>", so field i gets i + 1. The field on the page is left out
        // because it may not refer to itself, which leaves a gap: for the second of three fields
        // the numbers are 1, 2 and 4.
        for (int i = 1; i <= fields->Count(); ++i) {
            const QString name = fields->at(i)->Name;
            if (name.compare(CurFieldName, Qt::CaseInsensitive) != 0)
                entries.append({i + 1, 0, name, true});
        }
        // The reverse of OnRelFieldRowSet and OnRelFieldColSet: an empty name in the field is
        // shown as "<None>".
        const auto fill = [&](propgrid::PropertyItem *list, QString &value, const QString &relative) {
            list->setEntries(entries);
            value = relative.isEmpty() ? None : relative;
        };
        fill(m_propset.RelFieldRowItem(), m_propset.x_RelFieldRow, page.RelFieldRow);
        fill(m_propset.RelFieldColItem(), m_propset.x_RelFieldCol, page.RelFieldCol);
    } catch (...) {
    }
}

void clsPropView::LoadListControl()
{
    try {
        // OnControlSet uses the entry number as an index into this list, so the two must grow in
        // step. Index 0 is only a filler, and index 1 is the empty string behind "<None>".
        ControlList = {QString(), QString()};
        propgrid::PropertyItem *list = m_propset.ControlItem();
        QList<propgrid::PropertyItem::Entry> entries{{1, 0, None, true}};
        const QString present = Globals::ActiveForm().Fields()->Item(Variant(CurFieldName))->Control;
        int chosen = 0;
        // n is the entry number of the next form. A form at 2 with two fields puts them at 3 and
        // 4, and n moves on by count + 1 to 5. ControlList gets one string for each of these
        // numbers, in the same order.
        int n = 2;
        auto forms = Globals::App().Forms();
        for (int k = 1; k <= forms->Count(); ++k) {
            auto form = forms->Item(Variant(int32_t(k)));
            // A form passed over here uses up no number, so the entries stay in line with
            // ControlList.
            if (!form->ControlContainer())
                continue;
            const QString formName = form->Name();
            entries.append({n, 0, formName, true});
            ControlList.append(formName);
            auto fields = form->Fields();
            const int count = fields->Count();
            for (int i = 1; i <= count; ++i) {
                const QString entry = formName + QLatin1Char('\\') + fields->at(i)->Name;
                // The second figure is the entry number of the form the field belongs to; the
                // forms themselves have 0 there.
                entries.append({n + i, n, fields->at(i)->Name, true});
                ControlList.append(entry);
                // Only field entries are compared, as the whole text with the form name and with
                // case. An empty Control, or one whose field is not listed, ends at entry 1.
                if (entry == present)
                    chosen = n + i;
            }
            n += count + 1;
        }
        list->setListOption(true);
        if (chosen == 0)
            chosen = 1;
        // Shown only: choosing from here raises no event.
        list->setEntries(entries, chosen);
        // Written directly for the same reason: going through setControl would raise OnControlSet,
        // which can copy a format.
        m_propset.x_Control = chosen;
    } catch (...) {
        // A list that could not be read offers no choice.
        m_propset.ControlItem()->setEntries({{1, 0, None, true}});
    }
}

automation::Ref<Field> clsPropView::currentField() const
{
    // The empty Ref is how writeField learns that no field is on the page.
    if (CurFieldName.isEmpty())
        return {};
    // Looked up by name at each call, so no reference to a field is held from one edit to the
    // next.
    return Globals::ActiveForm().Fields()->Item(Variant(CurFieldName));
}

void clsPropView::writeField(const std::function<void(Field &)> &write) const
{
    auto field = currentField();
    if (!field)
        return;
    // Called at once and not kept, which is why the handlers' lambdas may capture their arguments
    // by reference. If it throws, nothing is marked.
    write(*field);
    // The field's record is written only when its sheet is marked.
    markFieldsModified();
}

void clsPropView::OnDataFieldSet(QString &newVal)
{
    writeField([&](Field &f) { f.DataField = newVal; });
}

void clsPropView::OnControlSetSet(QString &newVal)
{
    writeField([&](Field &f) { f.ControlSet = newVal; });
}

void clsPropView::OnValueSet(QString &newVal)
{
    // An edited default is stored as text, whatever type it had before.
    writeField([&](Field &f) { f.DefaultValue = Variant(newVal); });
}

void clsPropView::OnTabStopSet(bool &newVal)
{
    writeField([&](Field &f) { f.TabStop = newVal; });
}

void clsPropView::OnHOrderSet(bool &newVal)
{
    writeField([&](Field &f) { f.HOrder = newVal; });
}

void clsPropView::OnTabIndexSet(int16_t &newVal)
{
    if (CurFieldName.isEmpty())
        return;
    const int count = Globals::ActiveForm().Fields()->Count();
    // std::max keeps the upper bound at 1 or more, since std::clamp is undefined when it lies
    // below the lower one. With five fields, 9 becomes 5 and 0 becomes 1.
    newVal = int16_t(std::clamp(int(newVal), 1, std::max(1, count)));
    // The field's let renumbers the others so the order stays without gaps.
    writeField([&](Field &f) { f.setTabIndex(newVal); });
}

void clsPropView::OnRowsCountSet(int32_t &newVal)
{
    // Corrected through the reference before the field is written, so the field and the property
    // set end up with the same number.
    newVal = clamp(newVal, MaxRows);
    writeField([&](Field &f) { f.RowsCount = newVal; });
}

void clsPropView::OnColsCountSet(int32_t &newVal)
{
    newVal = clamp(newVal, MaxCols);
    writeField([&](Field &f) { f.ColsCount = newVal; });
}

void clsPropView::OnRowStepSet(int32_t &newVal)
{
    newVal = clamp(newVal, MaxRows);
    writeField([&](Field &f) { f.RowStep = newVal; });
}

void clsPropView::OnColStepSet(int32_t &newVal)
{
    newVal = clamp(newVal, MaxCols);
    writeField([&](Field &f) { f.ColStep = newVal; });
}

// The arrows store nothing in the set themselves: the handler writes the
// field, and the set's value too, so the grid keeps showing it after the
// next refresh.
void clsPropView::OnRowsCountUpDown(int32_t &Dir, int32_t &nVal)
{
    // From 12, the up arrow gives 65536 and the down arrow gives 1.
    nVal = jump(Dir, MaxRows);
    m_propset.x_RowsCount = nVal;
    writeField([&](Field &f) { f.RowsCount = nVal; });
}

void clsPropView::OnColsCountUpDown(int32_t &Dir, int32_t &nVal)
{
    nVal = jump(Dir, MaxCols);
    m_propset.x_ColsCount = nVal;
    writeField([&](Field &f) { f.ColsCount = nVal; });
}

void clsPropView::OnRowStepUpDown(int32_t &Dir, int32_t &nVal)
{
    // Starts from the value the grid passes in, not from x_RowStep: 5 becomes 6 or 4.
    nVal = step(Dir, nVal, MaxRows);
    m_propset.x_RowStep = nVal;
    writeField([&](Field &f) { f.RowStep = nVal; });
}

void clsPropView::OnColStepUpDown(int32_t &Dir, int32_t &nVal)
{
    nVal = step(Dir, nVal, MaxCols);
    m_propset.x_ColStep = nVal;
    writeField([&](Field &f) { f.ColStep = nVal; });
}

void clsPropView::OnRelFieldRowSet(QString &newVal)
{
    // The check comes first so that the set stores the corrected text: an unknown name is shown as
    // "<None>" while the field gets an empty string.
    newVal = relativeField(newVal);
    writeField([&](Field &f) { f.RelFieldRow = newVal == None ? QString() : newVal; });
}

void clsPropView::OnRelFieldRowEdit(QString &text)
{
    // The button's text passes the same check as a typed one and is corrected in place. The field
    // is written here, though the property set stores nothing for this event.
    OnRelFieldRowSet(text);
}

void clsPropView::OnRelFieldColSet(QString &newVal)
{
    newVal = relativeField(newVal);
    writeField([&](Field &f) { f.RelFieldCol = newVal == None ? QString() : newVal; });
}

void clsPropView::OnRelFieldColEdit(QString &text)
{
    OnRelFieldColSet(text);
}

void clsPropView::OnControlSet(int32_t &newVal)
{
    if (CurFieldName.isEmpty())
        return;
    QString control;
    // Index 0 is the filler and is not accepted. Entry 1, or a number outside the list, leaves
    // control empty, so the field loses its Control and no format is copied.
    if (newVal >= 1 && newVal < ControlList.size()) {
        control = ControlList[newVal];
        QString present;
        try {
            present = currentField()->Control;
        } catch (...) {
        }
        // Choosing the entry the field already has copies nothing again, and "<None>" has no
        // source to copy from.
        if (control != present && !control.isEmpty()) {
            // "Form1\Total" splits into the form "Form1" and the field "Total".
            const QString fromForm = control.section(QLatin1Char('\\'), 0, 0);
            const QString fromField = control.section(QLatin1Char('\\'), -1);
            try {
                // The copy deletes the field's own sheet objects: Undo must
                // be able to bring them back.
                Globals::ActiveForm().SnapSave(QStringLiteral("Control"));
                Globals::ActiveForm().Fields()->CopyFormat(CurFieldName, fromField, fromForm);
                Globals::ActiveForm().SnapSave(QStringLiteral("Control"));
            } catch (...) {
            }
        }
    }
    try {
        // Written after the copy and outside its try block, so the choice is recorded whether or
        // not a format was copied.
        writeField([&](Field &f) { f.Control = control; });
    } catch (...) {
    }
}
