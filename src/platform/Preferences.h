#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace hexmire {

class BackgroundWriter;
class IDataFolder;

// A key-value store of 32-bit integers that keeps written values across restarts.
class IPreferences {
  public:
    virtual ~IPreferences() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes pending changes through, durably, before it returns.
    virtual void Flush() = 0;
    // Called at the end of every frame with the real (unscaled) time in seconds: pending
    // changes are written when the store sees fit. The default writes them through at once.
    virtual void FlushSoon(double now) {
        (void)now;
        Flush();
    }
    // Hands what is pending to the store's background writer now, without waiting (a save of
    // the running game goes right after it). The default writes it through at once.
    virtual void HandOver() { Flush(); }
    // The real time at which FlushSoon wants to be called again for what is pending, or a
    // negative time when nothing waits.
    virtual double NextFlushTime() const { return -1; }
    virtual std::map<std::string, std::int32_t> All() const = 0;
    // True when the stored value of `key` may have been lost: the store could not be read
    // whole at start (missing, unreadable, not a document) or this key's value was bad.
    virtual bool MayHaveLost(const std::string& key) const {
        (void)key;
        return false;
    }
    // A key the store can keep: 1 to 256 bytes of valid UTF-8 without control characters.
    static bool ValidKey(const std::string& key);
};

// Kept in "prefs.json" of the data folder: one JSON object, key to integer. Writes update
// memory at once. Flush writes the file when something changed, before it returns (the end
// of a game, and where there is no background writer). FlushSoon (at the end of every frame)
// and HandOver (the save points: pause, focus loss, quit, every save of the game) never touch
// the disk on the game's thread: in a folder on disk, the first change after a write waits
// kCoalesceSeconds for others to join it, or none at a save point, then a background writer
// writes them all; a kill of the game loses at most the changes of that window. Every write
// is atomic. A change whose write failed stays pending: it is written with the
// next change, or once the folder takes writes again. A damaged file is read as far as it
// can be (a bad value falls back to its default alone) and kept aside as "prefs.json.bad"
// (".bad.2" and so on when an earlier one is there).
class JsonPreferences : public IPreferences {
  public:
    static constexpr const char* kFileName = "prefs.json";
    // A real preferences file is well under a kilobyte.
    static constexpr std::uintmax_t kMaxFileSize = 1u << 20;
    // Keys the game does not know are kept up to this many; the rest are dropped.
    static constexpr std::size_t kMaxUnknownKeys = 64;
    // The game's own values read from the file lie in [0, kMaxValue].
    static constexpr std::int32_t kMaxValue = 1'000'000'000;
    // How long a change waits for others before the background writer takes them all.
    static constexpr double kCoalesceSeconds = 2.0;
    // `writer` is the background writer to share (the saved games go through the same one,
    // after the preferences they depend on); without one, a folder on disk gets its own.
    explicit JsonPreferences(IDataFolder& folder, BackgroundWriter* writer = nullptr);
    ~JsonPreferences() override;
    JsonPreferences(const JsonPreferences&) = delete;
    JsonPreferences& operator=(const JsonPreferences&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) override;
    void Flush() override;
    void FlushSoon(double now) override;
    double NextFlushTime() const override {
        return changes_ != handed_ && pendingSince_ >= 0 ? pendingSince_ + kCoalesceSeconds : -1;
    }
    std::map<std::string, std::int32_t> All() const override { return values_; }
    bool MayHaveLost(const std::string& key) const override { return !readWhole_ || badKeys_.count(key) > 0; }

    bool Dirty() const { return dirty_; }
    int FileWrites() const { return fileWrites_; }
    // Waits until the background writer has written what it was handed, and takes in how it
    // went (tests, and the save points before they write themselves).
    void WaitForWriter();
    // Hands what is pending to the background writer now, without waiting for the window
    // (a save of the running game goes after it); writes at once where there is no writer.
    void HandOver() override;

  private:
    void Load();
    void Changed();
    // Takes in what the background writer finished.
    void Collect();
    static std::string Encode(const std::map<std::string, std::int32_t>& values);
    IDataFolder& folder_;
    std::map<std::string, std::int32_t> values_;
    bool dirty_ = false;
    // Generations of the values: changed, handed to the background writer, on disk.
    std::uint64_t changes_ = 0, handed_ = 0, written_ = 0;
    double pendingSince_ = -1;  // when the oldest change not yet handed over was seen
    bool onDisk_ = false;
    bool backgroundFailureReported_ = false;
    BackgroundWriter* writer_ = nullptr;  // for a folder on disk
    std::unique_ptr<BackgroundWriter> ownWriter_;
    std::string path_;
    // The last write failed: retried on the next change or once the folder takes writes
    // again, not every frame.
    bool waitForRetry_ = false;
    int fileWrites_ = 0;
    bool readWhole_ = false;
    std::set<std::string> badKeys_;
};

// Memory only.
class MemoryPreferences : public IPreferences {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? def : it->second;
    }
    void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void Flush() override {}
    std::map<std::string, std::int32_t> All() const override { return values_; }

  private:
    std::map<std::string, std::int32_t> values_;
};

}  // namespace hexmire
