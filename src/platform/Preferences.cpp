#include "platform/Preferences.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/DataFolder.h"

namespace hexmire {

JsonPreferences::JsonPreferences(IDataFolder& folder) : folder_(folder) { Load(); }

void JsonPreferences::Load() {
    if (!folder_.Exists(kFileName)) return;
    auto text = folder_.ReadText(kFileName);
    std::string problem;
    std::map<std::string, std::int32_t> loaded;
    if (!text) {
        problem = "it cannot be read";
    } else {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            problem = "it is not well-formed JSON";
        } else if (!doc.is_object()) {
            problem = "its root is not an object";
        } else {
            for (auto& [key, value] : doc.items()) {
                // Unsigned values above the signed range would wrap when read as signed.
                const bool fits = value.is_number_unsigned()
                                      ? value.get<std::uint64_t>() <=
                                            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                      : value.is_number_integer() &&
                                            value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                            value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                if (!fits) {
                    problem = "the value of \"" + key + "\" is not a 32-bit integer";
                    break;
                }
                loaded[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    const std::string bad = std::string(kFileName) + ".bad";
    folder_.Delete(bad);
    const bool kept = folder_.Rename(kFileName, bad);
    Log::Warning("preferences file " + folder_.PathOf(kFileName) + " is corrupt (" + problem + "); " +
                 (kept ? "kept aside as " + folder_.PathOf(bad) + "; " : "") + "starting with defaults");
}

std::int32_t JsonPreferences::GetInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void JsonPreferences::SetInt(const std::string& key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

void JsonPreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void JsonPreferences::Flush() {
    if (!dirty_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    if (folder_.WriteText(kFileName, doc.dump(1) + "\n")) {
        ++fileWrites_;
        dirty_ = false;
    } else if (!folder_.Writable()) {
        // Nothing will get through; keep the values in memory and stop retrying every frame.
        dirty_ = false;
    }
}

}  // namespace hexmire
