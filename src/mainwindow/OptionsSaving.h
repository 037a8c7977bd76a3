#pragma once

#include <functional>

// Writing an editor's options to Velmo.ini after its options dialog. A
// settings file that cannot be written (a read-only program folder) is said
// once a session per editor, through the flag the caller keeps; the options
// stay in force on the control and the program runs on.
namespace OptionsSaving {
void save(const std::function<void()> &write, bool &reported);
} // namespace OptionsSaving
