#pragma once
// The 80x25 screen as the PC's text mode showed it, drawn onto an SDL
// surface (a window's, or any off-screen one): the picture is scaled to fit
// the surface as its PictureShape says, centred, and the rest is black.
// Only cells that changed since the last drawing are drawn again.

#include <array>
#include <memory>
#include <vector>

#include <SDL.h>

#include "console/screen_buffer.h"
#include "window/cell_font.h"

namespace dravenix {

// How the picture is fitted to its output.
struct PictureShape {
    // false: scaled by the largest whole number that fits. true: the largest
    // picture that fits, of whatever size (nearest neighbour, so cells may
    // come out a pixel apart).
    bool fill = false;
    // The VGA monitor's 4:3 shape instead of square pixels: the picture is
    // shown as wide as it is, and three quarters of that high.
    bool vgaShape = false;
};

// Where a picture of pictureWidth x pictureHeight goes in an output of the
// given size, centred. An output too small for the shape at scale 1 gets
// the largest picture that fits, as when filling.
struct PictureLayout {
    // The whole number the picture is scaled by in both directions, or 0
    // when it is not (filling, or the 4:3 shape).
    int scale = 1;
    int x = 0;
    int y = 0;
    // The picture's size on the output.
    int width = 0;
    int height = 0;
};
PictureLayout layoutPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                            PictureShape shape = {});

class ScreenPicture {
public:
    explicit ScreenPicture(const CellFont& font);

    // The picture's size at scale 1: 80 and 25 cells.
    int width() const { return font_.cellWidth() * kScreenColumns; }
    int height() const { return font_.cellHeight() * kScreenRows; }
    const CellFont& font() const { return font_; }
    // How the picture fits its target from the next drawing on.
    void setShape(PictureShape shape) { shape_ = shape; }
    PictureShape shape() const { return shape_; }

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
    PictureShape shape_;
};

}  // namespace dravenix
