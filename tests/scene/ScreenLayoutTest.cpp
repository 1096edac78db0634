// The layout of the screens for the window's shape: which layout a window gets, and that the
// landscape one puts the heads-up display beside the board, inside the canvas, clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "engine/ViewObject.h"
#include "looks/tween/UITweenRectPosition.h"
#include "render/DrawList.h"
#include "scene/ScreenLayout.h"

namespace hexmire::test {
namespace {

// The answer depends on the current layout as well as the aspect. Between 5 : 4 (1.25) and 4 : 3
// (1.333) both layouts are allowed, so 1.3 gives portrait from portrait and landscape from
// landscape. With a single threshold, a window resized around it would flip on each small change.
TEST(LayoutRule, WideWindowsTurnLandscapeAndNarrowOnesTurnBack) {
    constexpr auto P = Orientation::Portrait, L = Orientation::Landscape;
    struct Case {
        float aspect;
        Orientation now, want;
    };
    // Both thresholds belong to landscape: exactly 4 : 3 turns it on, and only an aspect under 5 :
    // 4 turns it off. Zero, negative and NaN aspects must hand back the current layout, whichever
    // it is.
    const Case cases[] = {
        {9.f / 16.f, P, P}, {1.f, P, P},        {1.3f, P, P},          // narrower than 4 : 3 stays portrait
        {4.f / 3.f, P, L},  {16.f / 9.f, P, L}, {3.f, P, L},           // 4 : 3 and wider: landscape
        {1.3f, L, L},       {5.f / 4.f, L, L},                         // between 5 : 4 and 4 : 3 stays
        {1.24f, L, P},      {9.f / 16.f, L, P},                        // narrower than 5 : 4: back
        {0.f, L, L},        {-1.f, P, P},       {std::nanf(""), L, L}  // no size: no change
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutRule::Choose(c.aspect, c.now), c.want)
            << c.aspect << " from " << OrientationName(c.now);
}

// One side of the canvas is fixed and the other follows the aspect, is held within bounds and is
// rounded to a whole unit. For 390 x 844 the height is 540 * 844 / 390 = 1168.6, so 1169; for 16 :
// 9 in landscape the width is 960 * 16 / 9 = 1706.7, so 1707.
TEST(LayoutRule, TheCanvasGrowsWithTheWindowWithinBounds) {
    constexpr auto P = Orientation::Portrait, L = Orientation::Landscape;
    struct Case {
        Orientation o;
        float aspect;
        Vec2 want;
    };
    // The bounds show at the ends. Portrait 0.3 would need 540 / 0.3 = 1800 units and stops at
    // 1260, while 0.75 would give 720 and is held up at 960. Landscape 1 is raised to 5 : 4, so
    // 1200, and 4 is cut to 21 : 9, so 2240. A portrait aspect of zero or NaN falls back to the
    // reference canvas.
    const Case cases[] = {
        // Portrait: 540 wide, as tall as the phone from 9 : 16 to 9 : 21, no taller.
        {P, 9.f / 16.f, {540, 960}},
        {P, 9.f / 19.5f, {540, 1170}},
        {P, 390.f / 844.f, {540, 1169}},
        {P, 9.f / 20.f, {540, 1200}},
        {P, 9.f / 21.f, {540, 1260}},
        {P, 0.3f, {540, 1260}},
        // A portrait window wider than 9 : 16 keeps the reference canvas (bars beside).
        {P, 0.75f, {540, 960}},
        {P, 16.f / 9.f, {540, 960}},
        {P, 0.f, {540, 960}},
        {P, std::nanf(""), {540, 960}},
        // Landscape: 960 tall, from 5 : 4 to 21 : 9 wide.
        {L, 16.f / 9.f, {1707, 960}},
        {L, 4.f / 3.f, {1280, 960}},
        {L, 1.26f, {1210, 960}},
        {L, 1.f, {1200, 960}},
        {L, 4.f, {2240, 960}},
    };
    for (const Case& c : cases) {
        const Vec2 got = LayoutRule::Canvas(c.o, c.aspect);
        EXPECT_EQ(got, c.want) << OrientationName(c.o) << " " << c.aspect << ": " << got.x << " x " << got.y;
    }
}

// A box in canvas units.
struct Box {
    // The y axis points up and the origin is the middle of the canvas, so bottom is less than top
    // and a 540 x 960 canvas runs from -270 to 270 and from -480 to 480.
    float left, right, bottom, top;
    // The comparisons are strict: boxes that only share an edge do not overlap.
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // The edges count as inside, so a layer exactly as large as the canvas passes.
    bool Inside(Vec2 canvas) const {
        return left >= -canvas.x / 2 && right <= canvas.x / 2 && bottom >= -canvas.y / 2 &&
               top <= canvas.y / 2;
    }
};

// Takes the world position as the centre and half the scaled size to each side; the absolute value
// keeps a mirrored object's box the right way round. Rotation is not considered, which is why the
// pop-up test works out its own bounds from the draw list. The object must exist and have a rect.
Box BoxOf(const ViewObject* o) {
    const Vec3 p = o->WorldPosition(), s = o->WorldScale();
    const float w = o->rect->size.x * std::abs(s.x) / 2, h = o->rect->size.y * std::abs(s.y) / 2;
    return {p.x - w, p.x + w, p.y - h, p.y + h};
}

// Starts from an inverted box, so the first real box replaces every side. An empty list returns
// that inverted box, which counts as inside any canvas and overlaps nothing, so callers need at
// least one box for their checks to mean something.
Box Union(const std::vector<Box>& boxes) {
    Box u{1e9f, -1e9f, 1e9f, -1e9f};
    for (const Box& b : boxes)
        u = {std::min(u.left, b.left), std::max(u.right, b.right), std::min(u.bottom, b.bottom),
             std::max(u.top, b.top)};
    return u;
}

class ScreenLayoutTest : public FlowTest {
  protected:
    // Dereferenced without a check, so a test must call Launch first.
    ScreenLayout& Layout() { return *game->Layout(); }
    ViewObject* Hud(const std::string& path) { return game->Scene()->canvas->Find("GameCanvas/" + path); }

