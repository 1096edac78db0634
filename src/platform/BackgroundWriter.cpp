/*
 * Writes queued files on one thread and keeps each result until it is asked for. Hand and HandSync
 * queue jobs and wake Run, which takes them from the front, works with the lock released and puts
 * outcomes in done_ for Take. mutex_ guards jobs_, done_, busy_ and stop_; written_ and unsynced_
 * are touched by the writer's thread alone and need no lock.
 */
#include "platform/BackgroundWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/AtomicFile.h"

namespace hexmire {

// thread_ is the last member declared, so all that Run uses is built before the thread starts.
BackgroundWriter::BackgroundWriter(std::function<bool()> mayWrite)
    : mayWrite_(std::move(mayWrite)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that Run cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWriter::Hand(const std::string& path, std::string text, std::uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        // A job already begun has left the queue, so newer text for its file becomes a new job.
        // The search looks past sync jobs, so text handed after a save point can replace a write
        // queued before it. The replaced ticket never gets an outcome.
        auto same =
            std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return !j.sync && j.path == path; });
        if (same != jobs_.end()) {
            same->text = std::move(text);
            same->ticket = ticket;
        } else {
            jobs_.push_back(Job{path, std::move(text), ticket, false});
        }
    }
    wake_.notify_one();
}

void BackgroundWriter::HandSync() {
    {
        std::lock_guard lock(mutex_);
        // One sync at the end of the queue covers every write before it.
        if (!jobs_.empty() && jobs_.back().sync) return;
        jobs_.push_back(Job{{}, {}, 0, true});
    }
    wake_.notify_one();
}

std::optional<BackgroundWriter::Outcome> BackgroundWriter::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::optional<Outcome> last;
    for (auto it = done_.begin(); it != done_.end();) {
        if (it->first == path) {
            // done_ is in order of finishing, so the last match wins and older ones are dropped:
            // with tickets 3 and 4 finished, 4 is returned.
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
    // Run removes a job before writing it, so an empty queue alone does not mean the work is done.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::optional<BackgroundWriter::Written> BackgroundWriter::Look(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Written w;
    w.device = static_cast<std::uint64_t>(st.st_dev);
    w.inode = static_cast<std::uint64_t>(st.st_ino);
    w.size = static_cast<std::uint64_t>(st.st_size);
    w.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return w;
}

BackgroundWriter::Outcome BackgroundWriter::Write(const Job& job) {
    Outcome outcome;
    outcome.ticket = job.ticket;
    // Nothing changed since this writer's last write of the file, there or here: no write.
    if (const auto last = written_.find(job.path); last != written_.end() && last->second.text == job.text) {
        // Equal text is not enough: a file replaced or edited by another program differs in inode,
        // size or time and is written again.
        const auto now = Look(job.path);
        const Written& was = last->second;
        if (now && now->device == was.device && now->inode == was.inode && now->size == was.size &&
            now->modifiedNs == was.modifiedNs)
            return outcome;
    }
    // Forgotten before the attempt, so after a refusal or failure the same text is tried again.
    written_.erase(job.path);
    // A folder that vanished is not made again here: the write fails and says so.
    if (mayWrite_ && !mayWrite_()) {
        outcome.ok = false;
        outcome.error = "the data folder was removed or taken by another game";
        return outcome;
    }
    outcome.ok = WriteFileAtomic(job.path, job.text.data(), job.text.size(), &outcome.error, false);
    if (!outcome.ok) return outcome;
    const std::filesystem::path target(job.path);
    // A bare file name has no parent path and counts as in ".".
    unsynced_.insert(target.has_parent_path() ? target.parent_path().string() : std::string("."));
    if (auto now = Look(job.path)) {
        now->text = job.text;
        written_[job.path] = std::move(*now);
    }
    return outcome;
}

void BackgroundWriter::SyncFolders() {
    std::set<std::string> failed;
    for (const std::string& folder : unsynced_) {
        Outcome outcome;
        outcome.ok = SyncFolder(folder, &outcome.error);
        if (outcome.ok) continue;
        // Tried again at the next save point.
        failed.insert(folder);
        // Run has released the mutex during this call; locking it here would otherwise deadlock.
        std::lock_guard lock(mutex_);
        done_.emplace_back(folder, std::move(outcome));
    }
    unsynced_ = std::move(failed);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !jobs_.empty() || stop_; });
        if (jobs_.empty()) return;  // stopped, and everything handed over is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the removal, so WaitIdle never sees an empty queue while a
        // job is in hand.
        busy_ = true;
        lock.unlock();
        if (job.sync) {
            SyncFolders();
            lock.lock();
        } else {
            Outcome outcome = Write(job);
            lock.lock();
            // Stored before busy_ is cleared, so that after WaitIdle a Take finds it.
            done_.emplace_back(job.path, std::move(outcome));
        }
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace hexmire
