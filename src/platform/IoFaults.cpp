/*
 * Counts the writer's system calls while armed and makes the chosen one report failure, through
 * atomics shared by all threads.
 */
#include "platform/IoFaults.h"

#include <atomic>
#include <cerrno>

namespace hexmire {
namespace {

std::atomic<int> g_nth{0};  // 0: unarmed
std::atomic<int> g_error{0};
std::atomic<int> g_counted{0};
std::atomic<int> g_failed{-1};

}  // namespace

void IoFaults::FailNth(int nth, int error) {
    // Unarmed during the reset, so a call that starts in between neither counts nor fails.
    g_nth.store(0);
    g_counted.store(0);
    g_failed.store(-1);
    g_error.store(error);
    g_nth.store(nth);
}

void IoFaults::Disarm() {
    g_nth.store(0);
}

int IoFaults::Counted() {
    return g_counted.load();
}

std::optional<WriteCall> IoFaults::Failed() {
    const int failed = g_failed.load();
    if (failed < 0) return std::nullopt;
    return static_cast<WriteCall>(failed);
}

bool IoFaults::Fails(WriteCall call) {
    const int nth = g_nth.load(std::memory_order_relaxed);
    if (nth <= 0) return false;
    // Each call gets its own number, so at most one fails: with nth 3, calls 1 and 2 pass.
    if (g_counted.fetch_add(1) + 1 != nth) return false;
    g_failed.store(static_cast<int>(call));
    errno = g_error.load();
    return true;
}

}  // namespace hexmire
