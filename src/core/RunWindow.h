#pragma once

#include "Installed.h"

#include <QString>

// What the record views need of the main window in run mode besides the run
// sheet (that one is HostedControls::runSheet): the caption, the toolbar's
// buttons, the run-mode menu entries, the Tools list and the layout.
class RunWindow {
public:
    virtual ~RunWindow() = default;

    virtual void setCaption(const QString &caption) = 0;
    virtual void setToolbarEnabled(bool enabled) = 0;
    // A main-toolbar button by key; a key without a button is passed over.
    virtual void setButtonVisible(const QString &key, bool visible) = 0;
    virtual void setButtonEnabled(const QString &key, bool enabled) = 0;
    // 1 pressed, 0 not.
    virtual void setButtonValue(const QString &key, int value) = 0;
    // A run-mode menu entry by name ("mndDocumentFind"); absent ones are passed over.
    virtual void setMenuVisible(const QString &name, bool visible) = 0;
    virtual void setMenuEnabled(const QString &name, bool enabled) = 0;
    // The drop-down list of the "DocTools" button.
    virtual void clearToolsList() = 0;
    // False when the list refuses the entry (a position below 1).
    virtual bool addToolsEntry(int index, const QString &key, const QString &text) = 0;
    // Lays the panes out again for a left pane of x twips (0: the saved width).
    virtual void sizeControls(float x) = 0;
    // Hides separators left standing next to hidden items.
    virtual void removeEmptyPrompt() = 0;
};

// The run-mode edit commands (New, Delete, Insert Row, Delete Row, Update,
// Popup): their buttons and menu entries enabled or disabled together.
void setEditCommandsEnabled(RunWindow &window, bool enabled);

namespace Globals {
inline RunWindow &RunControls() { return Installed<RunWindow>::get("RunWindow"); }
} // namespace Globals
