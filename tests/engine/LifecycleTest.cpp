// Component life cycle: activation, removal and copies of templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Engine.h"

using namespace hexmire;

namespace {

// Five steps of this length make 0.083 s and six make 0.1 s, which the delayed removal below
// counts on.
constexpr double kDt = 1.0 / 60;
using Log_ = std::vector<std::string>;

// Each handler writes its tag and event into a shared log, so a test can compare the exact order
// of calls across objects and sequences.
struct Tracker : Cloneable<Tracker> {
    Log_* log = nullptr;
    std::string tag = "t";
    void Awake() override { Add("awake"); }
    void Start() override { Add("start"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void Update() override { Add("update"); }
    void OnDestroy() override { Add("destroy"); }
    void Add(const std::string& what) {
        // The log is still null while AddComponent runs, so handlers called that early leave no
        // entry instead of crashing.
        if (log) log->push_back(tag + " " + what);
    }
};

// Notes when the sequence's frame is torn down.
struct Guard {
    Log_* log;
    ~Guard() { log->push_back("locals destroyed"); }
};

// Never returns, so it ends only when its frame is destroyed. The guard lives in that frame, and
// its entry therefore marks the moment the engine lets the sequence go. The first step only builds
// the guard; ticks begin with the first resume.
Sequence Forever(Log_* log) {
    Guard guard{log};
    for (;;) {
        co_await NextFrame{};
        log->push_back("tick");
    }
}

// Log and tag are set after AddComponent returns, so a test's log starts with what happens after
// this call.
Tracker* MakeTracker(Engine& engine, Log_& log, const std::string& tag, ViewObject* parent = nullptr) {
    auto* obj = engine.CreateObject(tag, parent);
    auto* t = obj->AddComponent<Tracker>();
    t->log = &log;
    t->tag = tag;
    return t;
}

}  // namespace

TEST(Lifecycle, DeactivationEndsSequencesSilentlyAndTheyDoNotComeBack) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* t = MakeTracker(engine, log, "t");
    engine.Frame(kDt);
    t->StartSequence(Forever(&log));
    engine.Frame(kDt);
    LogCapture capture;
    // Drops the start, update and tick entries, so the comparison below sees only what SetActive
    // causes.
    log.clear();
    t->Object()->SetActive(false);
    // No frame runs in between, so both entries must come from inside SetActive itself, with the
    // sequence's locals gone before OnDisable is called.
    EXPECT_EQ(log, (Log_{"locals destroyed", "t disable"}));
    EXPECT_EQ(t->RunningSequenceCount(), 0);
    t->Object()->SetActive(true);
    log.clear();
    for (int k = 0; k < 3; ++k) engine.Frame(kDt);
    // A sequence that had survived or resumed would have ticked three times here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(Lifecycle, DeactivatingAParentEndsTheChildrensSequences) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* parent = engine.CreateObject("parent");
    auto* child = MakeTracker(engine, log, "child", parent);
    engine.Frame(kDt);
    child->StartSequence(Forever(&log));
    parent->SetActive(false);
    EXPECT_EQ(child->RunningSequenceCount(), 0);
    EXPECT_EQ(child->StartSequence(Forever(&log)), 0u);  // refused while inactive
}

TEST(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* t = MakeTracker(engine, log, "t");
    // Comes before the first frame, so Start has not run yet and has to wait for the component to
    // be enabled.
    t->SetEnabled(false);
    for (int k = 0; k < 2; ++k) engine.Frame(kDt);
    EXPECT_EQ(log, Log_{"t disable"});
    log.clear();
    t->SetEnabled(true);
    engine.Frame(kDt);
    // Start catches up in the first frame after enabling, ahead of that same frame's Update.
    EXPECT_EQ(log, (Log_{"t enable", "t start", "t update"}));
}

TEST(Lifecycle, DestroyWithADelayRemovesTheObjectAtTheEndOfThatFrame) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* t = MakeTracker(engine, log, "t");
    ViewObject* obj = t->Object();
    engine.Frame(kDt);
    t->StartSequence(Forever(&log));
    // Ten seconds is far beyond the 0.1 s simulated here, so the call can leave the pending list
    // only because its component is removed.
    t->Invoke("Pending", 10, [&] { log.push_back("pending call ran"); });
    // The delay falls between the fifth frame (0.083 s) and the sixth (0.1 s), so the object must
    // survive five frames and go in the sixth.
    engine.Destroy(obj, 0.09);
    for (int k = 0; k < 5; ++k) engine.Frame(kDt);  // 0.083 s
    EXPECT_EQ(engine.Root()->Find("t"), obj);
    log.clear();
    engine.Frame(kDt);  // due now, gone at the end of this frame
    EXPECT_EQ(engine.Root()->Find("t"), nullptr);
    // The last frame is still a full one: update, then the sequence's step. Only afterwards does
    // removal tear down the sequence, disable the component and destroy it.
    EXPECT_EQ(log, (Log_{"t update", "tick", "locals destroyed", "t disable", "t destroy"}));
    EXPECT_EQ(engine.RunningSequenceCount(), 0);
    EXPECT_EQ(engine.PendingDelayedCallCount(), 0);
}

TEST(Lifecycle, DelayedDestroyOfAChildIsDroppedWhenItsParentGoesFirst) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* parent = MakeTracker(engine, log, "parent");
    auto* child = MakeTracker(engine, log, "child", parent->Object());
    engine.Frame(kDt);
    // Due after about 30 frames, long after the child has gone together with its parent.
    engine.Destroy(child->Object(), 0.5);
    engine.Destroy(parent->Object());
    engine.Frame(kDt);
    EXPECT_EQ(engine.PendingDelayedCallCount(), 0);
    // Runs a whole second, well past the 0.5 s delay, so a request that was still held would come
    // due. The log is never cleared, so the count below covers the parent's removal as well.
    for (int k = 0; k < 60; ++k) engine.Frame(kDt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child destroy"), 1);
}

