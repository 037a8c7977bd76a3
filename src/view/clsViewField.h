#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

#include <functional>

namespace sheet {
class F1Book;
}
class Field;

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

    // The view's sheet control, whose workbook the run sheet shows.
    sheet::F1Book &grid() const;
    Field &designField() const;

private:
    // Calls visit(row, col) for each value cell in index order; stops when it
    // returns true.
    void walk(const std::function<bool(int32_t, int32_t)> &visit) const;
    // The value cell of Index (0: the run sheet's active cell); false when none.
    bool target(const automation::Variant &Index, int32_t &row, int32_t &col) const;

    automation::Variant pendingMethod(automation::Args);
    automation::Variant pendingGet() const;
    void pendingLet(const automation::Variant &);
};
