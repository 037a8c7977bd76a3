#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

namespace sheet {
class F1Book;
}

// One sheet object (button, check box, list box, chart) on a form's design
// workbook, addressed by the form's runtime key and the object's ID. Nothing
// but the key is kept: every member asks the workbook.
class clsObject : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString FormID;
    int32_t ID = 0;

    // A chart is reported as "Chart" + its ID.
    virtual QString Name() const;
    void setName(const QString &name);
    QString text() const;
    void setText(const QString &text);
    int16_t value() const;
    void setValue(int16_t value);
    bool Visible() const;
    void setVisible(bool visible);
    automation::Variant GetPosition(automation::Variant &x1, automation::Variant &y1, automation::Variant &x2,
                                    automation::Variant &y2) const;
    automation::Variant SetPosition(const automation::Variant &x1, const automation::Variant &y1,
                                    const automation::Variant &x2, const automation::Variant &y2);
    automation::Variant GetCell(automation::Variant &ControlCellType, automation::Variant &Row,
                                automation::Variant &Col) const;
    automation::Variant SetCell(const automation::Variant &ControlCellType, const automation::Variant &Row,
                                const automation::Variant &Col);
    bool SetSelection();
    // The form field whose first cell holds the base object's upper-left
    // corner (a copy "name:n" is looked up under "name"); "" for none.
    QString GetField() const;
    int32_t GetRow() const;
    int32_t GetCol() const;
    // The name up to the first ":" (the base object).
    QString GetNameOriginal() const;
    // The base name up to the first "$" (the design object it was copied from).
    QString GetNameControl() const;

    // The cell under an object's upper-left corner.
    static int32_t rowAt(double y1);
    static int32_t colAt(double x1);
    // The design workbook of the loaded form with that runtime key.
    static sheet::F1Book &workbookOf(const QString &formID);

protected:
    // The workbook the object stands on: the form's own here; a running
    // form's handles address its view's workbook instead.
    virtual sheet::F1Book &grid() const;
};
