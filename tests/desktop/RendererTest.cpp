#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/DemoScene.h"
#include "base/Log.h"
#include "desktop/Offscreen.h"
#include "desktop/SceneRenderer.h"
#include "looks/Motion.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Render.h"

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
    return std::abs(a.r - static_cast<int>(c.r * 255)) <= tol &&
           std::abs(a.g - static_cast<int>(c.g * 255)) <= tol &&
           std::abs(a.b - static_cast<int>(c.b * 255)) <= tol;
}
int Brightness(Rgb a) {
    return a.r + a.g + a.b;
}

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
            if (Brightness(shot.AtWorld({cell.x + static_cast<float>(dx), cell.y + static_cast<float>(dy)})) >
                700)
                bright = true;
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

// A pop-up over the board: its blocker dims what lies outside the panel, the panel covers what
// lies under it, and taking it away shows the board as it was. (HEXMIRE_TEST_SHOTS keeps both.)
TEST(Renderer, DemoScreens) {
    Engine engine;
    LogCapture log;
    demo::BuildDemoScene(engine, true);
    engine.Root()->Find("Sparks")->Particles().Play(0);
    engine.Frame(0.1);
    Shot popup(540, 960), board(540, 960);
    ASSERT_TRUE(popup.Take(engine));
    popup.SaveIfAsked("demo-popup");
    engine.Root()->Find("Popup")->SetActive(false);
    ASSERT_TRUE(board.Take(engine));
    board.SaveIfAsked("demo-board");
    // The bonus buttons at the foot, outside the panel: dimmed, not hidden.
    const Vec2 bonus{-195, -400};
    EXPECT_LT(Brightness(popup.AtWorld(bonus)), Brightness(board.AtWorld(bonus)) * 3 / 4);
    EXPECT_GT(Brightness(popup.AtWorld(bonus)), 0);
    // Inside the panel, beside its buttons, the panel and not the board.
    const Vec2 inPanel{-190, 60};
    const Rgb under = board.AtWorld(inPanel), over = popup.AtWorld(inPanel);
    EXPECT_GT(std::abs(under.r - over.r) + std::abs(under.g - over.g) + std::abs(under.b - over.b), 60);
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

TEST(Renderer, ThingsAtRestAreRedrawnSharpAtTheirShownSize) {
    // While a label and a card grow they are drawn from a few stand-in sizes; once they stop, the
    // renderer asks for one more frame (the window would otherwise sit idle on the stand-in) and
    // makes each at exactly its size, once.
    Engine engine;
    ViewObject* card = demo::Picture(engine.Root(), "Card", images::kPanelCard, {0, 0}, {300, 200});
    // 29 units grow to 40.6 pixels: a size no stand-in has
    ViewObject* label = demo::Label(card, "Title", "Settings", {0, 0}, 29);
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Take(engine));
    SceneRenderer& scene = *shot.Off().Scene();
    EXPECT_FALSE(scene.Animating());  // first sight: made at its size at once
    const int rendersAtStart = scene.TextRenders();
    for (int k = 1; k <= 20; ++k) {
        card->localScale = {1.f + 0.02f * static_cast<float>(k), 1.f + 0.02f * static_cast<float>(k), 1};
        ASSERT_TRUE(shot.Take(engine));
        EXPECT_TRUE(scene.Animating()) << k;
    }
    const int rendersWhileGrowing = scene.TextRenders() - rendersAtStart;
    EXPECT_LE(rendersWhileGrowing, 6);
    const std::size_t pictures = scene.PictureTextureCount();
    ASSERT_TRUE(shot.Take(engine));  // the same size as the frame before: at rest
    EXPECT_FALSE(scene.Animating());
    EXPECT_EQ(scene.TextRenders(), rendersAtStart + rendersWhileGrowing + 1);
    EXPECT_EQ(scene.PictureTextureCount(), pictures + 1);
    ASSERT_TRUE(shot.Take(engine));  // and nothing more while it rests
    EXPECT_EQ(scene.TextRenders(), rendersAtStart + rendersWhileGrowing + 1);
    EXPECT_EQ(scene.PictureTextureCount(), pictures + 1);
    (void)label;
}

