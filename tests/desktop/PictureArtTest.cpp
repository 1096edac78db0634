#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/PictureArt.h"
#include "desktop/SceneRenderer.h"
#include "platform/AtomicFile.h"
#include "platform/Render.h"
#include "view/FieldPreview.h"
#include "view/Images.h"

using namespace hexmire;

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The size a picture is seen at in the game, roughly, for the sheet and the checks.
struct Size {
    int w, h;
};
Size TypicalSize(const std::string& id) {
    if (StartsWith(id, "cell.") || id == images::kTile || id == images::kSelect) return {54, 62};
    if (id == images::kPanelCard) return {260, 200};
    if (id == images::kPanel || id == images::kPanelMode) return {200, 150};
    if (id == images::kPanelHeader) return {260, 64};
    if (id == images::kPanelHud) return {150, 44};
    if (id == images::kDim) return {90, 160};
    if (StartsWith(id, "button.") || id == images::kButton)
        return id == images::kButtonRound ? Size{72, 72} : Size{180, 64};
    if (StartsWith(id, "switch.")) return {92, 48};
    if (StartsWith(id, images::kPraisePrefix)) return {260, 90};
    if (id == images::kLogo) return {120, 120};
    if (id == images::kBurst) return {200, 200};
    if (id == images::kLine) return {6, 60};
    return {64, 64};
}

float AlphaAt(const Image& img, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(img.width)), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(img.height)), 0, img.height - 1);
    return img.At(x, y).a;
}

}  // namespace

TEST(PictureArt, EveryKnownPictureIsDrawnTheSameEachTimeAtAnySize) {
    const std::vector<std::string> ids = AllPictureIds();
    for (const std::string& id : ids) {
        ASSERT_TRUE(KnownPicture(id)) << id;
        for (const Size s : {TypicalSize(id), Size{1, 1}, Size{7, 3}}) {
            const Image a = GeneratePicture(id, s.w, s.h);
            ASSERT_EQ(a.width, s.w) << id;
            ASSERT_EQ(a.height, s.h) << id;
            EXPECT_EQ(a.rgba, GeneratePicture(id, s.w, s.h).rgba) << id << " at " << s.w << "x" << s.h;
        }
        // Something shows at the size it is used: no picture comes out empty.
        const Size s = TypicalSize(id);
        const Image img = GeneratePicture(id, s.w, s.h);
        int seen = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) seen += img.At(x, y).a > 0.1f;
        EXPECT_GT(seen, img.width * img.height / 50) << id;
    }
    // Every id of the shared list is drawn, so none falls back to a plain rectangle.
    for (const char* id :
         {images::kPanelCard,     images::kPanelHeader,     images::kPanelHud,       images::kPanelMode,
          images::kButtonPrimary, images::kButtonSecondary, images::kButtonDanger,   images::kButtonRound,
          images::kSwitchOn,      images::kSwitchOff,       images::kIconPlay,       images::kIconClose,
          images::kIconRestart,   images::kIconHelp,        images::kIconMail,       images::kIconGames,
          images::kIconStar,      images::kIconShop,        images::kIconVideo,      images::kIconCheck,
          images::kIconBook,      images::kIconBack,        images::kIconSpeakerOff, images::kIconMusicOff,
          images::kIconNext,      images::kBurst,           images::kHand,           images::kDim})
        EXPECT_TRUE(KnownPicture(id)) << id;
    EXPECT_FALSE(KnownPicture("icon.nothing"));
    EXPECT_FALSE(KnownPicture("cell.10"));
}

