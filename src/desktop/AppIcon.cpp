/*
 * Makes the application's icon as a square RGBA picture and hands it on in three forms: pixels for
 * an SDL window, PNG bytes, and an SVG with that PNG embedded. AppIcon takes the registered
 * picture if there is one and otherwise has CellCluster paint generated cells over each other with
 * DrawOver. Throughout, pixels are four bytes with straight alpha and rows have no padding, which
 * the strides of width * 4 rely on.
 */
#include "desktop/AppIcon.h"

// The platform layer keeps its writer private (RGB only); the icons need alpha.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace hexmire {

namespace {

constexpr const char* kIconPicture = "icon.app";

// Straight-alpha "over": `src` drawn onto `dst` with its top left corner at (x, y).
void DrawOver(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        // Parts of `src` outside `dst` are skipped, so x and y may be negative.
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width) + static_cast<std::size_t>(sx)) * 4];
            std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(dst.width) + static_cast<std::size_t>(dx)) * 4];
            const float sa = static_cast<float>(s[3]) / 255.f, da = static_cast<float>(d[3]) / 255.f;
            // The colours are weighted by their share of the resulting alpha. With both alphas at
            // 0.5, oa is 0.75; a source channel of 255 over 0 gives 255 * 0.5 / 0.75 = 170.
            const float oa = sa + da * (1.f - sa);
            // Both pixels are fully transparent; going on would divide by zero.
            if (oa <= 0.f) continue;
            for (int c = 0; c < 3; ++c) {
                const float v = (static_cast<float>(s[c]) * sa + static_cast<float>(d[c]) * da * (1.f - sa)) / oa;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.f));
        }
    }
}

// Seven cells as on the board: one in the middle, six around it, values rising around the ring.
Image CellCluster(int size) {
    Image out(size, size);
    // Cells are 34 × 38 units on the board; the flower is three cells wide.
    const float w = static_cast<float>(size) / 3.f;
    const float h = w * 38.f / 34.f;
    // At size 64, w is 21.33 and h is 23.84, so a cell is drawn 21 x 24. The lower bound of 1
    // matters at size 1, where w rounds to 0.
    const int cw = std::max(1, static_cast<int>(std::lround(w))), ch = std::max(1, static_cast<int>(std::lround(h)));
    const float cx = static_cast<float>(size) / 2.f, cy = static_cast<float>(size) / 2.f;
    struct Spot {
        float dx, dy;
        int value;
    };
    // Top row first, so the lower cells' shadows fall over the upper ones as on the board.
    const Spot spots[] = {{-0.5f, -0.75f, 0}, {0.5f, -0.75f, 1}, {-1.f, 0.f, 5}, {0.f, 0.f, 6},
                          {1.f, 0.f, 2},      {-0.5f, 0.75f, 4}, {0.5f, 0.75f, 3}};
    // Offsets are in cell widths and heights from the centre; rows lie 0.75 of a height apart so
    // the hexagons interlock. At size 64 the first cell's corner is x = 32 - 10.67 - 10.67,
    // rounded to 11, and y = 32 - 17.88 - 11.92, rounded to 2.
    for (const Spot& s : spots) {
        const Image cell = GeneratePicture("cell." + std::to_string(s.value), cw, ch);
        DrawOver(out, cell, static_cast<int>(std::lround(cx + s.dx * w - w / 2)),
                 static_cast<int>(std::lround(cy + s.dy * h - h / 2)));
    }
    return out;
}

}  // namespace

Image AppIcon(int size) {
    size = std::max(1, size);
    if (KnownPicture(kIconPicture)) return GeneratePicture(kIconPicture, size, size);
    return CellCluster(size);
}

std::vector<std::uint8_t> EncodePngRgba(const Image& image) {
    std::vector<std::uint8_t> out;
    // The encoder reads width * height * 4 bytes unchecked, so a shorter buffer ends here with an
    // empty result.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
        return out;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // output vector through `context`.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) out.clear();
    return out;
}

std::string WrapInSvg(const Image& image) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::vector<std::uint8_t> png = EncodePngRgba(image);
    std::string b64;
    b64.reserve((png.size() + 2) / 3 * 4);
    for (std::size_t k = 0; k < png.size(); k += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit digits; missing bytes count
        // as zero and their digits become '='. A lone last byte 0x4D gives digits 19 and 16,
        // written "TQ==".
        const unsigned n = static_cast<unsigned>(png[k]) << 16 | (k + 1 < png.size() ? static_cast<unsigned>(png[k + 1]) << 8 : 0u) |
                           (k + 2 < png.size() ? static_cast<unsigned>(png[k + 2]) : 0u);
        b64 += kDigits[n >> 18 & 63];
        b64 += kDigits[n >> 12 & 63];
        b64 += k + 1 < png.size() ? kDigits[n >> 6 & 63] : '=';
        b64 += k + 2 < png.size() ? kDigits[n & 63] : '=';
    }
    const std::string w = std::to_string(image.width), h = std::to_string(image.height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\n  <image width=\"" + w + "\" height=\"" + h +
           "\" href=\"data:image/png;base64," + b64 + "\"/>\n</svg>\n";
}

}  // namespace hexmire

#include <SDL.h>

namespace hexmire {

void SetWindowIcon(SDL_Window* window) {
    Image icon = AppIcon(64);
    // The surface borrows the pixels of `icon`, so `icon` must outlive it. SDL keeps its own copy
    // of a window icon, which is why the surface can be freed straight after.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace hexmire
