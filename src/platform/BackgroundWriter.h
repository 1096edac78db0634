#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace hexmire {

// One thread that writes whole files for the game's thread, so that no frame waits for the
// disk. Each job is a file's new text with a ticket of the caller's; a job handed for a file
// whose earlier job has not begun replaces that one in its place in the queue, so the files
// still land in the order they were first handed (the preferences before the saved games
// that depend on them). Every write is atomic and the file is synced; the folder is synced
// only where a save point asks for it (HandSync): a kill never undoes a finished rename, and
// a machine stopping right after one that was not synced leaves the previous file, whole.
// A file that still holds, untouched, the very text this writer last put there is not
// written again.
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
    // A save point: once everything handed so far is written, each folder it went into since
    // that folder's last sync is synced, so that it survives a machine stop as well. A folder
    // that fails leaves its outcome under the folder's path (its error; the files are written).
    void HandSync();
    // The outcome of the last finished write of `path` not yet taken, if any.
    std::optional<Outcome> Take(const std::string& path);
    // Waits until every job handed so far is written (or has failed).
    void WaitIdle();

  private:
    struct Job {
        std::string path, text;
        std::uint64_t ticket = 0;
        bool sync = false;  // a save point's folder sync, no file
    };
    // A file as this writer left it: its text, and what tells whether it was touched since.
    struct Written {
        std::string text;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
    };
    void Run();
    Outcome Write(const Job& job);
    void SyncFolders();
    static std::optional<Written> Look(const std::string& path);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::deque<std::pair<std::string, Outcome>> done_;
    std::function<bool()> mayWrite_;
    // The writer's thread's own: the files it wrote, and the folders renamed in since their sync.
    std::map<std::string, Written> written_;
    std::set<std::string> unsynced_;
    std::thread thread_;
};

}  // namespace hexmire
