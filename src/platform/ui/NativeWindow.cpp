#include "NativeWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui {

bool NativeWindow::waitUntilViewable(const QWidget &window, int timeoutMs)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.isWindow() || !window.windowHandle())
        return false;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // A window manager maps a new window after its own work (a frame
        // around it): until then, whatever is drawn into it is lost.
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr),
            &std::free);
        if (!attributes)
            return false;
        if (attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return true;
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(2);
    }
}

} // namespace ui