    // The board as drawn: every tile.
    Box BoardBox() {
        // Measured from the tiles' own objects, so the box follows the shape being played and any
        // scaling of the board.
        std::vector<Box> tiles;
        for (const auto& t : Tiles()) tiles.push_back(BoxOf(Board().TileAt(t.i, t.j)->Object()));
        return Union(tiles);
    }

    // What the heads-up display shows, shown or waiting for its moment (the tip, the hints).
    std::vector<std::pair<std::string, Box>> HudBoxes() {
        // The entries come in a fixed order, the next row last. Tests compare two calls by index,
        // so the order must not depend on the layout. Positions are read whether or not an object
        // is active.
        std::vector<std::pair<std::string, Box>> out;
        for (const char* path :
             {"InGameUI/ScorePlate", "InGameUI/BestPlate", "InGameUI/CoinsPlate", "InGameUI/BonusHighlight",
              "InGameUI/BonusTip", "InGameUI/Tutorial1", "InGameUI/Tutorial2", "InGameUI/InGameButtons/Pause",
              "InGameUI/InGameButtons/Hammer", "InGameUI/InGameButtons/Undo", "InGame/NextLabel"})
            out.emplace_back(path, BoxOf(Hud(path)));
        // The waiting cells belong to the board and not to the InGameUI branch, so they are
        // gathered from it and joined into one box.
        std::vector<Box> next;
        for (auto* c : Board().nextCells) next.push_back(BoxOf(c->Object()));
        out.emplace_back("the next row", Union(next));
        return out;
    }
};

TEST_F(ScreenLayoutTest, InLandscapeTheHudStandsBesideTheBoardInsideTheCanvas) {
    // The preferences must be on disk before Launch, as the game starts from the data folder.
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    struct Window {
        int w, h;
    };
    for (Shape shape : {Shape::Hexagon, Shape::Rectangle, Shape::Triangle, Shape::Cross}) {
        Choose(shape);
        ASSERT_EQ(Now(), State::IN_GAME);
        // With no aspect to go by, the portrait rule gives the reference 540 x 960 canvas, so the
        // baseline for each shape is the same whatever window came before.
        Layout().Force(Orientation::Portrait, 0);
        const Box portraitBoard = BoardBox();
        // The first window is exactly 4 : 3, the least that turns a portrait layout. The last is
        // about 2.39 wide, past 21 : 9, so its canvas stops at 2240 and the window shows bars.
        for (const Window& win :
             {Window{1280, 960}, Window{1600, 900}, Window{1920, 1080}, Window{3440, 1440}}) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + " in " + std::to_string(win.w) + " x " +
                         std::to_string(win.h));
            // The layout is read straight after this call, with no frame between, so the switch
            // has to happen within it.
            game->SetWindowSize(win.w, win.h);
            ASSERT_EQ(Layout().Current(), Orientation::Landscape);
            const Vec2 canvas = game->CanvasSize();
            EXPECT_EQ(canvas, LayoutRule::Canvas(Orientation::Landscape, static_cast<float>(win.w) / win.h));
            const Box board = BoardBox();
            EXPECT_TRUE(board.Inside(canvas));
            // The rows above and below are gone: the board grows.
            EXPECT_GT(board.top - board.bottom, (portraitBoard.top - portraitBoard.bottom) * 1.2f);
            for (const auto& [name, box] : HudBoxes()) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(box.Inside(canvas))
                    << box.left << " .. " << box.right << ", " << box.bottom << " .. " << box.top;
                EXPECT_FALSE(box.Overlaps(board));
                // Stricter than the overlap check: a plate above the board or to its left would
                // not overlap it, but would still be in the wrong place.
                EXPECT_GT(box.left, board.right) << "beside the board, to its right";
            }
            // The layers that cover the canvas cover all of it.
            for (const char* path : {"", "GameCanvas", "LockImage", "Popups", "GameOverScreen/Backdrop"}) {
                // The empty path stands for the canvas object itself.
                ViewObject* o = *path ? game->Scene()->canvas->Find(path) : game->Scene()->canvas;
                EXPECT_EQ(o->rect->size, canvas) << path;
            }
        }
        // And back: the scene as it was built.
        game->SetWindowSize(540, 960);
        // 540 / 960 is 0.5625, well under 5 : 4, so the landscape layout gives way.
        EXPECT_EQ(Layout().Current(), Orientation::Portrait);
        EXPECT_EQ(game->CanvasSize(), (Vec2{540, 960}));
        const Box board = BoardBox();
        // Compared with the box taken before any landscape window, so an offset or scale left over
        // from the switch shows up here.
        EXPECT_FLOAT_EQ(board.top, portraitBoard.top);
        EXPECT_FLOAT_EQ(board.left, portraitBoard.left);
        for (const auto& [name, box] : HudBoxes()) {
            if (name.find("Tutorial") != std::string::npos || name.find("Bonus") != std::string::npos)
                continue;  // the hints and the tip stand over the board's foot in portrait
            EXPECT_TRUE(box.Inside(game->CanvasSize())) << name;
            EXPECT_FALSE(box.Overlaps(board)) << name;
        }
        // Leaves the game through the pause and gives the main screen 30 frames to come up before
        // the next shape is chosen there.
        Manager().Pause();
        Manager().GoHome();
        Frames(30);
    }
}

