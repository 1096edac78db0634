#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace hexmire;

// Several delayed removals falling due in one frame: once the first object is gone, its
// spent record must not be looked at again when the next one goes.
TEST(Destroy, DelayedRemovalsDueInOneFrameAllGo) {
    Engine engine;
    ViewObject* holder = engine.CreateObject("holder");
    for (int k = 0; k < 5; ++k) engine.Destroy(holder->CreateChild("effect"), 0.5);
    ViewObject* later = holder->CreateChild("later");
    engine.Destroy(later, 2.0);
    for (int k = 0; k < 40; ++k) engine.Frame(1.0 / 60);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0), later);
    for (int k = 0; k < 100; ++k) engine.Frame(1.0 / 60);
    EXPECT_EQ(holder->ChildCount(), 0u);
    EXPECT_EQ(engine.PendingDelayedCallCount(), 0);
}

namespace {
struct Counter : Cloneable<Counter> {
    int updates = 0;
    int fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};
struct Quiet : Cloneable<Quiet> {};
struct QuietChild : Counter {};  // inherits its frame calls
}  // namespace

// The frame loop visits only types with frame calls of their own; copies of a template and
// derived types keep theirs.
TEST(FrameCalls, UpdatesReachEveryTypeThatHasThemCopiesIncluded) {
    Engine engine;
    ViewObject* templ = engine.CreateObject("template");
    auto* original = templ->AddComponent<Counter>();
    templ->AddComponent<Quiet>();
    ViewObject* copy = templ->Clone(nullptr);
    Counter* copied = copy->GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    auto* derived = engine.CreateObject("derived")->AddComponent<QuietChild>();
    for (int k = 0; k < 6; ++k) engine.Frame(1.0 / 60);
    EXPECT_GE(original->updates, 5);
    EXPECT_GE(copied->updates, 5);
    EXPECT_GE(copied->fixed, 3);
    EXPECT_GE(derived->updates, 5);
}

namespace {
std::vector<std::string>* g_order = nullptr;
struct Named : Component {
    std::string tag;
    void Update() override { g_order->push_back(tag); }
};
// Creates a new updater from inside its own Update, once.
struct Spawner : Component {
    bool done = false;
    void Update() override {
        g_order->push_back("spawner");
        if (done) return;
        done = true;
        Object()->CreateChild("late")->AddComponent<Named>()->tag = "late";
    }
};
Sequence Frames(int n) {
    for (int k = 0; k < n; ++k) co_await NextFrame{};
}
Sequence StopsItself(Component* owner) {
    owner->StopAllSequences();
    co_await NextFrame{};
}
}  // namespace

// Updates run in creation order over the list as it stood when the phase began; removals
// leave no gap and no stale entry behind, whether or not the lists were compacted since.
TEST(FrameCalls, UpdatesKeepCreationOrderThroughAdditionsAndRemovals) {
    std::vector<std::string> order;
    g_order = &order;
    Engine engine;
    auto named = [&](const char* tag) {
        auto* c = engine.CreateObject(tag)->AddComponent<Named>();
        c->tag = tag;
        return c;
    };
    named("a");
    auto* b = named("b");
    engine.CreateObject("s")->AddComponent<Spawner>();
    named("c");
    engine.Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "spawner", "c"}));  // "late" waits a frame
    order.clear();
    engine.Destroy(b->Object());
    engine.Frame(1.0 / 60);  // b still updates: it goes at the end of the frame
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "spawner", "c", "late"}));
    order.clear();
    named("d");
    engine.Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "spawner", "c", "late", "d"}));
    order.clear();
    engine.CreateObject("off")->AddComponent<Named>()->Object()->SetActive(false);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "spawner", "c", "late", "d"}));
    g_order = nullptr;
}

// A component's count of running sequences, kept as they start, finish and are stopped.
TEST(FrameCalls, RunningSequencesAreCountedPerComponent) {
    Engine engine;
    ViewObject* o = engine.CreateObject("o");
    auto* a = o->AddComponent<Quiet>();
    auto* b = engine.CreateObject("p")->AddComponent<Quiet>();
    const SequenceId one = a->StartSequence(Frames(1));
    const SequenceId many = a->StartSequence(Frames(100));
    a->StartSequence(Frames(100));
    b->StartSequence(Frames(100));
    EXPECT_EQ(a->RunningSequenceCount(), 3);
    EXPECT_EQ(b->RunningSequenceCount(), 1);
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(a->IsRunning(one));
    EXPECT_EQ(a->RunningSequenceCount(), 2);  // one finished
    a->StopSequence(many);
    a->StopSequence(many);  // a second stop changes nothing
    EXPECT_EQ(a->RunningSequenceCount(), 1);
    a->StartSequence(StopsItself(a));
    EXPECT_EQ(a->RunningSequenceCount(), 0);  // it stopped itself and the other one
    a->StartSequence(Frames(100));
    o->SetActive(false);  // deactivation ends them silently
    EXPECT_EQ(a->RunningSequenceCount(), 0);
    EXPECT_EQ(a->StartSequence(Frames(1)), 0u);  // refused while inactive
    EXPECT_EQ(a->RunningSequenceCount(), 0);
    EXPECT_EQ(b->RunningSequenceCount(), 1);
    engine.Destroy(b->Object());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.RunningSequenceCount(), 0);
}
