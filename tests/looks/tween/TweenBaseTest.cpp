/*
 * Pins down how a tween plays: which curve values it applies on which frame, when it reports its
 * end, and what delays, repeats, stops, deactivation and a frozen clock do to it. ProbeTween
 * records each pass with its value, direction, frame and time, and the tests read that record
 * after stepping the engine. The value is the place on the curve and runs from 0 to 1 in both
 * directions; the direction flag alone tells forward from reverse. Many tests clear the record
 * after setup, so that only the passes of the play under test remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace hexmire;
using namespace hexmire::testing;
using PlayMode = UITweenBase::PlayMode;
using BeginPlay = UITweenBase::BeginPlay;
using OnDisableAction = UITweenBase::OnDisableAction;

namespace {

// The curve the tests expect by default: 0.25 gives 0.1875 - 0.03125 = 0.15625, and 0.5 gives 0.5.
// Times past the end are held at 1, as the last pass of a play overshoots the duration.
float SmoothStep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return 3 * t * t - 2 * t * t * t;
}

// Counts how often a tween reports its end. The hook keeps a pointer to the counter, so the
// counter has to stay alive and in place for as long as the tween can still call it.
struct Counter {
    int calls = 0;
    // Stays -1 until the first report, a number no real frame has.
    std::int64_t lastFrame = -1;
    void Hook(UITweenBase& tween, const char* op = "count") {
        tween.OnFinished.Add(this, op, [this] {
            ++calls;
            lastFrame = Time::frameCount();
        });
    }
};

}  // namespace

TEST_F(TweenTest, ForwardPlayFollowsTheDefaultCurveAndFinishesTheFrameAfterItsEnd) {
    auto* t = Make<ProbeTween>();
    Counter finished;
    finished.Hook(*t);
    // Kept as a float so that the elapsed times below are worked out in single precision; the
    // comparison with the curve allows for the rounding.
    const float start = static_cast<float>(Time::time());
    const std::int64_t startFrame = Time::frameCount();

    t->PlayForward(false);
    // The first pass runs inside the call.
    ASSERT_EQ(t->applied.size(), 1u);
    EXPECT_EQ(t->applied[0].value, 0.f);
    EXPECT_TRUE(t->applied[0].forward);
    EXPECT_EQ(t->applied[0].frame, startFrame);

    // Stops after two seconds at the latest, so a play that never ends fails the next check
    // instead of hanging.
    for (int k = 0; k < 120 && finished.calls == 0; ++k) engine.Frame(kFrame);
    ASSERT_EQ(finished.calls, 1);

    const auto& a = t->applied;
    ASSERT_GE(a.size(), 3u);
    for (std::size_t k = 0; k < a.size(); ++k) {
        // Pass k belongs to frame k after the start: none is skipped and no frame applies two.
        EXPECT_EQ(a[k].frame, startFrame + static_cast<std::int64_t>(k)) << "one pass per frame";
        EXPECT_NEAR(a[k].value, SmoothStep(static_cast<float>(a[k].time) - start), 1e-5f) << k;
    }
    // The last pass is the first whose elapsed time exceeds the duration, and shows the curve's end.
    EXPECT_GT(static_cast<float>(a.back().time) - start, 1.f);
    // With the check above, this fixes the end: the pass before the last is still within the
    // one-second duration.
    EXPECT_LE(static_cast<float>(a[a.size() - 2].time) - start, 1.f);
    EXPECT_EQ(a.back().value, 1.f);
    // The end value is on show for one frame before the callback runs, so a listener never cuts
    // off the last picture.
    EXPECT_EQ(finished.lastFrame, a.back().frame + 1);

    // Ten more frames must add no pass and no second report.
    const std::size_t passes = a.size();
    Frames(10);
    EXPECT_EQ(t->applied.size(), passes);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(t->RunningSequenceCount(), 0);
    EXPECT_TRUE(t->OnFinished.Empty()) << "autoClearCallbacks empties the list";
}

TEST_F(TweenTest, ImmediateOncePlaysOnlyJumpToTheStartOfTheirDirection) {
    for (bool forward : {true, false}) {
        for (bool active : {true, false}) {
            SCOPED_TRACE(std::string(forward ? "forward" : "reverse") + (active ? " active" : " inactive"));
            auto* t = Make<ProbeTween>();
            t->Object()->SetActive(active);
            Counter finished;
            finished.Hook(*t);
            // Dropped here because creating the tween or switching its object may already have
            // applied something.
            t->applied.clear();
            t->Play(forward, true);
            ASSERT_EQ(t->applied.size(), 1u);
            // The value is 0 in reverse as well, since each direction starts at its own 0.
            EXPECT_EQ(t->Last().value, 0.f);
            EXPECT_EQ(t->Last().forward, forward);
            EXPECT_EQ(t->Object()->ActiveSelf(), active) << "an immediate play does not switch the object on";
            EXPECT_EQ(t->RunningSequenceCount(), 0);
            // One and a half seconds, longer than the default play, so a play started by mistake
            // would have shown itself and finished.
            Frames(90);
            EXPECT_EQ(t->applied.size(), 1u);
            EXPECT_EQ(finished.calls, 0);
        }
    }
}

TEST_F(TweenTest, ImmediateOncePlayLeavesARunningEvaluationToOverwriteIt) {
    auto* t = Make<ProbeTween>();
    t->PlayForward(false);
    // Half of the one-second play, where the curve stands near 0.5.
    Frames(30);
    const float before = t->Last().value;
    t->PlayReverse(true);
    EXPECT_EQ(t->Last().value, 0.f);
    EXPECT_FALSE(t->Last().forward);
    engine.Frame(kFrame);
    // Same evaluation, next frame, now with the reverse direction.
    EXPECT_GT(t->Last().value, before);
    EXPECT_FALSE(t->Last().forward);
    EXPECT_EQ(t->RunningSequenceCount(), 1);
}

TEST_F(TweenTest, PlayOnAnInactiveObjectShowsTheStartActivatesItAndPlays) {
    auto* t = Make<ProbeTween>();
    t->Object()->SetActive(false);
    t->applied.clear();
    Counter finished;
    finished.Hook(*t);

    t->PlayReverse(false);
    // Both passes come from the one call: one before the object is switched on, one when the play
    // begins.
    ASSERT_EQ(t->applied.size(), 2u);
    // First the end of the curve in reverse (the property shows `from`), then the play from `to`.
    EXPECT_EQ(t->applied[0].value, 1.f);
    EXPECT_FALSE(t->applied[0].forward);
    EXPECT_EQ(t->applied[1].value, 0.f);
    EXPECT_FALSE(t->applied[1].forward);
    EXPECT_TRUE(t->Object()->ActiveInScene());
    // A little over the one-second duration, to leave room for the report on the frame after the
    // end.
    Seconds(1.1);
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(TweenTest, PlayWaitsForAnInactiveParent) {
    ViewObject* parent = engine.CreateObject("parent");
    auto* t = Make<ProbeTween>("child", parent);
    parent->SetActive(false);
    t->applied.clear();

    t->PlayForward(false);
    // The start is shown at once even though the play itself has to wait.
    ASSERT_EQ(t->applied.size(), 1u);
    EXPECT_EQ(t->Last().value, 0.f);
    // The play switches on its own object but not the parent, so the object is active in itself
    // and still not in the scene.
    EXPECT_TRUE(t->Object()->ActiveSelf());
    Frames(30);
    EXPECT_EQ(t->applied.size(), 1u) << "nothing plays while the parent is off";

    parent->SetActive(true);
    ASSERT_EQ(t->applied.size(), 2u) << "the activation starts the waiting play at once";
    EXPECT_TRUE(t->Last().forward);
    Frames(30);
    // After half a second the curve is near 0.5; the lower bound leaves room for a frame or two.
    EXPECT_GT(t->Last().value, 0.4f);
}

TEST_F(TweenTest, BeginPlayOnEnableStartsByItselfAndReplacesAWaitingRequest) {
    ViewObject* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    auto* t = Make<ProbeTween>("child", parent);
    t->beginPlay = BeginPlay::ON_ENABLE_REVERSE;
    t->PlayForward(false);  // waits for the parent
    parent->SetActive(true);
    // The waiting forward request is gone: the enable setting wins, and only one sequence runs.
    EXPECT_FALSE(t->Last().forward);
    EXPECT_EQ(t->RunningSequenceCount(), 1);

    t->beginPlay = BeginPlay::ON_ENABLE_FORWARD;
    // No request is waiting this time, so the single pass below comes from the enable setting
    // alone.
    parent->SetActive(false);
    t->applied.clear();
    parent->SetActive(true);
    ASSERT_EQ(t->applied.size(), 1u);
    EXPECT_TRUE(t->Last().forward);
}

TEST_F(TweenTest, DelayHoldsThePropertyThenPlays) {
    auto* t = Make<ProbeTween>();
    t->delay = 0.5f;
    t->applied.clear();
    const double start = Time::time();
    t->PlayForward(false);
    // With a real delay the call applies nothing, not even the start value.
    EXPECT_TRUE(t->applied.empty());
    while (t->applied.empty() && Time::time() < start + 1) engine.Frame(kFrame);
    ASSERT_EQ(t->applied.size(), 1u);
    EXPECT_EQ(t->applied[0].value, 0.f);
    // The first frame at or past 0.5 s of game time.
    EXPECT_GE(t->applied[0].time - start, 0.5);
    // Less than one frame late: the play must begin on the first frame that reaches the delay.
    EXPECT_LT(t->applied[0].time - start, 0.5 + kFrame);

    // A delay within the float tolerance of zero is no delay.
    t->delay = 1e-9f;
    t->applied.clear();
    t->PlayForward(false);
    // The pass is there as soon as the call returns, as with a delay of 0.
    EXPECT_EQ(t->applied.size(), 1u);
}

TEST_F(TweenTest, LoopWaitsTheDelayBeforeEveryCycleAndNeverFinishes) {
    auto* t = Make<ProbeTween>();
    t->playMode = PlayMode::LOOP;
    t->delay = 0.25f;
    t->duration = 0.5f;
    Counter finished;
    finished.Hook(*t);
    t->applied.clear();
    t->PlayForward(false);
    // A cycle is 0.25 s of delay and 0.5 s of play plus a frame or so, which gives about five
    // starts in 4 s; the check asks for four.
    Seconds(4);

    // Cycle starts are the passes at curve(0); between cycles nothing is applied for the delay.
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < t->applied.size(); ++k)
        if (t->applied[k].value == 0.f) starts.push_back(k);
    ASSERT_GE(starts.size(), 4u);
    // Begins at the second start, because each cycle is compared with the pass just before it.
    for (std::size_t c = 1; c < starts.size(); ++c) {
        const auto& prev = t->applied[starts[c] - 1];
        const auto& first = t->applied[starts[c]];
        EXPECT_EQ(prev.value, 1.f) << "the previous cycle ended at its end value";
        // The tiny allowance covers rounding in the sums of frame times.
        EXPECT_GE(first.time - prev.time, 0.25 - 1e-6) << "cycle " << c;
        EXPECT_TRUE(first.forward);
    }
    EXPECT_EQ(finished.calls, 0);
    // The callback is still listed: the list is emptied when a play finishes, and a loop never
    // does.
    EXPECT_EQ(t->OnFinished.Count(), 1u);
    EXPECT_EQ(t->RunningSequenceCount(), 1);
}

TEST_F(TweenTest, PingPongFlipsTheDirectionEveryCycleAndNeverFinishes) {
    auto* t = Make<ProbeTween>();
    t->playMode = PlayMode::PING_PONG;
    t->duration = 0.25f;
    Counter finished;
    finished.Hook(*t);
    t->applied.clear();
    t->PlayForward(false);
    Seconds(3);

    std::vector<bool> directions;
    for (const auto& a : t->applied)
        if (a.value == 0.f) directions.push_back(a.forward);
    ASSERT_GE(directions.size(), 6u);
    // Even cycles run forward and odd ones in reverse, as the first play was forward.
    for (std::size_t c = 0; c < directions.size(); ++c) EXPECT_EQ(directions[c], c % 2 == 0) << "cycle " << c;
    EXPECT_EQ(finished.calls, 0);
}

TEST_F(TweenTest, CallbacksRunOnTheListAsItStoodAndClearingFollowsTheSetting) {
    auto* t = Make<ProbeTween>();
    // Keeps the list between plays, so the removals made by the callback can be seen in the second
    // one.
    t->autoClearCallbacks = false;
    std::vector<std::string> calls;
    // Only the addresses matter; together with the name they identify an entry.
    int selfTag = 0, otherTag = 0;
    // The usual pattern: a callback that removes itself once it ran.
    t->OnFinished.Add(&selfTag, "once", [&] {
        calls.push_back("once");
        t->OnFinished.Remove(&selfTag, "once");
        t->OnFinished.Remove(&otherTag, "always");  // still called this time
    });
    t->OnFinished.Add(&otherTag, "always", [&] { calls.push_back("always"); });
    // Shares tag and name with the entry before it, so a removal has two matches to choose from.
    t->OnFinished.Add(&otherTag, "always", [&] { calls.push_back("always2"); });
    t->PlayForward(false);
    Seconds(1.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always2"}));

    // Removing takes the last matching entry: the first "always" stays for the next play.
    calls.clear();
    // "once" and "always2" were both removed during the first play, which leaves a single entry.
    t->PlayForward(false);
    Seconds(1.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"always"}));
    EXPECT_EQ(t->OnFinished.Count(), 1u);

    t->autoClearCallbacks = true;
    t->PlayReverse(false);
    Seconds(1.1);
    // With the setting back on, finishing this play empties what the earlier two had left.
    EXPECT_TRUE(t->OnFinished.Empty());
}

TEST_F(TweenTest, StopCancelsThePlayWithoutCallbacks) {
    // After 0.6 s both plays are under way: the first well past its middle, the delayed one a
    // tenth of a second in.
    for (float delay : {0.f, 0.5f}) {
        SCOPED_TRACE(delay);
        auto* t = Make<ProbeTween>();
        t->delay = delay;
        Counter finished;
        finished.Hook(*t);
        t->PlayReverse(false);
        Seconds(0.6);
        t->Stop();
        // Stopping applies one more pass that goes back to the start, so the property does not
        // stay halfway.
        EXPECT_EQ(t->Last().value, 0.f);
        EXPECT_FALSE(t->Last().forward) << "shows the start of the current direction";
        const std::size_t n = t->applied.size();
        // Longer than the rest of either play, so a sequence that survived the stop would be
        // noticed.
        Seconds(2);
        EXPECT_EQ(t->applied.size(), n);
        EXPECT_EQ(finished.calls, 0);
        EXPECT_EQ(t->RunningSequenceCount(), 0);
    }
}

TEST_F(TweenTest, DeactivationMidPlayEndsItSilentlyAndAppliesTheDisableAction) {
    struct Case {
        OnDisableAction action;
        bool jumps;
        // The direction of the extra pass: the end is shown as the start of a reverse play. It is
        // not checked where there is no jump.
        bool forward;
    };
    for (const Case& c :
         {Case{OnDisableAction::NONE, false, true}, Case{OnDisableAction::RESET_TO_END, true, false},
          Case{OnDisableAction::RESET_TO_BEGINNING, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        auto* t = Make<ProbeTween>();
        t->onDisableAction = c.action;
        Counter finished;
        finished.Hook(*t);
        t->PlayForward(false);
        Seconds(0.5);
        const std::size_t n = t->applied.size();
        t->Object()->SetActive(false);
        // Counts the passes made by the deactivation itself: one with a reset action, none
        // without.
        ASSERT_EQ(t->applied.size(), n + (c.jumps ? 1 : 0));
        if (c.jumps) {
            EXPECT_EQ(t->Last().value, 0.f);
            EXPECT_EQ(t->Last().forward, c.forward);
        }
        EXPECT_FALSE(t->Object()->ActiveSelf());
        Seconds(2);
        EXPECT_EQ(finished.calls, 0);
        EXPECT_EQ(t->RunningSequenceCount(), 0);
    }
}

TEST_F(TweenTest, ImmediateLoopOnAnInactiveObjectStartsNothing) {
    auto* t = Make<ProbeTween>();
    t->playMode = PlayMode::PING_PONG;
    t->Object()->SetActive(false);
    t->applied.clear();
    // A repeating mode has no single jump to make, so on an inactive object the call leaves both
    // property and object alone.
    t->PlayForward(true);
    EXPECT_TRUE(t->applied.empty());
    EXPECT_FALSE(t->Object()->ActiveSelf());
    // Switching the object on afterwards would start a waiting play, if the call had left one.
    t->Object()->SetActive(true);
    Frames(10);
    EXPECT_TRUE(t->applied.empty()) << "no play was left waiting";
}

TEST_F(TweenTest, TimeScaleZeroFreezesThePlayAndItsDelay) {
    auto* t = Make<ProbeTween>();
    Counter finished;
    finished.Hook(*t);
    t->PlayForward(false);
    Seconds(0.3);
    Time::SetTimeScale(0);
    const float frozen = t->Last().value;
    // Frames go on but game time stands still, so over three seconds' worth of them must change
    // nothing.
    Frames(200);
    EXPECT_EQ(t->Last().value, frozen);
    EXPECT_EQ(finished.calls, 0);
    Time::SetTimeScale(1);
    // 0.3 s before the freeze and 0.8 s after it make 1.1 s of game time, just past the end.
    Seconds(0.8);
    EXPECT_EQ(finished.calls, 1);

    t->delay = 0.2f;
    t->applied.clear();
    t->PlayForward(false);
    // Frozen during the delay this time: the wait counts game time as well.
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_TRUE(t->applied.empty());
    Time::SetTimeScale(1);
    Seconds(0.25);
    EXPECT_FALSE(t->applied.empty());
}

TEST_F(TweenTest, ANewPlayReplacesTheRunningOne) {
    auto* t = Make<ProbeTween>();
    Counter finished;
    finished.Hook(*t);
    // With the list kept, a report from the first play could not hide behind a cleared list.
    t->autoClearCallbacks = false;
    t->PlayForward(false);
    Seconds(0.5);
    t->PlayReverse(false);
    EXPECT_EQ(t->Last().value, 0.f);
    EXPECT_FALSE(t->Last().forward);
    EXPECT_EQ(t->RunningSequenceCount(), 1);
    // That is 1.2 s after the first play began, when it would have ended, and only 0.7 s into the
    // second.
    Seconds(0.7);
    EXPECT_EQ(finished.calls, 0) << "the first play's end never comes";
    // Now the second play is 1.1 s old and has reported once.
    Seconds(0.4);
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(TweenTest, PlaysThatAreNotPositiveInLengthStillTakeAFramePerPass) {
    // A zero or negative duration shows the end at once; looping must not spin inside one call.
    for (float duration : {0.f, -1.f}) {
        SCOPED_TRACE(duration);
        auto* t = Make<ProbeTween>();
        t->duration = duration;
        t->playMode = PlayMode::LOOP;
        t->applied.clear();
        t->PlayForward(false);
        // The pass inside the call already shows the end value, and the loop leaves the next one
        // to a later frame.
        ASSERT_EQ(t->applied.size(), 1u);
        EXPECT_EQ(t->Last().value, 1.f);
        Frames(5);
        // One pass from the call and at most one for each of the five frames.
        EXPECT_LE(t->applied.size(), 6u);
        // Ends the loop before the same tween is played once, so its passes and the single report
        // do not mix.
        t->Stop();

        Counter finished;
        finished.Hook(*t);
        t->playMode = PlayMode::ONCE;
        t->PlayForward(false);
        Frames(3);
        EXPECT_EQ(finished.calls, 1);
    }
}
