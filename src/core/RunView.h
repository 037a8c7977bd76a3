#pragma once

#include "Installed.h"

#include <QRectF>
#include <QString>

namespace sheet {
class F1Book;
}

// The run view: the run sheet on which run-mode forms are shown.
class RunView {
public:
    virtual ~RunView() = default;
    virtual bool isActive() const = 0;
    // Scripts may set the flag themselves (App.Doc.Active).
    virtual void setActive(bool on) = 0;
    // Switches the main window to run mode; false after reporting why not.
    virtual bool Activate() = 0;
    virtual sheet::F1Book *Grid() const = 0;
    // Nothing is refused (error 424); a replacement that goes away leaves
    // the run sheet in its place.
    virtual void setGrid(sheet::F1Book *grid) = 0;
    // The last sheet object clicked on the run sheet, in sheet coordinates
    // (left, top, right, bottom); all 0 until one was clicked.
    virtual QRectF lastClickedObject() const = 0;
    // The current form's name when run mode is started from design.
    virtual void setStartedFrom(const QString &formName) = 0;
};

namespace Globals {
inline RunView &RunPane() { return Installed<RunView>::get("RunView"); }
} // namespace Globals