TEST(Renderer, TextOutlineAndShadow) {
    struct Case {
        const char* name;
        float outline;
        Vec2 shadowDistance;
        float shadowBlur;
    };
    for (const Case& c : {Case{"outline", 5, {0, 0}, 0}, Case{"drop", 0, {0, -14}, 0},
                          Case{"soft drop", 0, {0, -14}, 4}, Case{"outline and drop", 5, {0, -14}, 3}}) {
        Engine engine;
        ViewObject* o = demo::Label(engine.Root(), "I", "I", {0, 0}, 120);
        TextData& td = o->Text();
        td.color = {1, 1, 1, 1};
        td.outline = c.outline;
        td.outlineColor = {1, 0, 0, 1};
        td.shadow = c.shadowDistance.y != 0;
        td.shadowDistance = c.shadowDistance;
        td.shadowBlur = c.shadowBlur;
        td.shadowColor = {0, 0, 1, 1};
        Shot shot(540, 960);
        ASSERT_TRUE(shot.Take(engine));
        shot.SaveIfAsked(std::string("text-") + c.name);
        // The stem of the I: the white run across the middle row.
        int left = -1, right = -1;
        for (int x = 200; x < 340; ++x)
            if (Brightness(shot.At(x, 480)) > 700) {
                if (left < 0) left = x;
                right = x;
            }
        ASSERT_GT(left, 0) << c.name;
        ASSERT_GT(right - left, 6) << c.name;
        const Rgb beside = shot.At(left - 3, 480);
        if (c.outline > 0) {
            EXPECT_GT(beside.r, 200) << c.name;
            EXPECT_LT(beside.g, 60) << c.name;
        } else {
            EXPECT_LT(beside.r, 100) << c.name;
        }
        // The bottom of the glyph (white or its rim) on the middle column, then what lies below it.
        const int mid = (left + right) / 2;
        int bottom = 480;
        while (bottom < 700 && Brightness(shot.At(mid, bottom + 1)) > 300) ++bottom;
        const Rgb below = shot.At(mid, bottom + 7), above = shot.At(mid, 300);
        if (td.shadow) {
            EXPECT_GT(below.b, below.r + 60) << c.name;  // the blue shadow falls below (y up: -14 is down)
        } else {
            EXPECT_LT(below.b, 140) << c.name;
        }
        EXPECT_LT(above.b, 140) << c.name;
    }
}

TEST(Renderer, PanelsTakeTheirColourAsTheirShade) {
    // A button's colour shades it (light top, darker lip) instead of multiplying its own colours,
    // so a blue tint gives a blue button; without a colour it has the primary green.
    Engine engine;
    ViewObject* blue = demo::Picture(engine.Root(), "Blue", images::kButtonPrimary, {-120, 0}, {200, 70},
                                     {0.2f, 0.4f, 1, 1});
    demo::Picture(engine.Root(), "Plain", images::kButtonPrimary, {120, 0}, {200, 70});
    ViewObject* faded = demo::Picture(engine.Root(), "Faded", images::kButtonSecondary, {0, -200}, {200, 70},
                                      {0.3f, 0.43f, 0.96f, 0.5f});
    Shot shot(540, 960);
    ASSERT_TRUE(shot.Take(engine));
    const Rgb b = shot.AtWorld({-120, 8});
    EXPECT_GT(b.b, 200);
    EXPECT_GT(b.b, b.r + 80);
    EXPECT_GT(b.g, 90);  // lighter than the tint's own green part: shaded, not multiplied by green
    const Rgb g = shot.AtWorld({120, 8});
    EXPECT_GT(g.g, g.r + 60);
    EXPECT_GT(g.g, g.b + 20);
    // The colour's alpha still fades it: half the background shows through.
    const Rgb f = shot.AtWorld({0, -192}), bg = shot.AtWorld({0, -300});
    EXPECT_LT(f.b, 220);
    EXPECT_GT(f.b, bg.b + 40);
    (void)blue;
    (void)faded;
}

