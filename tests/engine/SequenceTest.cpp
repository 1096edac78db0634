/*
 * Checks when the engine resumes a component's sequences and what ends them. Each test starts a
 * sequence on the fixture's component, advances the engine by fixed frames and reads the order of
 * events from the shared log. Time scale, exceptions and deactivation are then varied to see which
 * steps still run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Engine.h"

using namespace hexmire;

namespace {

// The log must be set before the first frame, because Update uses it unchecked.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
};

// The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first wait.
Sequence Steps(std::vector<std::string>* log, std::string tag) {
    log->push_back(tag + ":first");
    co_await NextFrame{};
    log->push_back(tag + ":frame");
    co_await WaitGameSeconds(0.05);
    log->push_back(tag + ":seconds");
    co_await EndOfFrame{};
    log->push_back(tag + ":eof");
}

Sequence Throws(std::vector<std::string>* log) {
    // Puts the throw into a later resume by the engine, outside the StartSequence call.
    co_await NextFrame{};
    log->push_back("before throw");
    throw std::runtime_error("boom");
}

// An engine with one object whose component writes "update" into the log each frame; the
// sequences under test write their steps into the same log, so the order shows.
class SequenceTest : public testing::Test {
  protected:
    SequenceTest() : obj(engine.CreateObject("o")), rec(obj->AddComponent<Recorder>()) { rec->log = &log; }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine.Frame(1.0 / 60);
    }
    long Seen(const std::string& step) const { return std::count(log.begin(), log.end(), step); }

    Engine engine;
    std::vector<std::string> log;
    ViewObject* obj;
    Recorder* rec;
};

}  // namespace

TEST_F(SequenceTest, FirstStepRunsInsideStartAndPhasesFollowTheFrameOrder) {
    rec->StartSequence(Steps(&log, "a"));
    ASSERT_EQ(log, (std::vector<std::string>{"a:first"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "update", "a:frame"}));
    log.clear();
    // Every frame logs an update, so the loop stops by the third frame. The wait of 0.05 s is
    // three frames of 1/60, so it must be over by then.
    for (int k = 0; k < 4 && log.size() < 3; ++k) Frames(1);
    // The time wait ends in the sequence phase after the update; the end-of-frame wait in the same frame.
    EXPECT_EQ(log.back(), "a:eof");
    EXPECT_EQ(rec->RunningSequenceCount(), 0);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsTimeWaits) {
    rec->StartSequence(Steps(&log, "a"));
    Frames(1);
    Time::SetTimeScale(0);
    // At normal scale this would be 1.67 s, far more than the wait needs.
    Frames(100);
    EXPECT_EQ(Seen("a:seconds"), 0);
    Time::SetTimeScale(1);
    Frames(5);
    EXPECT_EQ(Seen("a:seconds"), 1);
}

TEST_F(SequenceTest, ExceptionIsLoggedAndTheLoopGoesOn) {
    LogCapture capture;
    rec->StartSequence(Throws(&log));
    rec->StartSequence(Steps(&log, "b"));
    Frames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(Seen("b:frame"), 1);
}

TEST_F(SequenceTest, DeactivationEndsSequencesSilently) {
    rec->StartSequence(Steps(&log, "a"));
    obj->SetActive(false);
    EXPECT_EQ(rec->RunningSequenceCount(), 0);
    // Being refused also means that the first step, which otherwise runs at once, is not taken.
    EXPECT_EQ(rec->StartSequence(Steps(&log, "c")), 0u);
    Frames(2);
    EXPECT_EQ(Seen("a:frame") + Seen("c:first"), 0) << "neither steps on";
}
