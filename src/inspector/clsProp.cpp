/*
 * Connects the named properties of one object to the numbered items of a property grid definition.
 * The constructor registers getters, setters and callbacks by name in m_members. A load replaces
 * the data set, checks its identity and then attaches one binder per item, each built on m_members
 * and mostly on a registered name. Edits reach the setters through that table, while step buttons,
 * edit buttons, category states and selection changes are passed on to the m_events listener,
 * which may be null.
 */
#include "clsProp.h"

#include "propgrid/PropertyBinder.h"
#include "propgrid/PropertyDataSet.h"
#include "propgrid/PropertyItem.h"
#include "propgrid/SelectionNotifier.h"

#include <stdexcept>

// The property sets are compiled into a static library, so their resources
// must be registered by name before the first lookup.
static void initPropertyResources()
{
    // The initializer of a local static runs once, on the first call. The function stands outside
    // any namespace because Q_INIT_RESOURCE requires that.
    static const bool done = [] {
        Q_INIT_RESOURCE(pgxp);
        return true;
    }();
    (void)done;
}

using propgrid::PropertyBinder;

// Registration comes before any load because BindItems() refers to the members by name. The
// registered functions capture this, so the object must stay at its address.
clsProp::clsProp(clsPropEvents *events)
    : m_events(events)
{
    registerMembers();
}

// The binders point to m_members, so they are detached before the members are destroyed.
clsProp::~clsProp()
{
    UnbindItems();
}

// The getter and setter must use the same type T, or the template does not match. If a caller
// writes 500 and the setter stores 100, value comes back as 100. A variant that cannot be
// converted reaches the setter as a default T, such as 0 for a number.
template <typename T>
void clsProp::addProperty(const QString &name, T (clsProp::*get)() const, void (clsProp::*set)(T))
{
    m_members.addProperty(
        name, [this, get] { return QVariant::fromValue((this->*get)()); },
        [this, get, set](QVariant &value) {
            (this->*set)(value.value<T>());
            // The grid shows what was stored, which a handler may have changed.
            value = QVariant::fromValue((this->*get)());
        });
}

// A member that BindItems() names has to be registered here as well; a new property needs an entry
// in both places.
void clsProp::registerMembers()
{
    addProperty(QStringLiteral("Name"), &clsProp::Name, &clsProp::setName);
    addProperty(QStringLiteral("DataField"), &clsProp::DataField, &clsProp::setDataField);
    addProperty(QStringLiteral("Control"), &clsProp::Control, &clsProp::setControl);
    addProperty(QStringLiteral("ControlSet"), &clsProp::ControlSet, &clsProp::setControlSet);
    addProperty(QStringLiteral("value"), &clsProp::value, &clsProp::setValue);
    addProperty(QStringLiteral("RowsCount"), &clsProp::RowsCount, &clsProp::setRowsCount);
    addProperty(QStringLiteral("ColsCount"), &clsProp::ColsCount, &clsProp::setColsCount);
    addProperty(QStringLiteral("RowStep"), &clsProp::RowStep, &clsProp::setRowStep);
    addProperty(QStringLiteral("ColStep"), &clsProp::ColStep, &clsProp::setColStep);
    addProperty(QStringLiteral("RelFieldRow"), &clsProp::RelFieldRow, &clsProp::setRelFieldRow);
    addProperty(QStringLiteral("RelFieldCol"), &clsProp::RelFieldCol, &clsProp::setRelFieldCol);
    addProperty(QStringLiteral("TabIndex"), &clsProp::TabIndex, &clsProp::setTabIndex);
    addProperty(QStringLiteral("TabStop"), &clsProp::TabStop, &clsProp::setTabStop);
    addProperty(QStringLiteral("HOrder"), &clsProp::HOrder, &clsProp::setHOrder);
    addProperty(QStringLiteral("ObjID"), &clsProp::ObjID, &clsProp::setObjID);
    addProperty(QStringLiteral("ObjName"), &clsProp::ObjName, &clsProp::setObjName);
    addProperty(QStringLiteral("ObjText"), &clsProp::ObjText, &clsProp::setObjText);
    addProperty(QStringLiteral("ObjCell"), &clsProp::ObjCell, &clsProp::setObjCell);
    addProperty(QStringLiteral("ObjAssignAsText"), &clsProp::ObjAssignAsText, &clsProp::setObjAssignAsText);
    addProperty(QStringLiteral("ObjItems"), &clsProp::ObjItems, &clsProp::setObjItems);
    addProperty(QStringLiteral("ObjAllowUser"), &clsProp::ObjAllowUser, &clsProp::setObjAllowUser);
    addProperty(QStringLiteral("ObjFormula"), &clsProp::ObjFormula, &clsProp::setObjFormula);
    addProperty(QStringLiteral("ModuleName"), &clsProp::ModuleName, &clsProp::setModuleName);
    addProperty(QStringLiteral("ExprTypeName"), &clsProp::ExprTypeName, &clsProp::setExprTypeName);
    addProperty(QStringLiteral("ExprVarType"), &clsProp::ExprVarType, &clsProp::setExprVarType);

    // The methods take references, but the table passes plain values, so local copies stand in.
    // Changes to the direction are lost and only the returned value goes back.
    const auto upDown = [this](const char *name, int32_t (clsProp::*method)(int32_t &, int32_t &)) {
        m_members.addUpDown(QString::fromLatin1(name), [this, method](int dir, int value) {
            int32_t Dir = dir, nVal = value;
            return int((this->*method)(Dir, nVal));
        });
    };
    upDown("RowsCountUpDown", &clsProp::RowsCountUpDown);
    upDown("ColsCountUpDown", &clsProp::ColsCountUpDown);
    upDown("RowStepUpDown", &clsProp::RowStepUpDown);
    upDown("ColStepUpDown", &clsProp::ColStepUpDown);
    m_members.addEdit(QStringLiteral("RelFieldRowEdit"), [this](QString &text) { RelFieldRowEdit(text); });
    m_members.addEdit(QStringLiteral("RelFieldColEdit"), [this](QString &text) { RelFieldColEdit(text); });
    // The two states are asked for through functions, so the listener can answer differently each
    // time.
    m_members.addState(QStringLiteral("pFieldState"), [this] { return int(pFieldState()); });
    m_members.addState(QStringLiteral("pObjectState"), [this] { return int(pObjectState()); });
    m_members.addChangedSel(QStringLiteral("OnChangedSel"), [this](propgrid::PropertyItem *item) { OnChangedSel(item); });
    m_members.addWillChangeSel(QStringLiteral("WillChangeSel"),
                               [this](propgrid::PropertyItem *from, propgrid::PropertyItem *to, bool &cancel) {
                                   WillChangeSel(from, to, cancel);
                               });
}

