#pragma once

#include "clsViewField.h"

#include "automation/Enumerator.h"
#include "automation/Object.h"
#include "automation/Ref.h"

#include <QString>

#include <vector>

// The run-time fields of one view: one clsViewField per design field of the
// form, made once when the view is made (while its form is current), in the
// order of the design fields, keyed by name without case.
class clsViewFields : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // The fields of the form with that runtime key (the current form when empty).
    explicit clsViewFields(const QString &formId = QString());

    QString ID;
    QString LastField;

    automation::Ref<automation::Enumerator> NewEnum() const;
    // By name or 1-based position; nothing after "Field '…' not found".
    automation::Ref<clsViewField> Item(const automation::Variant &vntName) const;
    int32_t Count() const { return int32_t(m_fields.size()); }
    // Every field in tab order; false at the first field that fails.
    bool Refresh(int32_t Record = 0, int16_t RS = 0, const QString &FormRS = QString(), int32_t Options = 0);
    bool Update(int32_t Record = 0, int16_t RS = 0, const QString &FormRS = QString(), int32_t Options = 0);
    // The next (previous) enabled field in tab order gets the active cell.
    bool SelectNextTab(bool IgnoreTabStop = false);
    bool SelectPrevTab(bool IgnoreTabStop = false);
    void RefreshRangeForFixErrorShiftColumns(int32_t StartCol, int32_t EndCol, int32_t CountCol);
    QString Selected() const;
    QString GetFieldByTab(int16_t Index) const;
    void SelectTab(int16_t &Index);
    void Clear();
    void SaveValues();
    void LoadValues();

    automation::Ref<clsViewField> at(int position) const { return m_fields.at(std::size_t(position - 1)); }

private:
    template <typename Call>
    bool eachByTab(Call call);
    void selectTab(int step, bool IgnoreTabStop);

    std::vector<automation::Ref<clsViewField>> m_fields;
};
