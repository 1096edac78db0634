#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hexmire {

// One thread that writes whole files for the game's thread, so that no frame waits for the
// disk. Each job is a file's new text with a ticket of the caller's; a job handed for a file
// whose earlier job has not begun replaces that one in its place in the queue, so the files
// still land in the order they were first handed (the preferences before the saved games
// that depend on them). Every write is atomic; the file is synced, the folder is not: a kill
// never undoes a finished rename, and a machine stopping right after one leaves the previous
// file, whole.
class BackgroundWriter {
  public:
    struct Outcome {
        std::uint64_t ticket = 0;
        bool ok = true;
        std::string error;
    };

    // `mayWrite`, asked on the writer's thread before every write: a write it refuses fails
    // (the data folder was removed or taken by another game meanwhile).
    explicit BackgroundWriter(std::function<bool()> mayWrite = nullptr);
    // Writes what was handed, then stops.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Hand(const std::string& path, std::string text, std::uint64_t ticket);
    // The outcome of the last finished write of `path` not yet taken, if any.
    std::optional<Outcome> Take(const std::string& path);
    // Waits until every job handed so far is written (or has failed).
    void WaitIdle();

  private:
    struct Job {
        std::string path, text;
        std::uint64_t ticket = 0;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::deque<std::pair<std::string, Outcome>> done_;
    std::function<bool()> mayWrite_;
    std::thread thread_;
};

}  // namespace hexmire
