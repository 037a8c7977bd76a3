// Writing a report: the bands of the form's design copied into the view's
// sheet, once for the report header, per record for the detail band, per
// change of a group value for the group footers and headers, and once for
// the summary, each copy filled from the records or their totals.
#include "clsReport.h"

#include "Groups.h"

#include "automation/VariantOps.h"
#include "core/FailureText.h"
#include "core/HostedControls.h"
#include "core/clsApp.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "view/TypedCells.h"
#include "view/View.h"

#include "dao/Recordset.h"
#include "dao/script/VariantConversion.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QWidget>

#include <optional>

using automation::Variant;

namespace {
// Tells selects which field tag to test; the group number counts only for the two group kinds.
enum BandKind { DetailBand = 0, GroupHeaderBand = 1, GroupFooterBand = 2, SummaryBand = 3, HeaderBand = 4 };
constexpr int lastColumn = 256;

void critical(const QString &text)
{
    ui::PromptService::msgBox(text, ui::vbCritical, QStringLiteral("Velmora"));
}

// Null becomes empty, so the two are alike as group values and both leave a blank cell.
Variant noNull(Variant value)
{
    return value.isNull() ? Variant() : value;
}

// A value into a report cell: a number as a number, for the band cell's
// format to show, a date as a date, anything else as its text.
void writeValue(sheet::F1Book &out, int row, int col, const Variant &value, bool total)
{
    const int sheetNo = out.Sheet();
    const automation::VarType type = value.type();
    // Booleans are kept out of the number branch and written as text.
    if (value.isNumber() && type != automation::VarType::Boolean) {
        double number = value.toDouble();
        if (total && (type == automation::VarType::Double || type == automation::VarType::Single))
            number = TypedCells::significant(number, 15);   // 613902.4, not 613902.400000001
        out.setNumberSRC(sheetNo, row, col, number);
    } else if (type == automation::VarType::Date) {
        TypedCells::writeDate(out, sheetNo, row, col, value.rawDate().value);
    } else {
        // An empty value is written too, so that text copied along with the band's cell does not
        // remain.
        out.setTextSRC(sheetNo, row, col, value.isEmpty() ? QString() : value.toString());
    }
}

// The run sheet is not repainted while a report is written; the progress
// window is hidden again on every way out.
class WritingScope {
public:
    WritingScope()
    {
        try {
            HostedControls &controls = Globals::Controls();
            m_runSheet = controls.widgetOf(&controls.runSheet());
            if (m_runSheet) {
                // The earlier state is kept, so a run sheet that was already not updating stays
                // that way afterwards.
                m_wasUpdating = m_runSheet->updatesEnabled();
                m_runSheet->setUpdatesEnabled(false);
            }
        } catch (...) {
        }
    }
    ~WritingScope()
    {
        if (m_progress)
            ProgressBar().Hide();
        if (m_runSheet)
            m_runSheet->setUpdatesEnabled(m_wasUpdating);
    }
    void showProgress()
    {
        ProgressBar().Show(QStringLiteral("Create report..."));
        m_progress = true;
    }
    void hideProgress()
    {
        if (m_progress)
            ProgressBar().Hide();
        // Cleared so that the destructor does not hide the window a second time.
        m_progress = false;
    }

private:
    QWidget *m_runSheet = nullptr;
    bool m_wasUpdating = true;
    bool m_progress = false;
};

// Points to a field the form owns; the entries are used only while the report is being written.
struct PlacedField {
    Field *field;
    int column;     // in the recordset, -1 when it has none
    QString suffix; // aggregate kind for a name with "?", else ""
};
} // namespace

// Writes one report and is then done with. checkGroups must come before write, as it fills the
// group columns that write uses to detect changes. write clears the old output, sets the rows
// below aside, emits the bands downwards from m_outputRow and puts the rows back.
class clsReport::Writer {
public:
    Writer(clsReport &report, Form &form, sheet::F1Book &output, dao::Recordset &records)
        : m_report(report), m_form(form), m_out(output), m_rs(records)
    {
    }

