/*
 * Checks what the fast-moves and reduced-motion preferences do to animations, first on probe
 * tweens and then on a cell travelling across the real board. MotionTest puts its own preferences
 * store into the platform, so a test can flip a switch between two plays and count the frames each
 * takes. TravelTest writes the switches to the stored preferences, launches a whole game, sends
 * one cell along a way and counts the frames on which it stood between places. Both switches are
 * written before the play or launch they are meant to affect.
 */
#include <gtest/gtest.h>

#include "../../support/FlowFixture.h"
#include "TweenTestSupport.h"
#include "looks/Motion.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire::testing {
namespace {

// A probe that counts as moving its object (as position, rotation and scale tweens do).
class MovingProbe : public ProbeTween {
  public:
    // This answer is the only difference from ProbeTween, so where the two behave differently
    // under reduced motion, it is the cause.
    bool Moves() const override { return true; }
};

// The two switches, in a preferences store of the test's own.
class MotionTest : public TweenTest {
  protected:
    MemoryPreferences prefs;
    // Holds the platform's own store while the test's one is in place; it is borrowed, not owned.
    IPreferences* saved = nullptr;
    void SetUp() override {
        saved = Platform::Get().prefs;
        Platform::Get().prefs = &prefs;
    }
    // The test's store is a member and dies with the fixture, so the platform must stop pointing
    // to it first.
    void TearDown() override { Platform::Get().prefs = saved; }

    // Frames from the play until OnFinished; -1 when it does not come within 5 s.
    template <class T>
    int FramesToFinish(bool faster = false) {
        T* t = Make<T>();
        t->duration = 1;
        t->fasterWithFastMoves = faster;
        int done = -1, n = 0;
        // Stores the number of frames completed before the one that reports the end. A play that
        // finishes inside PlayForward gives 0, and the loop below then runs no frame.
        t->OnFinished.Add(this, "done", [&] { done = n; });
        t->PlayForward(false);
        for (; n < 300 && done < 0; ++n) engine.Frame(kFrame);
        return done;
    }
};

TEST_F(MotionTest, TheSwitchesChangeHowLongPlaysTake) {
    struct Case {
        const char* what;
        int fast, reduce;
        bool moving, faster;
        // One second is 60 frames and half a second 30; the bounds leave a little room for the
        // frame on which the end is reported.
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {"both off: the set second", 0, 0, true, true, 59, 62},
        {"fast moves: a growing cell takes half", 1, 0, true, true, 29, 32},
        {"fast moves leave other plays alone", 1, 0, true, false, 59, 62},
        {"reduced motion: a move ends at once", 0, 1, true, false, 0, 1},
        {"reduced motion keeps fades", 0, 1, false, false, 59, 62},
        {"a preference that is neither 0 nor 1 is off", 7, 7, true, true, 59, 62},
    };
    for (const Case& c : cases) {
        // Both keys are written for every case, so nothing carries over from the case before.
        prefs.SetInt(motion::kFastMovesKey, c.fast);
        prefs.SetInt(motion::kReduceMotionKey, c.reduce);
        const int frames =
            c.moving ? FramesToFinish<MovingProbe>(c.faster) : FramesToFinish<ProbeTween>(c.faster);
        EXPECT_GE(frames, c.minFrames) << c.what;
        EXPECT_LE(frames, c.maxFrames) << c.what;
    }
}

TEST_F(MotionTest, WithReducedMotionASwingHoldsStillAtItsStart) {
    prefs.SetInt(motion::kReduceMotionKey, 1);
    // Both modes repeat without end, so a swing cannot simply jump to its end as a single play
    // does.
    for (auto mode : {UITweenBase::PlayMode::PING_PONG, UITweenBase::PlayMode::LOOP}) {
        auto* swing = Make<MovingProbe>();
        swing->playMode = mode;
        swing->duration = 0.5f;
        swing->PlayForward(false);
        // 90 frames cover three cycles of half a second, so a restart or a turn would show up too.
        Frames(90);
        // Guards the loop below, which would pass on an empty list.
        ASSERT_FALSE(swing->applied.empty());
        for (const auto& a : swing->applied) EXPECT_EQ(a.value, 0.f) << "it showed " << a.value;
        // A fade that loops goes on as before.
        auto* glow = Make<ProbeTween>();
        glow->playMode = mode;
        glow->duration = 0.5f;
        glow->PlayForward(false);
        // 20 frames are a third of a second, inside the first cycle, so the value has left 0 and
        // not yet come back.
        Frames(20);
        EXPECT_GT(glow->Last().value, 0.f);
    }
}

}  // namespace
}  // namespace hexmire::testing

