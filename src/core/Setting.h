#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

// One setting of a form (a row of its workbook's settings sheet). ID is the
// runtime key of the form whose store holds it; assigning the value marks
// that form's store modified.
class Setting : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString Name;
    QString ID;

    automation::Variant value() const { return m_value; }
    void setValue(const automation::Variant &newValue);
    // The value as its form's sheet holds it, while the store is read:
    // nothing changed, so the form is not told.
    void setReadValue(const automation::Variant &value) { m_value = value.deref(); }

private:
    automation::Variant m_value;
};
