#include "InspectorHooks.h"
#include "OptionsDialogs.h"
#include "clsPropView.h"

#include "mainwindow/frmMain.h"
#include "propgrid/PropertyGrid.h"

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
    // The layout re-places the grid when the grip above it is released.
    new GridResizeRefresh(window.pProp);
    OptionsDialogs::install(window);
}
