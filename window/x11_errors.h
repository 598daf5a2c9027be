#pragma once
// Two things Xlib's default error handler would do that the game must not
// (it prints its raw message and ends the process with status 1):
//
// - A workaround for SDL 2.26 on X11. While the game waits for events, SDL
//   wakes itself by sending an event to the game's own window over a second
//   connection to the X server. When the last key or the close button ends
//   the game, the window is destroyed at once, and the server may take the
//   destroy before that wake-up: the error for it is ignored.
// - Another program may destroy the game's window. The errors of drawing on
//   it or changing it afterwards are noted instead, so that the game ends
//   with a line of its own.

namespace dravenix {

// From now on, an X error for an event sent to a window that no longer
// exists is ignored, and one for any other use of a window or drawable that
// no longer exists is ignored and noted; every other X error goes to the
// handler there was. Harmless when X11 is not used. Safe to call again.
void ignoreEventsSentToGoneWindows();

// Whether a window or drawable that no longer exists was used since then.
bool aWindowWentAway();

// The bits per pixel of the X display's default screen (DISPLAY), or 0 when
// it cannot be reached. SDL reports no pixel format at all for a display of
// 8 bits, so the window asks X itself.
int x11DisplayDepth();

// Whether a window manager runs on the display (an Xlib Display*): one that
// says so on the root window, as every current one does.
bool x11WindowManagerRuns(void* display);

}  // namespace dravenix
