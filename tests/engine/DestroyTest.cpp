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
