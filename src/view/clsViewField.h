#pragma once

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QStringList>
#include <QVariant>

#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Recordset;
}
namespace sheet {
class F1Book;
}
class Field;
class Form;
class View;
namespace automation {
class Error;
}

// One field of a running form, for its scripts and the view: it keeps only
// its form's runtime key and its name and looks everything else up on each
// call — the design field for the binding, the defined name in the view's
// workbook for where the field's cells are now. Its value cells are walked
// column by column, stepping by the field's row and column steps.
class clsViewField : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    clsViewField() = default;

    QString ID;
    QString Name;

    bool SaveValues(QString &ValueName, QString &Section);
    bool LoadValues(QString &ValueName, QString &Section);
    automation::Variant Calc(int16_t Oper = 0, int32_t Row = 0, int32_t Col = 0, int32_t Options = 0);

    int16_t TabIndex() const;
    bool TabStop() const;
    QString DataField() const;
    void setDataField(const QString &value);
    QString Control() const;
    void setControl(const QString &value);
    QString ControlSet() const;
    void setControlSet(const QString &value);
    int32_t MaxRowsCount() const;
    int32_t MaxColsCount() const;
    int32_t RowsCount() const;
    int32_t ColsCount() const;
    int32_t RowStep() const;
    int32_t Col() const;
    int32_t Row() const;
    int32_t ColStep() const;
    QString RelFieldRow() const;
    QString RelFieldCol() const;
    automation::Variant ValuesCount() const;

    automation::Variant value(const automation::Variant &Index = automation::Variant()) const;
    void setValue(const automation::Variant &Index, const automation::Variant &newValue);
    int32_t GetIndex(int32_t &Row, int32_t &Col) const;

    int32_t StartRow() const;
    int32_t StartCol() const;
    int32_t EndRow() const;
    int32_t EndCol() const;
    QString Range() const;
    void setRange(const QString &rangeText);
    bool HOrientation() const;

    void Clear(const automation::Variant &PasteValue = automation::Variant());
    void Activate(int32_t &Row, int32_t &Col);

    // Binding to a recordset column (Options: vmRefreshTypeConstants and
    // vmUpdateTypeConstants).
    bool Refresh(const QString &Field = QString(), int32_t Record = 0, int16_t RS = 0,
                 const QString &FormRS = QString(), int32_t Options = 0);
    bool Update(const QString &Field = QString(), int32_t Record = 0, int16_t RS = 0,
                const QString &FormRS = QString(), int32_t Options = 0);
    bool RefreshFormat(int16_t RS = 0, const QString &FormRS = QString(), bool InsertMode = false,
                       bool ShiftEntry = false, bool DeleteEntry = false, bool ExcludeNotDataField = false,
                       bool NotResizeWidth = false, bool NotResizeHeight = false);

    // Search, objects and the look of the field's cells.
    int32_t Find(const automation::Variant &value, int32_t Options = 0) const;
    automation::Variant GetObjs() const;
    QString GetNameControl() const;
    bool ObjsDelete();
    bool HasObjs(int32_t Index) const;
    bool Enabled() const;
    void setEnabled(bool value);
    QString FontName() const;
    void setFontName(const QString &value);
    int16_t FontSize() const;
    void setFontSize(int16_t value);
    bool FontBold() const;
    void setFontBold(bool value);
    bool FontItalic() const;
    void setFontItalic(bool value);
    bool FontStrikeOut() const;
    void setFontStrikeOut(bool value);
    bool FontUnderline() const;
    void setFontUnderline(bool value);
    automation::Variant FontColor() const;
    void setFontColor(const automation::Variant &value);
    automation::Variant FontCharSet() const;
    void setFontCharSet(const automation::Variant &value);
    // ItemNo counts positions in the range from 1; omitted it is 1 on get
    // and 0 (every position) on let.
    automation::Variant Width(const automation::Variant &ItemNo) const;
    void setWidth(const automation::Variant &ItemNo, const automation::Variant &value);
    automation::Variant Height(const automation::Variant &ItemNo) const;
    void setHeight(const automation::Variant &ItemNo, const automation::Variant &value);
    bool Hide(const automation::Variant &ItemNo, bool OnColumns, bool OnRows) const;
    void setHide(const automation::Variant &ItemNo, bool OnColumns, bool OnRows, bool value);
    QString Format(const automation::Variant &ItemNo) const;
    void setFormat(const automation::Variant &ItemNo, const QString &value);

    // The kind of a run-sheet cell's text: 2 date, 1 number, 0 text.
    static int32_t CellValueKind(int32_t row, int32_t col);

    // The view's sheet control, whose workbook the run sheet shows.
    sheet::F1Book &grid() const;
    Field &designField() const;

    // Reads the field again as its last Refresh of values did, from the
    // same record, when its recordset is among those read again and the
    // field still shows what it read (a value the user changed stays his
    // edit): a value read inside a transaction the database took back gives
    // way to the one it holds.
    void readAgain(const std::vector<std::shared_ptr<dao::Recordset>> &readAgain);

private:
    // Calls visit(row, col) for each value cell in index order; stops when it
    // returns true.
    void walk(const std::function<bool(int32_t, int32_t)> &visit) const;
    // The value cell of Index (0: the run sheet's active cell); false when none.
    bool target(const automation::Variant &Index, int32_t &row, int32_t &col) const;

    // The field's range selected on the view's sheet control.
    sheet::F1Book &selectRange() const;
    // Visits each column (or row) position of the selected range, 1-based.
    void walkLines(sheet::F1Book &sheet, bool columns, const std::function<bool(int32_t, int32_t)> &visit) const;
    // Visits each cell position of the selected range: (position, row, col).
    void walkCells(sheet::F1Book &sheet, const std::function<bool(int32_t, int32_t, int32_t)> &visit) const;
    automation::Variant lineSize(int32_t ItemNo, bool columns) const;
    void setLineSize(int32_t ItemNo, bool columns, const automation::Variant &value);
    template <typename T, typename Read>
    T readFont(Read read) const;
    template <typename Write>
    void writeFont(Write write);

    // What a refresh or update holds for its whole run: a handler may unload the form.
    struct Bound {
        automation::Ref<Form> form;
        automation::Ref<View> view;
        std::shared_ptr<dao::Recordset> rs;
    };
    bool bind(Bound &bound, int16_t RS, const QString &FormRS) const;
    // The recordset of slot RS of this form's view, or of the form named FormRS.
    std::shared_ptr<dao::Recordset> recordsetFor(int16_t RS, const QString &FormRS) const;
    // "Form_Field…" and "App_Field…" after a refresh or update; false when refused.
    bool fireFieldEvents(const QString &kind) const;
    // "Error <operation> field <name>" and the error's text.
    void showFailure(const QString &operation, const automation::Error &error) const;
    // The message (when asked), then "Form_Error" in the current form.
    void reportFailure(const QString &operation, const automation::Error &error, bool show, int16_t RS,
                       const QString &FormRS) const;
    void CloneFieldObjects();

    // What the field's value cells show now, in walking order.
    QStringList shownValues() const;
    // The last Refresh of values: its arguments, the record it started on
    // and what it wrote.
    struct Reading {
        std::weak_ptr<dao::Recordset> rs;
        int32_t position = -1;
        std::vector<QVariant> key; // the record's primary key, when it has one
        QString field;
        int32_t record = 0;
        int16_t slot = 0;
        QString formRS;
        int32_t options = 0;
        QStringList shown;
    };
    std::optional<Reading> m_reading;
    // The names of the design objects anchored on the field.
    QStringList anchoredObjects() const;
};