TEST(Lifecycle, DestroyingAParentAndItsChildInOneFrameRemovesEachOnce) {
    // Both orders: the child queued after its parent, and before it.
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent first" : "child first");
        Log_ log;
        Engine engine;
        auto* parent = MakeTracker(engine, log, "parent");
        auto* child = MakeTracker(engine, log, "child", parent->Object());
        auto* grandchild = MakeTracker(engine, log, "grandchild", child->Object());
        engine.Frame(kDt);
        if (parentFirst) {
            // Destroy without a delay only queues the object until the frame ends, which is why
            // the components below it can still be asked for their objects on the next lines.
            engine.Destroy(parent->Object());
            engine.Destroy(grandchild->Object());
            engine.Destroy(child->Object());
        } else {
            // The child is not queued itself in this order; it has to go with its parent, while
            // the grandchild is reached both by its own request and through the tree.
            engine.Destroy(grandchild->Object());
            engine.Destroy(parent->Object());
        }
        engine.Frame(kDt);
        EXPECT_EQ(engine.Root()->ChildCount(), 0u);
        for (const char* tag : {"parent destroy", "child destroy", "grandchild destroy"})
            EXPECT_EQ(std::count(log.begin(), log.end(), tag), 1) << tag;
    }
}

TEST(Lifecycle, AComponentDestroyedInItsOwnHandlerIsSafe) {
    struct SelfDestroy : Component {
        void Update() override { Engine::Get().Destroy(Object()); }
        // Asks again while the removal is already under way, so the engine meets a second request
        // for an object it is taking apart.
        void OnDestroy() override { Engine::Get().Destroy(Object()); }
    };
    Engine engine;
    auto* obj = engine.CreateObject("o");
    obj->AddComponent<SelfDestroy>();
    engine.Frame(kDt);
    // Gives the request made in OnDestroy a further frame in which it could do harm.
    engine.Frame(kDt);
    EXPECT_EQ(engine.Root()->ChildCount(), 0u);
}

namespace {

// A component whose fields point at objects and components of its template.
struct Linked : Cloneable<Linked> {
    ViewObject* label = nullptr;
    Tracker* sibling = nullptr;
    ViewObject* outside = nullptr;
    Notification<> onChanged;
    int awakes = 0;
    int starts = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    // Fields are copied as they stand, so a pointer not passed to the map here would still lead
    // into the template. The map leaves pointers to objects outside the template alone, so outside
    // can be passed like the others.
    void Remap(const CloneMap& map) override {
        map.Remap(label);
        map.Remap(sibling);
        map.Remap(outside);
    }
};

}  // namespace

TEST(Lifecycle, CloneRemapsPointersIntoTheCopyAndStartsTheCopyFresh) {
    Log_ log;  // outlives the engine, whose end still reports to it
    Engine engine;
    auto* outside = engine.CreateObject("outside");
    auto* templ = engine.CreateObject("template");
    auto* label = templ->CreateChild("label");
    label->Text().text = "hello";
    auto* hidden = templ->CreateChild("hidden");
    auto* hiddenTracker = hidden->AddComponent<Tracker>();
    // Set before cloning, so the copy carries the log from the beginning and its Awake is
    // recorded.
    hiddenTracker->log = &log;
    hiddenTracker->tag = "hidden";
    hidden->SetActive(false);
    auto* sibling = templ->AddComponent<Tracker>();
    sibling->log = &log;
    sibling->tag = "sibling";
    auto* linked = templ->AddComponent<Linked>();
    linked->label = label;
    linked->sibling = sibling;
    linked->outside = outside;
    linked->onChanged.Add(&log, "changed", [&] { log.push_back("changed"); });
    // Lets the template start first, so that later starts can be told apart from its own.
    engine.Frame(kDt);
    log.clear();
    // Fields are copied as they stand; count from zero.
    linked->awakes = linked->starts = 0;

    ViewObject* copy = templ->Clone(nullptr);
    auto* copyLinked = copy->GetComponent<Linked>();
    ASSERT_NE(copyLinked, nullptr);
    ASSERT_NE(copy->Find("label"), nullptr);
    EXPECT_EQ(copyLinked->label, copy->Find("label"));
    EXPECT_EQ(copyLinked->label->text->text, "hello");
    EXPECT_EQ(copyLinked->sibling, copy->GetComponent<Tracker>());
    EXPECT_NE(copyLinked->sibling, sibling);
    EXPECT_EQ(copyLinked->outside, outside);     // outside the template: unchanged
    EXPECT_TRUE(copyLinked->onChanged.Empty());  // subscriptions stay with the template
    // Awake runs within Clone, raising the copied zero to one, while Start waits for the next
    // frame.
    EXPECT_EQ(copyLinked->awakes, 1);
    EXPECT_EQ(copyLinked->starts, 0);
    EXPECT_FALSE(copy->Find("hidden")->ActiveSelf());

    engine.Frame(kDt);
    EXPECT_EQ(copyLinked->starts, 1);
    EXPECT_EQ(linked->starts, 0);
    // The hidden child's copy woke but neither enabled nor started.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden start"), 0);
    // The template's own start was cleared from the log earlier, so this one belongs to the copy.
    EXPECT_EQ(std::count(log.begin(), log.end(), "sibling start"), 1);
    copy->Find("hidden")->SetActive(true);
    engine.Frame(kDt);
    // The template's hidden child stays inactive, so the single start is the copy's, made by its
    // first activation.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden start"), 1);
}
