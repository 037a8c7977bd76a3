#pragma once

#include "clsPropEvents.h"

#include "propgrid/PropertyMembers.h"

#include <QString>
#include <memory>

namespace propgrid {
class PropertyDataSet;
class PropertyItem;
} // namespace propgrid

// The property set the inspector's grid shows: one value variable per item
// (x_…), written straight by the inspector when it loads a page, and read and
// written by the grid only through the get/let members, whose let raises the
// item's `On…Set` event first and stores what the handler left. The grid's
// items come from the definition ":/pgxp/<number>.json"; they are bound to
// these members only when the definition carries the program's identity.
class clsProp {
public:
    // The identity the definition must carry before anything is bound.
    static constexpr quint32 Identity = 1346852944;
    static constexpr int ItemCount = 29;

    explicit clsProp(clsPropEvents *events = nullptr);
    ~clsProp();
    clsProp(const clsProp &) = delete;
    clsProp &operator=(const clsProp &) = delete;

    void setEvents(clsPropEvents *events) { m_events = events; }

    // Field page.
    QString x_Name, x_DataField, x_ControlSet, x_Value, x_RelFieldRow, x_RelFieldCol;
    int32_t x_Control = 0; // number of the chosen Control entry
    int32_t x_RowsCount = 0, x_ColsCount = 0, x_RowStep = 0, x_ColStep = 0;
    int16_t x_TabIndex = 0;
    bool x_TabStop = false, x_HOrder = false;
    // Object page.
    int32_t x_ObjID = 0;
    QString x_ObjName, x_ObjText, x_ObjCell, x_ObjItems, x_ObjFormula;
    bool x_ObjAssignAsText = false, x_ObjAllowUser = false;
    // Module and expression pages.
    QString x_ModuleName;
    QString x_ExprTypeName;
    QString x_ExprVarType; // a decimal number

    QString Name() const { return x_Name; }
    void setName(QString newVal) { let(x_Name, newVal, &clsPropEvents::OnNameSet); }
    QString DataField() const { return x_DataField; }
    void setDataField(QString newVal) { let(x_DataField, newVal, &clsPropEvents::OnDataFieldSet); }
    int32_t Control() const { return x_Control; }
    void setControl(int32_t newVal) { let(x_Control, newVal, &clsPropEvents::OnControlSet); }
    QString ControlSet() const { return x_ControlSet; }
    void setControlSet(QString newVal) { let(x_ControlSet, newVal, &clsPropEvents::OnControlSetSet); }
    QString value() const { return x_Value; }
    void setValue(QString newVal) { let(x_Value, newVal, &clsPropEvents::OnValueSet); }
    int32_t RowsCount() const { return x_RowsCount; }
    void setRowsCount(int32_t newVal) { let(x_RowsCount, newVal, &clsPropEvents::OnRowsCountSet); }
    int32_t ColsCount() const { return x_ColsCount; }
    void setColsCount(int32_t newVal) { let(x_ColsCount, newVal, &clsPropEvents::OnColsCountSet); }
    int32_t RowStep() const { return x_RowStep; }
    void setRowStep(int32_t newVal) { let(x_RowStep, newVal, &clsPropEvents::OnRowStepSet); }
    int32_t ColStep() const { return x_ColStep; }
    void setColStep(int32_t newVal) { let(x_ColStep, newVal, &clsPropEvents::OnColStepSet); }
    QString RelFieldRow() const { return x_RelFieldRow; }
    void setRelFieldRow(QString newVal) { let(x_RelFieldRow, newVal, &clsPropEvents::OnRelFieldRowSet); }
    QString RelFieldCol() const { return x_RelFieldCol; }
    void setRelFieldCol(QString newVal) { let(x_RelFieldCol, newVal, &clsPropEvents::OnRelFieldColSet); }
    int16_t TabIndex() const { return x_TabIndex; }
    void setTabIndex(int16_t newVal) { let(x_TabIndex, newVal, &clsPropEvents::OnTabIndexSet); }
    bool TabStop() const { return x_TabStop; }
    void setTabStop(bool newVal) { let(x_TabStop, newVal, &clsPropEvents::OnTabStopSet); }
    bool HOrder() const { return x_HOrder; }
    void setHOrder(bool newVal) { let(x_HOrder, newVal, &clsPropEvents::OnHOrderSet); }
    int32_t ObjID() const { return x_ObjID; }
    void setObjID(int32_t newVal) { let(x_ObjID, newVal, &clsPropEvents::OnObjIDSet); }
    QString ObjName() const { return x_ObjName; }
    void setObjName(QString newVal) { let(x_ObjName, newVal, &clsPropEvents::OnObjNameSet); }
    QString ObjText() const { return x_ObjText; }
    void setObjText(QString newVal) { let(x_ObjText, newVal, &clsPropEvents::OnObjTextSet); }
    QString ObjCell() const { return x_ObjCell; }
    void setObjCell(QString newVal) { let(x_ObjCell, newVal, &clsPropEvents::OnObjCellSet); }
    bool ObjAssignAsText() const { return x_ObjAssignAsText; }
    void setObjAssignAsText(bool newVal) { let(x_ObjAssignAsText, newVal, &clsPropEvents::OnObjAssignAsTextSet); }
    QString ObjItems() const { return x_ObjItems; }
    void setObjItems(QString newVal) { let(x_ObjItems, newVal, &clsPropEvents::OnObjItemsSet); }
    bool ObjAllowUser() const { return x_ObjAllowUser; }
    void setObjAllowUser(bool newVal) { let(x_ObjAllowUser, newVal, &clsPropEvents::OnObjAllowUserSet); }
    QString ObjFormula() const { return x_ObjFormula; }
    void setObjFormula(QString newVal) { let(x_ObjFormula, newVal, &clsPropEvents::OnObjFormulaSet); }
    QString ModuleName() const { return x_ModuleName; }
    void setModuleName(QString newVal) { let(x_ModuleName, newVal, &clsPropEvents::OnModuleNameSet); }
    QString ExprTypeName() const { return x_ExprTypeName; }
    void setExprTypeName(QString newVal) { let(x_ExprTypeName, newVal, &clsPropEvents::OnExprTypeNameSet); }
    QString ExprVarType() const { return x_ExprVarType; }
    void setExprVarType(QString newVal) { let(x_ExprVarType, newVal, &clsPropEvents::OnExprVarTypeSet); }

