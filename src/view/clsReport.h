#pragma once

#include "automation/Object.h"

// A form's report object as the view keeps it. Reports, their bands and
// filling from a recordset come with the reports subsystem, which takes
// this class over.
class clsReport : public automation::Object {
    VELMO_AUTOMATION_OBJECT
};