TEST_F(ScreenLayoutTest, InLandscapeTheCardsGrowAndStandClearOfTheTitleAndTheCorners) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    Wait(0.5);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    ViewObject* main = game->Scene()->mainScreen;
    std::vector<ViewObject*> cards;
    for (const auto& c : game->Scene()->buttonsGrid->Children()) cards.push_back(c.get());
    // The later indices are counted from cards.size(), and an empty grid would let the loops over
    // the cards pass without checking anything.
    ASSERT_EQ(cards.size(), 12u);
    // The order matters: below, cards.size() + 0 is the logo, + 1 the title, + 2 the settings and
    // + 3 the coins.
    const std::vector<std::string> others = {"Logo", "Title", "Settings", "CoinsPlate", "Rate"};
    // Reads the places anew at each call, cards first and then the named objects, so an index
    // means the same object in every list.
    auto boxes = [&] {
        std::vector<Box> out;
        for (ViewObject* c : cards) out.push_back(BoxOf(c));
        for (const std::string& name : others) out.push_back(BoxOf(main->Find(name)));
        return out;
    };
    const std::vector<Box> portrait = boxes();
    const float portraitCard = portrait[0].right - portrait[0].left;
    // From the narrowest landscape canvas to the widest, and beyond it (bars).
    for (float aspect : {5.f / 4, 4.f / 3, 3.f / 2, 16.f / 10, 16.f / 9, 2.f, 21.f / 9, 32.f / 9}) {
        SCOPED_TRACE("aspect " + std::to_string(aspect));
        // Force skips the choice by aspect. That is needed for the first value, since 5 : 4
        // reached from portrait would stay portrait.
        Layout().Force(Orientation::Landscape, aspect);
        const Vec2 canvas = game->CanvasSize();
        const std::vector<Box> now = boxes();
        for (std::size_t k = 0; k < now.size(); ++k) {
            const std::string name = k < cards.size() ? cards[k]->name : others[k - cards.size()];
            EXPECT_TRUE(now[k].Inside(canvas)) << name << ": " << now[k].left << " .. " << now[k].right
                                               << ", " << now[k].bottom << " .. " << now[k].top;
            // Starting at k + 1 takes each pair once and never a box with itself: 12 cards and 5
            // others make 136 pairs.
            for (std::size_t j = k + 1; j < now.size(); ++j) {
                const std::string other = j < cards.size() ? cards[j]->name : others[j - cards.size()];
                EXPECT_FALSE(now[k].Overlaps(now[j])) << name << " and " << other;
            }
        }
        // Larger than in portrait, all alike; the settings and the coins in the canvas's corners.
        for (std::size_t k = 0; k < cards.size(); ++k)
            EXPECT_NEAR(now[k].right - now[k].left, now[0].right - now[0].left, 0.01f) << cards[k]->name;
        // Must hold even on the narrowest landscape canvas, 1200 x 960, where the cards have the
        // least width to grow into.
        EXPECT_GE(now[0].right - now[0].left, portraitCard * 1.2f);
        const Box settings = now[cards.size() + 2], coins = now[cards.size() + 3];
        // Within 60 units of the side: on a 1200 wide canvas the settings must start left of -540
        // and the coins end right of 540.
        EXPECT_LT(settings.left, -canvas.x / 2 + 60);
        EXPECT_GT(coins.right, canvas.x / 2 - 60);
        // The cards fill the canvas: little room is left beside the title and the grid.
        Box used =
            Union(std::vector<Box>(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(cards.size())));
        // Only the cards, the logo and the title count; the corner objects would stretch the box
        // to the full width and make the next check pass by themselves.
        used = Union({used, now[cards.size()], now[cards.size() + 1]});
        // On the widest canvas, 2240 units, the three together must span more than 1232; on the
        // 1200 one, more than 660.
        EXPECT_GT(used.right - used.left,
                  std::min(canvas.x, LayoutRule::kHeight * LayoutRule::kMaxAspect) * 0.55f);
    }
    // Back to portrait: every place as the scene built it.
    Layout().Force(Orientation::Portrait, 0);
    // All four sides are compared, so a card that came back to its place but kept its landscape
    // size would fail.
    const std::vector<Box> back = boxes();
    for (std::size_t k = 0; k < back.size(); ++k) {
        EXPECT_FLOAT_EQ(back[k].left, portrait[k].left) << k;
        EXPECT_FLOAT_EQ(back[k].right, portrait[k].right) << k;
        EXPECT_FLOAT_EQ(back[k].bottom, portrait[k].bottom) << k;
        EXPECT_FLOAT_EQ(back[k].top, portrait[k].top) << k;
    }
}

