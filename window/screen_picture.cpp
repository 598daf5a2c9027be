/*
 * Keeps the text screen as an unscaled picture in memory, repaints the cells that differ from
 * those it last showed, and stretches the result onto the caller's surface. Each draw first makes
 * sure the picture suits the target's pixel format, then compares cells, then lays the picture out
 * for the target's present size and copies either everything or the changed rows. The picture, its
 * mapped colours and the record of shown cells belong together: a new picture makes that record
 * worthless, so every cell is painted again.
 */
#include "window/screen_picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "window/palette.h"

namespace dravenix {

PictureLayout layoutPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                            PictureShape shape) {
    const int shapeWidth = pictureWidth;
    // Adding 2 before dividing by 4 rounds to the nearest pixel: a width of 640 gives a height of
    // 480.
    const int shapeHeight = shape.vgaShape ? (pictureWidth * 3 + 2) / 4 : pictureHeight;
    PictureLayout layout;
    // The tighter direction decides: 640x400 in 1920x1080 fits 3 times across but 2 down, giving
    // 1280x800. A result of 0 means scale 1 does not fit, and the shape is shrunk below.
    const int whole = std::min(outputWidth / shapeWidth, outputHeight / shapeHeight);
    if (!shape.fill && whole >= 1) {
        layout.width = shapeWidth * whole;
        layout.height = shapeHeight * whole;
    } else if (static_cast<long long>(outputWidth) * shapeHeight <= static_cast<long long>(outputHeight) * shapeWidth) {
        layout.width = outputWidth;
        layout.height = static_cast<int>(static_cast<long long>(outputWidth) * shapeHeight / shapeWidth);
    } else {
        layout.height = outputHeight;
        layout.width = static_cast<int>(static_cast<long long>(outputHeight) * shapeWidth / shapeHeight);
    }
    layout.width = std::max(1, layout.width);
    layout.height = std::max(1, layout.height);
    // Judged by the final size, not by how it was reached: 640x400 filling 1280x800 still gets
    // scale 2, while the 4:3 shape's 640x480 fails on the height and gets 0.
    const bool wholeScale = layout.width % pictureWidth == 0 && layout.height == pictureHeight * (layout.width / pictureWidth);
    layout.scale = wholeScale ? layout.width / pictureWidth : 0;
    layout.x = (outputWidth - layout.width) / 2;
    layout.y = (outputHeight - layout.height) / 2;
    return layout;
}

ScreenPicture::ScreenPicture(const CellFont& font) : font_(font) {}

void ScreenPicture::preparePicture(const SDL_Surface* target) {
    // The picture shares the target's pixel format where it can, so that
    // copying it out is a plain stretch with no conversion.
    const Uint32 format = target->format->BytesPerPixel == 4 ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (picture_ && picture_->format->format == format) return;
    picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, format));
    if (!picture_) throw std::runtime_error(std::string("cannot make the screen's picture: ") + SDL_GetError());
    // A picture with an alpha channel would otherwise be blended, not copied.
    SDL_SetSurfaceBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
    for (std::size_t k = 0; k < kPcPalette.size(); ++k)
        colours_[k] = SDL_MapRGB(picture_->format, kPcPalette[k].red, kPcPalette[k].green, kPcPalette[k].blue);
    // The new surface holds none of the cells recorded in shown_, so the next comparison must not
    // trust them.
    pictureValid_ = false;
}

void ScreenPicture::paintCell(int row, int column, const Cell& cell) {
    const int cellWidth = font_.cellWidth();
    const int cellHeight = font_.cellHeight();
    const Uint32 foreground = colours_[cell.foreground & 15U];
    const Uint32 background = colours_[cell.background & 15U];
    auto* pixels = static_cast<Uint8*>(picture_->pixels);
    for (int y = 0; y < cellHeight; ++y) {
        // The pitch counts bytes, so the row offset is added before the cast and the column
        // offset, in pixels, after it.
        auto* out = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(row * cellHeight + y) * picture_->pitch) +
                    column * cellWidth;
        const std::uint32_t bits = font_.rowBits(cell.glyph, y);
        // The lowest bit is the leftmost pixel.
        for (int x = 0; x < cellWidth; ++x) out[x] = ((bits >> x) & 1U) != 0 ? foreground : background;
    }
}

