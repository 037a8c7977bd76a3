#pragma once

#include "clsProp.h"

#include "automation/Ref.h"

#include <QString>
#include <QStringList>
#include <functional>

class Field;
namespace automation {
class Variant;
}
namespace propgrid {
class PropertyGrid;
}
namespace sheet {
class F1Book;
}

// The property inspector: the grid under the project explorer that shows
// and edits what is selected in the design environment — a field of the
// current form, a sheet object of the design sheet, a module, or a watch
// value at a breakpoint. Exactly one category of its property set is shown
// at a time (or none). It is driven from outside: the designer and the main
// window call RefreshProperties after every change of selection and
// Activate at every switch to the designer.
class clsPropView : private clsPropEvents {
public:
    clsPropView();
    ~clsPropView() override;

    // The current form's name, taken at every RefreshProperties.
    QString CurFormName;
    // The field on the field page; "" when none.
    QString CurFieldName;
    // The sheet object on the object page; 0 when none.
    int32_t CurObjID = 0;
    // The Control list's entries by entry number: "" for "<None>", a form's
    // name, or form name + "\" + field name.
    QStringList ControlList;

    // Loads the property-set definition afresh and hands it to the grid.
    // Never throws: a definition that cannot be used is reported once per
    // run and leaves the grid empty and inactive.
    void Activate();
    // The grid reads every value again (the splitter above it was moved).
    void Refersh();
    // Chooses and fills the page for the current selection.
    void RefreshProperties();
    // Shows a watch value's type; never editable.
    void RefreshExprProperties(automation::Variant &Var);
    void RefreshObjectProperties();
    void RefreshModuleProperties();
    bool ExprLoadSettings(automation::Variant &Var);
    bool ModuleLoadSettings();
    bool ObjectLoadSettings();
    // Fills the field page's Control list and chooses the field's entry.
    void LoadListControl();

    clsProp &propset() { return m_propset; }
    static propgrid::PropertyGrid *grid();

private:
    // Field page.
    void RefreshFieldProperties();
    bool FieldLoadSettings();
    void LoadRelFieldLists();
    automation::Ref<Field> currentField() const;
    void markFieldsModified() const;

    // Shows one category, hides the other three, runs its load function.
    void showPage(propgrid::PropertyItem *category, const std::function<bool()> &load, bool editable);
    void hidePages();
    sheet::F1Book &objectSheet() const;

    void OnChangedSel(propgrid::PropertyItem *NewItm) override;

    void OnDataFieldSet(QString &newVal) override;
    void OnControlSetSet(QString &newVal) override;
    void OnValueSet(QString &newVal) override;
    void OnTabIndexSet(int16_t &newVal) override;
    void OnTabStopSet(bool &newVal) override;
    void OnHOrderSet(bool &newVal) override;
    void OnRowsCountSet(int32_t &newVal) override;
    void OnColsCountSet(int32_t &newVal) override;
    void OnRowStepSet(int32_t &newVal) override;
    void OnColStepSet(int32_t &newVal) override;
    void OnRowsCountUpDown(int32_t &Dir, int32_t &nVal) override;
    void OnColsCountUpDown(int32_t &Dir, int32_t &nVal) override;
    void OnRowStepUpDown(int32_t &Dir, int32_t &nVal) override;
    void OnColStepUpDown(int32_t &Dir, int32_t &nVal) override;
    void OnRelFieldRowSet(QString &newVal) override;
    void OnRelFieldRowEdit(QString &text) override;
    void OnRelFieldColSet(QString &newVal) override;
    void OnRelFieldColEdit(QString &text) override;
    void OnControlSet(int32_t &newVal) override;

    void OnObjNameSet(QString &newVal) override;
    void OnObjTextSet(QString &newVal) override;
    void OnObjItemsSet(QString &newVal) override;
    void OnObjAssignAsTextSet(bool &newVal) override;
    void OnObjCellSet(QString &newVal) override;
    void OnModuleNameSet(QString &newVal) override;

    // Writes a field member when a field is on the page, marking the fields modified.
    void writeField(const std::function<void(Field &)> &write) const;

    clsProp m_propset{this};
};

namespace Globals {
// The one property inspector, created on first use.
clsPropView &PropertyInspector();
void releasePropertyInspector();
} // namespace Globals
