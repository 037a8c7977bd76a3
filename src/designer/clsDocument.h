#pragma once

#include <QString>

namespace sheet {
class F1Book;
}

// The run-document view: the run sheet on which run-mode forms are shown.
class clsDocument {
public:
    bool Active = false;

    // Switches the main window to run mode; false after reporting why not.
    bool Activate();
    // "MenuEnabled" or "MenuShow" as this session applies it: off under the
    // start-up switch M, else the project setting (not 0 means on).
    static bool MenuSetting(const QString &name);
    sheet::F1Book *Grid() const;
};

namespace Globals {
clsDocument &RunDocument();
void releaseRunDocument();
} // namespace Globals