    // The group columns. Nothing when every group has its column, else the
    // message to show ("" when the field look-up has told already).
    std::optional<QString> checkGroups()
    {
        ::Groups &groups = *m_report.Groups();
        for (int i = 1; i <= groups.Count(); ++i) {
            Group &group = *groups.Item(Variant(int32_t(i)));
            if (!group.hasRows()) {
                // Groups without rows still get an entry, so that group i stays at index i - 1.
                m_groupColumns.push_back(-1);
                continue;
            }
            auto field = m_form.Fields()->Item(Variant(group.GroupField));
            if (!field)
                return QString();
            const int column = m_rs.fields()->indexOf(field->DataField.toUpper());
            // A field without a data source is refused just like one the query does not return.
            if (column < 0 || field->DataField.isEmpty()) {
                return QStringLiteral("Field GroupNo:") + QString::number(i) + QStringLiteral(" (")
                       + ui::quoted(group.GroupField) + QStringLiteral(") not found");
            }
            m_groupColumns.push_back(column);
        }
        return std::nullopt;
    }

    // Writes the report; false when a step failed (the first failure shown).
    bool write()
    {
        m_out.setActiveSheet(1);
        QString titles;
        // Read before any row is deleted and set again at the end, so that moving rows does not
        // alter the titles.
        step([&] { titles = m_out.PrintTitles(); });
        // Clearing comes first: the rows below the old report have then moved up to the first band
        // row, where setAsideBelow looks for them.
        step([&] { m_report.Clear(); });
        step([&] { setAsideBelow(); });
        step([&] { prepare(); });
        step([&] { m_source = m_form.Grid()->WorkbookHandle(); });
        step([&] { m_rs.moveFirst(); });
        // Without any band row the output starts in row 1.
        m_outputRow = m_report.FirstBandRow();
        if (m_outputRow <= 0)
            m_outputRow = 1;
        m_detailStart = m_report.Details()->StartRow();
        m_detailEnd = m_report.Details()->EndRow();
        ::Groups &groups = *m_report.Groups();
        const int count = groups.Count();
        // The first record is read ahead of the loop, because the report header and the opening
        // group headers are filled from it. The loop therefore reads only from its second round
        // on.
        step([&] { readRecord(); });
        step([&] { emitHeader(); });
        // Opens the groups from the outermost inwards, without page breaks. Storing the values
        // here keeps the first record from counting as a change.
        for (int i = count; i >= 1; --i) {
            step([&] { group(i).GroupValue = groupValue(i, m_current); });
            if (followed(i) && group(i).HStartRow != 0)
                step([&] { emitGroup(i, true, false); });
        }
        // At least 1, to avoid dividing by zero. The end of the records ends the loop, not this
        // count, hence the cap at 100 below; record 3 of 8 shows 37 percent.
        const int records = qMax(1, m_rs.recordCount());
        qint16 lastShown = -1;
        for (int n = 1; !atEnd(); ++n) {
            qint16 percent = qint16(qMin<qint64>(100, qint64(n) * 100 / records));
            if (percent != lastShown) {
                lastShown = percent;
                step([&] { ProgressBar().setValue(percent); });
            }
            if (n > 1)
                step([&] { readRecord(); });
            // Looks from the outermost group inwards; the first change found closes that group and
            // all inner ones, so the search stops there.
            for (int i = count; i >= 1; --i) {
                if (!followed(i))
                    continue;
                // Stays true when the values cannot be compared, so such a record opens a new
                // group.
                bool changed = true;
                step([&] {
                    const auto order = automation::ops::compare(group(i).GroupValue, groupValue(i, m_current));
                    changed = !order || *order != 0;
                });
                if (!changed)
                    continue;
                // With three groups and a change in group 2, footers 1 and 2 are written, then
                // headers 2 and 1, while group 3 stays open. The totals do not yet include the new
                // record.
                for (int j = 1; j <= i; ++j) {
                    step([&] { group(j).GroupValue = groupValue(j, m_current); });
                    if (followed(j) && group(j).FStartRow != 0)
                        step([&] { emitGroup(j, false, true); });
                }
                for (int j = i; j >= 1; --j)
                    if (followed(j) && group(j).HStartRow != 0)
                        step([&] { emitGroup(j, true, true); });
                break;
            }
            // After the footers, so that the record counts for the group it opens, and before the
            // detail band, so that a total placed there includes it.
            step([&] { accumulate(); });
            if (m_detailStart > 0)
                step([&] { emitBand(m_detailStart, m_detailEnd, DetailBand, 0, m_current); });
            // Kept for the footers and the summary, which show the last record before the change
            // or the end.
            m_previous = m_current;
            step([&] { m_rs.moveNext(); });
        }
        // The end of the records closes every group that is still open, innermost first.
        for (int i = 1; i <= count; ++i)
            if (followed(i) && group(i).FStartRow != 0)
                step([&] { emitGroup(i, false, true); });
        step([&] {
            const int start = m_report.Summary()->StartRow();
            if (start > 0)
                emitBand(start, m_report.Summary()->EndRow(), SummaryBand, 0, m_previous);
        });
        // Marks the last row written for the next Clear: with the next free row at 41, row 40 gets
        // the heading.
        step([&] { m_out.setRowText(qMax(1, m_outputRow - 1), QStringLiteral("EndPrintReport")); });
        step([&] { putBackBelow(); });
        if (!titles.isEmpty())
            step([&] { m_out.setPrintTitles(titles); });
        // Later steps run even after a failure, so false can come with a partly written sheet.
        return !m_failure;
    }

