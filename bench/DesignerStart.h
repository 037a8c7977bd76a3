#pragma once

// The design view of a new project on the main window, where the design
// benchmarks start. Call it once the QApplication exists.

#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"

namespace bench {

inline sheet::F1Book &openDesignSheet()
{
    wiring::install();
    Globals::App().Create();
    Globals::FormEditor().Activate();
    return *Globals::frmMain().ctrTemplate;
}

} // namespace bench
