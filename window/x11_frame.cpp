/*
 * Asks the window manager to put the frame's sizes in a property on the window, then reads that
 * property about every 2 ms until it holds four numbers or the time is up. A property already
 * there is taken at the first read.
 */
#include "window/x11_frame.h"

#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace dravenix {
namespace {

bool readFrameExtents(Display* display, Window window, Atom extents, FrameExtents& frame) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_CARDINAL && format == 32 && count == 4;
    if (found) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const long*>(data);
        // The property's order is also that of the fields: 4, 5, 24, 6 gives a right of 5 and a
        // top of 24.
        frame = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                 static_cast<int>(values[3])};
    }
    // A property of fewer than four items fails the test above but still brings memory to free.
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

FrameExtents x11FrameExtents(void* display, unsigned long window, int milliseconds) {
    auto* x = static_cast<Display*>(display);
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // The property is read rather than waited for as an event, so that the
    // events stay in their queue for SDL.
    FrameExtents frame;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        XSync(x, False);
        // The read comes before the clock, so even 0 milliseconds gives one try; after a timeout
        // `frame` still holds its zeros.
        if (readFrameExtents(x, window, extents, frame) || std::chrono::steady_clock::now() >= deadline) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace dravenix
