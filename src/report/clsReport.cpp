/*
 * Holds the band objects of one form's report and works out which rows the report takes up. The
 * constructor tags the form's fields from the design's row headings; the band objects are made
 * when first asked for and then kept. FirstBandRow and LastBandRow derive the design's extent from
 * them, and Clear combines that with the end marker in the output to delete the previous report.
 * Create, which writes the bands, relies on the tags and on these row limits.
 */
#include "clsReport.h"

#include "Groups.h"
#include "ReportRows.h"

#include "automation/ClassBuilder.h"
#include "core/clsApp.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "view/View.h"

#include "sheet/F1Book.h"

using automation::Variant;

namespace {
// Must match the heading the writer puts on the report's last row, or Clear would not find the end
// of the output.
const QString endMarker = QStringLiteral("EndPrintReport");

automation::Ref<Form> formOf(const QString &id)
{
    auto forms = Globals::App().Forms();
    return forms ? forms->find(id) : nullptr;
}
} // namespace

const automation::ClassInfo &clsReport::staticClassInfo()
{
    using automation::opt;
    // Built once, at the first call. Scripts must pass strSQL; the other arguments of Create have
    // defaults.
    static const auto info =
        automation::ClassBuilder<clsReport>(QStringLiteral("clsReport"))
            .field<&clsReport::ID>(QStringLiteral("ID"))
            .property<&clsReport::Groups, &clsReport::setGroups>(QStringLiteral("Groups"))
            .property<&clsReport::Details, &clsReport::setDetails>(QStringLiteral("Details"))
            .property<&clsReport::Summary, &clsReport::setSummary>(QStringLiteral("Summary"))
            .property<&clsReport::Headers, &clsReport::setHeaders>(QStringLiteral("Headers"))
            .method<&clsReport::Create>(QStringLiteral("Create"),
                    {"strSQL", opt("ReportNo", Variant()), opt("intRst", Variant(int16_t(0))),
                     opt("Options", Variant(int32_t(0)))})
            .method<&clsReport::Clear>(QStringLiteral("Clear"))
            .build();
    return info;
}

clsReport::clsReport(const QString &formId) : ID(formId)
{
    auto form = formOf(ID);
    // A key without a loaded form leaves a report without tags or print titles.
    if (!form)
        return;
    // Kept apart from the print titles below, so that a failure in tagging does not prevent them.
    try {
        tagFields(*form);
    } catch (...) {
    }
    try {
        const int start = Headers()->StartRow();
        // Header rows 2 to 3 give $A$2:$IV$3; IV is column 256, the last one a band copy covers.
        if (start != 0 && form->View()->Grid())
            form->View()->Grid()->setPrintTitles(QStringLiteral("$A$%1:$IV$%2").arg(start).arg(Headers()->EndRow()));
    } catch (...) {
    }
}

clsReport::~clsReport() = default;

// Every tag is set afresh, so a field moved to another band since the last
// report never keeps the old band's tag as well.
void clsReport::tagFields(Form &form)
{
    // The headings come from the design workbook, not from the view's sheet, where a report may
    // have replaced the band rows.
    const ReportRows rows(*form.Grid());
    const int detailStart = rows.firstStarting(QStringLiteral("DETAIL"));
    auto fields = form.Fields();
    for (int i = 1; i <= fields->Count(); ++i) {
        Field &field = *fields->at(i);
        field.RepCol = field.Col();
        field.RepRow = field.Row();
        field.RepIsDetail = field.RepIsSummary = field.RepIsMainHeader = field.RepIsHeader = false;
        field.RepInGroupNo = 0;
        // Detail, summary and header need the whole heading to match; anything else is tried as a
        // group row and stays untagged without a valid number.
        const QString heading = ReportRows::normalised(rows.heading(field.RepRow));
        if (heading == QLatin1String("DETAIL")) {
            field.RepIsDetail = true;
        } else if (heading == QLatin1String("SUMMARY")) {
            field.RepIsSummary = true;
        } else if (heading == QLatin1String("HEADER")) {
            field.RepIsMainHeader = true;
        } else {
            const ReportRows::GroupRow group = ReportRows::readGroup(rows.heading(field.RepRow));
            if (group.number > 0) {
                field.RepInGroupNo = int16_t(group.number);
                // Group rows above the detail band are headers, the others footers: with DETAIL
                // from row 5, a GROUP1 row 3 is a header and a GROUP1 row 8 a footer. Without a
                // DETAIL row the start is 0 and all count as footers.
                field.RepIsHeader = field.RepRow < detailStart;
            }
        }
    }
}

automation::Ref<Groups> clsReport::Groups()
{
    // Setting a null reference through the setter makes the next call build the groups anew.
    if (!m_groups)
        m_groups = ::Groups::build(ID);
    return m_groups;
}

automation::Ref<Details> clsReport::Details()
{
    if (!m_details)
        m_details = automation::makeRef<::Details>(ID);
    return m_details;
}

automation::Ref<Summary> clsReport::Summary()
{
    if (!m_summary)
        m_summary = automation::makeRef<::Summary>(ID);
    return m_summary;
}

automation::Ref<Headers> clsReport::Headers()
{
    if (!m_headers)
        m_headers = automation::makeRef<::Headers>(ID);
    return m_headers;
}

int32_t clsReport::FirstBandRow()
{
    if (const int start = Headers()->StartRow())
        return start;
    auto groups = Groups();
    // The highest group number is the outermost group, so its header stands first.
    for (int i = groups->Count(); i >= 1; --i)
        if (const int start = groups->Item(Variant(int32_t(i)))->HStartRow)
            return start;
    return Details()->StartRow();
}

int32_t clsReport::LastBandRow()
{
    if (const int end = Summary()->EndRow())
        return end;
    auto groups = Groups();
    // Mirrors FirstBandRow: below the detail band the outermost group's footer comes last.
    for (int i = groups->Count(); i >= 1; --i)
        if (const int end = groups->Item(Variant(int32_t(i)))->FEndRow)
            return end;
    return Details()->EndRow();
}

int32_t clsReport::FindEndMarkerRow(sheet::F1Book &output) const
{
    const QMap<int, QString> &headings = output.RowTexts(1);
    // Searched from the bottom, so the lowest marker counts. The comparison is exact, letter case
    // included; 0 means no report has been written.
    for (auto it = headings.cend(); it != headings.cbegin();) {
        --it;
        if (it.value() == endMarker)
            return it.key();
    }
    return 0;
}

void clsReport::Clear()
{
    try {
        auto form = formOf(ID);
        sheet::F1Book *output = form ? form->View()->Grid() : nullptr;
        if (!output)
            return;
        const int first = FirstBandRow();
        int end = FindEndMarkerRow(*output);
        if (end == 0)
            end = LastBandRow();
        // Without bands, or with an end above the start, nothing is deleted.
        if (first <= 0 || end < first)
            return;
        output->setActiveSheet(1);
        // With the first band in row 2 and the marker on row 40, rows 2 to 40 go, the marker's row
        // included.
        output->DeleteRange(first, -1, end, -1, 3);
    } catch (...) {
    }
}

namespace {
class ReportMaker : public ReportFactory {
public:
    automation::Ref<automation::Object> makeReport(const QString &formId) override
    {
        return automation::makeRef<clsReport>(formId);
    }
};
} // namespace

ReportFactory &Globals::ReportMaking()
{
    static ReportMaker maker;
    return maker;
}
