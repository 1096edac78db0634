#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hexmire {

// The app's persistent data folder. Files are named by plain file names inside the folder;
// a name with a path separator or ".." is refused, so no caller can reach outside it.
// Every whole-file write replaces the file atomically: the old file stays whole until the
// new one is complete.
class IDataFolder {
  public:
    virtual ~IDataFolder() = default;
    virtual std::string Path() const = 0;
    // The full path of a file of the folder, for messages and for the configuration.
    std::string PathOf(const std::string& name) const { return Path() + "/" + name; }

    virtual bool Exists(const std::string& name) const = 0;
    // Whether anything at all stands under the name: a plain file, or a folder, a fifo, a
    // device or a dangling link that Exists does not count.
    virtual bool Present(const std::string& name) const { return Exists(name); }
    virtual std::optional<std::string> ReadText(const std::string& name) const = 0;
    // The size in bytes of a file of the folder; nothing when it is missing or no plain file.
    virtual std::optional<std::uintmax_t> Size(const std::string& name) const = 0;
    virtual bool WriteText(const std::string& name, const std::string& text) = 0;
    virtual bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
    virtual bool Delete(const std::string& name) = 0;
    // Renames within the folder, replacing the target.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // False while the last write failed.
    virtual bool Writable() const = 0;
    // Whether this game may write the folder as it is now, without asking again (safe from
    // any thread). A folder that is not (removed, or taken by another game) is written only
    // through the folder itself, which takes it again or refuses and says so.
    virtual bool Owned() const { return true; }

    static bool ValidName(const std::string& name);

    // Moves a damaged file out of the way under the first free name of NAME.bad, NAME.bad.2,
    // ..., NAME.bad.99, so no later damaged file replaces an earlier one. Returns the name it
    // got, or nothing when it could not be moved (the file is then still in place).
    std::optional<std::string> KeepAside(const std::string& name);
    // Copies a file that is about to be judged stale under the first free name of
    // NAME.SUFFIX, NAME.SUFFIX.2, ..., leaving it in place. Returns the copy's name.
    std::optional<std::string> CopyAside(const std::string& name, const std::string& suffix);
};

class DataFolderLock;

// Real files on disk. A write that fails is told once for its episode, until a write of it
// goes through: one that could make no file in the folder at all (read-only, missing, full)
// names the folder, one that failed further on names the file. Either way what failed keeps
// its previous contents and the next save tries again.
//
// The game's folder holds the game's lock (`lock`). While it does, the folder is not made
// again silently: each write first checks that the lock file is still the one held. When the
// folder was removed (or replaced) while the game ran, it is made again and locked again, and
// said once, so that a game started after that is refused as usual. When another game found no
// lock and took the new folder first, this one writes nothing more there, said once, and
// neither overwrites the other. A lock taken without a file (a read-only folder) writes
// nothing this run: nothing keeps a second game out should the folder take writes later.
// A folder without a lock (tests, the bot's own folder) is made whenever it is missing.
class FileDataFolder : public IDataFolder {
  public:
    explicit FileDataFolder(std::string path, DataFolderLock* lock = nullptr);
    // $XDG_DATA_HOME/hexmire, else ~/.local/share/hexmire, else ./hexmire-data.
    static std::string DefaultPath();

    std::string Path() const override { return path_; }
    bool Exists(const std::string& name) const override;
    bool Present(const std::string& name) const override;
    std::optional<std::string> ReadText(const std::string& name) const override;
    std::optional<std::uintmax_t> Size(const std::string& name) const override;
    bool WriteText(const std::string& name, const std::string& text) override;
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    bool Delete(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Writable() const override { return writable_; }

    // Whether this game may write the folder as it is now: it holds the lock, and the lock
    // file is still the one in the folder (always, without a lock). Says nothing, takes
    // nothing again; safe from any thread (a background writer's check before it writes).
    bool Owned() const override;

  private:
    bool WriteAtomic(const std::string& name, const char* data, std::size_t size);
    // Whether a change may be made now: made again, or taken again, or refused (said once).
    bool MayChange();
    // Says `line` unless the episode of `key` was said already.
    void Report(const std::string& key, const std::string& line);
    std::string path_;
    DataFolderLock* lock_;
    bool writable_ = true;
    std::atomic<bool> lost_{false};  // the folder went to another game: nothing more is written
    // The episodes said and not yet over: file names, and "" for the folder.
    std::set<std::string> reported_;
};

// One data folder, one game: a second game writing the same files would overwrite the first
// one's progress. The lock is an advisory lock on "hexmire.lock" in the folder, which the
// system drops when the process ends in any way, a kill included.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "hexmire.lock";
    // Takes the folder (made when missing) for this process and removes the temporary files
    // a killed game left there. Nothing, with `error` saying why and what to do, when the lock
    // cannot be taken: another game holds it, hexmire.lock is no plain file (a folder, a
    // device, a link), or it cannot be opened or locked (not writable by this player). A
    // folder where no file can be made at all (read-only, full, below a plain file) is taken
    // without a lock: its folder writes nothing, and Unsaved says so.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Folder() const { return folder_; }
    // False for a folder taken without a lock.
    bool Held() const;
    // For a folder taken without a lock, the sentence for the player; else empty.
    const std::string& Unsaved() const { return unsaved_; }
    // Whether hexmire.lock in the folder is still the file held: false once the folder or the
    // lock file was removed or replaced. Safe from any thread.
    bool InPlace() const;
    // Takes the lock again, in the folder made again where it is missing (after InPlace turned
    // false). False, with `error` saying why, when another game holds the new one or it cannot
    // be taken; the old lock is kept then.
    bool Retake(std::string* error);

  private:
    explicit DataFolderLock(std::string folder) : folder_(std::move(folder)) {}
    enum class Taking { Taken, Busy, NoFile, Refused };
    // Opens and locks hexmire.lock: `fd` on Taken; else `why`: the holder for Busy ("another
    // Hexmire (process N)"), the system's reason for NoFile, a whole sentence for Refused.
    Taking Take(int& fd, std::string& why) const;
    std::string folder_;
    std::string unsaved_;
    mutable std::mutex mutex_;  // guards fd_: Retake on the game's thread, InPlace on any
    int fd_ = -1;
};

// Files in memory, for tests and for runs that must not touch the disk.
class MemoryDataFolder : public IDataFolder {
  public:
    explicit MemoryDataFolder(std::string path = "/memory") : path_(std::move(path)) {}
    std::string Path() const override { return path_; }
    bool Exists(const std::string& name) const override { return files_.count(name) > 0; }
    std::optional<std::string> ReadText(const std::string& name) const override;
    std::optional<std::uintmax_t> Size(const std::string& name) const override;
    bool WriteText(const std::string& name, const std::string& text) override;
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    bool Delete(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Writable() const override { return !failWrites; }

    bool failWrites = false;  // simulate a full or read-only disk
    int writeCount = 0;
    std::map<std::string, std::string> files_;

  private:
    std::string path_;
};

}  // namespace hexmire
