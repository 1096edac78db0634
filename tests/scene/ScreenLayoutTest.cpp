// The layout of the screens for the window's shape: which layout a window gets, and that the
// landscape one puts the heads-up display beside the board, inside the canvas, clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "engine/ViewObject.h"
#include "scene/ScreenLayout.h"

namespace hexmire::test {
namespace {

// The choice depends on the present orientation as well as the aspect, which gives two thresholds:
// about 1.333 to turn landscape and 1.25 to turn back. At 1.3 a portrait window stays portrait and
// a landscape one stays landscape, so small changes of size near one limit do not flip the layout
// to and fro.
TEST(LayoutRule, WideWindowsTurnLandscapeAndNarrowOnesTurnBack) {
    constexpr auto P = Orientation::Portrait, L = Orientation::Landscape;
    struct Case {
        float aspect;
        Orientation now, want;
    };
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

TEST(LayoutRule, TheLandscapeCanvasIsAsWideAsTheWindowWithinBounds) {
    struct Case {
        Orientation o;
        float aspect;
        Vec2 want;
    };
    const Case cases[] = {
        {Orientation::Portrait, 16.f / 9.f, {540, 960}},   {Orientation::Portrait, 0.5f, {540, 960}},
        {Orientation::Landscape, 16.f / 9.f, {1707, 960}}, {Orientation::Landscape, 4.f / 3.f, {1280, 960}},
        {Orientation::Landscape, 1.26f, {1210, 960}},      {Orientation::Landscape, 1.f, {1200, 960}},
        {Orientation::Landscape, 4.f, {2240, 960}},
    };
    for (const Case& c : cases) {
        const Vec2 got = LayoutRule::Canvas(c.o, c.aspect);
        EXPECT_EQ(got, c.want) << OrientationName(c.o) << " " << c.aspect << ": " << got.x << " x " << got.y;
    }
}

// A box in canvas units.
struct Box {
    float left, right, bottom, top;
    // The comparisons are strict, so boxes that merely touch along an edge do not overlap.
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // The canvas has its origin in the middle, so each side lies half its size away; a box right
    // on the border still counts as inside.
    bool Inside(Vec2 canvas) const {
        return left >= -canvas.x / 2 && right <= canvas.x / 2 && bottom >= -canvas.y / 2 &&
               top <= canvas.y / 2;
    }
};

// Takes the world position as the middle of the box. The scale may be negative for a mirrored
// object, and without the absolute value left and right would change places. Rotation is not taken
// into account.
Box BoxOf(const ViewObject* o) {
    const Vec3 p = o->WorldPosition(), s = o->WorldScale();
    const float w = o->rect->size.x * std::abs(s.x) / 2, h = o->rect->size.y * std::abs(s.y) / 2;
    return {p.x - w, p.x + w, p.y - h, p.y + h};
}

Box Union(const std::vector<Box>& boxes) {
    // Starts inside out, so the first box replaces all four sides. With an empty list this value
    // is returned as it is, so callers need at least one box for a meaningful result.
    Box u{1e9f, -1e9f, 1e9f, -1e9f};
    for (const Box& b : boxes)
        u = {std::min(u.left, b.left), std::max(u.right, b.right), std::min(u.bottom, b.bottom),
             std::max(u.top, b.top)};
    return u;
}

class ScreenLayoutTest : public FlowTest {
  protected:
    ScreenLayout& Layout() { return *game->Layout(); }
    // The path is relative to the game canvas. BoxOf reads the object found without a check, so
    // the names listed below have to match the scene.
    ViewObject* Hud(const std::string& path) { return game->Scene()->canvas->Find("GameCanvas/" + path); }

    // The board as drawn: every tile.
    Box BoardBox() {
        std::vector<Box> tiles;
        for (const auto& t : Tiles()) tiles.push_back(BoxOf(Board().TileAt(t.i, t.j)->Object()));
        return Union(tiles);
    }

    // What the heads-up display shows, shown or waiting for its moment (the tip, the hints).
    std::vector<std::pair<std::string, Box>> HudBoxes() {
        std::vector<std::pair<std::string, Box>> out;
        for (const char* path :
             {"InGameUI/ScorePlate", "InGameUI/BestPlate", "InGameUI/CoinsPlate", "InGameUI/BonusHighlight",
              "InGameUI/BonusTip", "InGameUI/Tutorial1", "InGameUI/Tutorial2", "InGameUI/InGameButtons/Pause",
              "InGameUI/InGameButtons/Hammer", "InGameUI/InGameButtons/Undo", "InGame/NextLabel"})
            out.emplace_back(path, BoxOf(Hud(path)));
        std::vector<Box> next;
        // The waiting cells are joined into one box, so the gaps between them must keep clear of
        // the board too.
        for (auto* c : Board().nextCells) next.push_back(BoxOf(c->Object()));
        out.emplace_back("the next row", Union(next));
        return out;
    }
};

// For each shape the portrait board is measured first as the reference, then the window goes
// through four landscape sizes and returns to portrait. The same scene is used throughout, so a
// place that is not restored shows up in the last comparison or in the next shape.
TEST_F(ScreenLayoutTest, InLandscapeTheHudStandsBesideTheBoardInsideTheCanvas) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch(3);
    struct Window {
        int w, h;
    };
    for (Shape shape : {Shape::Hexagon, Shape::Rectangle, Shape::Triangle, Shape::Cross}) {
        Choose(shape);
        ASSERT_EQ(Now(), State::IN_GAME);
        Layout().Force(Orientation::Portrait, 0);
        const Box portraitBoard = BoardBox();
        for (const Window& win :
             {Window{1280, 960}, Window{1600, 900}, Window{1920, 1080}, Window{3440, 1440}}) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + " in " + std::to_string(win.w) + " x " +
                         std::to_string(win.h));
            // Goes through the rule that chooses the orientation, unlike Force above. All four
            // sizes are 4 : 3 or wider; 3440 x 1440 is about 2.39, where 960 times the aspect is
            // 2293 and the canvas stops at 2240.
            game->SetWindowSize(win.w, win.h);
            // Stops the test here if the turn did not happen, since the comparisons below mean
            // nothing in portrait.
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
                EXPECT_GT(box.left, board.right) << "beside the board, to its right";
            }
            // The layers that cover the canvas cover all of it.
            for (const char* path : {"", "GameCanvas", "LockImage", "Popups", "GameOverScreen/Backdrop"}) {
                // The empty path stands for the canvas itself.
                ViewObject* o = *path ? game->Scene()->canvas->Find(path) : game->Scene()->canvas;
                EXPECT_EQ(o->rect->size, canvas) << path;
            }
        }
        // And back: the scene as it was built.
        game->SetWindowSize(540, 960);
        EXPECT_EQ(Layout().Current(), Orientation::Portrait);
        EXPECT_EQ(game->CanvasSize(), (Vec2{540, 960}));
        const Box board = BoardBox();
        EXPECT_FLOAT_EQ(board.top, portraitBoard.top);
        EXPECT_FLOAT_EQ(board.left, portraitBoard.left);
        for (const auto& [name, box] : HudBoxes()) {
            if (name.find("Tutorial") != std::string::npos || name.find("Bonus") != std::string::npos)
                continue;  // the hints and the tip stand over the board's foot in portrait
            EXPECT_TRUE(box.Inside(game->CanvasSize())) << name;
            EXPECT_FALSE(box.Overlaps(board)) << name;
        }
        // Each round ends in the menu, with frames for the change to finish, because the next one
        // begins by choosing a shape.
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
    // Plain pointers to objects the grid owns; they stay good because the same scene lives through
    // the whole test.
    for (const auto& c : game->Scene()->buttonsGrid->Children()) cards.push_back(c.get());
    ASSERT_EQ(cards.size(), 12u);
    // The order matters: the checks below find these by position after the cards, the logo at +0,
    // the title at +1, the settings at +2 and the coins at +3.
    const std::vector<std::string> others = {"Logo", "Title", "Settings", "CoinsPlate", "Rate"};
    // Measures afresh at each call, in the same order every time, so an index means the same
    // object in all the lists.
    auto boxes = [&] {
        std::vector<Box> out;
        for (ViewObject* c : cards) out.push_back(BoxOf(c));
        for (const std::string& name : others) out.push_back(BoxOf(main->Find(name)));
        return out;
    };
    // Has to be taken before the first change of layout, as it is the reference for both the
    // growth and the return.
    const std::vector<Box> portrait = boxes();
    const float portraitCard = portrait[0].right - portrait[0].left;
    // From the narrowest landscape canvas to the widest, and beyond it (bars).
    for (float aspect : {5.f / 4, 4.f / 3, 3.f / 2, 16.f / 10, 16.f / 9, 2.f, 21.f / 9, 32.f / 9}) {
        SCOPED_TRACE("aspect " + std::to_string(aspect));
        // Sets the orientation directly: from portrait, the rule would not turn landscape at 5 :
        // 4. The canvas runs from 1200 wide at that aspect to 2240, which the last one, about
        // 3.56, would exceed.
        Layout().Force(Orientation::Landscape, aspect);
        const Vec2 canvas = game->CanvasSize();
        const std::vector<Box> now = boxes();
        for (std::size_t k = 0; k < now.size(); ++k) {
            const std::string name = k < cards.size() ? cards[k]->name : others[k - cards.size()];
            EXPECT_TRUE(now[k].Inside(canvas)) << name << ": " << now[k].left << " .. " << now[k].right
                                               << ", " << now[k].bottom << " .. " << now[k].top;
            // Starting after k visits each pair once: twelve cards and five others make 17 boxes
            // and 136 pairs.
            for (std::size_t j = k + 1; j < now.size(); ++j) {
                const std::string other = j < cards.size() ? cards[j]->name : others[j - cards.size()];
                EXPECT_FALSE(now[k].Overlaps(now[j])) << name << " and " << other;
            }
        }
        // Larger than in portrait, all alike; the settings and the coins in the canvas's corners.
        for (std::size_t k = 0; k < cards.size(); ++k)
            EXPECT_NEAR(now[k].right - now[k].left, now[0].right - now[0].left, 0.01f) << cards[k]->name;
        EXPECT_GE(now[0].right - now[0].left, portraitCard * 1.2f);
        const Box settings = now[cards.size() + 2], coins = now[cards.size() + 3];
        // On a canvas 1200 wide the left edge is at -600, so the settings must begin left of -540.
        EXPECT_LT(settings.left, -canvas.x / 2 + 60);
        EXPECT_GT(coins.right, canvas.x / 2 - 60);
        // The cards fill the canvas: little room is left beside the title and the grid.
        Box used =
            Union(std::vector<Box>(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(cards.size())));
        // Only the logo and the title join the cards. The settings and the coins sit near the
        // corners and would stretch the box across nearly the whole canvas, whatever room the
        // cards took.
        used = Union({used, now[cards.size()], now[cards.size() + 1]});
        EXPECT_GT(used.right - used.left,
                  std::min(canvas.x, LayoutRule::kHeight * LayoutRule::kMaxAspect) * 0.55f);
    }
    // Back to portrait: every place as the scene built it.
    Layout().Force(Orientation::Portrait, 0);
    const std::vector<Box> back = boxes();
    // Compared with the first measurement rather than with fixed numbers, so the scene can be
    // rearranged without changing this test.
    for (std::size_t k = 0; k < back.size(); ++k) {
        EXPECT_FLOAT_EQ(back[k].left, portrait[k].left) << k;
        EXPECT_FLOAT_EQ(back[k].right, portrait[k].right) << k;
        EXPECT_FLOAT_EQ(back[k].bottom, portrait[k].bottom) << k;
        EXPECT_FLOAT_EQ(back[k].top, portrait[k].top) << k;
    }
}

}  // namespace
}  // namespace hexmire::test
