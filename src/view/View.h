#pragma once

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include "LoadedCells.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Recordset;
}
namespace sheet {
class F1Book;
}
class clsViewField;
class clsViewFields;
class clsViewObjects;
class Form;

// The run-time side of one loaded form: its own off-screen sheet control
// whose workbook (a copy of the form workbook taken at each build) the run
// sheet shows while the form is current, the run-time fields and sheet
// objects, the report and the numbered recordset slots the form's scripts
// open. Building fires the build events; Refresh shows the form with its
// display settings and permissions; the queries, searches and navigation
// act on the slots and on the run sheet.
class View : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    explicit View(QString formId = QString());
    ~View() override;

    sheet::F1Book *Grid() const { return m_grid.get(); }
    // What the fields' refreshes put into the cells, for their updates.
    LoadedCells &loadedCells() { return m_loaded; }
    // The form's report, made on first use; scripts may replace it.
    automation::Ref<automation::Object> Report();
    void setReport(automation::Ref<automation::Object> report) { m_report = std::move(report); }
    automation::Ref<clsViewFields> Fields;
    automation::Ref<clsViewObjects> Objs();
    bool IsBuild = false;
    // The runtime key of the form that owns the view.
    QString ID;

    bool Hide();
    automation::Ref<clsViewField> ActiveField() const;
    // Options: bit 1 without "Form_Show", bit 2 rebuild.
    bool Refresh(int16_t Options = 0);
    bool Build();
    void ClearData();
    // The recordset of slot Index; nothing (after a message) when the slot does not exist.
    std::shared_ptr<dao::Recordset> RS(int16_t Index = 0) const;
    // Every loaded form's view reads its recordsets again from the database,
    // each staying on the record it was on, and its fields show what the
    // database holds where the user has not changed them: after a rolled-back
    // transaction no value it undid is shown, or written back from the card.
    static void readAllAgain();
    // Makes the record at place (0 the first) current: true when there is
    // one; -1 leaves the recordset at its end, -2 before its first record.
    static bool moveToPlace(dao::Recordset &rs, int32_t place);
    void setRS(int16_t Index, std::shared_ptr<dao::Recordset> recordset);

    // Queries and record search.
    int32_t RecCount(int16_t Index = 0) const { return RecordCount(Index); }
    bool Query(automation::Variant &SQL, int16_t RST = 0, int16_t TypeRS = 32);
    bool Execute(automation::Variant &SQL);
    int32_t RecordCount(int16_t RecordSet = 0) const;
    bool HasField(const QString &strField, int16_t intRst = 0) const;
    QString ReplaceAllFields(QString &SQLstring) const;
    automation::Variant GetField(const automation::Variant &lngRow, const automation::Variant &lngCol) const;
    int32_t Locate(automation::Variant &What, const automation::Variant &Field, const automation::Variant &RST,
                   const automation::Variant &FormRst);
    bool Find(automation::Variant &What, const automation::Variant &Field, const automation::Variant &RST,
              const automation::Variant &FormRst);
    bool RsGo(const automation::Variant &Record, const automation::Variant &RST, const automation::Variant &FormRst);
    QString GetValueOfRange(const QString &strRange, int32_t lngCurRow, int32_t lngCurCol) const;
    automation::Variant SetValueOfRange(const QString &strRange, int32_t lngCurRow, int32_t lngCurCol,
                                        const automation::Variant &vntValue);
    QString LinkField(const automation::Variant &Obj, automation::Variant &ObjRow, automation::Variant &ObjCol);

    // Navigation and editing on the run sheet.
    void CLS() {}
    automation::Variant Activecell() const;
    void setActivecell(const automation::Variant &value);
    automation::Variant Cell(int32_t Row, int32_t Col) const;
    void setCell(int32_t Row, int32_t Col, const automation::Variant &value);
    void GoTop();
    void GoNext();
    void GoPrevious();
    void GoBottom();
    automation::Variant FindDlg(int16_t Method = 0);
    bool EndEdit();
    bool CancelEdit();
    // Ends (or abandons) the edit in progress on a run sheet without its
    // end-of-edit procedures; True when the cell's validation refused the
    // text. The main window's EndEdit is this too.
    static bool endRunSheetEdit(sheet::F1Book &sheet, bool cancel);
    void SetUsedRange();
    void Status(const QString &strText = QString());

    // The current form's run sheet written to a workbook (opened with the
    // desktop's application when ShowExcel) or to a page (with or without
    // formats, opened when ShowBrowser). Without a file the name comes from
    // the form, in the current folder.
    void ExportToExcel(const QString &File = QString(), bool DataOnly = false, bool ShowExcel = true);
    void ExportToHTML(const QString &File = QString(), bool DataOnly = false, bool ShowBrowser = false);

private:
    void ApplyDisplaySettings(Form &form);
    void applyPermissions(Form &form);
    void CopyPageBreaks(Form &form);
    bool build(Form &form);
    bool endEdit(bool cancel);
    // Locate and Find: the slot's recordset searched with a rebuilt
    // criterion; -1 (not found) or the position, or nullopt on failure.
    std::optional<int32_t> search(automation::Variant &What, const automation::Variant &Field,
                                  const automation::Variant &RST, const automation::Variant &FormRst, bool keepPlace);
    std::shared_ptr<dao::Recordset> targetRecordset(const automation::Variant &RST,
                                                    const automation::Variant &FormRst) const;

    automation::Variant gridObject() const;
    automation::Variant reportObject();
    automation::Variant objsObject();
    automation::Variant activeFieldObject() const;
    automation::Variant rsGet(int16_t Index) const;
    void rsSet(int16_t Index, const automation::Variant &recordset);

    std::unique_ptr<sheet::F1Book> m_grid;
    automation::Ref<automation::Object> m_report;
    automation::Ref<clsViewObjects> m_objs;
    std::vector<std::shared_ptr<dao::Recordset>> m_recordsets;
    // Slot list as the design keeps it: RSMax is the highest index, -1 none.
    int16_t RSMax = -1;
    // Build's events are running: a second build then is refused.
    bool m_building = false;
    LoadedCells m_loaded;
};
