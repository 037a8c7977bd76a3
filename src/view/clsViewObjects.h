#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

// The run-time sheet objects of a view, on the view's workbook. Counting is
// here; the handles (Item, Add, Delete, Has) come with the object binding
// and keep their dispatch places.
class clsViewObjects : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    explicit clsViewObjects(const QString &formId = QString());

    // Runtime key of the form whose view the collection serves.
    QString ID;
    int32_t Count() const;

private:
    automation::Variant pendingMethod(automation::Args);
};
