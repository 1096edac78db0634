// The tutorial's guided move played as a player plays it: taps at the centres of what is drawn,
// through the same hit test as the window and the page, not straight onto the objects.
#include <gtest/gtest.h>

#include "desktop/DrawList.h"
#include "../support/FlowFixture.h"

namespace hexmire::test {
namespace {

class TutorialTapTest : public FlowTest {
protected:
    // The world centre of the object as drawn (its picture, or its button's rectangle).
    Vec2 CentreOf(const ViewObject* o) {
        std::vector<DrawItem> items;
        BuildDrawList(*o, items);
        for (const DrawItem& it : items)
            if (it.object == o && (it.kind == DrawItem::Kind::Picture || it.kind == DrawItem::Kind::HitArea))
                return it.center;
        ADD_FAILURE() << "the object is not drawn";
        return {};
    }
    ViewObject* HitAt(Vec2 world) {
        std::vector<DrawItem> items;
        BuildDrawList(*Engine::Get().Root(), items);
        return FindTapTarget(items, world);
    }
};

TEST_F(TutorialTapTest, TheMarkedPlaceTakesTheTapUnderTheHand) {
    Launch();
    Frames(2);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    ViewObject* mode = ModeButtonOf(Shape::Hexagon);
    ASSERT_NE(mode, nullptr);
    ViewObject* hitMode = HitAt(CentreOf(mode));
    ASSERT_EQ(hitMode, mode) << "a tap on the Hexagon button reaches it";
    Tap(hitMode);
    Settle();
    ASSERT_EQ(Now(), State::TUTORIAL);

    ViewObject* cell = Board().CellAt(1, 1)->Object();
    ViewObject* hitCell = HitAt(CentreOf(cell));
    ASSERT_EQ(hitCell, cell) << "the guided cell takes a tap at its centre";
    Tap(hitCell);
    Frames(2);
    // The hand points at the free place; it shows the way and must not catch the tap.
    ViewObject* tile = Board().TileAt(1, 4)->Object();
    ViewObject* hitTile = HitAt(CentreOf(tile));
    ASSERT_EQ(hitTile, tile) << "the marked place takes a tap at its centre, under the hand";
    Tap(hitTile);
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    ASSERT_NE(Board().CellAt(1, 4), nullptr);
    EXPECT_EQ(Board().CellAt(1, 4)->CellValue(), 2);
}

}  // namespace
}  // namespace hexmire::test
