#pragma once

#include "Installed.h"

class QWidget;
namespace sheet {
class F1Book;
}
namespace archive {
class ZipControl;
}

// The controls the model works through, hosted by the main window: the
// project workbook, the design, run and popup sheets, and the zip control
// packages are read and written with.
class HostedControls {
public:
    virtual ~HostedControls() = default;
    virtual sheet::F1Book &profileSheet() = 0;
    virtual sheet::F1Book &designSheet() = 0;
    virtual sheet::F1Book &runSheet() = 0;
    virtual sheet::F1Book &popupSheet() = 0;
    virtual archive::ZipControl &zipControl() = 0;
    // The widget a sheet control is shown in (to give it the focus).
    virtual QWidget *widgetOf(const sheet::F1Book *control) const = 0;
};

namespace Globals {
inline HostedControls &Controls() { return Installed<HostedControls>::get("HostedControls"); }
} // namespace Globals
