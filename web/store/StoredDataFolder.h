#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/DataFolder.h"

namespace hexmire {

// Named strings, each value replaced whole or not at all (the browser's local storage).
class IKeyValueStore {
  public:
    virtual ~IKeyValueStore() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // False when the store refuses the value (storage off or full); the old value then stays.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Remove(const std::string& key) = 0;
    // True once a read was refused (a browser that keeps the page from its storage); such a
    // read looks like a missing value to Get.
    virtual bool Unreadable() const { return false; }
};

// A store in memory with a size limit, for tests; `off` refuses every change as a browser with
// storage switched off does.
class MemoryKeyValueStore : public IKeyValueStore {
  public:
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Remove(const std::string& key) override;
    bool Unreadable() const override { return unreadable; }

    std::map<std::string, std::string> values;
    std::size_t capacity = std::numeric_limits<std::size_t>::max();  // keys and values, in bytes
    bool off = false;
    bool unreadable = false;  // every read refused, as with the page's storage blocked
};

// The data folder over a key-value store: each file is one value under "hexmire/NAME", so every
// write is atomic (a refused write leaves the old file). What the player should know is said
// once each through `onFailure`, in a sentence for the player: the first refused write (the game
// goes on without saving), a store that refuses reads, and each file moved aside as damaged
// (the saved games' and the preferences' own readers do that, keeping what could be read).
// Files named by KeepInMemory live for this page only and never reach the store.
class StoredDataFolder : public IDataFolder {
  public:
    StoredDataFolder(std::unique_ptr<IKeyValueStore> store, std::string where,
                     std::function<void(const std::string&)> onFailure = {});

    std::string Path() const override { return where_; }
    bool Exists(const std::string& name) const override;
    std::optional<std::string> ReadText(const std::string& name) const override;
    std::optional<std::uintmax_t> Size(const std::string& name) const override;
    bool WriteText(const std::string& name, const std::string& text) override;
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    bool Delete(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Writable() const override { return writable_; }

    static std::string KeyOf(const std::string& name) { return "hexmire/" + name; }
    IKeyValueStore& Store() { return *store_; }

    // Keeps NAME in memory from now on (the share picture: large, and of no use after the
    // share); a copy an older page left in the store goes.
    void KeepInMemory(const std::string& name);

    // What the player is told when NAME is moved aside as damaged; empty for a file of no
    // concern to the player.
    static std::string DamageSentence(const std::string& name);

  private:
    bool Write(const std::string& name, const std::string& value);
    std::optional<std::string> Get(const std::string& name) const;
    void ReportFailure();
    void Tell(const std::string& sentence) const;

    std::unique_ptr<IKeyValueStore> store_;
    std::string where_;
    std::function<void(const std::string&)> onFailure_;
    std::map<std::string, std::string> memory_;
    std::set<std::string> inMemory_;
    mutable std::set<std::string> told_;
    bool writable_ = true;
    bool reported_ = false;
    mutable bool unreadableReported_ = false;
};

}  // namespace hexmire
