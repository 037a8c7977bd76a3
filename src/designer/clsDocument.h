#pragma once

#include "core/RunView.h"

#include <QPointer>
#include <QString>

// The run-document view: the run sheet on which run-mode forms are shown,
// and the switch of the whole main window into run mode.
class clsDocument : public RunView {
public:
    // Takes the main window's run sheet (creating the window hidden when it
    // is not there yet) and empties it.
    clsDocument();

    // True from a successful Activate until the form designer takes over.
    bool Active = false;

    bool isActive() const override { return Active; }
    void setActive(bool on) override { Active = on; }
    sheet::F1Book *Grid() const override;
    void setGrid(sheet::F1Book *grid) override;
    // Enters run mode: the window switched, the application's scripts and
    // auto-loaded forms loaded, "App_Load" run, the menu settings applied and
    // the start form shown. False at the first exit that stops the start.
    bool Activate() override;

    // "MenuEnabled" or "MenuShow" as this session applies it: off under the
    // start-up switch M, else the project setting (not 0 means on).
    static bool MenuSetting(const QString &name);
    QRectF lastClickedObject() const override;
    void setStartedFrom(const QString &formName) override;

private:
    QPointer<sheet::F1Book> m_grid;
};

namespace Globals {
clsDocument &RunDocument();
void releaseRunDocument();
// Whether run mode is on, without making the run document (making it clears
// the run sheet): for handlers of the run sheet's events.
bool runModeActive();
} // namespace Globals
