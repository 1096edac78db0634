/*
 * Callbacks collect under a mutex and run in posting order on whichever thread calls Pump.
 */
#include "platform/MainThreadQueue.h"

#include "engine/Engine.h"

namespace hexmire {

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

int MainThreadQueue::Pump() {
    std::deque<std::function<void()>> batch;
    {
        // Swapping lets callbacks run unlocked; one that posts would otherwise deadlock on the
        // mutex.
        std::lock_guard lock(mutex_);
        batch.swap(items_);
    }
    int ran = 0;
    for (auto& fn : batch) {
        Engine::Contain("a platform callback", fn);
        ++ran;
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace hexmire
