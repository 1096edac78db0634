// Costs of the engine's hot paths: a frame over a board-sized scene, sequence resumes, raises.
#include <benchmark/benchmark.h>

#include "base/Notification.h"
#include "engine/Engine.h"

using namespace hexmire;

namespace {

// Update only bumps a counter, so the time of a frame is nearly all the engine's own work in
// reaching each component.
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : Component {};

// Never returns, so a sequence started once is still there to resume in every timed frame.
Sequence FrameLoop(int* counter) {
    for (;;) {
        co_await NextFrame{};
        ++*counter;
    }
}

void BM_FrameOverBoardScene(benchmark::State& state) {
    Engine engine;
    // Two pools of 108 objects with two components each, roughly the board's scene.
    for (int k = 0; k < 216; ++k) {
        auto* o = engine.CreateObject("o");
        o->AddComponent<Ticker>();
        o->AddComponent<Ticker>();
    }
    // One frame runs untimed, which keeps any first-frame work on the new components out of the
    // figure.
    engine.Frame(1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameOverBoardScene);

void BM_SequenceResume(benchmark::State& state) {
    Engine engine;
    int counter = 0;
    auto* o = engine.CreateObject("o");
    auto* w = o->AddComponent<Waiter>();
    for (int k = 0; k < state.range(0); ++k) w->StartSequence(FrameLoop(&counter));
    for (auto _ : state) engine.Frame(1.0 / 60);
    benchmark::DoNotOptimize(counter);
    // Counts one resume per sequence and frame: 1000 frames with 256 sequences make 256000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequenceResume)->Arg(1)->Arg(32)->Arg(256);

void BM_NotificationRaise(benchmark::State& state) {
    Notification<int> n;
    int sum = 0;
    // Every handler has the same owner, &sum, but a name of its own, add0 to add7 for eight.
    for (int k = 0; k < state.range(0); ++k)
        n.Add(&sum, "add" + std::to_string(k), [&sum](int v) { sum += v; });
    for (auto _ : state) n.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_NotificationRaise)->Arg(1)->Arg(8);

}  // namespace
