/*
 * Keeps named files as values in a key-value store, and supplies a store held in a map with a size
 * limit. Reads of a file meet in the folder's Get and writes in Write; both check the name, then
 * choose between memory_ and the store by looking in inMemory_. A refusal by the store is noticed
 * in those two places and put to the player through Tell, which drops repeats. Rename is built
 * from Get, Write and Delete.
 */
#include "web/store/StoredDataFolder.h"

#include <cctype>

#include "base/Log.h"

namespace hexmire {

namespace {

// NAME.bad, NAME.bad.2, ...: the names IDataFolder::KeepAside moves a damaged file to.
bool AsideNameOf(const std::string& from, const std::string& to) {
    // For "prefs.json", both "prefs.json.bad" and "prefs.json.bad.2" match, while
    // "prefs.json.bad.", "prefs.json.bad.x" and "prefs.json.badly" do not.
    const std::string stem = from + ".bad";
    if (to.compare(0, stem.size(), stem) != 0) return false;
    if (to.size() == stem.size()) return true;
    if (to[stem.size()] != '.' || to.size() == stem.size() + 1) return false;
    for (std::size_t k = stem.size() + 1; k < to.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(to[k]))) return false;
    return true;
}

}  // namespace

std::optional<std::string> MemoryKeyValueStore::Get(const std::string& key) const {
    // `off` is not consulted here, so stored values stay readable while changes are refused.
    if (unreadable) return std::nullopt;
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::Set(const std::string& key, const std::string& value) {
    if (off) return false;
    // The key's old value is left out of the sum because the new one replaces it.
    std::size_t used = 0;
    for (const auto& [k, v] : values)
        if (k != key) used += k.size() + v.size();
    // The first test keeps the unsigned subtraction from wrapping. With capacity 10, a 1-byte key
    // and a 4-byte value leave 5: other entries using 5 bytes fit, 6 do not.
    if (key.size() + value.size() > capacity || used > capacity - key.size() - value.size()) return false;
    values[key] = value;
    return true;
}

bool MemoryKeyValueStore::Remove(const std::string& key) {
    if (off) return false;
    return values.erase(key) > 0;
}

StoredDataFolder::StoredDataFolder(std::unique_ptr<IKeyValueStore> store, std::string where,
                                   std::function<void(const std::string&)> onFailure)
    : store_(std::move(store)), where_(std::move(where)), onFailure_(std::move(onFailure)) {}

void StoredDataFolder::KeepInMemory(const std::string& name) {
    if (!ValidName(name)) return;
    inMemory_.insert(name);
    // The stored copy is dropped, not carried into memory_, so the name reads as missing until it
    // is written again.
    if (store_->Get(KeyOf(name))) store_->Remove(KeyOf(name));
}

std::string StoredDataFolder::DamageSentence(const std::string& name) {
    if (name == "prefs.json")
        return "Your coins and settings in this browser were damaged: what could be read is kept, "
               "the rest starts again from the beginning.";
    if (name == "jsonData.txt")
        return "Your saved games in this browser were damaged: the games that could be read are kept, "
               "the others start anew.";
    return {};
}

void StoredDataFolder::Tell(const std::string& sentence) const {
    // Repeats are recognised by their text, so a second damaged copy of the same file is not
    // announced again.
    if (sentence.empty() || !told_.insert(sentence).second) return;
    if (onFailure_) onFailure_(sentence);
}

std::optional<std::string> StoredDataFolder::Get(const std::string& name) const {
    if (!ValidName(name)) return std::nullopt;
    if (inMemory_.count(name)) {
        auto it = memory_.find(name);
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> value = store_->Get(KeyOf(name));
    // The flag is set on a const read, hence mutable; ReportFailure also looks at it to avoid a
    // second message.
    if (!value && store_->Unreadable() && !unreadableReported_) {
        unreadableReported_ = true;
        Log::Warning("cannot read " + where_ +
                     " (the browser refuses it); the game starts anew and saves nothing");
        Tell(
            "This browser keeps Hexmire from its storage: nothing saved can be loaded, "
            "and nothing is kept when you leave the page.");
    }
    return value;
}

bool StoredDataFolder::Exists(const std::string& name) const {
    return Get(name).has_value();
}

std::optional<std::string> StoredDataFolder::ReadText(const std::string& name) const {
    return Get(name);
}

std::optional<std::uintmax_t> StoredDataFolder::Size(const std::string& name) const {
    const std::optional<std::string> value = ReadText(name);
    if (!value) return std::nullopt;
    return value->size();
}

void StoredDataFolder::ReportFailure() {
    // Set before the early return, so Writable() turns false at every refusal, even after the
    // single report.
    writable_ = false;
    if (reported_) return;
    reported_ = true;
    Log::Warning("cannot write to " + where_ + " (storage is off or full); the game goes on without saving");
    // A store that cannot even be read has said all of this already.
    if (!unreadableReported_)
        Tell(
            "Your progress cannot be saved: this browser's storage is off or full. "
            "The game runs, but nothing is kept when you leave the page.");
}

bool StoredDataFolder::Write(const std::string& name, const std::string& value) {
    if (!ValidName(name)) {
        Log::Warning("refused to write '" + name + "': not a plain file name");
        return false;
    }
    if (inMemory_.count(name)) {
        memory_[name] = value;
        return true;
    }
    if (!store_->Set(KeyOf(name), value)) {
        ReportFailure();
        return false;
    }
    // A later success makes the folder writable again, but reported_ stays set.
    writable_ = true;
    return true;
}

bool StoredDataFolder::WriteText(const std::string& name, const std::string& text) {
    return Write(name, text);
}

bool StoredDataFolder::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return Write(name, std::string(bytes.begin(), bytes.end()));
}

bool StoredDataFolder::Delete(const std::string& name) {
    if (!ValidName(name)) return false;
    if (inMemory_.count(name)) return memory_.erase(name) > 0;
    return store_->Remove(KeyOf(name));
}

bool StoredDataFolder::Rename(const std::string& from, const std::string& to) {
    if (!ValidName(from) || !ValidName(to)) return false;
    const std::optional<std::string> value = Get(from);
    if (!value) return false;
    // Without this return, the Delete below would remove the value just written.
    if (from == to) return true;
    // The target is replaced whole first; only then does the old name go.
    if (!Write(to, *value)) return false;
    Delete(from);
    if (AsideNameOf(from, to)) Tell(DamageSentence(from));
    return true;
}

}  // namespace hexmire