// setShape alone does not clear the old layout: the caller must pass `whole` after it, as
// SdlWindow::present does.
std::vector<SDL_Rect> ScreenPicture::draw(SDL_Surface* target, const ScreenBuffer& screen, bool whole) {
    preparePicture(target);
    const bool repaintAll = !pictureValid_;
    struct Span {
        int first = kScreenColumns;
        int last = -1;
    };
    std::array<Span, kScreenRows> changed{};
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            // ScreenBuffer counts rows and columns from 1, shown_ from 0.
            const Cell& cell = screen.cell(row + 1, column + 1);
            Cell& shown = shown_[static_cast<std::size_t>(row * kScreenColumns + column)];
            if (!repaintAll && shown == cell) continue;
            paintCell(row, column, cell);
            shown = cell;
            changed[static_cast<std::size_t>(row)].first = std::min(changed[static_cast<std::size_t>(row)].first, column);
            // Columns come in rising order, so the latest is the last. Changes in columns 5 and 70
            // make one span, with the unchanged cells between them included.
            changed[static_cast<std::size_t>(row)].last = column;
        }
    }
    pictureValid_ = true;

    const PictureLayout layout = layoutPicture(target->w, target->h, width(), height(), shape_);
    const SDL_Rect wholePlace{layout.x, layout.y, layout.width, layout.height};
    const auto stretchWhole = [&] {
        // SDL_BlitScaled writes the clipped rectangle back, so it gets a copy and wholePlace stays
        // intact.
        SDL_Rect place = wholePlace;
        SDL_BlitScaled(picture_.get(), nullptr, target, &place);
    };
    std::vector<SDL_Rect> updated;
    if (whole || repaintAll) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        stretchWhole();
        updated.push_back({0, 0, target->w, target->h});
        return updated;
    }
    // At an uneven scale a part stretched on its own could land a pixel
    // away from where the whole picture puts it: the whole is stretched
    // again, and only the changed rows' places are sent.
    if (layout.scale == 0 && std::any_of(changed.begin(), changed.end(), [](const Span& span) { return span.last >= 0; }))
        stretchWhole();
    const auto onOutputX = [&](int x) { return layout.x + static_cast<int>(static_cast<long long>(x) * layout.width / width()); };
    const auto onOutputY = [&](int y) { return layout.y + static_cast<int>(static_cast<long long>(y) * layout.height / height()); };
    for (int row = 0; row < kScreenRows; ++row) {
        const Span& span = changed[static_cast<std::size_t>(row)];
        if (span.last < 0) continue;
        SDL_Rect from{span.first * font_.cellWidth(), row * font_.cellHeight(),
                      (span.last - span.first + 1) * font_.cellWidth(), font_.cellHeight()};
        SDL_Rect place;
        if (layout.scale > 0) {
            place = {layout.x + from.x * layout.scale, layout.y + from.y * layout.scale, from.w * layout.scale,
                     from.h * layout.scale};
            SDL_BlitScaled(picture_.get(), &from, target, &place);
        } else {
            // One pixel more on each side covers the rounding of the stretch.
            const int left = onOutputX(from.x) - 1;
            const int top = onOutputY(from.y) - 1;
            // With a 640 wide picture shown 1000 wide at x 0, source pixels 24 to 32 map to 37 and
            // 50, so the part sent starts at 36 and is 15 wide.
            const SDL_Rect around{left, top, onOutputX(from.x + from.w) + 1 - left, onOutputY(from.y + from.h) + 1 - top};
            // Cutting to the picture's place keeps the extra pixel out of the black margins.
            if (SDL_IntersectRect(&around, &wholePlace, &place) == SDL_FALSE) continue;
        }
        // The blit leaves `place` clipped to the target.
        if (place.w > 0 && place.h > 0) updated.push_back(place);
    }
    return updated;
}

}  // namespace dravenix
