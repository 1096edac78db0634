#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"

namespace hexmire {

// An 8-bit RGBA picture, rows top to bottom, straight (not premultiplied) alpha.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    Image() = default;
    Image(int w, int h)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    Color At(int x, int y) const;
};

enum class PictureShape { Rect, Hexagon, Disc, Soft };

// The outline a picture fills inside its rectangle, which is where it catches taps. Glows, dots
// and dust are soft light with no body (Soft): taps pass through them.
PictureShape ShapeOf(const std::string& id);

// The face colour of the value at position k of the value list (colour-blind-safe, distinct).
Color CellColor(int k);
inline constexpr int kCellColorCount = 10;

// Colours of the canvas behind everything and of the letterbox around it.
Color BackgroundTop();
Color BackgroundBottom();
Color LetterboxColor();

// Whether `id` is a picture the front end knows how to make.
bool KnownPicture(const std::string& id);
// Every id the front end draws (cells as "cell.0" ... "cell.9"), for contact sheets and tests.
std::vector<std::string> AllPictureIds();

// Paints picture `id` at width × height pixels. Pictures meant to be tinted (icons, lines, dots,
// rings, rays) are white; cells, tiles, panels, buttons, switches, coin, crown, words and the logo
// carry their own colours. An unknown id gives a plain white rectangle. The same id and size give
// the same pixels every time.
//
// Panels, buttons and switches take the picture's colour as their tint: their light tops, lips and
// shades are derived from it (drawn with the tint baked in, not multiplied); white gives the
// screens' own colour of that kind.
Image GeneratePicture(const std::string& id, int width, int height, Color tint = {1, 1, 1, 1});
// Whether GeneratePicture shades `id` from the tint (the renderer then does not multiply by it).
bool TakesTint(const std::string& id);

// The canvas background, a soft vertical gradient with a faint hexagon pattern.
Image GenerateBackground(int width, int height);

}  // namespace hexmire