// The window's shape as a player meets it, one after another (the landscape rule's hysteresis
// depends on the order): the canvas, the full-canvas layers and where bars remain.
TEST_F(ScreenLayoutTest, TheCanvasFillsATallPhoneAndTheFullCanvasLayersFollowIt) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    constexpr auto P = Orientation::Portrait, L = Orientation::Landscape;
    enum class Bars { None, AboveAndBelow, Beside };
    struct Window {
        int w, h;
        Orientation want;
        Vec2 canvas;
        Bars bars;
    };
    // 1300 x 1000 appears twice with different answers: 1.3 stays portrait after 720 x 960 and
    // stays landscape, 1.3 * 960 = 1248 wide, after 1600 x 1000. Moving a row can therefore change
    // what the rows after it should expect.
    const Window windows[] = {
        {540, 960, P, {540, 960}, Bars::None},             // 9 : 16
        {1080, 2340, P, {540, 1170}, Bars::None},          // 19.5 : 9
        {390, 844, P, {540, 1169}, Bars::None},            // 19.5 : 9 in CSS pixels
        {1080, 2400, P, {540, 1200}, Bars::None},          // 20 : 9
        {480, 1120, P, {540, 1260}, Bars::None},           // 21 : 9
        {540, 1600, P, {540, 1260}, Bars::AboveAndBelow},  // taller than 21 : 9
        {720, 960, P, {540, 960}, Bars::Beside},           // wider than 9 : 16
        {1300, 1000, P, {540, 960}, Bars::Beside},         // under 4 : 3 stays portrait
        {1600, 1000, L, {1536, 960}, Bars::None},          // landscape
        {1300, 1000, L, {1248, 960}, Bars::None},          // over 5 : 4 stays landscape
        {1240, 1000, P, {540, 960}, Bars::Beside},         // under 5 : 4: back
        {2560, 960, L, {2240, 960}, Bars::Beside},         // wider than 21 : 9
        {540, 1170, P, {540, 1170}, Bars::None},           // and tall again from landscape
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        game->SetWindowSize(win.w, win.h);
        Frames(1);
        EXPECT_EQ(Layout().Current(), win.want);
        ASSERT_EQ(game->CanvasSize(), win.canvas);
        // The size is read here from the scene's canvas object, while CanvasSize asks the game;
        // the two must agree or drawing and layout would use different canvases.
        EXPECT_EQ(CanvasSizeOf(*game->Scene()->canvas), win.canvas) << "the canvas the front end draws";
        for (const char* path : {"", "GameCanvas", "GameCanvas/Locked", "GameCanvas/InGameUI/InGameButtons",
                                 "LockImage", "Popups", "GameOverScreen", "GameOverScreen/Backdrop"}) {
            ViewObject* o = *path ? game->Scene()->canvas->Find(path) : game->Scene()->canvas;
            ASSERT_NE(o, nullptr) << path;
            EXPECT_EQ(o->rect->size, win.canvas) << path;
        }
        // Fit scales the canvas evenly into the window, and the offsets are the bars in pixels.
        // For 540 x 1600 the 1260 units fit at scale 1 and leave 170 pixels above and below.
        const Viewport v = Viewport::Fit(win.w, win.h, game->CanvasSize());
        // At least one whole pixel counts as a bar. The rounded canvas height leaves slivers: 390
        // x 844 on 540 x 1169 scales by 0.72198 and is about 0.06 pixels short on each side, which
        // is no bar.
        EXPECT_EQ(v.offsetY >= 1, win.bars == Bars::AboveAndBelow) << "bars above and below: " << v.offsetY;
        EXPECT_EQ(v.offsetX >= 1, win.bars == Bars::Beside) << "bars beside: " << v.offsetX;
    }
}

