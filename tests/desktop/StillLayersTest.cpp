// The renderer keeps what stood still since the last frame in a texture and draws only the rest
// over it; the frames must look exactly as when every item is drawn every time. And opaque
// pictures are drawn without blending: what they let through must still show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/DemoScene.h"
#include "desktop/Offscreen.h"
#include "desktop/SceneRenderer.h"
#include "render/PictureRegistry.h"

using namespace hexmire;

namespace {

constexpr int kW = 540, kH = 960;

Image Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image img(w, h);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

// Where two pictures differ: the first pixel, how many and by how much at most; empty when
// they are the same.
std::string Difference(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return "size";
    std::string first;
    int count = 0, most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(p[k] - q[k]));
            if (d == 0) continue;
            if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
            ++count;
            most = std::max(most, d);
        }
    if (first.empty()) return first;
    return "at " + first + ", " + std::to_string(count) + " pixels, by up to " + std::to_string(most);
}

struct Slide {
    Engine engine;
    demo::DemoScene demo;
    ViewObject* dim = nullptr;
    ViewObject* card = nullptr;
    ViewObject* label = nullptr;
    std::shared_ptr<PictureRegistry> registry = std::make_shared<PictureRegistry>();
    Slide() {
        demo = demo::BuildDemoScene(engine, false);
        registry->Set("shot", Flat(8, 8, 200, 40, 40, 255));
        demo::Picture(engine.Root(), "Shot", "shot", {-180, 300}, {80, 80});
        label = demo::Label(engine.Root(), "Best", "BEST 900", {150, 300}, 24);
        // The pop-up: a dim that fades in and a card that slides up from below the canvas.
        ViewObject* pop = engine.Root()->CreateChild("Popup");
        dim = demo::Picture(pop, "Dim", images::kWhite, {0, 0}, {540, 960}, {0, 0, 0, 0.f});
        card = demo::Picture(pop, "Card", images::kPanel, {0, -900}, {440, 520});
        demo::Label(card, "Title", "PRIVACY", {0, 200}, 36);
        demo::Picture(card, "Agree", images::kButton, {0, -180}, {240, 70})->Button();
        engine.Frame(0);
    }
};

}  // namespace

TEST(StillLayers, FramesOfAPopUpSlidingInLookAsIfEverythingWereDrawn) {
    // What happens at a frame of the slide, besides the card's rise.
    struct Case {
        const char* what;
        std::function<void(Slide&, int frame)> change;
    };
    const Case cases[] = {
        {"the screen behind stands still", [](Slide&, int) {}},
        {"a label behind changes mid-slide",
         [](Slide& s, int f) {
             if (f == 6) s.label->Text().text = "BEST 1200";
         }},
        {"a cell behind changes its colour and comes back",
         [](Slide& s, int f) {
             if (f == 5 || f == 6) s.demo.firstCell->Picture().color = {1, 0.5f, 0.5f, 1};
             if (f == 7) s.demo.firstCell->Picture().color = {};
         }},
        {"a picture the game set is set again under its id",
         [](Slide& s, int f) {
             if (f == 5) s.registry->Set("shot", Flat(8, 8, 40, 200, 40, 255));
         }},
        {"sparks burst behind the pop-up",
         [](Slide& s, int f) {
             if (f == 4) s.engine.Root()->Find("Sparks")->Particles().playing = true;
         }},
        {"the dim goes and the card stops",
         [](Slide& s, int f) {
             if (f >= 8) s.dim->Group().alpha = 0;
         }},
    };
    for (const Case& c : cases) {
        Slide s;
        OffscreenRenderer kept(kW, kH, FontPaths::FromEnvironment(), s.registry);
        OffscreenRenderer whole(kW, kH, FontPaths::FromEnvironment(), s.registry);
        ASSERT_TRUE(kept.Ok() && whole.Ok());
        kept.Scene()->KeepStillLayers(true);
        whole.Scene()->KeepStillLayers(false);
        std::size_t fromTexture = 0;
        for (int f = 0; f < 12; ++f) {
            const float t = static_cast<float>(std::min(f, 9)) / 9.f;
            s.dim->Picture().color.a = 0.55f * std::min(1.f, 3.f * t);
            s.card->localPosition.y = -900.f * (1.f - t) * (1.f - t);
            c.change(s, f);
            s.engine.Frame(1.0 / 60);
            const RgbImage a = kept.Render(*s.engine.Root(), s.engine.GetClock().time);
            const RgbImage b = whole.Render(*s.engine.Root(), s.engine.GetClock().time);
            ASSERT_FALSE(a.Empty());
            EXPECT_EQ(Difference(a, b), "") << c.what << ", frame " << f;
            EXPECT_EQ(whole.Scene()->StillItemsDrawn(), 0u);
            fromTexture += kept.Scene()->StillItemsDrawn();
        }
        // The screen behind came from the texture (the test would prove nothing otherwise).
        EXPECT_GT(fromTexture, 0u) << c.what;
    }
}

