// The window's loop after it slept: the slept time is crossed before the tap is taken, and
// what the tap starts runs on a normal frame step, in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../support/FlowFixture.h"
#include "desktop/DesktopApp.h"
#include "engine/ViewObject.h"

namespace hexmire::test {
namespace {

class IdleWakeTest : public FlowTest {
  protected:
    void SetUp() override { WritePrefs({{"tutorialProgress", 1}}); }
    void Start() {
        Relaunch(3);
        SaveProgress walled;  // (0, 2) can only be reached through cells
        walled.cells = {{1, 2, 5}, {0, 3, 6}, {1, 3, 6}, {1, 1, 6}, {4, 4, 5}};
        walled.nextCells = {3, 1, 4};
        Resume(Shape::Hexagon, walled);
    }
    // The loop turn after the window slept `gap` seconds and was woken by two taps.
    void WakeWithTaps(double gap, ViewObject* first, ViewObject* second) {
        const FrameSteps steps = StepsAfter(gap, false);
        EXPECT_LE(steps.step, kFrameBudget + 1e-12);
        EXPECT_NEAR(steps.catchUp + steps.step, gap, 1e-9) << "the game clock still keeps real time";
        if (steps.catchUp > 0) game->Frame(steps.catchUp);
        Engine::Get().QueueTap(first);
        Engine::Get().QueueTap(second);
        game->Frame(steps.step);
    }
};

TEST_F(IdleWakeTest, AfterTheWindowSleptATapStartsOnANormalStep) {
    for (double gap : {0.5, 5.0, 120.0}) {
        SCOPED_TRACE(gap);
        Start();
        // A blocked move: its marker shows for the whole blocking time.
        WakeWithTaps(gap, Board().CellAt(4, 4)->Object(), Board().TileAt(0, 2)->Object());
        int shown = 0;
        while (Board().blockedCell->ActiveSelf() && shown < 600) {
            ++shown;
            Frames(1);
        }
        EXPECT_GE(shown * kStep, Board().blockingTime - 2 * kStep)
            << "the marker shows " << shown << " frames";
        Settle();
        // A move: its first step begins where the cell stands.
        ViewObject* cell = Board().CellAt(4, 4)->Object();
        const Vec3 start = cell->localPosition;
        WakeWithTaps(gap, cell, Board().TileAt(4, 0)->Object());
        ASSERT_EQ(Board().commands.size(), 1u) << "the move was taken";
        const float moved = std::hypot(cell->localPosition.x - start.x, cell->localPosition.y - start.y);
        EXPECT_LT(moved, 6.f) << "the first step is not cut short";
        Settle();
        EXPECT_NE(Board().CellAt(4, 0), nullptr);
    }
}

}  // namespace
}  // namespace hexmire::test
