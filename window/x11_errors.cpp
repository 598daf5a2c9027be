/*
 * Installs a process-wide X error handler that filters errors about vanished windows, and asks the
 * X server about its window manager and depth. Xlib calls the handler while it reads replies, so
 * an error can surface well after the request that caused it; the handler only sets a flag, which
 * is never cleared.
 */
#include "window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

namespace dravenix {
namespace {

// Xlib keeps one error handler for the whole process; the one it had before
// ours is kept here so that every other error is still handled as before.
XErrorHandler previousHandler = nullptr;
bool windowWentAway = false;

int ignoreSendsToGoneWindows(Display* display, XErrorEvent* error) {
    // Must come first: the next test also matches BadWindow and would note a failed send as a lost
    // window.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        windowWentAway = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ignoreEventsSentToGoneWindows() {
    const XErrorHandler current = XSetErrorHandler(ignoreSendsToGoneWindows);
    // On a second call Xlib returns our own handler; storing it would make the fallback call
    // itself without end.
    if (current != ignoreSendsToGoneWindows) previousHandler = current;
}

bool aWindowWentAway() { return windowWentAway; }

bool x11WindowManagerRuns(void* display) {
    auto* x = static_cast<Display*>(display);
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Success alone is not enough: a missing property also gives Success, with type None and count
    // 0.
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

int x11DisplayDepth() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    const int depth = DefaultDepth(display, DefaultScreen(display));
    XCloseDisplay(display);
    return depth;
}

}  // namespace dravenix
