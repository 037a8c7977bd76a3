#pragma once

#include "Installed.h"

// The Form Properties and Project Properties dialogs, which the model opens
// (Form.ShowFormProperties) and closes when the project is reset.
class PropertyDialogs {
public:
    virtual ~PropertyDialogs() = default;
    // Shows the dialog modeless; an open one is only brought forward.
    virtual void showFormProperties() = 0;
    virtual void showProjectProperties() = 0;
    // Closes both without saving.
    virtual void closeAll() = 0;
};

namespace Globals {
// The installed dialogs; without them (a model-only program) nothing happens.
inline PropertyDialogs *PropertyDialogBoxes()
{
    auto provider = Installed<PropertyDialogs>::installed();
    return provider ? &provider() : nullptr;
}
} // namespace Globals
