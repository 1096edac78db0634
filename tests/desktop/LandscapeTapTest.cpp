// Taps in both layouts as the window resolves them (a pixel of the window, through the viewport
// of the canvas in use, to the window's hit test), and a layout switch in the middle of a move.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "desktop/DemoAds.h"
#include "engine/ViewObject.h"
#include "render/DrawList.h"
#include "scene/ScreenLayout.h"

namespace hexmire::test {
namespace {

struct WindowSize {
    int w, h;
    Orientation want;
};
// The last three: a tall phone (a taller canvas), 21 : 9 (the tallest) and taller still (bars
// above and below).
constexpr WindowSize kWindows[] = {{540, 960, Orientation::Portrait},    {900, 1000, Orientation::Portrait},
                                   {1600, 900, Orientation::Landscape},  {1280, 960, Orientation::Landscape},
                                   {2560, 1080, Orientation::Landscape}, {390, 844, Orientation::Portrait},
                                   {480, 1120, Orientation::Portrait},   {540, 1600, Orientation::Portrait}};

class LandscapeTapTest : public FlowTest {
  protected:
    // What a click on the pixel over `where`'s centre reaches in a window of that size.
    ViewObject* ClickOn(const ViewObject* where, const WindowSize& win) {
        std::vector<DrawItem> items;
        BuildDrawList(*Engine::Get().Root(), items);
        const Viewport v = Viewport::Fit(win.w, win.h, CanvasSizeOf(*Engine::Get().Root()));
        const Vec3 p = where->WorldPosition();
        const Vec2 pixel = v.ToPixel({p.x, p.y});
        EXPECT_TRUE(v.InsideCanvas(pixel)) << where->name << " at " << pixel.x << ", " << pixel.y;
        return FindTapTarget(items, v.ToWorld(pixel));
    }

    SaveProgress Sparse() {
        SaveProgress r;
        r.cells = {{2, 2, 1}, {5, 5, 2}, {1, 4, 3}};
        r.nextCells = {1, 2, 3};
        return r;
    }
};

TEST_F(LandscapeTapTest, ClicksReachEveryPlaceAndButtonInEitherLayout) {
    WritePrefs({{"tutorialProgress", 1}, {"coins", 500}});
    Launch(4);
    Resume(Shape::Hexagon, Sparse());
    ASSERT_EQ(Now(), State::IN_GAME);
    for (const WindowSize& win : kWindows) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        game->SetWindowSize(win.w, win.h);
        Frames(1);
        ASSERT_EQ(game->Layout()->Current(), win.want);
        // The canvas the picture is drawn on is the one the scene laid out.
        EXPECT_EQ(CanvasSizeOf(*Engine::Get().Root()), game->CanvasSize());
        for (const auto& t : Tiles()) {
            const ViewObject* piece = Board().CellAt(t.i, t.j) ? Board().CellAt(t.i, t.j)->Object()
                                                               : Board().TileAt(t.i, t.j)->Object();
            EXPECT_EQ(ClickOn(piece, win), piece) << "(" << t.i << ", " << t.j << ")";
        }
        for (ViewObject* b :
             {game->Scene()->pauseButton, game->Scene()->hammerButton, game->Scene()->undoButton})
            EXPECT_EQ(ClickOn(b, win), b) << b->name;
    }
    // A whole move by clicks in landscape: the cell, then a free place.
    const WindowSize wide = kWindows[2];
    game->SetWindowSize(wide.w, wide.h);
    Tap(ClickOn(Board().CellAt(2, 2)->Object(), wide));
    Tap(ClickOn(Board().TileAt(2, 4)->Object(), wide));
    Settle();
    ASSERT_NE(Board().CellAt(2, 4), nullptr);
    EXPECT_EQ(Board().CellAt(2, 4)->CellValue(), 1);
    // And the pause button's click opens the pause menu.
    Tap(ClickOn(game->Scene()->pauseButton, wide));
    Frames(2);
    EXPECT_EQ(Now(), State::PAUSED);
}

TEST_F(LandscapeTapTest, OnTheMainScreenEveryCardIsClickedInEitherLayout) {
    WritePrefs({{"tutorialProgress", 1}});  // the shop opens after the tutorial
    Launch(4);
    Wait(0.5);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    std::vector<ViewObject*> buttons(game->Scene()->modeButtons.begin(), game->Scene()->modeButtons.end());
    buttons.push_back(game->Scene()->buttonsGrid->Find("Shop"));
    buttons.push_back(game->Scene()->mainScreen->Find("Settings"));
    for (const WindowSize& win : kWindows) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        game->SetWindowSize(win.w, win.h);
        Frames(1);
        for (ViewObject* b : buttons) EXPECT_EQ(ClickOn(b, win), b) << b->name;
    }
    // Every landscape shape the rule allows, the title beside the grid or above it: from 16 : 9
    // down to 5 : 4 (still landscape once it is), 3 : 2, 21 : 9 and wider (bars at the sides).
    for (const WindowSize& win :
         {WindowSize{1600, 900, Orientation::Landscape}, WindowSize{1200, 960, Orientation::Landscape},
          WindowSize{1440, 960, Orientation::Landscape}, WindowSize{2240, 960, Orientation::Landscape},
          WindowSize{3440, 1080, Orientation::Landscape}}) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        game->SetWindowSize(win.w, win.h);
        Frames(1);
        ASSERT_EQ(game->Layout()->Current(), win.want);
        for (ViewObject* b : buttons) {
            EXPECT_EQ(ClickOn(b, win), b) << b->name;
            if (b->name == "Settings") continue;  // round: no corners
            // The corners of a card reach it too: nothing lies over its edges.
            const Vec3 c = b->WorldPosition(), sc = b->WorldScale();
            const Vec2 half{b->rect->size.x * sc.x / 2 - 4, b->rect->size.y * sc.y / 2 - 4};
            const Viewport v = Viewport::Fit(win.w, win.h, CanvasSizeOf(*Engine::Get().Root()));
            std::vector<DrawItem> items;
            BuildDrawList(*Engine::Get().Root(), items);
            for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) {
                const Vec2 pixel = v.ToPixel({c.x + corner.x * half.x, c.y + corner.y * half.y});
                EXPECT_EQ(FindTapTarget(items, v.ToWorld(pixel)), b) << b->name << " at a corner";
            }
        }
    }
    // A click on a card in landscape starts its game.
    const WindowSize wide = kWindows[2];
    game->SetWindowSize(wide.w, wide.h);
    Tap(ClickOn(game->Scene()->modeButtons[static_cast<std::size_t>(Shape::Cross)], wide));
    Settle();
    EXPECT_EQ(Manager().key, "Cross");
}

