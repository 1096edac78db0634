#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "desktop/Offscreen.h"
#include "platform/Render.h"
#include "platform/AtomicFile.h"
#include "desktop/SceneRenderer.h"
#include "engine/Log.h"

using namespace hexmire;

namespace {

struct Rgb {
    int r, g, b;
};

class Shot {
public:
    Shot(int w, int h) : off_(w, h, FontPaths::FromEnvironment()) {}
    bool Take(Engine& engine) {
        image_ = off_.Render(*engine.Root(), engine.GetClock().time);
        return !image_.Empty();
    }
    Rgb At(int x, int y) const {
        const std::uint8_t* p = image_.At(x, y);
        return {p[0], p[1], p[2]};
    }
    // The pixel under a world point of the canvas.
    Rgb AtWorld(Vec2 world) const {
        const Vec2 p = Viewport::Fit(off_.Width(), off_.Height()).ToPixel(world);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    void SaveIfAsked(const std::string& name) const {
        // HEXMIRE_TEST_SHOTS=DIR keeps the pictures, to look at them.
        if (const char* dir = std::getenv("HEXMIRE_TEST_SHOTS"))
            WriteFileAtomic(std::string(dir) + "/" + name + ".png", EncodePng(image_));
    }
    OffscreenRenderer& Off() { return off_; }

private:
    OffscreenRenderer off_;
    RgbImage image_;
};

bool Near(Rgb a, Color c, int tol) {
    return std::abs(a.r - static_cast<int>(c.r * 255)) <= tol && std::abs(a.g - static_cast<int>(c.g * 255)) <= tol &&
           std::abs(a.b - static_cast<int>(c.b * 255)) <= tol;
}
int Brightness(Rgb a) { return a.r + a.g + a.b; }

}  // namespace

TEST(Renderer, DrawsTilesCellsAndLetterbox) {
    Engine engine;
    auto demo = demo::BuildDemoScene(engine, false);
    engine.Frame(1.0 / 60);
    // A wide output: the canvas sits in the middle with letterbox bars left and right.
    Shot shot(900, 800);
    ASSERT_TRUE(shot.Off().Ok());
    ASSERT_TRUE(shot.Take(engine));
    shot.SaveIfAsked("demo-wide");
    EXPECT_TRUE(Near(shot.At(5, 400), LetterboxColor(), 2));
    EXPECT_TRUE(Near(shot.At(894, 10), LetterboxColor(), 2));
    // A cell's face carries the colour of its value (the digit sits in the middle: look beside it).
    const Vec3 w3 = demo.firstCell->WorldPosition();
    const Vec2 cell{w3.x, w3.y};
    const Rgb face = shot.AtWorld({cell.x + 14, cell.y - 4});
    const Color want = CellColor(6);  // the value 7 at place (3, 3)
    EXPECT_NEAR(face.r, want.r * 255, 60);
    EXPECT_NEAR(face.g, want.g * 255, 60);
    EXPECT_NEAR(face.b, want.b * 255, 60);
    // The digit is drawn in white over it.
    bool bright = false;
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -8; dy <= 8; ++dy)
            if (Brightness(shot.AtWorld({cell.x + static_cast<float>(dx), cell.y + static_cast<float>(dy)})) > 700) bright = true;
    EXPECT_TRUE(bright);
}

TEST(Renderer, GroupAlphaAndHiddenPictures) {
    Engine engine;
    ViewObject* a = demo::Picture(engine.Root(), "A", images::kWhite, {-100, 0}, {80, 80}, {1, 0, 0, 1});
    ViewObject* b = demo::Picture(engine.Root(), "B", images::kWhite, {100, 0}, {80, 80}, {0, 1, 0, 1});
    ViewObject* c = demo::Picture(engine.Root(), "C", images::kWhite, {0, 200}, {80, 80}, {0, 0, 1, 1});
    a->Group().alpha = 0.5f;
    b->Picture().shown = false;
    c->SetActive(false);
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Take(engine));
    const Rgb red = shot.AtWorld({-100, 0});
    const Rgb bg = shot.AtWorld({-100, 100});
    EXPECT_GT(red.r, bg.r + 80);  // half of full red over the background
    EXPECT_LT(red.r, 200);
    EXPECT_NEAR(shot.AtWorld({100, 0}).g, shot.AtWorld({100, 50}).g, 6);  // only the background there
    EXPECT_NEAR(shot.AtWorld({0, 200}).b, shot.AtWorld({0, 250}).b, 6);
}

