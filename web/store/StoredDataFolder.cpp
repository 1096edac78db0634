/*
 * Maps file operations onto single values in a key-value store, and gives an in-memory store with
 * a byte limit. Names are checked before the store is touched. Text, bytes and the copy made by a
 * rename all go through Write, which alone updates the writable state and triggers the failure
 * report.
 */
#include "web/store/StoredDataFolder.h"

#include "engine/Log.h"

namespace hexmire {

std::optional<std::string> MemoryKeyValueStore::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::Set(const std::string& key, const std::string& value) {
    if (off) return false;
    std::size_t used = 0;
    // The value being replaced is left out of the sum, since its space is freed by the write.
    for (const auto& [k, v] : values)
        if (k != key) used += k.size() + v.size();
    // The first test must come first: it keeps the unsigned subtraction in the second from
    // wrapping. With capacity 27, a 17-byte key and a 64-byte value, 81 > 27 refuses at once.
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

bool StoredDataFolder::Exists(const std::string& name) const {
    return ValidName(name) && store_->Get(KeyOf(name)).has_value();
}

std::optional<std::string> StoredDataFolder::ReadText(const std::string& name) const {
    if (!ValidName(name)) return std::nullopt;
    return store_->Get(KeyOf(name));
}

std::optional<std::uintmax_t> StoredDataFolder::Size(const std::string& name) const {
    const std::optional<std::string> value = ReadText(name);
    if (!value) return std::nullopt;
    return value->size();
}

void StoredDataFolder::ReportFailure() {
    // Set before the early return, so every refusal marks the folder unwritable, even when nothing
    // more is reported.
    writable_ = false;
    if (reported_) return;
    reported_ = true;
    Log::Warning("cannot write to " + where_ + " (storage is off or full); the game goes on without saving");
    if (onFailure_)
        onFailure_(
            "Your progress cannot be saved: this browser's storage is off or full. "
            "The game runs, but nothing is kept when you leave the page.");
}

bool StoredDataFolder::Write(const std::string& name, const std::string& value) {
    if (!ValidName(name)) {
        Log::Warning("refused to write '" + name + "': not a plain file name");
        return false;
    }
    if (!store_->Set(KeyOf(name), value)) {
        ReportFailure();
        return false;
    }
    // One accepted write restores the state, but reported_ stays set, so a later refusal is
    // silent.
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
    return store_->Remove(KeyOf(name));
}

bool StoredDataFolder::Rename(const std::string& from, const std::string& to) {
    if (!ValidName(from) || !ValidName(to)) return false;
    const std::optional<std::string> value = store_->Get(KeyOf(from));
    if (!value) return false;
    // Must precede the copy and removal, which would erase the file itself; a missing source has
    // already failed above.
    if (from == to) return true;
    // The target is replaced whole first; only then does the old name go.
    if (!Write(to, *value)) return false;
    // Until here both names hold the value, so the store needs room for two copies.
    store_->Remove(KeyOf(from));
    return true;
}

}  // namespace hexmire
