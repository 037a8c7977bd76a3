#pragma once

class QWidget;

namespace ui {

// What the windowing system itself says of a top-level window, asked
// directly rather than through the event loop (whose answer would come with
// every timer and queued call waiting there).
class NativeWindow {
public:
    // Waits until the window is mapped on the screen, so that what is drawn
    // into it shows, at most timeoutMs. True once it is; false when it was
    // not by then, or when the windowing system cannot be asked (any but X11).
    static bool waitUntilViewable(const QWidget &window, int timeoutMs);
};

} // namespace ui
