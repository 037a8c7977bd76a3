#pragma once

#include "Installed.h"

#include "automation/Object.h"
#include "automation/Ref.h"

#include <QString>

// Makes the report object of a form, which the form's view and the form
// hand to scripts as their "Report".
class ReportFactory {
public:
    virtual ~ReportFactory() = default;
    // A new report belonging to the form with this runtime key.
    virtual automation::Ref<automation::Object> makeReport(const QString &formId) = 0;
};

namespace Globals {
inline ReportFactory &Reports() { return Installed<ReportFactory>::get("ReportFactory"); }
} // namespace Globals
