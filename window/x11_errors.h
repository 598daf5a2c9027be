#pragma once
// A workaround for SDL 2.26 on X11. While the game waits for events, SDL
// wakes itself by sending an event to the game's own window over a second
// connection to the X server. When the last key or the close button ends the
// game, the window is destroyed at once, and the server may take the destroy
// before that wake-up; Xlib's default handler then ends the process with
// status 1 because of an event sent to a window that no longer exists.

namespace dravenix {

// From now on, an X error for an event sent to a window that no longer
// exists is ignored; every other X error goes to the handler there was.
// Harmless when X11 is not used. Safe to call again.
void ignoreEventsSentToGoneWindows();

}  // namespace dravenix