    void reportFailure() const
    {
        if (m_failure)
            critical(FailureText::reasonOf(m_failure).isEmpty() ? QStringLiteral("Create report failed")
                                                                 : FailureText::reasonOf(m_failure));
    }

private:
    // Remembers the first failure and lets the report go on. An inner step hides its failure from
    // the outer one, which is why emitBand still moves to the next free row after a failed copy.
    template <class Step>
    void step(Step &&run)
    {
        try {
            run();
        } catch (...) {
            if (!m_failure)
                m_failure = std::current_exception();
        }
    }

    Group &group(int i) const { return *m_report.Groups()->Item(Variant(int32_t(i))); }
    // True for a group that has rows and a column in the recordset; the others are passed over
    // throughout.
    bool followed(int i) const { return size_t(i) <= m_groupColumns.size() && m_groupColumns[size_t(i - 1)] >= 0; }
    bool atEnd() const
    {
        try {
            return m_rs.eof();
        } catch (...) {
            // A recordset that cannot tell counts as finished, so the loop ends.
            return true;
        }
    }

    Variant groupValue(int i, const std::vector<Variant> &record) const
    {
        const int column = followed(i) ? m_groupColumns[size_t(i - 1)] : -1;
        return column >= 0 && size_t(column) < record.size() ? noNull(record[size_t(column)]) : Variant();
    }

    void readRecord()
    {
        const int columns = m_rs.fields()->count();
        // Emptied first, so that a value that cannot be read stays empty instead of repeating the
        // previous record's.
        m_current.assign(size_t(columns), Variant());
        for (int c = 0; c < columns; ++c) {
            try {
                m_current[size_t(c)] = dao::script::toVariant(m_rs.valueAt(c));
            } catch (...) {
            }
        }
    }

    // The fields of the form with their columns; totals start empty.
    void prepare()
    {
        auto fields = m_form.Fields();
        for (int i = 1; i <= fields->Count(); ++i) {
            Field *field = fields->at(i).get();
            PlacedField placed{field, -1, QString()};
            if (!field->DataField.isEmpty())
                placed.column = m_rs.fields()->indexOf(field->DataField);
            // The last question mark counts: Amount?sum gives the suffix SUM.
            const qsizetype mark = field->Name.lastIndexOf(QLatin1Char('?'));
            if (mark >= 0) {
                placed.suffix = field->Name.mid(mark + 1).toUpper();
                // The totals are stored in the form's fields and outlive a report, so what an
                // earlier one left must go.
                field->RepCalcValue = Variant();
                field->RepSumValue = Variant();
                field->RepCountValue = 0;
            }
            m_fields.push_back(placed);
        }
    }

