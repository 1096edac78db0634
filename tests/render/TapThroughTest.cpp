// Taps in the real scene through the window's hit test: what the board shows over its tiles
// (the tutorial's hand, the blocked-path marker) lets the tap through to the tile.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../support/FlowFixture.h"
#include "engine/ViewObject.h"
#include "render/DrawList.h"

namespace hexmire::test {
namespace {

class TapThroughTest : public FlowTest {
  protected:
    // What a tap at the middle of the object reaches, as the window resolves it.
    ViewObject* TapAt(const ViewObject* where) {
        std::vector<DrawItem> items;
        BuildDrawList(*Engine::Get().Root(), items);
        const Vec3 p = where->WorldPosition();
        return FindTapTarget(items, {p.x, p.y});
    }
};

TEST_F(TapThroughTest, PicturesShownOverTheBoardLetTheTapThroughToTheTile) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // leaves a picture over the tile at (target)
        GameController::Coords target;
    };
    const std::vector<Case> cases = {
        {"the tutorial's hand over the guided move's tile",
         [this] {
             WritePrefs({});
             Launch(3);
             Choose(Shape::Hexagon);
             ASSERT_EQ(Now(), State::TUTORIAL);
             ASSERT_TRUE(Board().tutorialCell->ActiveInScene());
             // The guided cell is selected first, as the player does.
             ASSERT_EQ(TapAt(Board().CellAt(1, 1)->Object()), Board().CellAt(1, 1)->Object());
             Tap(Board().CellAt(1, 1)->Object());
         },
         {1, 4}},
        {"the blocked-path marker over the tile just asked for",
         [this] {
             WritePrefs({{"tutorialProgress", 1}});
             Launch(3);
             SaveProgress walled;  // (0, 2) can only be reached through cells
             walled.cells = {{1, 2, 5}, {0, 3, 6}, {1, 3, 6}, {1, 1, 6}, {4, 4, 5}};
             walled.nextCells = {3, 1, 4};
             Resume(Shape::Hexagon, walled);
             Tap(Board().CellAt(4, 4)->Object());
             Tap(Board().TileAt(0, 2)->Object());
             Frames(2);
             ASSERT_TRUE(Board().blockedCell->ActiveInScene());
         },
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        ViewObject* tile = Board().TileAt(c.target.i, c.target.j)->Object();
        EXPECT_EQ(TapAt(tile), tile);
        game.reset();
    }
}

}  // namespace
}  // namespace hexmire::test
