#pragma once

#include "automation/Variant.h"
#include "project/clsObject.h"

#include <QString>

// One sheet object of a running form, on its view's workbook. Copies made
// for the records of a field are named with the object's name, ":" and the
// record's value index.
class clsViewObject : public clsObject {
    VELMO_AUTOMATION_OBJECT
public:
    // The name the workbook gives, charts included.
    QString Name() const override;
    // Unlike a design handle's, a renaming or selecting the workbook refuses
    // reaches the script, and the position members never fail it.
    void setName(const QString &name);
    bool SetSelection();
    automation::Variant GetPosition(automation::Variant &x1, automation::Variant &y1, automation::Variant &x2,
                                    automation::Variant &y2) const;
    automation::Variant SetPosition(const automation::Variant &x1, const automation::Variant &y1,
                                    const automation::Variant &x2, const automation::Variant &y2);
    // The value index of the field cell under the object's upper-left
    // corner; 0 when it stands in no field.
    int32_t GetNo() const;
    // Appends the column's non-Null values of every record of a view's
    // recordset to the list box; stops quietly on a failure.
    automation::Variant ListAdd(const QString &Field, int16_t RS = 0, const QString &FormRS = QString());
    void ListClear();
    void ListAddItem(const automation::Variant &text);
    void ListInsertItem(const automation::Variant &ItemNo, const automation::Variant &text);
    void ListDeleteItem(int16_t ItemNo);
    automation::Variant ListItemsCount() const;
    QString ListItems() const;
    void setListItems(const QString &items);
    automation::Variant ListItem(int16_t ItemNo) const;
    void setListItem(int16_t ItemNo, const QString &text);
    automation::Variant ListItemSelected() const;
    automation::Variant ListTextSelected() const;

protected:
    sheet::F1Book &grid() const override;
};
