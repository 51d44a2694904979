/*
 * Raises and activates the window through Qt, then on X11 also requests the focus from the X
 * server directly.
 */
#include "desktop/WindowFocus.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef KELVARO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kelvaro {

void takeKeyboardFocus(QWidget* window)
{
    window->raise();
    window->activateWindow();
#ifdef KELVARO_HAVE_XCB
    // Null when the program runs on another platform, such as Wayland.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        xcb_set_input_focus(
            connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        // xcb buffers requests; this sends the focus request now.
        xcb_flush(connection);
    }
#endif
}

} // namespace kelvaro
