#pragma once

#include <QString>
#include <cstdint>

namespace propgrid {
class PropertyItem;
}

// What the property set tells its owner. Every argument is by reference: a
// handler of an `…Set` event sees the edited value before it is stored and
// may correct it, or put the old value back to refuse it; an `…UpDown`
// handler leaves the value the grid is to show in nVal. Members not
// overridden change nothing.
class clsPropEvents {
public:
    virtual ~clsPropEvents() = default;

    virtual void WillChangeSel(propgrid::PropertyItem * /*FromItm*/, propgrid::PropertyItem * /*ToItm*/,
                               bool & /*Cancel*/) {}
    virtual void OnChangedSel(propgrid::PropertyItem * /*NewItm*/) {}
    virtual void OnpFieldState(int32_t & /*state*/) {}
    virtual void OnpObjectState(int32_t & /*state*/) {}

    virtual void OnNameSet(QString & /*newVal*/) {}
    virtual void OnDataFieldSet(QString & /*newVal*/) {}
    virtual void OnControlSet(int32_t & /*newVal*/) {}
    virtual void OnControlSetSet(QString & /*newVal*/) {}
    virtual void OnValueSet(QString & /*newVal*/) {}
    virtual void OnRowsCountSet(int32_t & /*newVal*/) {}
    virtual void OnColsCountSet(int32_t & /*newVal*/) {}
    virtual void OnRowStepSet(int32_t & /*newVal*/) {}
    virtual void OnColStepSet(int32_t & /*newVal*/) {}
    virtual void OnRelFieldRowSet(QString & /*newVal*/) {}
    virtual void OnRelFieldColSet(QString & /*newVal*/) {}
    virtual void OnTabIndexSet(int16_t & /*newVal*/) {}
    virtual void OnTabStopSet(bool & /*newVal*/) {}
    virtual void OnHOrderSet(bool & /*newVal*/) {}

    virtual void OnRowsCountUpDown(int32_t & /*Dir*/, int32_t & /*nVal*/) {}
    virtual void OnColsCountUpDown(int32_t & /*Dir*/, int32_t & /*nVal*/) {}
    virtual void OnRowStepUpDown(int32_t & /*Dir*/, int32_t & /*nVal*/) {}
    virtual void OnColStepUpDown(int32_t & /*Dir*/, int32_t & /*nVal*/) {}
    virtual void OnRelFieldRowEdit(QString & /*text*/) {}
    virtual void OnRelFieldColEdit(QString & /*text*/) {}

    virtual void OnObjIDSet(int32_t & /*newVal*/) {}
    virtual void OnObjNameSet(QString & /*newVal*/) {}
    virtual void OnObjTextSet(QString & /*newVal*/) {}
    virtual void OnObjCellSet(QString & /*newVal*/) {}
    virtual void OnObjAssignAsTextSet(bool & /*newVal*/) {}
    virtual void OnObjItemsSet(QString & /*newVal*/) {}
    virtual void OnObjAllowUserSet(bool & /*newVal*/) {}
    virtual void OnObjFormulaSet(QString & /*newVal*/) {}

    virtual void OnModuleNameSet(QString & /*newVal*/) {}
    virtual void OnExprTypeNameSet(QString & /*newVal*/) {}
    virtual void OnExprVarTypeSet(QString & /*newVal*/) {}
};
