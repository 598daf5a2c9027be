#include "window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace dravenix {
namespace {

// Xlib keeps one error handler for the whole process; the one it had before
// ours is kept here so that every other error is still handled as before.
XErrorHandler previousHandler = nullptr;
bool windowWentAway = false;

int ignoreSendsToGoneWindows(Display* display, XErrorEvent* error) {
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
    if (current != ignoreSendsToGoneWindows) previousHandler = current;
}

bool aWindowWentAway() { return windowWentAway; }

}  // namespace dravenix