TEST(Renderer, TextsAreRenderedOnceWhileShown) {
    Engine engine;
    ViewObject* label = demo::Label(engine.Root(), "Score", "1450", {0, 0}, 30);
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Off().Scene()->FontsLoaded());
    for (int k = 0; k < 5; ++k) {
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(shot.Take(engine));
    }
    EXPECT_EQ(shot.Off().Scene()->TextRenders(), 1);  // the shadow is the same texture, tinted
    label->Text().text = "1460";
    ASSERT_TRUE(shot.Take(engine));
    EXPECT_EQ(shot.Off().Scene()->TextRenders(), 2);
    // A growing label reuses a few sizes instead of one per frame.
    const int before = shot.Off().Scene()->TextRenders();
    for (int k = 0; k < 30; ++k) {
        label->localScale = {1.f + 0.01f * static_cast<float>(k), 1.f + 0.01f * static_cast<float>(k), 1};
        ASSERT_TRUE(shot.Take(engine));
    }
    EXPECT_LE(shot.Off().Scene()->TextRenders() - before, 5);
}

TEST(Renderer, ParticlesAnimateUntilTheyDie) {
    Engine engine;
    ViewObject* fx = engine.Root()->CreateChild("Fx");
    ParticleData& p = fx->Particles();
    p.burst = 10;
    p.rate = 0;
    p.startLifetime = 0.5f;
    p.duration = 0.2f;
    p.startColor = {1, 1, 0, 1};
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Take(engine));
    EXPECT_FALSE(shot.Off().Scene()->Animating());  // not played yet
    p.Play(engine.GetClock().time);
    int frames = 0;
    do {
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(shot.Take(engine));
        ++frames;
    } while (shot.Off().Scene()->Animating() && frames < 200);
    EXPECT_NEAR(frames, 30, 2);  // dies with its lifetime: 0.5 s
}

TEST(Renderer, DemoScreens) {
    // Not a check of its own: renders the demo for HEXMIRE_TEST_SHOTS, and must not log an error.
    Engine engine;
    LogCapture log;
    demo::BuildDemoScene(engine, true);
    engine.Root()->Find("Sparks")->Particles().Play(0);
    engine.Frame(0.1);
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Take(engine));
    shot.SaveIfAsked("demo-popup");
    engine.Root()->Find("Popup")->SetActive(false);
    ASSERT_TRUE(shot.Take(engine));
    shot.SaveIfAsked("demo-board");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(DesktopRenderer, RendersAPartOfTheSceneAndPicturesSetByTheGame) {
    Engine engine;
    DesktopRenderer renderer;
    EXPECT_EQ(renderer.ScreenWidth(), 540);
    EXPECT_EQ(renderer.ScreenHeight(), 960);
    ViewObject* card = engine.Root()->CreateChild("Card");
    card->localPosition = {100, 0, 0};
    ViewObject* shot = demo::Picture(card, "Shot", "capture", {0, 0}, {100, 100});
    demo::Picture(engine.Root(), "Elsewhere", images::kWhite, {-200, 0}, {100, 100}, {1, 0, 0, 1});
    EXPECT_FALSE(renderer.HasPicture("capture"));
    RgbImage green(4, 4);
    green.Fill({0, 1, 0, 1});
    renderer.SetPicture("capture", green);
    EXPECT_TRUE(renderer.HasPicture("capture"));

    // Only the card, where it stands: the picture set by id shows, the object beside it does not.
    const RgbImage part = renderer.RenderOnce({card, 270, 480});
    ASSERT_EQ(part.width, 270);
    ASSERT_EQ(part.height, 480);
    const std::uint8_t* mid = part.At(135 + 50, 240);  // world x 100 at half scale
    EXPECT_GT(mid[1], 200);
    EXPECT_LT(mid[0], 40);
    const std::uint8_t* left = part.At(135 - 100, 240);
    EXPECT_LT(left[0], 100);  // no red there

    // Setting it again replaces it.
    RgbImage blue(2, 2);
    blue.Fill({0, 0, 1, 1});
    renderer.SetPicture("capture", blue);
    const RgbImage again = renderer.RenderOnce({shot, 0, 0});
    ASSERT_EQ(again.width, 540);
    EXPECT_GT(again.At(270 + 100, 480)[2], 200);
}
