#include "InspectorHooks.h"
#include "OptionsDialogs.h"
#include "clsPropView.h"

#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "sheet/F1BookListener.h"

#include <QEvent>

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
    // The layout re-places the grid when the grip above it is released.
    new GridResizeRefresh(window.pProp);
    OptionsDialogs::install(window);
}
