#include "InspectorHooks.h"
#include "OptionsDialogs.h"
#include "clsPropView.h"

#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "core/KeyedTree.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "sheet/F1BookListener.h"

#include <QEvent>
#include <QTreeWidget>

using automation::Variant;

namespace {

// The grid's columns follow its width: refresh it whenever the layout moves it.
class GridResizeRefresh : public QObject {
public:
    explicit GridResizeRefresh(QWidget *grid)
        : QObject(grid)
    {
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QWidget *>(parent())->isVisible()) {
            try {
                Globals::PropertyInspector().Refersh();
            } catch (...) {
            }
        }
        return false;
    }
};

// Lives as a child of the design sheet, so it never outlasts the sheet.
class DesignSheetSelection : public QObject, public sheet::F1BookListener {
public:
    explicit DesignSheetSelection(sheet::F1Book *design)
        : QObject(design)
    {
        design->addListener(this);
    }

    void selChange(sheet::F1Book &) override
    {
        // Only the designer's own selection: the sheet also moves while
        // forms are loaded and run.
        if (Globals::FormEditor().Active())
            InspectorHooks::refreshProperties();
    }

    // Delete may have removed the field or object on the page.
    void keyUp(sheet::F1Book &, int &keyCode, int) override
    {
        constexpr int DeleteKey = 46;
        if (keyCode == DeleteKey && Globals::FormEditor().Active())
            InspectorHooks::refreshProperties();
    }
};

// The node's name under its form ("Form1.fldName" gives "fldName").
QString nameUnderForm(const QTreeWidgetItem *node)
{
    const QString formKey = KeyedTree::key(node->parent());
    return KeyedTree::key(node).mid(formKey.size() + 1);
}

bool isCurrentForm(const QTreeWidgetItem *formNode)
{
    auto forms = Globals::App().Forms();
    return KeyedTree::key(formNode).compare(forms->GetName(forms->CurId), Qt::CaseInsensitive) == 0;
}

void nodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    try {
        const QString tag = KeyedTree::tag(node);
        const QTreeWidgetItem *parent = node->parent();
        if (parent && KeyedTree::tag(parent) == QStringLiteral("Modules")) {
            auto modules = Globals::App().Modules();
            const QString name = KeyedTree::key(node);
            modules->CurId = modules->GetIDbyName(name);
            if (!Globals::ScriptEditor().Active() || Globals::ScriptEditor().Name != name)
                Globals::ScriptEditor().Activate(name, 3);
            Globals::PropertyInspector().RefreshModuleProperties();
            return;
        }
        if (parent && Globals::FormEditor().Active() && isCurrentForm(parent)) {
            sheet::F1Book &design = *Globals::frmMain().ctrTemplate;
            const bool wasEnabled = design.DoSelChange();
            design.setDoSelChange(false);
            try {
                if (tag == QStringLiteral("Field"))
                    Globals::ActiveForm().Fields()->Item(Variant(nameUnderForm(node)))->Activate();
                else if (tag == QStringLiteral("Obj")) {
                    const QString name = nameUnderForm(node);
                    const int32_t id = name.startsWith(QStringLiteral("Chart."))
                                           ? name.mid(6).toInt()
                                           : design.ObjNameToID(name);
                    if (id > 0)
                        design.ObjSetSelection(id);
                }
            } catch (...) {
            }
            design.setDoSelChange(wasEnabled);
        }
    } catch (...) {
    }
    InspectorHooks::refreshProperties();
}

} // namespace

void InspectorHooks::refreshProperties()
{
    try {
        Globals::PropertyInspector().RefreshProperties();
    } catch (...) {
    }
}

void InspectorHooks::install(frmMain &window)
{
    new DesignSheetSelection(window.ctrTemplate);
    QObject::connect(window.tvProject, &QTreeWidget::itemClicked, &window, [](QTreeWidgetItem *node) { nodeClick(node); });
    // The layout re-places the grid when the grip above it is released.
    new GridResizeRefresh(window.pProp);
    OptionsDialogs::install(window);
}
