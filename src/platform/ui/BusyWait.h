#pragma once

#include <functional>

namespace ui {

// Runs a call that may have to wait on someone else (a database statement
// that meets a record another user holds) without freezing the program: the
// call runs on a thread of its own while the windows keep painting under a
// busy cursor, input held back. Should the wait go on past windowAfterMs, a
// window says so and offers Cancel (through the prompt service, as "frmWait");
// Cancel calls cancel, which must make the call end soon. Exceptions of the
// call reach the caller. Away from the UI thread, or nested in another wait,
// the call runs in place.
class BusyWait {
public:
    static void run(const std::function<void()> &work, const std::function<void()> &cancel);

    static void setWindowAfter(int milliseconds) { s_windowAfterMs = milliseconds; }
    static int windowAfter() { return s_windowAfterMs; }

private:
    static inline int s_windowAfterMs = 1500;
};

} // namespace ui