// The listener does the stepping by changing nVal. For 3 with direction 1, a listener that adds
// the direction makes it 4; without a listener 3 comes back unchanged.
int32_t clsProp::upDown(int32_t &Dir, int32_t &nVal, void (clsPropEvents::*event)(int32_t &, int32_t &))
{
    if (m_events)
        (m_events->*event)(Dir, nVal);
    return nVal;
}

// The listener edits the text in place; without one it stays as it was.
void clsProp::RelFieldRowEdit(QString &text)
{
    if (m_events)
        m_events->OnRelFieldRowEdit(text);
}

void clsProp::RelFieldColEdit(QString &text)
{
    if (m_events)
        m_events->OnRelFieldColEdit(text);
}

// Starts from the default state, so a missing listener, or one that leaves the value alone, gives
// the default. The first category item is bound to this.
int32_t clsProp::pFieldState()
{
    int32_t state = propgrid::PropertyItem::DefaultState;
    if (m_events)
        m_events->OnpFieldState(state);
    return state;
}

// Works like pFieldState(), for the category that heads the Obj items.
int32_t clsProp::pObjectState()
{
    int32_t state = propgrid::PropertyItem::DefaultState;
    if (m_events)
        m_events->OnpObjectState(state);
    return state;
}

void clsProp::OnChangedSel(propgrid::PropertyItem *Item)
{
    if (m_events)
        m_events->OnChangedSel(Item);
}

// The listener can refuse the change by setting Cancel; without one the caller's value stands.
void clsProp::WillChangeSel(propgrid::PropertyItem *FromItm, propgrid::PropertyItem *ToItm, bool &Cancel)
{
    if (m_events)
        m_events->WillChangeSel(FromItm, ToItm, Cancel);
}

// Numbers start at 1. A missing item, or no data set at all, throws instead of returning nullptr,
// so callers can use the result directly.
propgrid::PropertyItem *clsProp::item(int number) const
{
    propgrid::PropertyItem *found = m_dataSet ? m_dataSet->item(number) : nullptr;
    if (!found)
        throw std::runtime_error(QStringLiteral("Property item %1 not loaded").arg(number).toStdString());
    return found;
}

// The old set is gone even when the new load fails; there is no way back to it.
bool clsProp::LoadFromResource(int resourceId)
{
    initPropertyResources();
    // The previous set is dropped as it is, binders and all.
    m_dataSet = std::make_unique<propgrid::PropertyDataSet>();
    return afterLoad(m_dataSet->loadFromResource(resourceId));
}