TEST(PictureArt, WhatShowsMatchesWhereTapsCount) {
    // Taps count inside a picture's outline (DrawList's hit test): a round button must not show
    // a body in its corners, a hexagon nothing past its slanted sides, and a rectangular button's
    // body must fill most of its rectangle so a tap beside the face does not miss.
    for (const std::string& id : AllPictureIds()) {
        const Size s = TypicalSize(id);
        const Image img = GeneratePicture(id, s.w, s.h);
        const PictureShape shape = ShapeOf(id);
        int outside = 0, insideShown = 0, inside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float u =
                    std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(img.width) * 2 - 1);
                const float v =
                    std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(img.height) * 2 - 1);
                bool in = true;
                if (shape == PictureShape::Disc) in = u * u + v * v <= 1.02f;
                if (shape == PictureShape::Hexagon) in = v <= 1.02f - u * 0.5f;
                const bool shown = img.At(x, y).a > 0.6f;
                if (!in && shown) ++outside;
                if (in) ++inside;
                if (in && shown) ++insideShown;
            }
        if (shape == PictureShape::Disc || shape == PictureShape::Hexagon) {
            EXPECT_EQ(outside, 0) << id;
        }
        if (StartsWith(id, "button.") || id == images::kButton || StartsWith(id, "switch.")) {
            EXPECT_GT(insideShown, inside * 7 / 10) << id;
        }
    }
    // Spot checks of the outlines themselves.
    struct Case {
        const char* id;
        float u, v;
        bool opaque;
    };
    for (const Case& c :
         {Case{images::kButtonRound, 0.5f, 0.45f, true}, Case{images::kButtonRound, 0.04f, 0.04f, false},
          Case{images::kButtonPrimary, 0.5f, 0.45f, true}, Case{images::kButtonPrimary, 0.08f, 0.45f, true},
          Case{images::kPanelCard, 0.5f, 0.5f, true}, Case{images::kPanelCard, 0.005f, 0.005f, false},
          Case{images::kSwitchOn, 0.8f, 0.45f, true}, Case{images::kSwitchOff, 0.2f, 0.45f, true},
          Case{images::kIconClose, 0.5f, 0.5f, true}, Case{images::kIconClose, 0.5f, 0.2f, false},
          Case{images::kIconPlay, 0.5f, 0.5f, true}, Case{images::kIconPlay, 0.9f, 0.15f, false}}) {
        const Size s = TypicalSize(c.id);
        const float a = AlphaAt(GeneratePicture(c.id, s.w, s.h), c.u, c.v);
        if (c.opaque)
            EXPECT_GT(a, 0.95f) << c.id << " at " << c.u << ", " << c.v;
        else
            EXPECT_LT(a, 0.35f) << c.id << " at " << c.u << ", " << c.v;
    }
}

TEST(PictureArt, PlainIconsAreWhiteSoTheirColourTintsThem) {
    for (const std::string& id : AllPictureIds()) {
        if (!StartsWith(id, "icon.") || id == images::kIconCoin || id == images::kIconCrown ||
            id == images::kIconApp)
            continue;
        const Image img = GeneratePicture(id, 48, 48);
        int solid = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color c = img.At(x, y);
                if (c.a < 0.99f) continue;
                ++solid;
                EXPECT_GT(std::min({c.r, c.g, c.b}), 0.97f) << id << " at " << x << ", " << y;
            }
        EXPECT_GT(solid, 48 * 48 / 12) << id;
    }
}

TEST(PictureArt, WordsFillTheirBoxAndNothingIsCutAtTheEdges) {
    // The words are fitted to their box with their rim, depth and shadow: they use most of it and
    // none of their dress is cut off at its edges, in a wide box and in a tall one.
    for (int k = 0; k < images::kPraiseCount; ++k)
        for (const Size s : {Size{320, 110}, Size{200, 140}, Size{60, 24}}) {
            const std::string id = images::kPraisePrefix + std::to_string(k);
            const Image img = GeneratePicture(id, s.w, s.h);
            int x0 = s.w, x1 = -1, y0 = s.h, y1 = -1;
            float border = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const float a = img.At(x, y).a;
                    if (x == 0 || y == 0 || x == s.w - 1 || y == s.h - 1) border = std::max(border, a);
                    if (a > 0.5f) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            EXPECT_LT(border, 0.15f) << id << " " << s.w << "x" << s.h;
            const bool fillsWidth = x1 - x0 >= s.w * 7 / 10, fillsHeight = y1 - y0 >= s.h * 6 / 10;
            EXPECT_TRUE(fillsWidth || fillsHeight)
                << id << " " << s.w << "x" << s.h << ": ink " << x1 - x0 << "x" << y1 - y0;
        }
    // Icons, the logo and the rays keep clear of their edges too (a cut shadow shows as a hard line).
    for (const std::string& id : AllPictureIds()) {
        if (!(StartsWith(id, "icon.") || id == images::kLogo || id == images::kBurst || id == images::kLock ||
              id == images::kPointer) ||
            id == images::kIconApp)
            continue;
        for (const Size s : {TypicalSize(id), Size{24, 24}, Size{90, 60}}) {
            const Image img = GeneratePicture(id, s.w, s.h);
            float border = 0;
            for (int x = 0; x < s.w; ++x) border = std::max({border, img.At(x, 0).a, img.At(x, s.h - 1).a});
            for (int y = 0; y < s.h; ++y) border = std::max({border, img.At(0, y).a, img.At(s.w - 1, y).a});
            EXPECT_LT(border, 0.15f) << id << " " << s.w << "x" << s.h;
        }
    }
    // Each word is its own picture.
    EXPECT_NE(GeneratePicture("praise.0", 320, 110).rgba, GeneratePicture("praise.4", 320, 110).rgba);
}

