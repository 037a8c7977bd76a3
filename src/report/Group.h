#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

// One group of a report: its header and footer rows on the design sheet (0
// when it has none), the form field whose data column defines it and the
// value of the group being written.
class Group : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString ID;
    int32_t HStartRow = 0;
    int32_t HEndRow = 0;
    int32_t FStartRow = 0;
    int32_t FEndRow = 0;
    QString GroupField;
    automation::Variant GroupValue;
    bool PageBreak = false;

    // Whether any row of the design carries this group's number.
    bool hasRows() const { return HStartRow > 0 || FStartRow > 0; }
};