TEST(StillLayers, TheScreenBehindComesFromTheTextureWhileTheCardMoves) {
    Slide s;
    OffscreenRenderer off(kW, kH, FontPaths::FromEnvironment(), s.registry);
    SceneRenderer& scene = *off.Scene();
    scene.KeepStillLayers(true);
    std::vector<std::size_t> still;
    for (int f = 0; f < 4; ++f) {
        s.dim->Picture().color.a = 0.55f;
        s.card->localPosition.y = -300.f + 100.f * static_cast<float>(f);
        s.engine.Frame(1.0 / 60);
        off.Render(*s.engine.Root(), s.engine.GetClock().time);
        still.push_back(scene.StillItemsDrawn());
    }
    // Once everything up to the card (the screen and the dim) has stood still over two frames in
    // a row, it is one copy, and it is not made again while it stays.
    const int made = scene.PictureRenders() + scene.TextRenders();
    EXPECT_EQ(still[0], 0u);
    EXPECT_EQ(still[1], 0u);
    EXPECT_GT(still[2], 20u);
    EXPECT_EQ(still[3], still[2]);
    EXPECT_LT(still[2], scene.Items().size());
    // Drawn from the texture, its items still count as shown: nothing behind is let go and made
    // again later.
    for (int f = 0; f < 200; ++f) {
        s.card->localPosition.y = f % 2 ? -10.f : 10.f;
        s.engine.Frame(1.0 / 60);
        off.Render(*s.engine.Root(), s.engine.GetClock().time);
    }
    scene.KeepStillLayers(false);
    off.Render(*s.engine.Root(), s.engine.GetClock().time);
    EXPECT_EQ(scene.PictureRenders() + scene.TextRenders(), made);
}

TEST(StillLayers, OpaquePicturesCoverAndTheOthersLetThrough) {
    // A picture the game set over a red square: drawn without blending only when every pixel of
    // it is opaque and it is shown at full strength.
    struct Case {
        std::uint8_t pictureAlpha;
        float shownAlpha;
        bool redShows;
    };
    for (const Case& c :
         {Case{255, 1.f, false}, Case{255, 0.5f, true}, Case{128, 1.f, true}, Case{0, 1.f, true}}) {
        Engine engine;
        auto registry = std::make_shared<PictureRegistry>();
        Image img = Flat(8, 8, 20, 20, 200, 255);
        for (int k = 0; k < 8 * 8; k += 2) img.rgba[static_cast<std::size_t>(k) * 4 + 3] = c.pictureAlpha;
        registry->Set("pic", img);
        demo::Picture(engine.Root(), "Under", images::kWhite, {0, 0}, {200, 200}, {1, 0, 0, 1});
        demo::Picture(engine.Root(), "Pic", "pic", {0, 0}, {160, 160}, {1, 1, 1, c.shownAlpha});
        engine.Frame(0);
        OffscreenRenderer off(kW, kH, FontPaths::FromEnvironment(), registry);
        const RgbImage shot = off.Render(*engine.Root(), 0);
        int red = 0;
        for (int y = 420; y < 540; ++y)
            for (int x = 210; x < 330; ++x) red = std::max(red, static_cast<int>(shot.At(x, y)[0]));
        EXPECT_EQ(red > 60, c.redShows) << int(c.pictureAlpha) << " " << c.shownAlpha << ": red " << red;
    }
}