TEST(Renderer, ABlockerOverTheCanvasDimsTheWholeWindow) {
    // A translucent plain picture over the whole canvas (the blocker behind a pop-up) reaches the
    // window's edges, bars and all; a smaller one stays where it is.
    // A light one (a flash) is no blocker: it stays a plain picture on the canvas.
    struct Case {
        Vec2 size;
        Color color;
        bool reachesBars;
    };
    for (const Case& c :
         {Case{{540, 960}, {0.5f, 0, 0, 0.6f}, true}, Case{{540, 900}, {0.5f, 0, 0, 0.6f}, false},
          Case{{540, 960}, {1, 1, 1, 0.6f}, false}}) {
        Engine engine;
        demo::Picture(engine.Root(), "Blocker", images::kWhite, {0, 0}, c.size, c.color);
        Shot shot(900, 800);
        ASSERT_TRUE(shot.Take(engine));
        const Rgb bar = shot.At(10, 400), inside = shot.AtWorld({0, 0});
        EXPECT_GT(inside.r, 60) << c.size.y << " " << c.color.g;
        if (c.reachesBars) {
            EXPECT_GT(bar.r, 40) << c.size.y;
        } else {
            EXPECT_TRUE(Near(bar, LetterboxColor(), 2)) << c.size.y << " " << c.color.g;
        }
        if (c.color.g > 0.5f) {
            EXPECT_GT(inside.g, 150);  // the flash is as light as it was asked to be
        }
    }
}

TEST(Renderer, WithReducedMotionNothingSparkles) {
    MemoryPreferences prefs;
    prefs.SetInt(motion::kReduceMotionKey, 1);
    IPreferences* saved = Platform::Get().prefs;
    Platform::Get().prefs = &prefs;
    Engine engine;
    ViewObject* fx = engine.Root()->CreateChild("Fx");
    ParticleData& p = fx->Particles();
    p.burst = 10;
    p.startLifetime = 0.5f;
    p.startColor = {1, 1, 0, 1};
    Shot shot(540, 960);
    p.Play(engine.GetClock().time);
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(shot.Take(engine));
    EXPECT_FALSE(shot.Off().Scene()->Animating()) << "a played burst emits nothing";
    EXPECT_LT(Brightness(shot.AtWorld({0, 0})), 200) << "and nothing yellow is drawn where it would start";
    Platform::Get().prefs = saved;
}

// The page's start makes the first screen's pictures a few at a time and draws only once all are
// made: the picture is then the one drawn at once, and its drawing makes nothing more.
TEST(Renderer, PaintingAheadInPiecesGivesTheSamePicture) {
    Engine engine;
    demo::BuildDemoScene(engine, true);
    engine.Frame(0);
    Shot whole(540, 960), pieces(540, 960);
    ASSERT_TRUE(whole.Take(engine));
    SceneRenderer& scene = *pieces.Off().Scene();
    const auto made = [&scene] { return scene.PictureRenders() + scene.TextRenders(); };
    int calls = 0;
    bool done = false;
    while (!done && calls < 500) {
        const int before = made();
        scene.Prepare(*engine.Root(), engine.GetClock().time);
        // No time at all: one picture or text a call, never none.
        done = scene.PaintAhead(540, 960, 0.0);
        ++calls;
        EXPECT_EQ(made() - before, done ? made() - before : 1) << calls;
        EXPECT_LE(made() - before, 1) << calls;
    }
    ASSERT_TRUE(done);
    EXPECT_GT(calls, 10);  // the pop-up over the board: many pictures and texts
    const int painted = made();
    ASSERT_TRUE(pieces.Take(engine));
    EXPECT_EQ(made(), painted);
    for (int y = 0; y < 960; y += 3)
        for (int x = 0; x < 540; x += 3) {
            const Rgb a = whole.At(x, y), b = pieces.At(x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    // With time enough, one call makes a fresh screen whole.
    Shot again(540, 960);
    again.Off().Scene()->Prepare(*engine.Root(), engine.GetClock().time);
    EXPECT_TRUE(again.Off().Scene()->PaintAhead(540, 960, 60.0));
    EXPECT_EQ(again.Off().Scene()->PictureRenders(), scene.PictureRenders());
}