    void accumulate()
    {
        using namespace automation::ops;
        // Each total field gathers on its own from every record, whatever its band, and restarts
        // only when its own band is written. A group 1 and a group 2 footer can thus both sum the
        // same column.
        for (const PlacedField &placed : m_fields) {
            if (!placed.field->Name.contains(QLatin1Char('?')) || placed.column < 0)
                continue;
            const Variant &v = m_current[size_t(placed.column)];
            // Empty values are not counted: 10, Null and 20 average to 15, not 10.
            if (v.isNull() || v.isEmpty())
                continue;
            Field &f = *placed.field;
            try {
                if (placed.suffix == QLatin1String("SUM")) {
                    // The first value is taken as it is and so keeps its type.
                    f.RepCalcValue = f.RepCalcValue.isEmpty() ? v : add(f.RepCalcValue, v);
                } else if (placed.suffix == QLatin1String("AVG")) {
                    f.RepSumValue = f.RepSumValue.isEmpty() ? v : add(f.RepSumValue, v);
                    ++f.RepCountValue;
                    // Worked out anew for each record, so the average is ready whenever its band
                    // is written.
                    f.RepCalcValue = divide(f.RepSumValue, Variant(f.RepCountValue));
                } else if (placed.suffix == QLatin1String("CNT")) {
                    ++f.RepCountValue;
                    f.RepCalcValue = Variant(f.RepCountValue);
                } else if (placed.suffix == QLatin1String("MIN")) {
                    // Empty means no value yet. A start of 0 would beat every positive minimum.
                    if (f.RepCalcValue.isEmpty() || less(v, f.RepCalcValue).toBool())
                        f.RepCalcValue = v;
                } else if (placed.suffix == QLatin1String("MAX")) {
                    if (f.RepCalcValue.isEmpty() || greater(v, f.RepCalcValue).toBool())
                        f.RepCalcValue = v;
                }
            } catch (...) {
                // Caught for each field, so the remaining totals still take in this record.
                if (!m_failure)
                    m_failure = std::current_exception();
            }
        }
    }

    static bool selects(const Field &f, int kind, int groupNo)
    {
        switch (kind) {
        case DetailBand: return f.RepIsDetail;
        case GroupHeaderBand: return f.RepIsHeader && f.RepInGroupNo == groupNo;
        // Fields outside the groups carry number 0, and groups count from 1, so those fields do
        // not match here.
        case GroupFooterBand: return !f.RepIsHeader && f.RepInGroupNo == groupNo;
        case SummaryBand: return f.RepIsSummary;
        case HeaderBand: return f.RepIsMainHeader;
        }
        return false;
    }

    // A field writes its value into its first cell's place in the copy; a
    // total is taken and starts again (MIN and MAX empty, the others 0).
    void fill(int kind, int groupNo, int bandFirstRow, const std::vector<Variant> &record)
    {
        for (const PlacedField &placed : m_fields) {
            Field &f = *placed.field;
            if (!selects(f, kind, groupNo))
                continue;
            Variant value;
            const bool total = f.Name.contains(QLatin1Char('?'));
            if (total) {
                value = f.RepCalcValue;
                const bool extreme = placed.suffix == QLatin1String("MIN") || placed.suffix == QLatin1String("MAX");
                f.RepCalcValue = extreme ? Variant() : Variant(int32_t(0));
                f.RepSumValue = extreme ? Variant() : Variant(int32_t(0));
                f.RepCountValue = 0;
            } else if (placed.column >= 0 && size_t(placed.column) < record.size()) {
                // A field without a column keeps the empty value and blanks its cell.
                value = record[size_t(placed.column)];
            }
            value = noNull(value);
            // Keeps the field's place within its band: design row 7 in a band from row 6, written
            // at output row 20, lands in row 21.
            const int row = f.RepRow + m_outputRow - bandFirstRow;
            step([&] { writeValue(m_out, row, f.RepCol, value, total); });
        }
    }

    void copyBand(int first, int last)
    {
        // The copy is as high as the band: design rows 6 to 7 at output row 20 fill rows 20 to 21.
        m_out.CopySheetRange(1, m_outputRow, 1, m_outputRow + last - first, lastColumn, m_source, 1, first, 1, last,
                             lastColumn);
    }

    void emitBand(int first, int last, int kind, int groupNo, const std::vector<Variant> &record)
    {
        // The copy comes before the values, which it would otherwise overwrite.
        step([&] { copyBand(first, last); });
        fill(kind, groupNo, first, record);
        m_outputRow += last - first + 1;
    }

    void emitHeader()
    {
        const int start = m_report.Headers()->StartRow();
        if (start > 0)
            emitBand(start, m_report.Headers()->EndRow(), HeaderBand, 0, m_current);
    }