TEST(PictureArt, SwitchesShowTheirStateByTheKnob) {
    // The knob (white) sits at the right when on and at the left when off.
    const Image on = GeneratePicture(images::kSwitchOn, 92, 48),
                off = GeneratePicture(images::kSwitchOff, 92, 48);
    auto white = [](const Image& img, float u) {
        const Color c = img.At(static_cast<int>(u * static_cast<float>(img.width)), img.height / 2 - 2);
        return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    };
    EXPECT_TRUE(white(on, 0.72f));
    EXPECT_FALSE(white(on, 0.28f));
    EXPECT_TRUE(white(off, 0.28f));
    EXPECT_FALSE(white(off, 0.72f));
    EXPECT_NE(on.At(46, 24), off.At(46, 24));  // the track's colour differs too
}

TEST(PictureArt, AFieldPreviewIsOnePictureOfItsPlaces) {
    // The id carries the layout: columns of '0' and '1' whatever the field text marks a place with,
    // blank lines and line ends of either kind left out.
    const struct {
        const char* field;
        const char* id;
        std::size_t places;
    } cases[] = {
        {"11\n11", "preview.11/11", 4},
        {"\r\n101\r\n\n2a0\n", "preview.101/110", 4},
        {"000\n00", "preview.000/00", 0},  // no place at all: nothing to draw
        {"", "preview.", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview::PictureId(c.field), c.id) << c.field;
        EXPECT_EQ(preview::PlacesOf(c.id).centres.size(), c.places) << c.id;
        EXPECT_EQ(KnownPicture(c.id), c.places > 0) << c.id;
    }
    for (const char* bad : {"preview.1x1", "preview1/1", "tile"})
        EXPECT_TRUE(preview::PlacesOf(bad).centres.empty()) << bad;
    EXPECT_TRUE(TakesTint("preview.1"));

    // A column whose lowest place is missing: the scene's y runs up, so its first place is the
    // top of the picture's bottom row and the gap shows at the bottom left, not the top left.
    const std::string id = preview::PictureId("011\n111");
    const preview::Places places = preview::PlacesOf(id);
    ASSERT_EQ(places.centres.size(), 5u);
    const int w = 90, h = static_cast<int>(std::lround(90 * places.box.y / places.box.x));
    const Color tint{0.4f, 0.5f, 0.9f, 1};
    const Image img = GeneratePicture(id, w, h, tint);
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    const float kx = static_cast<float>(w) / places.box.x, ky = static_cast<float>(h) / places.box.y;
    auto alphaAt = [&](Vec2 c) {
        return img.At(static_cast<int>(c.x * kx), static_cast<int>((places.box.y - c.y) * ky)).a;
    };
    for (const Vec2& c : places.centres) EXPECT_GT(alphaAt(c), 0.9f) << "a tile at every place";
    const Vec2 gap{preview::kSpaceX / 2 + preview::kTileW / 2, preview::kTileH / 2};  // column 0, row 0
    EXPECT_LT(alphaAt(gap), 0.1f) << "no tile where the layout has none";
    // The tiles are the tinted tile, laid whole: the middle of one is the tile's own middle.
    const int tw = static_cast<int>(std::lround(preview::kTileW * kx)),
              th = static_cast<int>(std::lround(preview::kTileH * ky));
    const Color own = GeneratePicture(images::kTile, tw, th, tint).At(tw / 2, th / 2);
    const Color seen = img.At(static_cast<int>(places.centres[0].x * kx),
                              static_cast<int>((places.box.y - places.centres[0].y) * ky));
    EXPECT_NEAR(seen.r, own.r, 0.05f);
    EXPECT_NEAR(seen.b, own.b, 0.05f);
    EXPECT_EQ(img.rgba, GeneratePicture(id, w, h, tint).rgba) << "the same every time";
}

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

}  // namespace

namespace {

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

TEST(PictureArt, ContactSheet) {
    // Every picture at about the size it is used, on the game's dark background and on a pop-up's
    // light card, at the reference size and at twice it (a 1080-pixel-wide screen): written as
    // picture-sheet.png and picture-sheet-2x.png, to look at.
    const std::vector<std::string> ids = AllPictureIds();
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
