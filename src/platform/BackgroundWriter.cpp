#include "platform/BackgroundWriter.h"

#include <algorithm>
#include <utility>

#include "platform/AtomicFile.h"

namespace hexmire {

BackgroundWriter::BackgroundWriter(std::function<bool()> mayWrite)
    : mayWrite_(std::move(mayWrite)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWriter::Hand(const std::string& path, std::string text, std::uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
        if (same != jobs_.end()) {
            same->text = std::move(text);
            same->ticket = ticket;
        } else {
            jobs_.push_back(Job{path, std::move(text), ticket});
        }
    }
    wake_.notify_one();
}

std::optional<BackgroundWriter::Outcome> BackgroundWriter::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::optional<Outcome> last;
    for (auto it = done_.begin(); it != done_.end();) {
        if (it->first == path) {
            last = std::move(it->second);
            it = done_.erase(it);
        } else {
            ++it;
        }
    }
    return last;
}

void BackgroundWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !jobs_.empty() || stop_; });
        if (jobs_.empty()) return;  // stopped, and everything handed over is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        // A folder that vanished is not made again here: the write fails and says so.
        Outcome outcome;
        outcome.ticket = job.ticket;
        if (mayWrite_ && !mayWrite_()) {
            outcome.ok = false;
            outcome.error = "the data folder was removed or taken by another game";
        } else {
            outcome.ok = WriteFileAtomic(job.path, job.text.data(), job.text.size(), &outcome.error, false);
        }
        lock.lock();
        busy_ = false;
        done_.emplace_back(job.path, std::move(outcome));
        idle_.notify_all();
    }
}

}  // namespace hexmire
