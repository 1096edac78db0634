// Two engines in one process: each runs only the components of its own tree, whichever engine
// was made last.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "looks/tween/UITweenGroupAlpha.h"

using namespace hexmire;

namespace {

constexpr double kDt = 1.0 / 60;

struct Counter : Cloneable<Counter> {
    int starts = 0, updates = 0, invokes = 0, ticks = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

Sequence Ticks(Counter* c) {
    for (;;) {
        co_await NextFrame{};
        ++c->ticks;
    }
}

// Sums the steps it is given, the way a cell's slide does.
struct Stepper : Component {
    double travelled = 0, seenAt = -1;
    void Update() override {
        travelled += static_cast<double>(DeltaTime());
        seenAt = GameTime();
    }
};

}  // namespace

TEST(TwoEngines, EachStartsUpdatesAndEndsOnlyItsOwnComponents) {
    Engine first;
    ViewObject* older = first.CreateObject("older");
    ViewObject* templ = first.CreateObject("template");
    templ->AddComponent<Counter>();
    templ->SetActive(false);
    first.Frame(kDt);

    Engine second;  // the newest engine from here on
    ASSERT_EQ(Engine::Current(), &second);
    auto* mine = older->AddComponent<Counter>();
    auto* theirs = second.CreateObject("theirs")->AddComponent<Counter>();
    auto* copy = templ->Clone(nullptr)->GetComponent<Counter>();
    copy->Object()->SetActive(true);
    EXPECT_EQ(mine->GetEngine(), &first);
    EXPECT_EQ(copy->GetEngine(), &first);
    EXPECT_EQ(copy->Object()->Parent(), first.Root());
    EXPECT_EQ(theirs->GetEngine(), &second);

    // A second engine's frame starts nothing of the first, and the other way round.
    second.Frame(kDt);
    EXPECT_EQ(mine->starts + copy->starts, 0);
    EXPECT_EQ(theirs->starts, 1);
    first.Frame(kDt);
    EXPECT_EQ(mine->starts, 1);
    EXPECT_EQ(mine->updates, 1);
    EXPECT_EQ(copy->starts, 1);
    EXPECT_EQ(theirs->updates, 1);

    // Sequences and delayed calls run on the clock of the component's own engine.
    ASSERT_NE(mine->StartSequence(Ticks(mine)), 0u);
    mine->Invoke("later", 0.05, [mine] { ++mine->invokes; });
    for (int k = 0; k < 5; ++k) second.Frame(kDt);
    EXPECT_EQ(mine->ticks, 0);
    EXPECT_EQ(mine->invokes, 0);
    EXPECT_EQ(first.RunningSequenceCount(), 1);
    EXPECT_EQ(first.PendingDelayedCallCount(), 1);
    EXPECT_EQ(second.RunningSequenceCount() + second.PendingDelayedCallCount(), 0);
    for (int k = 0; k < 5; ++k) first.Frame(kDt);
    EXPECT_EQ(mine->ticks, 5);
    EXPECT_EQ(mine->invokes, 1);

    // Components removed while the second engine is the newest leave the first engine's lists
    // (the template's, registered before the second engine was made, above all): its next
    // frames must not reach the freed components (the sanitizers would tell).
    mine->StopAllSequences();
    first.Destroy(older);
    first.Destroy(templ);
    first.Destroy(copy->Object());
    first.Frame(kDt);
    EXPECT_EQ(first.RunningSequenceCount(), 0);
    const int updatesBefore = theirs->updates;
    for (int k = 0; k < 3; ++k) {
        first.Frame(kDt);
        second.Frame(kDt);
    }
    EXPECT_EQ(theirs->updates, updatesBefore + 3);

    // An object does not move into a tree of another engine.
    ViewObject* stays = second.CreateObject("stays");
    stays->SetParent(first.Root());
    EXPECT_EQ(stays->Parent(), second.Root());
}

TEST(TwoEngines, EndingThemInAnyOrderLeavesTheNewestLiveOneCurrent) {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    auto c = std::make_unique<Engine>();
    b.reset();  // out of order: the chain closes over the gap
    EXPECT_EQ(Engine::Current(), c.get());
    c.reset();
    EXPECT_EQ(Engine::Current(), a.get());
    auto d = std::make_unique<Engine>();
    a.reset();
    EXPECT_EQ(Engine::Current(), d.get());
    d.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(TwoEngines, AComponentsTimingFollowsTheClockOfItsOwnEngine) {
    Engine first;
    auto* stepper = first.CreateObject("stepper")->AddComponent<Stepper>();
    ViewObject* panel = first.CreateObject("panel");
    panel->group.emplace();
    auto* fade = panel->AddComponent<UITweenGroupAlpha>();
    fade->curve = AnimationCurve::Linear();
    fade->duration = 1;
    first.Frame(kDt);

    // The newer engine runs ahead at another pace; the first one's components do not see it.
    Engine second;
    for (int k = 0; k < 30; ++k) second.Frame(2 * kDt);
    EXPECT_EQ(&stepper->GetClock(), &first.GetClock());
    fade->PlayForward(false);
    const double playedAt = first.GetClock().time;
    for (int k = 0; k < 30; ++k) {
        first.Frame(kDt);
        second.Frame(2 * kDt);
    }
    EXPECT_DOUBLE_EQ(stepper->seenAt, first.GetClock().time);
    EXPECT_NEAR(stepper->travelled, 31 * kDt, 1e-5);
    // The fade is half way on its own clock (the other one's ran a whole second meanwhile).
    EXPECT_NEAR(first.GetClock().time - playedAt, 0.5, 1e-9);
    EXPECT_NEAR(panel->group->alpha, 0.5f, 0.02f);
}