TEST_F(ScreenLayoutTest, OnATallPhoneTheRowsKeepTheirRoomFromTheEdgesAndTheRestStaysInTheMiddle) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    Wait(0.5);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    ViewObject* main = game->Scene()->mainScreen;
    const std::vector<std::string> menuNames = {"Logo",     "Title",      "Settings",
                                                "MainHelp", "CoinsPlate", "Rate"};
    auto menu = [&] {
        std::vector<Box> out;
        for (const auto& c : game->Scene()->buttonsGrid->Children()) out.push_back(BoxOf(c.get()));
        for (const std::string& name : menuNames) out.push_back(BoxOf(main->Find(name)));
        return out;
    };
    // Taken before a game starts, at the launch window; the main screen is measured again later
    // for each phone.
    const std::vector<Box> menuPortrait = menu();
    Choose(Shape::Hexagon);
    ASSERT_EQ(Now(), State::IN_GAME);
    const Box boardPortrait = BoardBox();
    const auto hudPortrait = HudBoxes();
    // The rows that follow the edges, by their distance from the nearer one.
    const std::vector<std::string> top = {"InGameUI/ScorePlate", "InGameUI/BestPlate", "InGameUI/CoinsPlate",
                                          "InGameUI/InGameButtons/Pause"};
    const std::vector<std::string> foot = {"InGameUI/InGameButtons/Hammer", "InGameUI/InGameButtons/Undo",
                                           "InGameUI/BonusHighlight", "InGameUI/BonusTip"};
    auto in = [](const std::vector<std::string>& names, const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    for (const Vec2 phone : {Vec2{390, 844}, Vec2{1080, 2400}, Vec2{480, 1120}, Vec2{540, 1600}}) {
        SCOPED_TRACE(std::to_string(phone.x) + " x " + std::to_string(phone.y));
        game->SetWindowSize(static_cast<int>(phone.x), static_cast<int>(phone.y));
        Frames(1);
        const Vec2 canvas = game->CanvasSize();
        // The canvas is centred on the origin, so each edge moves out by half of the added height:
        // 1169 gives 104.5, 1200 gives 120 and 1260 gives 150.
        const float grow = (canvas.y - 960) / 2;
        ASSERT_GT(grow, 100);
        // The board as in 9 : 16, in the middle; the rows out with the edges, the rest in place.
        const Box board = BoardBox();
        EXPECT_FLOAT_EQ(board.top, boardPortrait.top);
        EXPECT_FLOAT_EQ(board.left, boardPortrait.left);
        const auto hud = HudBoxes();
        for (std::size_t k = 0; k < hud.size(); ++k) {
            const auto& [name, box] = hud[k];
            SCOPED_TRACE(name);
            // Up with the top edge, down with the foot, or not at all. A row moved by exactly this
            // much keeps its distance from its edge.
            const float shift = in(top, name) ? grow : in(foot, name) ? -grow : 0;
            EXPECT_FLOAT_EQ(box.top, hudPortrait[k].second.top + shift);
            EXPECT_FLOAT_EQ(box.left, hudPortrait[k].second.left);
            EXPECT_TRUE(box.Inside(canvas));
            // The bonus highlight and tip are left out because they may lie over the board's foot
            // in portrait. Objects that do not move keep their 9 : 16 relation to a board that
            // does not move either.
            if (shift != 0 && name.find("Bonus") == std::string::npos) {
                EXPECT_FALSE(box.Overlaps(board));
            }
        }
        // The main screen: the corners up, the rate button down, the title and the cards in place,
        // nothing over anything else.
        Manager().Pause();
        // The window keeps its size, so the main screen is measured on the same tall canvas as the
        // game just was.
        Manager().GoHome();
        Frames(30);
        const std::vector<Box> now = menu();
        // The cards come first in the list, so what remains after the named objects is their
        // number.
        const std::size_t cards = now.size() - menuNames.size();
        for (std::size_t k = 0; k < now.size(); ++k) {
            const std::string name = k < cards ? "a card" : menuNames[k - cards];
            SCOPED_TRACE(name);
            const float shift = name == "Settings" || name == "MainHelp" || name == "CoinsPlate" ? grow
                                : name == "Rate"                                                 ? -grow
                                                                                                 : 0;
            EXPECT_FLOAT_EQ(now[k].top, menuPortrait[k].top + shift);
            EXPECT_TRUE(now[k].Inside(canvas));
            for (std::size_t j = k + 1; j < now.size(); ++j) {
                const std::string other = j < cards ? "a card" : menuNames[j - cards];
                EXPECT_FALSE(now[k].Overlaps(now[j])) << "and " << other;
            }
        }
        // The next phone measures the board and the plates first, so each pass has to end in a
        // game; the comparison after the loop needs one too.
        Choose(Shape::Hexagon);
    }
    // Back to 9 : 16: every place as the scene built it.
    game->SetWindowSize(540, 960);
    const auto back = HudBoxes();
    for (std::size_t k = 0; k < back.size(); ++k)
        EXPECT_FLOAT_EQ(back[k].second.top, hudPortrait[k].second.top);
}

