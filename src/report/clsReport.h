#pragma once

#include "Groups.h"
#include "ReportBand.h"

#include "core/ReportFactory.h"

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QString>

#include <memory>
#include <vector>

class Field;
class Form;
namespace dao {
class Recordset;
}
namespace sheet {
class F1Book;
}

// A form's banded report. The bands are the rows of sheet 1 of the form's
// design workbook headed HEADER, GROUPn[=field], DETAIL and SUMMARY; Create
// runs a query into the form's view and writes the bands, filled from the
// records and their totals, into the view's sheet in place of the band rows.
// The report belongs to one form (ID, its runtime key) whichever form is
// current when it is used.
class clsReport : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // Tags every field of the form with its band and makes the report
    // header rows the print titles of the view's sheet.
    explicit clsReport(const QString &formId = QString());
    ~clsReport() override;

    QString ID;

    automation::Ref<::Groups> Groups();
    void setGroups(automation::Ref<::Groups> groups) { m_groups = std::move(groups); }
    automation::Ref<::Details> Details();
    void setDetails(automation::Ref<::Details> details) { m_details = std::move(details); }
    automation::Ref<::Summary> Summary();
    void setSummary(automation::Ref<::Summary> summary) { m_summary = std::move(summary); }
    automation::Ref<::Headers> Headers();
    void setHeaders(automation::Ref<::Headers> headers) { m_headers = std::move(headers); }

    // Writes the report of the records strSQL selects into recordset slot
    // intRst of the view; strSQL receives the statement as run. False when
    // the query failed or found nothing (the sheet is then unchanged), or
    // when a step of the writing failed (reported once).
    bool Create(automation::Variant &strSQL, const automation::Variant &ReportNo = automation::Variant(),
                int16_t intRst = 0, int32_t Options = 0);
    // Deletes the previous output (before any, the band rows) from the view's
    // sheet; what stands below moves up.
    void Clear();

    // The first and last design row of the whole band area; 0 without bands.
    int32_t FirstBandRow();
    int32_t LastBandRow();

private:
    class Writer;

    void tagFields(Form &form);
    int32_t FindEndMarkerRow(sheet::F1Book &output) const;

    automation::Ref<::Groups> m_groups;
    automation::Ref<::Details> m_details;
    automation::Ref<::Summary> m_summary;
    automation::Ref<::Headers> m_headers;
};

namespace Globals {
// What makes the report objects of the forms' views.
ReportFactory &ReportMaking();
} // namespace Globals
