// The contact sheet of every picture, with the words in the game's font and captions under them.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../render/PictureSizes.h"
#include "desktop/FontGlyphs.h"
#include "desktop/SceneRenderer.h"
#include "looks/Images.h"
#include "platform/AtomicFile.h"
#include "platform/Render.h"
#include "render/PictureArt.h"

using namespace hexmire;
using hexmire::test::StartsWith;
using hexmire::test::TypicalSize;
using Size = hexmire::test::PictureSize;

namespace {

// Paints `img` over the sheet at (x0, y0), alpha-blended.
void Blend(RgbImage& sheet, const Image& img, int x0, int y0) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            const Color c = img.At(x, y);
            const std::uint8_t* d = sheet.At(sx, sy);
            auto mix = [&](float s, std::uint8_t dv) {
                return static_cast<std::uint8_t>(
                    std::lround(s * 255.f * c.a + static_cast<float>(dv) * (1 - c.a)));
            };
            sheet.Set(sx, sy, mix(c.r, d[0]), mix(c.g, d[1]), mix(c.b, d[2]));
        }
}

void Rect(RgbImage& sheet, int x0, int y0, int w, int h, Color c) {
    for (int y = std::max(0, y0); y < std::min(sheet.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(sheet.width, x0 + w); ++x)
            sheet.Set(x, y, static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                      static_cast<std::uint8_t>(c.b * 255));
}

// A label under a picture, in the test font (grey on any background).
Image Caption(TTF_Font* font, const std::string& text) {
    if (!font) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{200, 205, 220, 255});
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    Image img(conv->w, conv->h);
    for (int y = 0; y < conv->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(conv->pixels) + y * conv->pitch, conv->w * 4,
                    img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * conv->w * 4);
    SDL_FreeSurface(conv);
    return img;
}

// Plain icons, lines and rays are white: on the light card the game tints them dark.
bool Tinted(const std::string& id) {
    return (StartsWith(id, "icon.") && id != images::kIconCoin && id != images::kIconCrown &&
            id != images::kIconApp) ||
           id == images::kLine || id == images::kDot || id == images::kDust || id == images::kBurst ||
           id == images::kSelect || id == images::kWhite || id == images::kCellGlow;
}

RgbImage Sheet(const std::vector<std::string>& ids, TTF_Font* font, float scale) {
    const int cellW = static_cast<int>(290 * scale), cols = 6, pad = 8;
    struct Slot {
        std::string id;
        int x, y;
        Size s;
    };
    std::vector<Slot> slots;
    int col = 0, y = 0, rowH = 0;
    for (const std::string& id : ids) {
        Size s = TypicalSize(id);
        const float fit = std::min(
            {scale, 260.f * scale / static_cast<float>(s.w), 220.f * scale / static_cast<float>(s.h)});
        s = {std::max(1, static_cast<int>(static_cast<float>(s.w) * fit)),
             std::max(1, static_cast<int>(static_cast<float>(s.h) * fit))};
        if (col == cols) {
            col = 0;
            y += rowH;
            rowH = 0;
        }
        slots.push_back({id, col * cellW, y, s});
        rowH = std::max(rowH, s.h + 22 + pad);
        ++col;
    }
    const int sheetH = y + rowH, halfW = cols * cellW;
    RgbImage sheet(halfW * 2, sheetH);
    Rect(sheet, 0, 0, halfW, sheetH, BackgroundTop());
    Rect(sheet, halfW, 0, halfW, sheetH, Color::Rgb(0xF1, 0xF3, 0xFA));
    for (const Slot& slot : slots) {
        const Image img = GeneratePicture(slot.id, slot.s.w, slot.s.h);
        Image dark = img;
        if (Tinted(slot.id))
            for (std::size_t k = 0; k < dark.rgba.size(); k += 4) {
                dark.rgba[k] = static_cast<std::uint8_t>(dark.rgba[k] * 0x2A / 255);
                dark.rgba[k + 1] = static_cast<std::uint8_t>(dark.rgba[k + 1] * 0x33 / 255);
                dark.rgba[k + 2] = static_cast<std::uint8_t>(dark.rgba[k + 2] * 0x66 / 255);
            }
        const Image cap = Caption(font, slot.id);
        for (int half = 0; half < 2; ++half) {
            const int ox = half * halfW + slot.x + pad;
            Blend(sheet, half == 0 ? img : dark, ox, slot.y + pad);
            Blend(sheet, cap, ox, slot.y + pad + slot.s.h + 2);
        }
    }
    return sheet;
}

}  // namespace

TEST(PictureSheet, EveryPictureOnTheDarkBackgroundAndOnALightCard) {
    // Every picture at about the size it is used, on the game's dark background and on a pop-up's
    // light card, at the reference size and at twice it (a 1080-pixel-wide screen): written as
    // picture-sheet.png and picture-sheet-2x.png, to look at.
    const std::vector<std::string> ids = AllPictureIds();
    UseFontGlyphs();
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(FontPaths::FromEnvironment().regular.c_str(), 11);
    // Beside the test program (in the build tree) unless a folder is asked for.
    const char* dir = std::getenv("HEXMIRE_TEST_SHOTS");
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string folder = dir && *dir ? dir : (ec ? std::string(".") : self.parent_path().string());
    EXPECT_TRUE(WriteFileAtomic(folder + "/picture-sheet.png", EncodePng(Sheet(ids, font, 1))));
    EXPECT_TRUE(WriteFileAtomic(folder + "/picture-sheet-2x.png", EncodePng(Sheet(ids, font, 2))));
    if (font) TTF_CloseFont(font);
    TTF_Quit();
}
