#pragma once
// The frame a window manager puts around a window, known before the window
// shows, so that the window can open with its frame inside the screen.

namespace dravenix {

struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Asks the window manager of the display (an Xlib Display*) how large a
// frame it will give the window (not shown yet) once it shows, and waits up
// to `milliseconds` for the answer; no frame when none comes.
FrameExtents x11FrameExtents(void* display, unsigned long window, int milliseconds);

}  // namespace dravenix