    // The arrows of the up-down items: Dir > 0 asks for a larger value; the
    // result is nVal as the handler left it. Nothing is stored.
    int32_t RowsCountUpDown(int32_t &Dir, int32_t &nVal) { return upDown(Dir, nVal, &clsPropEvents::OnRowsCountUpDown); }
    int32_t ColsCountUpDown(int32_t &Dir, int32_t &nVal) { return upDown(Dir, nVal, &clsPropEvents::OnColsCountUpDown); }
    int32_t RowStepUpDown(int32_t &Dir, int32_t &nVal) { return upDown(Dir, nVal, &clsPropEvents::OnRowStepUpDown); }
    int32_t ColStepUpDown(int32_t &Dir, int32_t &nVal) { return upDown(Dir, nVal, &clsPropEvents::OnColStepUpDown); }
    // The edit buttons of the relative-field lists; nothing is stored.
    void RelFieldRowEdit(QString &text);
    void RelFieldColEdit(QString &text);
    // The states of the field and object categories (7: shown, enabled, open).
    int32_t pFieldState();
    int32_t pObjectState();
    void OnChangedSel(propgrid::PropertyItem *Item);
    void WillChangeSel(propgrid::PropertyItem *FromItm, propgrid::PropertyItem *ToItm, bool &Cancel);

    // The items by number (1..29); throws while no definition is loaded.
    propgrid::PropertyItem *item(int number) const;
    propgrid::PropertyItem *pFieldItem() const { return item(1); }
    propgrid::PropertyItem *NameItem() const { return item(2); }
    propgrid::PropertyItem *DataFieldItem() const { return item(3); }
    propgrid::PropertyItem *ControlItem() const { return item(4); }
    propgrid::PropertyItem *ControlSetItem() const { return item(5); }
    propgrid::PropertyItem *ValueItem() const { return item(6); }
    propgrid::PropertyItem *RowsCountItem() const { return item(7); }
    propgrid::PropertyItem *ColsCountItem() const { return item(8); }
    propgrid::PropertyItem *RowStepItem() const { return item(9); }
    propgrid::PropertyItem *ColStepItem() const { return item(10); }
    propgrid::PropertyItem *RelFieldRowItem() const { return item(11); }
    propgrid::PropertyItem *RelFieldColItem() const { return item(12); }
    propgrid::PropertyItem *TabIndexItem() const { return item(13); }
    propgrid::PropertyItem *TabStopItem() const { return item(14); }
    propgrid::PropertyItem *HOrderItem() const { return item(15); }
    propgrid::PropertyItem *pObjectItem() const { return item(16); }
    propgrid::PropertyItem *ObjIDItem() const { return item(17); }
    propgrid::PropertyItem *ObjNameItem() const { return item(18); }
    propgrid::PropertyItem *ObjTextItem() const { return item(19); }
    propgrid::PropertyItem *ObjCellItem() const { return item(20); }
    propgrid::PropertyItem *ObjAssignAsTextItem() const { return item(21); }
    propgrid::PropertyItem *ObjItemsItem() const { return item(22); }
    propgrid::PropertyItem *ObjAllowUserItem() const { return item(23); }
    propgrid::PropertyItem *ObjFormulaItem() const { return item(24); }
    propgrid::PropertyItem *pModuleItem() const { return item(25); }
    propgrid::PropertyItem *ModuleNameItem() const { return item(26); }
    propgrid::PropertyItem *pExpressionItem() const { return item(27); }
    propgrid::PropertyItem *ExprTypeNameItem() const { return item(28); }
    propgrid::PropertyItem *ExprVarTypeItem() const { return item(29); }

    // Loads a definition into a new data set (dropping the previous one) and
    // binds its items when its identity is the program's. False when the
    // definition could not be loaded or carries another identity; LoadError
    // then says why.
    bool LoadFromResource(int resourceId);
    bool LoadFromFile(const QString &pathName);
    bool LoadFromJson(const QByteArray &json);
    const QString &LoadError() const { return m_loadError; }
    // True while the items of the data set are bound to this set.
    bool Bound() const { return m_bound; }

    propgrid::PropertyDataSet *DataSet() const { return m_dataSet.get(); }
    // The grid reads every bound property again and redraws.
    void Refresh();

    // What the binders call, by member name.
    propgrid::PropertyBinding &binding() { return m_members; }

private:
    template <typename T, typename Event>
    void let(T &variable, T newVal, Event event)
    {
        if (m_events)
            (m_events->*event)(newVal);
        variable = newVal;
    }
    int32_t upDown(int32_t &Dir, int32_t &nVal, void (clsPropEvents::*event)(int32_t &, int32_t &));
    template <typename T>
    void addProperty(const QString &name, T (clsProp::*get)() const, void (clsProp::*set)(T));
    void registerMembers();
    bool afterLoad(bool loaded);
    void BindItems();
    void UnbindItems();

    clsPropEvents *m_events;
    propgrid::PropertyMembers m_members;
    std::unique_ptr<propgrid::PropertyDataSet> m_dataSet;
    QString m_loadError;
    bool m_bound = false;
};
