// The frame loop: the order of its phases, waits of timed sequences, the time scale and
// how a failing event is contained.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Engine.h"

using namespace hexmire;

namespace {

constexpr double kDt = 1.0 / 60;
using Log_ = std::vector<std::string>;

// Writes each of its frame calls to the shared log. The entry is pushed before the throw, so a
// failing call still shows that it was reached. `log` must be set before the next frame, since
// Start already writes through it.
struct Probe : Component {
    Log_* log = nullptr;
    std::string tag = "probe";
    bool throwInUpdate = false;
    bool throwInStart = false;
    void Start() override {
        log->push_back(tag + " start");
        if (throwInStart) throw std::runtime_error(tag + " start failed");
    }
    void FixedUpdate() override { log->push_back(tag + " fixed"); }
    void Update() override {
        log->push_back(tag + " update");
        if (throwInUpdate) throw std::runtime_error(tag + " update failed");
    }
};

// The tag is taken by value in these helpers because a coroutine keeps its parameters for as long
// as it is parked; a reference to the caller's temporary string would dangle by the time it
// resumes. The log is only pointed to and must outlive the sequence.
Sequence WaitFrame(Log_* log, std::string tag) {
    co_await NextFrame{};
    log->push_back(tag);
}
Sequence WaitSeconds(Log_* log, std::string tag, double s) {
    co_await WaitGameSeconds(s);
    log->push_back(tag);
}
Sequence WaitReal(Log_* log, std::string tag, double s) {
    co_await WaitRealSeconds(s);
    log->push_back(tag);
}
Sequence WaitEnd(Log_* log, std::string tag) {
    co_await EndOfFrame{};
    log->push_back(tag);
}
Sequence WaitFixed(Log_* log, std::string tag) {
    co_await NextFixedStep{};
    log->push_back(tag);
}
// The condition reads `*hold` anew at each evaluation, so a test releases the sequence by changing
// its own variable, which must live as long as the wait.
Sequence WaitCondition(Log_* log, std::string tag, const bool* hold) {
    co_await WaitWhile([hold] { return *hold; });
    log->push_back(tag);
}

// `log` is declared before `engine` and therefore destroyed after it, so the components that point
// to it never outlive it.
struct FrameTest : ::testing::Test {
    Log_ log;
    Engine engine;
    Probe* probe = nullptr;
    void SetUp() override {
        probe = engine.CreateObject("probe")->AddComponent<Probe>();
        probe->log = &log;
        // AddComponent does not call Start; the first frame does. Running it here and clearing the
        // log keeps the probe's start out of what the tests compare.
        engine.Frame(kDt);  // started
        log.clear();
    }
    // Position of the first entry equal to `entry`, or npos when there is none, which is how the
    // tests ask whether something has not happened yet.
    std::size_t Index(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? std::string::npos : static_cast<std::size_t>(it - log.begin());
    }
};

}  // namespace

TEST_F(FrameTest, PhasesRunInTheirOrder) {
    // Must be true while the sequence starts: a condition that is false at once would not park,
    // and "while wait" would be logged ahead of the whole frame. It is released just before the
    // frame instead.
    bool hold = true;
    auto* button = engine.CreateObject("button");
    button->Button().onClick.Add(button, "tap", [&] { log.push_back("tap"); });
    probe->StartSequence(WaitFrame(&log, "frame wait"));
    probe->StartSequence(WaitCondition(&log, "while wait", &hold));
    probe->StartSequence(WaitSeconds(&log, "game seconds", 0));
    probe->StartSequence(WaitReal(&log, "real seconds", 0));
    probe->StartSequence(WaitEnd(&log, "end of frame wait"));
    probe->StartSequence(WaitFixed(&log, "fixed wait"));
    probe->Invoke("Later", 0, [&] { log.push_back("delayed call"); });
    engine.onEndOfFrame.Add(&log, "hook", [&] { log.push_back("end of frame hook"); });
    // The end-of-frame wait was started outside a frame: it resumes in the coming one.
    engine.QueueTap(button);
    hold = false;
    // Created after the waits and not yet started, so its Start opens the frame, and its calls
    // show that each phase goes through both probes before the next phase begins.
    auto* late = engine.CreateObject("late")->AddComponent<Probe>();
    late->log = &log;
    late->tag = "late";

    engine.Frame(0.02);
    // The phase decides, not the order of starting: the fixed wait was started last, yet it
    // resumes right after the fixed updates and before the tap. The waits of zero seconds still
    // have to reach their own phase, after the updates.
    const Log_ expected{
        "late start",   "probe fixed",  "late fixed",        "fixed wait",       "tap",
        "probe update", "late update",  "frame wait",        "while wait",       "game seconds",
        "real seconds", "delayed call", "end of frame wait", "end of frame hook"};
    EXPECT_EQ(log, expected);
}

