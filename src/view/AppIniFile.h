#pragma once

#include "core/clsINI.h"

namespace Globals {
// The running application's own settings file (App.INIFile), kept in the
// application object.
clsINI &AppINIFile();
} // namespace Globals
