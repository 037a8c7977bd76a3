#pragma once

#include "clsViewObject.h"

#include "automation/Ref.h"
#include "automation/Variant.h"
#include "project/clsObjects.h"

#include <QString>

// The sheet objects of a running form, on its view's workbook (View.Objs):
// found by ID, name or position like the form's own objects, with a test
// for existence. Each Item gives a handle of its own.
class clsViewObjects : public clsObjects {
    VELMO_AUTOMATION_OBJECT
public:
    explicit clsViewObjects(const QString &formId = QString());

    automation::Ref<clsViewObject> Item(const automation::Variant &vntObj, bool OnID = false);
    // By ID: any whole number; a text "Chart" + n: whether object n exists;
    // another text: by name; else by position. Errors give False.
    bool Has(const automation::Variant &vntObj, bool ByID = false) const;

protected:
    sheet::F1Book &grid() const override;
};
