#pragma once
// One scripted campaign through the in-memory console, with a fixed seed,
// that stops on the screens the README shows and keeps a copy of each.

#include <string>
#include <vector>

#include "console/screen_buffer.h"

namespace dravenix::screenshots {

struct Screenshot {
    std::string name;   // the file name without ".svg"
    std::string title;  // what the picture shows, in words
    ScreenBuffer screen;
};

// The title screen, the car selection with the second car chosen, a race
// screen showing the messages of a gun volley, and the race's ending. Throws
// std::runtime_error when the game no longer reaches one of them.
std::vector<Screenshot> takeScreenshots();

}  // namespace dravenix::screenshots
