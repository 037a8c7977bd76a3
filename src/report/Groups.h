#pragma once

#include "Group.h"

#include "automation/Enumerator.h"
#include "automation/Ref.h"

#include <vector>

class ReportRows;

// A report's groups, built from the GROUPn rows of its form's design: group
// n is position n; group 1 is the innermost, next to the detail band.
class Groups : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString ID;

    // Reads the groups of the form with this runtime key. The detail band
    // must exist; a group row whose number cannot be read is reported and
    // ends the reading (the groups found so far stay).
    static automation::Ref<Groups> build(const QString &formId);

    automation::Ref<Group> Add();
    // Position from 1; another position raises error 9.
    automation::Ref<Group> Item(const automation::Variant &vntIndexID) const;
    int32_t Count() const { return int32_t(m_groups.size()); }
    automation::Ref<automation::Enumerator> NewEnum() const;

private:
    void read(const ReportRows &rows);
    void growTo(int count);

    std::vector<automation::Ref<Group>> m_groups;
};
