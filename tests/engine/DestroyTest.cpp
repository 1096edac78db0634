#include <gtest/gtest.h>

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
