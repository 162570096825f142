#pragma once

// Waits until the window system has carried out every request this program
// sent it so far: on X11 a round trip on Qt's own connection (its answer
// comes after every drawing request before it), elsewhere nothing. Header
// only, so that the start-up probe and the launch benchmark's bare Qt window
// wait alike.

#include <QGuiApplication>

#ifdef VELMORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace program {

inline void waitForWindowSystem()
{
#if defined(VELMORA_HAVE_XCB) && QT_CONFIG(xcb)
    // The offscreen platform answers for X11 too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

// Runs `then` once the pixels of the paint being handled are on the display:
// queued behind that paint (the window's backing store is flushed when it
// ends), then a round trip to the window system.
template <typename Then>
void onDisplay(QObject *context, Then then)
{
    QMetaObject::invokeMethod(
        context,
        [then] {
            waitForWindowSystem();
            then();
        },
        Qt::QueuedConnection);
}

} // namespace program