// Whatever the window, a pop-up starts its slide wholly outside what the window shows (the
// canvas and the bars of a window beyond its bounds): nothing of it shows before it moves.
TEST_F(ScreenLayoutTest, EveryPopupStartsItsSlideOutOfSight) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    Choose(Shape::Hexagon);
    ViewObject* popups = game->Scene()->canvas->Find("Popups");
    auto* slide = popups->GetComponent<UITweenRectPosition>();
    ASSERT_NE(slide, nullptr);
    std::vector<ViewObject*> cards;
    for (const auto& c : popups->Children()) cards.push_back(c.get());
    // Guards the loops below, which would pass on an empty list.
    ASSERT_GT(cards.size(), 8u);
    // Walks up the parents, counting the card itself as inside.
    auto inside = [](const ViewObject* o, const ViewObject* root) {
        for (; o; o = o->Parent())
            if (o == root) return true;
        return false;
    };
    // The extreme shapes matter most, as bars widen what can be seen. In 300 x 1400 the scale is
    // 300 / 540, so the window shows 2520 units of height: 630 more than the 1260 canvas at each
    // end, and the start must lie beyond that.
    for (const Vec2 win : {Vec2{540, 960}, Vec2{390, 844}, Vec2{480, 1120}, Vec2{540, 1600}, Vec2{300, 1400},
                           Vec2{720, 960}, Vec2{1600, 900}, Vec2{1250, 1000}, Vec2{3440, 1080}}) {
        SCOPED_TRACE(std::to_string(win.x) + " x " + std::to_string(win.y));
        game->SetWindowSize(static_cast<int>(win.x), static_cast<int>(win.y));
        Frames(1);
        // Waiting where the slide starts.
        const Vec2 at = popups->AnchoredPosition();
        // The start is compared after each resize, so a slide whose start moved while the pop-ups
        // stayed at the old one would fail.
        EXPECT_EQ(at.x, slide->from.x);
        EXPECT_EQ(at.y, slide->from.y);
        const Viewport v =
            Viewport::Fit(static_cast<int>(win.x), static_cast<int>(win.y), game->CanvasSize());
        // The window's corners in canvas units. Pixels count downwards from the top left while the
        // canvas counts upwards, so the bottom of the box comes from the second corner.
        const Vec2 topLeft = v.ToWorld({0, 0}), bottomRight = v.ToWorld({win.x, win.y});
        const Box window{topLeft.x, bottomRight.x, bottomRight.y, topLeft.y};
        for (ViewObject* card : cards) {
            SCOPED_TRACE(card->name);
            // A hidden card yields nothing to draw, so each is switched on for its own check and
            // put back afterwards, which keeps the cards from being shown together.
            const bool was = card->ActiveSelf();
            card->SetActive(true);
            std::vector<DrawItem> items;
            // Built from the whole canvas, so the items have the places they would be drawn at;
            // those of other objects are skipped below.
            BuildDrawList(*game->Scene()->canvas, items);
            int drawn = 0;
            for (const DrawItem& item : items) {
                if (!inside(item.object, card)) continue;
                ++drawn;
                // The bounds of its rectangle, turned as drawn, against the window's.
                const double r = static_cast<double>(item.angle) * 3.14159265358979 / 180;
                // A turned rectangle spans w * |cos| + h * |sin| across and w * |sin| + h * |cos|
                // upwards. At 30 degrees, 100 x 40 becomes about 106.6 x 84.6.
                const float c = static_cast<float>(std::abs(std::cos(r))),
                            n = static_cast<float>(std::abs(std::sin(r)));
                const float w = std::abs(item.size.x), h = std::abs(item.size.y);
                const Box bounds{item.center.x - (w * c + h * n) / 2, item.center.x + (w * c + h * n) / 2,
                                 item.center.y - (w * n + h * c) / 2, item.center.y + (w * n + h * c) / 2};
                EXPECT_FALSE(bounds.Overlaps(window)) << item.object->name << " reaches " << bounds.top;
            }
            // Without a drawn item the overlap check never ran, and the card would pass unseen.
            EXPECT_GT(drawn, 0);
            card->SetActive(was);
        }
    }
    // And a real opening slides in from there onto the middle of the tall canvas.
    game->SetWindowSize(390, 844);
    // Opened with the button, so the slide runs by itself; a second is allowed for it to end
    // before the place is read.
    Tap(game->Scene()->pauseButton);
    Wait(1);
    ASSERT_EQ(Now(), State::PAUSED);
    EXPECT_EQ(popups->AnchoredPosition().y, slide->to.y);
    EXPECT_TRUE(BoxOf(game->Scene()->canvas->Find("Popups/PauseMenu")).Inside(game->CanvasSize()));
}