TEST_F(FrameTest, ASequenceParkedThisFrameWaitsForTheNext) {
    struct Starter : Component {
        Log_* log = nullptr;
        bool armed = false;
        void Update() override {
            if (!armed) return;
            // Cleared before the starts, so the three sequences are started in one frame only and
            // the later frames show nothing but their resumption.
            armed = false;
            StartSequence(WaitFrame(log, "parked in update"));
            StartSequence(WaitEnd(log, "end of this frame"));
            StartSequence(Chain(log));
        }
        static Sequence Chain(Log_* log) {
            co_await NextFrame{};
            log->push_back("chain 1");
            co_await NextFrame{};
            log->push_back("chain 2");
            co_await EndOfFrame{};
            log->push_back("chain eof");
            co_await EndOfFrame{};
            log->push_back("chain eof 2");
        }
    };
    engine.GetClock().fixedDeltaTime = 1e9;  // keep fixed steps out of the picture
    auto* s = engine.CreateObject("starter")->AddComponent<Starter>();
    s->log = &log;
    engine.Frame(kDt);
    log.clear();
    s->armed = true;
    engine.Frame(kDt);
    // Started in this frame's update: only the end-of-frame wait finishes in it.
    EXPECT_EQ(log, (Log_{"probe update", "end of this frame"}));
    log.clear();
    engine.Frame(kDt);
    // Both next-frame waits were parked during the last frame's update, so they resume now, after
    // this frame's update. The chain parks again at once and must not be resumed twice in the same
    // frame.
    EXPECT_EQ(log, (Log_{"probe update", "parked in update", "chain 1"}));
    log.clear();
    engine.Frame(kDt);
    // "chain 2" parks for the end of the frame while that phase is still ahead, so "chain eof"
    // follows in the same frame. Its second end-of-frame wait is parked inside the phase itself
    // and has to stay for the next frame.
    EXPECT_EQ(log, (Log_{"probe update", "chain 2", "chain eof"}));
    log.clear();
    engine.Frame(kDt);
    EXPECT_EQ(log, (Log_{"probe update", "chain eof 2"}));
}

TEST_F(FrameTest, TimeWaitsStartedInADelayedCallWaitForTheNextFrame) {
    // Delayed calls run after the time waits of a frame, so a wait started here finds its phase
    // already past. Even zero seconds then takes until the next frame.
    probe->Invoke("Later", 0, [this] { probe->StartSequence(WaitSeconds(&log, "zero seconds", 0)); });
    engine.Frame(kDt);
    EXPECT_EQ(Index("zero seconds"), std::string::npos);
    engine.Frame(kDt);
    EXPECT_NE(Index("zero seconds"), std::string::npos);
}

