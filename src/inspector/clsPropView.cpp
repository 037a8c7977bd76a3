/*
 * Loads the pages of the inspector grid and carries edits of sheet objects and modules back to the
 * project. Activate must first load a definition, since the page items cannot be reached before
 * that. RefreshProperties then picks one page and goes through showPage, whose loader writes the
 * x_ variables directly, so loading raises no events, and then tells the grid to read them. An
 * edit travels the other way: a let of the property set raises the On…Set handler here before
 * storing, and the object handlers find their target through CurFormName and CurObjID.
 */
#include "clsPropView.h"

#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "editor/clsEditor.h"
#include "core/KeyedTree.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "propgrid/PropertyDataSet.h"
#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyItem.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"

#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <stdexcept>

using automation::Variant;

namespace {
constexpr int DefinitionNumber = 101;

// The code view is shown; a code pane never made was not.
bool codeShown()
{
    // The order matters: ScriptEditor() is reached only once the main window reports an editor
    // that is already built.
    return Globals::frmMain().editorIfBuilt() && Globals::ScriptEditor().Active();
}

std::unique_ptr<clsPropView> &instance()
{
    // A local static is made at the first call, so nothing here depends on the order in which the
    // files' globals are set up.
    static std::unique_ptr<clsPropView> inspector;
    return inspector;
}

// A definition that cannot be used is a fault of the build: said once, not
// at every switch to the designer.
bool &definitionFaultReported()
{
    static bool reported = false;
    return reported;
}
} // namespace

clsPropView &Globals::PropertyInspector()
{
    if (!instance())
        instance() = std::make_unique<clsPropView>();
    return *instance();
}

void Globals::releasePropertyInspector()
{
    // References taken from PropertyInspector() dangle after this. A later call makes a new
    // inspector with no definition loaded, so Activate has to run again before any page can be
    // shown.
    instance().reset();
}

clsPropView::clsPropView() = default;

// The set goes with the inspector; the grid lets go of it by itself.
clsPropView::~clsPropView() = default;

propgrid::PropertyGrid *clsPropView::grid()
{
    return Globals::frmMain().pProp;
}

sheet::F1Book &clsPropView::objectSheet() const
{
    // The form is looked up by the name taken at the last RefreshProperties, so an edit reaches
    // the form the page was filled for, and no pointer to it is kept between edits.
    auto form = Globals::App().Forms()->Item(Variant(CurFormName));
    if (!form || !form->Grid())
        throw std::runtime_error("the inspected form is not loaded");
    return *form->Grid();
}

