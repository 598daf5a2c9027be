#pragma once
// The 80x25 screen as the PC's text mode showed it, drawn onto an SDL
// surface (a window's, or any off-screen one): the picture is scaled by the
// largest whole number that fits the surface, centred, and the rest is black.
// Only cells that changed since the last drawing are drawn again.

#include <array>
#include <memory>
#include <vector>

#include <SDL.h>

#include "console/screen_buffer.h"
#include "window/cell_font.h"

namespace dravenix {

// Where a picture of pictureWidth x pictureHeight goes in an output of the
// given size: scaled by the largest whole number that fits (at least 1, so a
// too-small output shows the middle of the picture), centred.
struct PictureLayout {
    int scale = 1;
    int x = 0;
    int y = 0;
};
PictureLayout layoutPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

class ScreenPicture {
public:
    explicit ScreenPicture(const CellFont& font);

    // The picture's size at scale 1: 80 and 25 cells.
    int width() const { return font_.cellWidth() * kScreenColumns; }
    int height() const { return font_.cellHeight() * kScreenRows; }
    const CellFont& font() const { return font_; }

    // Draws the screen onto `target`: everything when `whole` (a new or
    // resized target, or one whose contents were lost), else only the cells
    // changed since the last drawing. Returns the parts of the target that
    // changed; none when nothing did.
    std::vector<SDL_Rect> draw(SDL_Surface* target, const ScreenBuffer& screen, bool whole);

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    void preparePicture(const SDL_Surface* target);
    void paintCell(int row, int column, const Cell& cell);

    CellFont font_;
    std::unique_ptr<SDL_Surface, SurfaceFree> picture_;
    std::array<Uint32, 16> colours_{};
    std::array<Cell, kScreenRows * kScreenColumns> shown_{};
    bool pictureValid_ = false;
};

}  // namespace dravenix