TEST_F(FrameTest, WaitWhileGoesStraightOnOrWaitsFrameByFrame) {
    bool hold = false;
    probe->StartSequence(WaitCondition(&log, "not held", &hold));
    EXPECT_EQ(log, Log_{"not held"});  // inside the start call

    log.clear();
    hold = true;
    int evaluations = 0;
    // A static function with pointer parameters rather than a capturing lambda: a lambda's
    // coroutine reaches its captures through the lambda object, which may be gone when the
    // sequence resumes, while parameters are kept with the coroutine.
    struct Counting {
        static Sequence Run(Log_* log, const bool* hold, int* n) {
            co_await WaitWhile([hold, n] {
                ++*n;
                return *hold;
            });
            log->push_back("released");
        }
    };
    probe->StartSequence(Counting::Run(&log, &hold, &evaluations));
    for (int k = 0; k < 3; ++k) engine.Frame(kDt);
    EXPECT_EQ(Index("released"), std::string::npos);
    EXPECT_EQ(evaluations, 4);  // once at the start, then once a frame
    // The fifth evaluation, in the coming frame, is the first to see false, and the sequence goes
    // on in that same frame.
    hold = false;
    engine.Frame(kDt);
    EXPECT_NE(Index("released"), std::string::npos);
}

TEST_F(FrameTest, AThrowingWaitConditionEndsOnlyItsSequence) {
    LogCapture capture;
    struct Bad {
        static Sequence Run(Log_* log, int* frames) {
            co_await WaitWhile([frames] {
                // The first evaluation happens inside StartSequence and returns true; the second
                // comes from the frame loop, so the exception is thrown there and not into the
                // test's own call.
                if (++*frames == 2) throw std::runtime_error("condition failed");
                return true;
            });
            log->push_back("never");
        }
    };
    int frames = 0;
    probe->StartSequence(Bad::Run(&log, &frames));
    probe->StartSequence(WaitSeconds(&log, "other", 0.05));
    // Six frames of 1/60 s make 0.1 s, well past the other sequence's 0.05, so rounding cannot
    // decide the result. The count of zero then shows that the failed sequence was removed as well
    // as the finished one.
    for (int k = 0; k < 6; ++k) engine.Frame(kDt);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "condition failed"));
    EXPECT_EQ(Index("never"), std::string::npos);
    EXPECT_NE(Index("other"), std::string::npos);
    EXPECT_EQ(probe->RunningSequenceCount(), 0);
}