    // Footers show the closing group's last record, headers the record that
    // opens the group.
    void emitGroup(int i, bool header, bool pageBreak)
    {
        Group &g = group(i);
        if (header) {
            step([&] { copyBand(g.HStartRow, g.HEndRow); });
            // The headers that open the report pass false, so the first group does not start with
            // a break.
            if (pageBreak && g.PageBreak)
                step([&] { m_out.AddRowPageBreak(m_outputRow); });
            fill(GroupHeaderBand, i, g.HStartRow, m_current);
            m_outputRow += g.HEndRow - g.HStartRow + 1;
        } else {
            // Until a record has been completed there is no previous one, and the current one
            // stands in.
            emitBand(g.FStartRow, g.FEndRow, GroupFooterBand, i, m_previous.empty() ? m_current : m_previous);
        }
    }

    // What stands below the band area is kept aside while the report is
    // written and put back under it, so a second report never writes over it.
    void setAsideBelow()
    {
        m_belowFirst = m_report.FirstBandRow();
        const int last = m_out.LastHeadedRow(1);
        if (m_belowFirst <= 0 || last < m_belowFirst)
            return;
        // Inclusive count: rows 10 to 14 make 5.
        m_belowRows = last - m_belowFirst + 1;
        m_aside = std::make_unique<sheet::F1Book>();
        m_aside->CopySheetRange(1, 1, 1, m_belowRows, lastColumn, m_out.WorkbookHandle(), 1, m_belowFirst, 1, last,
                                lastColumn);
        const QMap<int, QString> &headings = m_out.RowTexts(1);
        // Headings are kept apart from the cells, as offsets: with the first row at 10, the
        // heading of row 12 is stored under 2. This must come before the deletion, since the map
        // is a reference into the sheet.
        for (auto it = headings.lowerBound(m_belowFirst); it != headings.cend(); ++it)
            m_belowHeadings.insert(it.key() - m_belowFirst, it.value());
        m_out.DeleteRange(m_belowFirst, -1, last, -1, 3);
    }

    void putBackBelow()
    {
        // Nothing was set aside when no rows stood below the bands.
        if (!m_aside || m_belowRows <= 0)
            return;
        m_out.CopySheetRange(1, m_outputRow, 1, m_outputRow + m_belowRows - 1, lastColumn, m_aside->WorkbookHandle(),
                             1, 1, 1, m_belowRows, lastColumn);
        for (auto it = m_belowHeadings.cbegin(); it != m_belowHeadings.cend(); ++it)
            m_out.setRowText(m_outputRow + it.key(), it.value());
    }

    clsReport &m_report;
    Form &m_form;
    sheet::F1Book &m_out;
    dao::Recordset &m_rs;
    // The design workbook, from which every band is copied.
    sheet::WorkbookHandle m_source{};
    std::vector<int> m_groupColumns;
    std::vector<PlacedField> m_fields;
    std::vector<Variant> m_current;
    std::vector<Variant> m_previous;
    // The next free row of the output; each band written moves it down by its own height.
    int m_outputRow = 1;
    int m_detailStart = 0;
    int m_detailEnd = 0;
    int m_belowFirst = 0;
    int m_belowRows = 0;
    std::unique_ptr<sheet::F1Book> m_aside;
    QMap<int, QString> m_belowHeadings;
    std::exception_ptr m_failure;
};

bool clsReport::Create(Variant &strSQL, const Variant &, int16_t intRst, int32_t)
{
    WritingScope scope;
    auto forms = Globals::App().Forms();
    auto form = forms ? forms->Item(Variant(ID)) : nullptr;
    // None of the early exits up to the progress window has touched the sheet yet.
    if (!form)
        return false;
    auto view = form->View();
    sheet::F1Book *output = view->Grid();
    if (!output)
        return false;
    // The view's query road fills in {field} values as data: no second replacement here.
    if (!view->Query(strSQL, intRst, 32))
        return false;
    if (view->RecordCount(intRst) <= 0)
        return false;
    // Holds on to the recordset, which the writer uses by reference only.
    auto records = view->RS(intRst);
    if (!records)
        return false;
    scope.showProgress();
    Writer writer(*this, *form, *output, *records);
    std::optional<QString> refused;
    try {
        refused = writer.checkGroups();
    } catch (...) {
        refused = FailureText::reasonOf(std::current_exception());
    }
    if (refused) {
        // Hidden before the message, so that the progress window does not stand beside it.
        scope.hideProgress();
        if (!refused->isEmpty())
            critical(*refused);
        return false;
    }
    const bool written = writer.write();
    // Also done after a failed write, since rows may have changed by then.
    view->SetUsedRange();
    scope.hideProgress();
    if (!written)
        writer.reportFailure();
    return written;
}
