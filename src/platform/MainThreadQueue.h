#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace hexmire {

// Hands platform callbacks (ad SDK events and the like) over to the game's thread. Platform
// code posts from any thread; the frame loop pumps once a frame, so game code only ever
// sees these callbacks between its own events and never inside the call that caused them.
class MainThreadQueue {
  public:
    void Post(std::function<void()> fn);
    // Runs, in order, what was posted before the call (callbacks posted meanwhile wait for
    // the next pump). A throwing callback is logged as an error; the rest still run.
    int Pump();
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
};

}  // namespace hexmire