// Needs no resource registration, since the definition comes from outside the program.
bool clsProp::LoadFromFile(const QString &pathName)
{
    m_dataSet = std::make_unique<propgrid::PropertyDataSet>();
    return afterLoad(m_dataSet->loadFromFile(pathName));
}

bool clsProp::LoadFromJson(const QByteArray &json)
{
    m_dataSet = std::make_unique<propgrid::PropertyDataSet>();
    return afterLoad(m_dataSet->loadFromJson(json));
}

// Shared end of the three loads. On false, m_loadError says why, and the new data set stays in
// place without binders.
bool clsProp::afterLoad(bool loaded)
{
    // Reset first, because the new set has no binders yet whatever happens below.
    m_bound = false;
    m_loadError.clear();
    if (!loaded) {
        m_loadError = m_dataSet->errorString();
        return false;
    }
    // Binders are matched by number alone, so a definition made for another set of properties
    // would tie items to the wrong members. The identity is compared before anything is attached.
    if (m_dataSet->identity() != Identity) {
        m_loadError = QStringLiteral("The property definition's identity %1 is not the program's %2")
                          .arg(m_dataSet->identity())
                          .arg(Identity);
        return false;
    }
    // If the definition lacks a numbered item, item() throws and the exception leaves the load;
    // m_bound is then still false.
    BindItems();
    return true;
}

void clsProp::BindItems()
{
    // The two names must be those registered for the selection callbacks in registerMembers().
    m_dataSet->setSelectionNotifier(std::make_shared<propgrid::SelectionNotifier>(
        &m_members, QStringLiteral("OnChangedSel"), QStringLiteral("WillChangeSel")));
    propgrid::PropertyBinding *t = &m_members;
    const auto text = [t](const char *p) { return PropertyBinder::text(t, QString::fromLatin1(p)); };
    const auto check = [t](const char *p) { return PropertyBinder::check(t, QString::fromLatin1(p)); };
    const auto upDown = [t](const char *m, const char *p) {
        return PropertyBinder::upDown(t, QString::fromLatin1(m), QString::fromLatin1(p));
    };
    const auto editList = [t](const char *p, const char *m) {
        return PropertyBinder::editButtonList(t, QString::fromLatin1(p), QString::fromLatin1(m));
    };
    const auto category = [t](const char *s) { return PropertyBinder::category(t, QString::fromLatin1(s)); };
    // The position decides the item: entry 0 goes to item 1, entry 15, the pObjectState category,
    // to item 16. Inserting or moving a line shifts the ones after it, so the definition must
    // change along with it.
    const std::shared_ptr<PropertyBinder> binders[ItemCount] = {
        category("pFieldState"),
        text("Name"),
        text("DataField"),
        PropertyBinder::list(t, QStringLiteral("Control")),
        text("ControlSet"),
        text("Value"),
        upDown("RowsCountUpDown", "RowsCount"),
        upDown("ColsCountUpDown", "ColsCount"),
        upDown("RowStepUpDown", "RowStep"),
        upDown("ColStepUpDown", "ColStep"),
        editList("RelFieldRow", "RelFieldRowEdit"),
        editList("RelFieldCol", "RelFieldColEdit"),
        text("TabIndex"),
        check("TabStop"),
        check("HOrder"),
        category("pObjectState"),
        text("ObjID"),
        text("ObjName"),
        text("ObjText"),
        text("ObjCell"),
        check("ObjAssignAsText"),
        text("ObjItems"),
        check("ObjAllowUser"),
        text("ObjFormula"),
        category(""),
        text("ModuleName"),
        category(""),
        text("ExprTypeName"),
        text("ExprVarType"),
    };
    // Item numbers start at 1 and array indexes at 0, hence the minus one.
    for (int number = 1; number <= ItemCount; ++number)
        item(number)->attach(binders[number - 1]);
    // A list box's entries, one per line.
    ObjItemsItem()->setMultiLine(true);
    // Set last, so it is true only after every item got its binder.
    m_bound = true;
}

// Also runs from the destructor, so it must cope with a set that was never loaded or is
// incomplete. It asks the data set directly because item() would throw for a missing number.
void clsProp::UnbindItems()
{
    if (!m_dataSet)
        return;
    for (int number = 1; number <= ItemCount; ++number)
        if (propgrid::PropertyItem *found = m_dataSet->item(number))
            found->attach(nullptr);
    m_bound = false;
}

// Does nothing before the first load.
void clsProp::Refresh()
{
    if (m_dataSet)
        m_dataSet->refresh();
}