TEST_F(FrameTest, ASequenceCanStopItselfAndRunsNoFurther) {
    struct Self {
        // Takes the id by pointer because StartSequence returns it only after the sequence has run
        // to its first wait. The leading NextFrame lets the caller store it; without that wait
        // `*id` would still be 0 here.
        static Sequence Run(Component* owner, Log_* log, SequenceId* id) {
            co_await NextFrame{};
            log->push_back("before stop");
            owner->StopSequence(*id);
            // Stopping does not cut the running step short: the code goes on to its next co_await
            // and is simply not resumed from there.
            log->push_back("rest of this step");
            co_await NextFrame{};
            log->push_back("after stop");
        }
    };
    SequenceId id = 0;
    id = probe->StartSequence(Self::Run(probe, &log, &id));
    ASSERT_NE(id, 0u);
    LogCapture capture;
    for (int k = 0; k < 3; ++k) engine.Frame(kDt);
    EXPECT_NE(Index("rest of this step"), std::string::npos);
    EXPECT_EQ(Index("after stop"), std::string::npos);
    EXPECT_FALSE(probe->IsRunning(id));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(FrameTest, TimeScaleZeroHoldsGameTimeButNotFramesOrRealTime) {
    Time::SetTimeScale(0);
    probe->StartSequence(WaitSeconds(&log, "game seconds", 0.01));
    probe->StartSequence(WaitReal(&log, "real seconds", 0.05));
    probe->StartSequence(WaitFrame(&log, "frame"));
    probe->StartSequence(WaitFixed(&log, "fixed step"));
    probe->Invoke("Later", 0.01, [&] { log.push_back("delayed call"); });
    const double before = Time::time();
    // Ten frames are about 0.167 s of real time, enough for the real wait of 0.05, while game time
    // gains nothing. Fixed steps and delayed calls go by game time and stand still with it.
    for (int k = 0; k < 10; ++k) engine.Frame(kDt);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NE(Index("frame"), std::string::npos);
    EXPECT_NE(Index("real seconds"), std::string::npos);
    EXPECT_EQ(Index("game seconds"), std::string::npos);
    EXPECT_EQ(Index("fixed step"), std::string::npos);
    EXPECT_EQ(Index("probe fixed"), std::string::npos);
    EXPECT_EQ(Index("delayed call"), std::string::npos);

    Time::SetTimeScale(1);
    // One frame of 1/60 s, about 0.0167, is longer than the 0.01 of both the wait and the delayed
    // call, so the held ones come due at once.
    engine.Frame(kDt);
    EXPECT_NE(Index("game seconds"), std::string::npos);
    EXPECT_NE(Index("fixed step"), std::string::npos);
    EXPECT_NE(Index("delayed call"), std::string::npos);
}

TEST_F(FrameTest, AFailingEventIsLoggedAndTheNextOneStillRuns) {
    LogCapture capture;
    auto* bad = engine.CreateObject("bad")->AddComponent<Probe>();
    bad->log = &log;
    bad->tag = "bad";
    // Fails in both calls to show that a Start that throws does not keep the component from being
    // updated.
    bad->throwInStart = true;
    bad->throwInUpdate = true;
    auto* after = engine.CreateObject("after")->AddComponent<Probe>();
    after->log = &log;
    after->tag = "after";

    auto* b1 = engine.CreateObject("b1");
    auto* b2 = engine.CreateObject("b2");
    b1->Button().onClick.Add(b1, "tap", [] { throw std::runtime_error("tap failed"); });
    // The listeners of one tap fail together: the first one's exception skips this one, while the
    // tap queued on b2 is an event of its own and still runs.
    b1->Button().onClick.Add(b1, "tap 2", [&] { log.push_back("rest of the failed tap"); });
    b2->Button().onClick.Add(b2, "tap", [&] { log.push_back("second tap"); });
    engine.QueueTap(b1);
    engine.QueueTap(b2);
    probe->Invoke("First", 0, [] { throw std::runtime_error("delayed call failed"); });
    probe->Invoke("Second", 0, [&] { log.push_back("second delayed call"); });
    engine.onEndOfFrame.Add(&log, "bad hook", [] { throw std::runtime_error("hook failed"); });

    engine.Frame(kDt);
    // Removed by the same owner and name it was added with, so the hook fails in the first frame
    // only. The second frame is there for the update counts of two below.
    engine.onEndOfFrame.Remove(&log, "bad hook");
    engine.Frame(kDt);

    for (const char* what :
         {"bad start failed", "bad update failed", "tap failed", "delayed call failed", "hook failed"})
        EXPECT_TRUE(capture.Contains(LogLevel::Error, what)) << what;
    EXPECT_EQ(Index("rest of the failed tap"), std::string::npos);
    EXPECT_NE(Index("after start"), std::string::npos);
    EXPECT_NE(Index("second tap"), std::string::npos);
    EXPECT_NE(Index("second delayed call"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after update"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "bad update"), 2);  // a failing update is called again
}

TEST_F(FrameTest, DelayedCallsRunEarliestFirstAndCanBeCancelled) {
    // Added later-due first, so that the expected order can come only from the due times and not
    // from the order of the Invoke calls.
    probe->Invoke("Late", 0.05, [&] { log.push_back("late"); });
    probe->Invoke("Early", 0.01, [&] { log.push_back("early"); });
    probe->Invoke("Cancelled", 0.01, [&] { log.push_back("cancelled"); });
    EXPECT_TRUE(probe->IsInvoking("Cancelled"));
    probe->CancelInvoke("Cancelled");
    EXPECT_FALSE(probe->IsInvoking("Cancelled"));
    // One long frame catches up on five fixed steps but makes a single update, and the delayed
    // calls come after both.
    engine.Frame(0.1);  // both due in one frame
    EXPECT_EQ(log, (Log_{"probe fixed", "probe fixed", "probe fixed", "probe fixed", "probe fixed",
                         "probe update", "early", "late"}));
}
