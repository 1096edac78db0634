/*
 * Checks how coroutine sequences advance within engine frames by having them append to a string
 * log whose order or contents are then compared. A Recorder component logs its updates to the same
 * list and runs the sequences started on it. Time moves only through explicit frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

using namespace hexmire;

namespace {

struct Recorder : Component {
    // Must be set before the first frame, because Update dereferences it unchecked.
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
};

// The tag is taken by value so the coroutine keeps its own copy; a reference to the caller's
// temporary would dangle after the first suspension.
Sequence Frames(std::vector<std::string>* log, std::string tag) {
    log->push_back(tag + ":first");
    co_await NextFrame{};
    log->push_back(tag + ":frame");
    co_await WaitGameSeconds(0.05);
    log->push_back(tag + ":seconds");
    co_await EndOfFrame{};
    log->push_back(tag + ":eof");
}

Sequence Throws(std::vector<std::string>* log) {
    co_await NextFrame{};
    log->push_back("before throw");
    throw std::runtime_error("boom");
}

}  // namespace

TEST(Sequence, FirstStepRunsInsideStartAndPhasesFollowTheFrameOrder) {
    Engine engine;
    std::vector<std::string> log;
    auto* obj = engine.CreateObject("o");
    auto* rec = obj->AddComponent<Recorder>();
    rec->log = &log;
    rec->StartSequence(Frames(&log, "a"));
    ASSERT_EQ(log, (std::vector<std::string>{"a:first"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "update", "a:frame"}));
    log.clear();
    // Each frame logs an update, so the size check ends the loop by the third frame, when 3/60 s
    // reaches the 0.05 s wait.
    for (int k = 0; k < 4 && log.size() < 3; ++k) engine.Frame(1.0 / 60);
    // The time wait ends in the sequence phase after the update; the end-of-frame wait in the same frame.
    EXPECT_EQ(log.back(), "a:eof");
    EXPECT_EQ(rec->RunningSequenceCount(), 0);
}

TEST(Sequence, TimeScaleZeroHoldsTimeWaits) {
    Engine engine;
    std::vector<std::string> log;
    auto* obj = engine.CreateObject("o");
    auto* rec = obj->AddComponent<Recorder>();
    rec->log = &log;
    rec->StartSequence(Frames(&log, "a"));
    // Carries the sequence past NextFrame, so it is already in its time wait when the scale drops
    // to zero.
    engine.Frame(1.0 / 60);
    Time::SetTimeScale(0);
    for (int k = 0; k < 100; ++k) engine.Frame(1.0 / 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:seconds"), 0);
    Time::SetTimeScale(1);
    // Five frames give about 0.083 s, enough for the 0.05 s wait.
    for (int k = 0; k < 5; ++k) engine.Frame(1.0 / 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:seconds"), 1);
}

TEST(Sequence, ExceptionIsLoggedAndTheLoopGoesOn) {
    LogCapture capture;
    Engine engine;
    std::vector<std::string> log;
    auto* obj = engine.CreateObject("o");
    auto* rec = obj->AddComponent<Recorder>();
    rec->log = &log;
    rec->StartSequence(Throws(&log));
    // Started after the throwing sequence, so its progress shows that the exception did not stop
    // the others.
    rec->StartSequence(Frames(&log, "b"));
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "b:frame"), log.end());
}

TEST(Sequence, DeactivationEndsSequencesSilently) {
    Engine engine;
    std::vector<std::string> log;
    auto* obj = engine.CreateObject("o");
    auto* rec = obj->AddComponent<Recorder>();
    rec->log = &log;
    rec->StartSequence(Frames(&log, "a"));
    obj->SetActive(false);
    EXPECT_EQ(rec->RunningSequenceCount(), 0);
    // An inactive object refuses a new sequence, which shows as a zero id.
    EXPECT_EQ(rec->StartSequence(Frames(&log, "c")), 0u);
}