void clsPropView::Activate()
{
    propgrid::PropertyGrid *g = grid();
    // The grid stays inactive even when the load succeeds; showPage makes it active again once a
    // page has been filled.
    g->setGridActive(false);
    bool usable = false;
    QString reason;
    try {
        usable = m_propset.LoadFromResource(DefinitionNumber);
        reason = m_propset.LoadError();
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    // A set that is not bound is not shown: nothing could reach the project through it.
    g->setDataSet(usable ? m_propset.DataSet() : nullptr);
    if (!usable) {
        if (!definitionFaultReported()) {
            // Set before the box opens, so that an Activate arriving while it is still shown does
            // not open a second one. The flag lives outside the inspector and outlasts its
            // release.
            definitionFaultReported() = true;
            ui::PromptService::msgBox(QStringLiteral("The property inspector cannot be used: ") + reason,
                                      ui::vbCritical);
        }
        return;
    }
    m_propset.Refresh();
}

void clsPropView::Refersh()
{
    m_propset.Refresh();
}

void clsPropView::hidePages()
{
    // The item getters throw while no definition is loaded, and so does this method then.
    for (propgrid::PropertyItem *category :
         {m_propset.pObjectItem(), m_propset.pFieldItem(), m_propset.pModuleItem(), m_propset.pExpressionItem()})
        category->setVisible(false);
}

void clsPropView::showPage(propgrid::PropertyItem *category, const std::function<bool()> &load, bool editable)
{
    // All four categories are hidden first, so at most one is left visible. The loader runs with
    // its category already shown and may hide or show single items in it; when it returns false
    // the category goes too and the grid stays inactive.
    hidePages();
    category->setVisible(true);
    const bool loaded = load();
    if (!loaded)
        category->setVisible(false);
    // A page can be loaded and still be read-only: the expression page passes editable as false.
    grid()->setGridActive(loaded && editable);
    // Comes last because the loader wrote the x_ variables behind the grid's back; without it the
    // grid would not know of the new values.
    m_propset.Refresh();
}

void clsPropView::RefreshProperties()
{
    const auto noPage = [this] {
        grid()->setGridActive(false);
        hidePages();
        m_propset.Refresh();
    };
    try {
        // Clearing comes before the choice of page: the handlers take CurObjID 0 and an empty
        // CurFieldName as "nothing to write", so no edit can reach the previous selection if a
        // loader fails.
        grid()->setGridActive(false);
        CurObjID = 0;
        CurFieldName.clear();
        CurFormName = Globals::ActiveForm().Name();
        // The first match wins: code view, then a selected sheet object, then a selected field.
        // With both an object and a field selected, the object page is shown.
        if (codeShown()) {
            RefreshModuleProperties();
            return;
        }
        if (Globals::frmMain().ctrTemplate->ObjSelection(0) > 0) {
            RefreshObjectProperties();
            return;
        }
        if (!Globals::ActiveForm().Fields()->Selected().isEmpty()) {
            RefreshFieldProperties();
            return;
        }
        // Caught here on purpose: in the outer catch a failure would lead to a second noPage
        // below, whose exception would reach the caller.
        try {
            noPage();
        } catch (...) {
        }
        return;
    } catch (...) {
    }
    // One more attempt, at the field page; what fails now reaches the caller.
    if (!Globals::ActiveForm().Fields()->Selected().isEmpty())
        RefreshFieldProperties();
    else
        noPage();
}

void clsPropView::RefreshExprProperties(Variant &Var)
{
    // Capturing Var by reference is sound because showPage runs the loader before it returns and
    // does not keep it.
    showPage(m_propset.pExpressionItem(), [&] { return ExprLoadSettings(Var); }, false);
}

void clsPropView::RefreshObjectProperties()
{
    showPage(m_propset.pObjectItem(), [this] { return ObjectLoadSettings(); }, true);
}

void clsPropView::RefreshModuleProperties()
{
    showPage(m_propset.pModuleItem(), [this] { return ModuleLoadSettings(); }, true);
}

bool clsPropView::ExprLoadSettings(Variant &Var)
{
    try {
        m_propset.x_ExprTypeName = Var.typeName();
        m_propset.x_ExprVarType = QString::number(Var.varType());
        m_propset.ExprTypeNameItem()->setVisible(true);
        m_propset.ExprVarTypeItem()->setVisible(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool clsPropView::ModuleLoadSettings()
{
    try {
        // The tree node only decides whether there is a module page: it must sit directly under
        // the "Modules" node, and a top-level node has no parent and is turned down. The module
        // itself is the one named by CurId.
        const QTreeWidgetItem *node = Globals::frmMain().tvProject->currentItem();
        if (!node || !node->parent() || KeyedTree::tag(node->parent()) != QStringLiteral("Modules"))
            return false;
        auto modules = Globals::App().Modules();
        if (!modules->Has(Variant(modules->CurId)))
            return false;
        m_propset.x_ModuleName = modules->Item(Variant(modules->CurId))->Name();
        m_propset.ModuleNameItem()->setVisible(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool clsPropView::ObjectLoadSettings()
{
    const sheet::F1Book &design = *Globals::frmMain().ctrTemplate;
    CurObjID = design.ObjSelection(0);
    m_propset.x_ObjID = CurObjID;
    m_propset.ObjIDItem()->setEditable(false);

    // The type number decides which items are shown. Type 9 gives name, text and cell; type 10
    // gives name, cell and the two list items; type 11 gives the name alone; type 5 gives only the
    // ID. Any other type returns false, and showPage hides the page.
    const int type = design.ObjGetType(CurObjID);
    const bool name = type == 7 || type == 9 || type == 10 || type == 11;
    const bool text = type == 7 || type == 9;
    const bool cell = type == 9 || type == 10;
    const bool list = type == 10;
    if (!name && type != 5)
        return false;
    m_propset.ObjTextItem()->setVisible(text);
    m_propset.ObjAssignAsTextItem()->setVisible(list);
    m_propset.ObjItemsItem()->setVisible(list);
    m_propset.ObjCellItem()->setVisible(cell);
    m_propset.ObjNameItem()->setVisible(name);
    m_propset.ObjAllowUserItem()->setVisible(false);
    m_propset.ObjFormulaItem()->setVisible(false);

    // Name and text are read before the link, so a failure there finds linked still false and
    // drops the page. A failure after a link was found, for instance in ObjItems, keeps it.
    bool linked = false; // once a link is found, later failures are ignored
    try {
        if (name)
            m_propset.x_ObjName = design.ObjName(CurObjID);
        if (text)
            m_propset.x_ObjText = design.ObjText(CurObjID);
        if (cell) {
            // Kind 0 means no cell is linked and shows an empty reference. Kinds 1 and 2 are both
            // links, 2 being the one assigned as text, which matches what OnObjAssignAsTextSet
            // writes.
            const int kind = design.ObjCellType(CurObjID);
            linked = kind != 0;
            m_propset.x_ObjCell =
                linked ? modCommonFunctions::CellRef(design.ObjCellRow(CurObjID), design.ObjCellCol(CurObjID)) : QString();
            if (list)
                m_propset.x_ObjAssignAsText = kind == 2;
        }
        if (list)
            m_propset.x_ObjItems = design.ObjItems(CurObjID);
    } catch (...) {
        return linked;
    }
    return true;
}

void clsPropView::OnChangedSel(propgrid::PropertyItem *)
{
    // Whatever page is shown: the fields sheet is written at the next save.
    try {
        markFieldsModified();
    } catch (...) {
    }
}

void clsPropView::markFieldsModified() const
{
    // No form is current while forms are being dropped (a run starting).
    if (Globals::App().Forms()->CurId.isEmpty())
        return;
    Globals::ActiveForm().Fields()->Modified = true;
}

void clsPropView::OnObjNameSet(QString &newVal)
{
    // CurObjID is 0 when no object page is loaded; the edit then changes the property set alone.
    if (CurObjID <= 0)
        return;
    // A name the sheet refuses goes back to the grid as an error.
    objectSheet().setObjName(CurObjID, newVal);
    // Reached only when the sheet took the name. An exception above also leaves the let of clsProp
    // before it stores, so x_ObjName keeps the old name.
    Globals::App().RefreshProjectExplorer(false);
}

void clsPropView::OnObjTextSet(QString &newVal)
{
    if (CurObjID <= 0)
        return;
    // Unlike a refused name, a failure here is not passed on to the grid.
    try {
        objectSheet().setObjText(CurObjID, newVal);
    } catch (...) {
    }
}

void clsPropView::OnObjItemsSet(QString &newVal)
{
    if (CurObjID <= 0)
        return;
    try {
        objectSheet().setObjItems(CurObjID, newVal);
    } catch (...) {
    }
}

void clsPropView::OnObjAssignAsTextSet(bool &newVal)
{
    if (CurObjID <= 0)
        return;
    try {
        sheet::F1Book &sheet = objectSheet();
        // An object without a link must stay at kind 0, since writing 1 or 2 would turn it into a
        // linked one.
        if (sheet.ObjCellType(CurObjID) != 0)
            sheet.setObjCellType(CurObjID, newVal ? 2 : 1);
    } catch (...) {
    }
}

void clsPropView::OnObjCellSet(QString &newVal)
{
    try {
        // Three cases: empty text on an object removes its link by setting kind 0; without an
        // object the text is dropped; any other text is read as a cell reference.
        if (newVal.isEmpty() && CurObjID > 0) {
            objectSheet().setObjCellType(CurObjID, 0);
            m_propset.x_ObjCell.clear();
        } else if (newVal.isEmpty() || CurObjID <= 0) {
            newVal.clear();
            m_propset.x_ObjCell.clear();
        } else {
            // Read the reference whole before touching the link, so that a
            // text that names no cell leaves the object as it was.
            const int col = modCommonFunctions::CellRefCol(newVal);
            const int row = modCommonFunctions::CellRefRow(newVal);
            // The limits are those of the sheet, 256 columns by 65536 rows. Column 257 throws
            // before the sheet is touched, and the catch below empties the text.
            if (col < 1 || col > 256 || row < 1 || row > 65536)
                throw std::invalid_argument("not a cell reference");
            sheet::F1Book &sheet = objectSheet();
            sheet.setObjCellType(CurObjID, 1);
            sheet.setObjCellCol(CurObjID, col);
            sheet.setObjCellRow(CurObjID, row);
        }
    } catch (...) {
        newVal.clear();
        m_propset.x_ObjCell.clear();
    }
}

void clsPropView::OnModuleNameSet(QString &newVal)
{
    auto modules = Globals::App().Modules();
    // The module page belongs to the code view, so a rename is accepted only while that view is
    // shown and a module is current.
    if (modules->CurId.isEmpty() || !codeShown())
        return;
    auto module = modules->Item(Variant(modules->CurId));
    if (!module)
        return;
    // Kept for two uses: it tells a mere change of case from a clash, so "main" may become "Main"
    // although HasName could find the module itself, and it is the name put back after a refusal.
    const QString present = module->Name();
    const bool controlChar =
        std::any_of(newVal.cbegin(), newVal.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // Another module of that name, or a quotation mark or control character,
    // would break the script files and the explorer's keys.
    const bool taken = newVal.compare(present, Qt::CaseInsensitive) != 0 && modules->HasName(newVal);
    if (Variant(newVal).isNumeric() || newVal.trimmed().isEmpty() || taken || controlChar
        || newVal.contains(QLatin1Char('"'))) {
        ui::PromptService::msgBox(QStringLiteral("Invalid name"), ui::vbCritical);
        // newVal is a reference into the let of clsProp, so the set stores the old name. The code
        // then goes on, and setName below writes the name the module already has.
        newVal = present;
    }
    module->setName(newVal);
    Globals::App().RefreshProjectExplorer(false);
}