namespace hexmire::test {
namespace {

// A cell's travel on the real board, switch by switch.
class TravelTest : public FlowTest {
  protected:
    // What one journey took; a journey that could not be made leaves both counts at 0.
    struct Trip {
        int frames = 0;
        int between = 0;  // frames on which the cell stood between two places
    };
    // Plays the first suitable trip the search finds, then closes the game so that the next call
    // can launch its own.
    Trip Travel(int fast, int reduce) {
        WritePrefs(
            {{"tutorialProgress", 1}, {motion::kFastMovesKey, fast}, {motion::kReduceMotionKey, reduce}});
        Launch(5);
        Choose(Shape::Hexagon);
        // A cell with a free way of at least two places.
        for (auto [i, j] : Tiles()) {
            if (!Board().CellAt(i, j)) continue;
            for (auto [k, l] : Tiles()) {
                // The target must be free and its way at least two steps long; an empty way is
                // dropped by the same test.
                if (Board().CellAt(k, l) || Board().FindShortcut(i, j, k, l).size() < 2) continue;
                HexagonController* cell = Board().CellAt(i, j);
                // The start is noted before the taps, because a frame on which the cell has not
                // left yet must not count as between places.
                const Vec3 from = cell->Object()->localPosition;
                const auto way = Board().FindShortcut(i, j, k, l);
                Tap(cell->Object());
                Tap(Board().TileAt(k, l)->Object());
                Trip trip;
                for (; trip.frames < 600; ++trip.frames) {
                    game->Frame(kStep);
                    // The frame on which the move ends is not counted, since the loop leaves
                    // before adding it.
                    if (!Board().isMoving) break;
                    const Vec3 p = cell->Object()->localPosition;
                    // Positions are compared exactly: the slightest offset from a place counts as
                    // sliding.
                    bool atPlace = p == from;
                    for (const auto& c : way)
                        atPlace = atPlace || p == Board().generateField.CellPosition(c.i, c.j);
                    if (!atPlace) ++trip.between;
                }
                EXPECT_EQ(Board().CellAt(k, l), cell) << "the cell arrived";
                game->Quit();
                game.reset();
                return trip;
            }
        }
        ADD_FAILURE() << "no cell with a way of two places";
        return {};
    }
};

TEST_F(TravelTest, FastMovesHalveTheTripAndReducedMotionDoesNotSlide) {
    const Trip plain = Travel(0, 0);
    // Whatever the earlier run left in the directory goes, so each launch starts from just the
    // preferences it writes and the frame counts stay comparable.
    std::filesystem::remove_all(dir.Path());
    const Trip fast = Travel(1, 0);
    std::filesystem::remove_all(dir.Path());
    const Trip still = Travel(0, 1);
    EXPECT_GT(plain.between, 0) << "the cell slides from place to place";
    // The half is a whole number: a plain trip of 41 frames gives 20, so 17 to 23 would pass.
    EXPECT_NEAR(fast.frames, plain.frames / 2, 3) << "plain " << plain.frames << ", fast " << fast.frames;
    EXPECT_EQ(still.between, 0) << "with reduced motion the cell never stands between places";
    EXPECT_LE(still.frames, 20) << "and takes the time of one step";
}

}  // namespace
}  // namespace hexmire::test