TEST_F(LandscapeTapTest, SwitchingLayoutInTheMiddleOfAMoveKeepsTheGame) {
    // The same move twice from the same board and seed: once left alone, once while the window
    // flips between portrait and landscape every few frames of the travel, the spawn and after.
    struct Outcome {
        std::vector<CellProperties> cells;
        std::vector<int> next;
        int score = 0;
        bool switchedWhileMoving = false;
        bool switchedWhileSpawning = false;
    };
    auto play = [this](bool flip) {
        WritePrefs({{"tutorialProgress", 1}});
        Launch(9);
        Resume(Shape::Hexagon, Sparse());
        Outcome out;
        Tap(Board().CellAt(5, 5)->Object());
        Tap(Board().TileAt(2, 5)->Object());
        for (int frame = 0; frame < 600 && (frame < 3 || Board().Busy()); ++frame) {
            if (flip && frame % 7 == 3) {
                out.switchedWhileMoving |= Board().isMoving;
                out.switchedWhileSpawning |= Board().isSpawning;
                const bool wide = game->Layout()->Current() == Orientation::Landscape;
                game->SetWindowSize(wide ? 540 : 1600, wide ? 960 : 900);
            }
            game->Frame(kStep);
        }
        Settle();
        out.cells = CellsOnBoard();
        out.next = NextValues();
        out.score = Data().score;
        // Every cell stands on its tile, wherever the layout put the board.
        for (const auto& c : out.cells) {
            const Vec3 cell = Board().CellAt(c.i, c.j)->Object()->WorldPosition();
            const Vec3 tile = Board().TileAt(c.i, c.j)->Object()->WorldPosition();
            EXPECT_NEAR(cell.x, tile.x, 0.01f);
            EXPECT_NEAR(cell.y, tile.y, 0.01f);
        }
        game->Quit();
        game.reset();
        std::filesystem::remove_all(dir.Path());
        return out;
    };
    const Outcome calm = play(false);
    const Outcome flipped = play(true);
    EXPECT_TRUE(flipped.switchedWhileMoving);
    EXPECT_TRUE(flipped.switchedWhileSpawning);
    EXPECT_EQ(flipped.cells, calm.cells);
    EXPECT_EQ(flipped.next, calm.next);
    EXPECT_EQ(flipped.score, calm.score);
    EXPECT_GT(calm.cells.size(), Sparse().cells.size()) << "the move spawned the next row";
}

TEST_F(LandscapeTapTest, TheDemoBannerLeavesTheBonusButtonsAndTheBoardFree) {
    WritePrefs({{"tutorialProgress", 1}});
    AgreePolicyInPrefs();
    GameOptions o;
    o.dataDir = dir.Str();
    o.seed = 3;
    o.makeAdNetwork = [](MainThreadQueue& q) { return std::make_unique<DemoAdNetwork>(q); };
    game = std::make_unique<Game>(o);
    Choose(Shape::Rectangle);  // the tallest board
    Wait(1);
    ViewObject* strip = Engine::Get().Root()->Find("DemoBanner/Strip");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->ActiveInScene()) << "the banner shows in a game";
    auto box = [](const ViewObject* v) {
        const Vec3 p = v->WorldPosition();
        const Vec2 half = v->rect->size * 0.5f;
        return std::array<float, 4>{p.x - half.x, p.x + half.x, p.y - half.y, p.y + half.y};
    };
    auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3];
    };
    for (const WindowSize& win : kWindows) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        game->SetWindowSize(win.w, win.h);
        Frames(1);
        const auto banner = box(strip);
        EXPECT_FLOAT_EQ(banner[2], -game->CanvasSize().y / 2) << "on the canvas's bottom edge";
        for (ViewObject* b : {game->Scene()->hammerButton, game->Scene()->undoButton}) {
            EXPECT_FALSE(overlap(banner, box(b))) << b->name;
            EXPECT_EQ(ClickOn(b, win), b) << b->name;
        }
        for (const auto& t : Tiles()) EXPECT_FALSE(overlap(banner, box(Board().TileAt(t.i, t.j)->Object())));
    }
}

}  // namespace
}  // namespace hexmire::test