// The share picture stays 9 : 16 and never larger than the screen; the layout comes back after.
TEST_F(ScreenLayoutTest, ThePortraitPictureIs9By16WhateverTheWindow) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    Choose(Shape::Hexagon);
    struct Case {
        int w, h, pictureW, pictureH;
    };
    // The picture is the largest 9 : 16 rectangle in the window, rounded to pixels: 480 x 1120
    // gives 480 * 16 / 9 = 853.3, so 853, and 2560 x 1080 gives 607.5, so 608. A portrait window
    // already on the reference canvas, such as 720 x 960, keeps its full size.
    const Case cases[] = {
        {540, 1170, 540, 960},   {1080, 2340, 1080, 1920}, {480, 1120, 480, 853},
        {1600, 900, 506, 900},   {540, 960, 540, 960},     {720, 960, 720, 960},  // as shown
        {2560, 1080, 608, 1080},
    };
    ViewObject* pause = game->Scene()->pauseButton;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        game->SetWindowSize(c.w, c.h);
        const Vec2 canvas = game->CanvasSize();
        // The pause button follows the layout, so its place shows whether the objects came back
        // and not only the canvas size.
        const Vec3 shown = pause->WorldPosition();
        int w = c.w, h = c.h;
        // Takes the window's size and replaces it with the picture's. The portrait canvas stays in
        // force until EndPortraitPicture, so the two calls go in pairs.
        Layout().BeginPortraitPicture(w, h);
        EXPECT_EQ(w, c.pictureW);
        EXPECT_EQ(h, c.pictureH);
        EXPECT_EQ(game->CanvasSize(), (Vec2{540, 960}));
        EXPECT_EQ(Layout().Current(), Orientation::Portrait);
        Layout().EndPortraitPicture();
        // The earlier layout must return without another resize, including a landscape canvas such
        // as 1707 x 960.
        EXPECT_EQ(game->CanvasSize(), canvas);
        EXPECT_EQ(pause->WorldPosition(), shown);
    }
}

}  // namespace
}  // namespace hexmire::test
