#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "PictureSizes.h"
#include "looks/FieldPreview.h"
#include "looks/Images.h"
#include "render/PictureArt.h"
#include "render/PictureArtCanvas.h"
#include "render/WordGlyphs.h"
#if defined(HEXMIRE_HAS_DESKTOP) && !defined(__EMSCRIPTEN__)
#include "desktop/FontGlyphs.h"
#endif

using namespace hexmire;
using hexmire::test::StartsWith;
using hexmire::test::TypicalSize;
using Size = hexmire::test::PictureSize;

namespace {

// A face of plain letters for the words: each character a ring in a box of about 0.6 by 0.7 of
// the size over a line of the size's height, hinted nothing, so the words' layout and dress are
// checked the same in every build.
art::Mask StandInGlyphs(const std::string& text, int px) {
    const float size = static_cast<float>(px);
    const int advance = std::max(1, static_cast<int>(size * 0.62f));
    art::Mask m(advance * static_cast<int>(text.size()) + 2, std::max(1, static_cast<int>(size * 1.17f)));
    const float top = size * 0.2f, bottom = size * 0.92f, stroke = std::max(1.f, size * 0.14f);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const float x0 = static_cast<float>(k) * static_cast<float>(advance) + 1, x1 = x0 + size * 0.52f;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const bool box = fx >= x0 && fx < x1 && fy >= top && fy < bottom;
                const bool hole =
                    fx >= x0 + stroke && fx < x1 - stroke && fy >= top + stroke && fy < bottom - stroke;
                if (box && !hole) m.a[static_cast<std::size_t>(y * m.w + x)] = 1.f;
            }
    }
    return m;
}

// The picture checks draw words with the stand-in face; the window's build checks its font too.
class PictureArt : public ::testing::Test {
  protected:
    void SetUp() override { before_ = art::SetWordGlyphs(StandInGlyphs); }
    void TearDown() override { art::SetWordGlyphs(std::move(before_)); }

  private:
    art::GlyphFn before_;
};

float AlphaAt(const Image& img, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(img.width)), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(img.height)), 0, img.height - 1);
    return img.At(x, y).a;
}

}  // namespace

TEST_F(PictureArt, EveryKnownPictureIsDrawnTheSameEachTimeAtAnySize) {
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

// The quick painting (tiles skipped or filled whole, colours of a row reckoned once, alpha kept
// premultiplied) gives the pictures of the plain one, which paints every pixel on its own from
// its distance: at most a step of rounding apart in any channel, at the sizes the game shows
// them, larger and smaller, plain and tinted.
TEST_F(PictureArt, TheQuickPaintingLooksAsEveryPixelPaintedOnItsOwn) {
    std::vector<std::string> ids = AllPictureIds();
    ids.push_back(preview::PictureId("0110\n1111\n1111\n0110"));
    for (const std::string& id : ids) {
        const Size typical = TypicalSize(id);
        for (const float scale : {1.f, 1.7f, 0.35f}) {
            const int w = std::max(1, static_cast<int>(static_cast<float>(typical.w) * scale)),
                      h = std::max(1, static_cast<int>(static_cast<float>(typical.h) * scale));
            for (const Color tint : {Color{1, 1, 1, 1}, Color{0.18f, 0.77f, 0.48f, 1}}) {
                if (!TakesTint(id) && tint.r < 1) continue;
                const Image quick = art::PaintPicture(id, w, h, tint, art::Canvas::Mode::Quick);
                const Image plain = art::PaintPicture(id, w, h, tint, art::Canvas::Mode::Reference);
                ASSERT_EQ(quick.rgba.size(), plain.rgba.size()) << id;
                int most = 0, at = 0;
                for (std::size_t k = 0; k < quick.rgba.size(); k += 4) {
                    // the colour of what shows; a pixel nothing covers has none to compare
                    const bool shows = quick.rgba[k + 3] > 0 || plain.rgba[k + 3] > 0;
                    for (std::size_t c = shows ? 0 : 3; c < 4; ++c) {
                        const int d = std::abs(quick.rgba[k + c] - plain.rgba[k + c]);
                        if (d > most) {
                            most = d;
                            at = static_cast<int>(k / 4);
                        }
                    }
                }
                EXPECT_LE(most, 1) << id << " at " << w << "x" << h << ", pixel (" << at % w << ", " << at / w
                                   << ")";
            }
        }
    }
}

TEST_F(PictureArt, WhatShowsMatchesWhereTapsCount) {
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

TEST_F(PictureArt, PlainIconsAreWhiteSoTheirColourTintsThem) {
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

TEST_F(PictureArt, WordsFillTheirBoxAndNothingIsCutAtTheEdges) {
    // The words are fitted to their box with their rim, depth and shadow: they use most of it and
    // none of their dress is cut off at its edges, in a wide box and in a tall one.
    std::vector<std::pair<const char*, art::GlyphFn>> faces{{"the stand-in face", StandInGlyphs}};
#if defined(HEXMIRE_HAS_DESKTOP) && !defined(__EMSCRIPTEN__)
    UseFontGlyphs();
    faces.emplace_back("the game's font", art::SetWordGlyphs(StandInGlyphs));
#endif
    for (const auto& [face, glyphs] : faces) {
        SCOPED_TRACE(face);
        art::SetWordGlyphs(glyphs);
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
    }
    art::SetWordGlyphs(StandInGlyphs);
    // Without a font the words show nothing (and nothing breaks): the window's build gives one.
    art::SetWordGlyphs(nullptr);
    const Image bare = GeneratePicture("praise.0", 320, 110);
    EXPECT_TRUE(std::all_of(bare.rgba.begin(), bare.rgba.end(), [](std::uint8_t b) { return b == 0; }));
    art::SetWordGlyphs(StandInGlyphs);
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

TEST_F(PictureArt, SwitchesShowTheirStateByTheKnob) {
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

TEST_F(PictureArt, AFieldPreviewIsOnePictureOfItsPlaces) {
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
