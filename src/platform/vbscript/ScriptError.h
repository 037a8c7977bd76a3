#pragma once

#include <QString>

namespace vbs {

// The control's Error object: what the last failing call left.
struct ScriptError {
    int number = 0;        // 0: no error
    QString source;
    QString description;
    QString text;          // the source line of the failure
    int line = 0;          // from 1, in the text as it was added
    int column = 0;        // 0-based
    bool reported = false; // the callee has already shown a message for it

    void clear() { *this = ScriptError(); }
};

} // namespace vbs
