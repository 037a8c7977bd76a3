#pragma once

#include "core/RunView.h"

// The run-document view: the run sheet on which run-mode forms are shown.
class clsDocument : public RunView {
public:
    bool Active = false;

    // Switches the main window to run mode; false after reporting why not.
    bool Activate() override;
    sheet::F1Book *Grid() const override;
    bool isActive() const override { return Active; }
    QRectF lastClickedObject() const override;
    void setStartedFrom(const QString &formName) override;
};

namespace Globals {
clsDocument &RunDocument();
void releaseRunDocument();
} // namespace Globals
