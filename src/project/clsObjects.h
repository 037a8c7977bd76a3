#pragma once

#include "clsObject.h"

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QString>

// Kinds of sheet object scripts can create.
enum vmTypeObject { vmButton = 1, vmCheckBox = 2, vmListBox = 3 };

// The sheet objects of one form's design workbook (Form.Objs): found by ID,
// 1-based position or name.
class clsObjects : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // Runtime key of the form whose workbook the collection addresses.
    QString ID;

    // A new handle on the object found; with OnID the argument is the ID
    // itself, unchecked. The message and nothing when no object is found.
    automation::Ref<clsObject> Item(const automation::Variant &vntObj, bool OnID = false);
    int Count() const;
    // Creates a button, check box or list box over the corners; its ID, 0 on failure.
    int32_t Add(const QString &Name, int32_t ObjType, const automation::Variant &x1, const automation::Variant &y1,
                const automation::Variant &x2, const automation::Variant &y2);
    bool Delete(const automation::Variant &vntObj, bool OnID = false);

protected:
    // The workbook the collection addresses (a running form's view has its own).
    virtual sheet::F1Book &grid() const;
    // By ID (unchecked), by name or by 1-based position; 0 when none.
    int32_t findID(const automation::Variant &vntObj, bool OnID) const;
    // "Object '…' not found".
    static void notFound(const automation::Variant &argument);
};
