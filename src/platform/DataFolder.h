#pragma once
#include <cstdint>
#include <map>
#include <memory>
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

    static bool ValidName(const std::string& name);

    // Moves a damaged file out of the way under the first free name of NAME.bad, NAME.bad.2,
    // ..., NAME.bad.99, so no later damaged file replaces an earlier one. Returns the name it
    // got, or nothing when it could not be moved (the file is then still in place).
    std::optional<std::string> KeepAside(const std::string& name);
};

// Real files on disk. A write that fails is told once for its episode, until a write of it
// goes through: one that could make no file in the folder at all (read-only, missing, full)
// names the folder, one that failed further on names the file. Either way what failed keeps
// its previous contents and the next save tries again.
class FileDataFolder : public IDataFolder {
  public:
    explicit FileDataFolder(std::string path);
    // $XDG_DATA_HOME/hexmire, else ~/.local/share/hexmire, else ./hexmire-data.
    static std::string DefaultPath();

    std::string Path() const override { return path_; }
    bool Exists(const std::string& name) const override;
    std::optional<std::string> ReadText(const std::string& name) const override;
    std::optional<std::uintmax_t> Size(const std::string& name) const override;
    bool WriteText(const std::string& name, const std::string& text) override;
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    bool Delete(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Writable() const override { return writable_; }

  private:
    bool WriteAtomic(const std::string& name, const char* data, std::size_t size);
    // Says `line` unless the episode of `key` was said already.
    void Report(const std::string& key, const std::string& line);
    std::string path_;
    bool writable_ = true;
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
    // a killed game left there. Nothing, with `error` saying so, when another game holds it.
    // A folder where no lock file can be made (read-only) is taken without one: nothing can
    // be written there, so nothing can be overwritten either.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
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
