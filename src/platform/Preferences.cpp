#include "platform/Preferences.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"

namespace hexmire {

JsonPreferences::JsonPreferences(IDataFolder& folder, BackgroundWriter* writer) : folder_(folder) {
    // Only files on disk are worth a thread: a folder in memory takes its writes at once.
    onDisk_ = dynamic_cast<FileDataFolder*>(&folder) != nullptr;
#ifdef __EMSCRIPTEN__
    // The browser build has one thread: there every folder takes its writes at once.
    onDisk_ = false;
#endif
    Load();
    if (!onDisk_) return;
    path_ = folder_.PathOf(kFileName);
    // Started now, not in the frame of the first change: starting a thread takes a while.
    if (!writer) {
        ownWriter_ = std::make_unique<BackgroundWriter>();
        writer = ownWriter_.get();
    }
    writer_ = writer;
}

JsonPreferences::~JsonPreferences() = default;

namespace {

// The keys of the game's own values; unknown keys are kept only up to a few.
const std::set<std::string, std::less<>> kKnownKeys{
    "coins",           "isBestSrore",    "tutorialProgress",       "undoBonusLevel", "hummerBonusLevel",
    "continueCounter", "bonusTipShowed", "bonusTipShowAfterUse",   "SfxOn",          "MusicOn",
    "Policy",          "Rated",          "lastGamesUpdateVersion", "CountGame"};

std::optional<std::int32_t> AsInt32(const nlohmann::json& value) {
    // Unsigned values above the signed range would wrap when read as signed.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

bool IPreferences::ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 256) return false;
    for (std::size_t k = 0; k < key.size();) {
        const auto c = static_cast<unsigned char>(key[k]);
        if (c < 0x20 || c == 0x7F) return false;
        int extra = 0;
        std::uint32_t code = c;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (k + static_cast<std::size_t>(extra) >= key.size() && extra > 0) return false;
        for (int e = 1; e <= extra; ++e) {
            const auto d = static_cast<unsigned char>(key[k + static_cast<std::size_t>(e)]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr std::uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        k += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

void JsonPreferences::Load() {
    if (!folder_.Exists(kFileName)) {
        // A first run, or a file that was deleted: nothing to read. A name taken by something
        // that is no file cannot be read either, and the player hears of it.
        if (folder_.Present(kFileName))
            Log::Warning(folder_.PathOf(kFileName) +
                         " is not a plain file, so the preferences cannot be read from it; it is left as it "
                         "is, the game starts with defaults, and saving them fails until it is removed");
        return;
    }
    std::string problem;
    std::map<std::string, std::int32_t> loaded;
    bool document = false;
    const auto size = folder_.Size(kFileName);
    if (size && *size > kMaxFileSize) {
        problem = "it is " + std::to_string(*size / 1024) + " kB, more than a preferences file can be";
    } else if (auto text = folder_.ReadText(kFileName); !text) {
        problem = "it cannot be read";
    } else {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            problem = "it is not well-formed JSON";
        } else if (!doc.is_object()) {
            problem = "its root is not an object";
        } else {
            document = true;
            std::size_t unknown = 0, dropped = 0;
            std::vector<std::string> outOfRange;
            for (auto& [key, value] : doc.items()) {
                const bool known = kKnownKeys.count(key) > 0;
                if (!known && unknown >= kMaxUnknownKeys) {
                    ++dropped;
                    continue;
                }
                const auto v = AsInt32(value);
                if (!v) {
                    badKeys_.insert(key);
                    continue;
                }
                if (!known) ++unknown;
                // The game's own values are counts and switches: bounded, so that the sums and
                // prices made from them stay in range.
                if (known && (*v < 0 || *v > JsonPreferences::kMaxValue)) {
                    outOfRange.push_back(key);
                    badKeys_.insert(key);  // the value read is not the one stored
                    loaded[key] = *v < 0 ? 0 : JsonPreferences::kMaxValue;
                    continue;
                }
                loaded[key] = *v;
            }
            if (badKeys_.size() > outOfRange.size()) {
                std::string names;
                std::size_t shown = 0;
                for (const std::string& key : badKeys_) {
                    if (std::find(outOfRange.begin(), outOfRange.end(), key) != outOfRange.end()) continue;
                    if (++shown > 5) break;
                    names += (names.empty() ? "\"" : ", \"") + key.substr(0, 40) + "\"";
                }
                const std::size_t bad = badKeys_.size() - outOfRange.size();
                if (bad > 5) names += " and " + std::to_string(bad - 5) + " more";
                problem = "not a 32-bit integer: " + names;
            }
            if (!outOfRange.empty()) {
                if (!problem.empty()) problem += "; ";
                problem +=
                    "out of range, bounded: \"" + outOfRange.front() + "\"" +
                    (outOfRange.size() > 1 ? " and " + std::to_string(outOfRange.size() - 1) + " more" : "");
            }
            if (dropped > 0) {
                if (!problem.empty()) problem += "; ";
                problem += std::to_string(dropped) + " unknown keys beyond the first " +
                           std::to_string(kMaxUnknownKeys) + " are dropped";
            }
        }
    }
    values_ = std::move(loaded);
    readWhole_ = document;
    if (problem.empty()) return;
    const auto aside = folder_.KeepAside(kFileName);
    // What was read goes back at once, as a whole file: a kill before the next write must not
    // leave the next start without the values that could be read (it never reads the copy).
    bool writtenBack = false;
    if (!values_.empty()) {
        Changed();
        Flush();
        writtenBack = !dirty_;
    }
    std::string kept;
    if (aside)
        kept = "kept aside as " + folder_.PathOf(*aside) + "; ";
    else
        kept = "no copy could be kept (" + std::string(kFileName) +
               ".bad to .bad.99 are taken, or the folder refuses the rename), so " +
               (writtenBack ? "it is replaced now" : "the next write replaces it") + "; ";
    Log::Warning("preferences file " + folder_.PathOf(kFileName) + " is damaged (" + problem + "); " + kept +
                 (values_.empty() ? std::string("starting with defaults")
                                  : std::string("the values that could be read are kept") +
                                        (writtenBack ? " and written back" : "") +
                                        ", the others start from their defaults"));
}

std::int32_t JsonPreferences::GetInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void JsonPreferences::SetInt(const std::string& key, std::int32_t value) {
    if (!ValidKey(key)) {
        // The file could not hold it (and writing it would fail every time after).
        Log::Warning("preference key refused: not 1 to 256 bytes of valid UTF-8 text");
        return;
    }
    // The game's own values are stored within the bounds they are read with, so that what is
    // written reads back unchanged (a start count past the bound was called damage at the next
    // start).
    if (kKnownKeys.count(key) > 0) value = std::clamp(value, 0, kMaxValue);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Changed();
}

void JsonPreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    Changed();
}

void JsonPreferences::Changed() {
    ++changes_;
    dirty_ = true;
    waitForRetry_ = false;
}

std::string JsonPreferences::Encode(const std::map<std::string, std::int32_t>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values) doc[k] = v;
    return doc.dump(1) + "\n";
}

void JsonPreferences::Collect() {
    if (!writer_) return;
    const auto outcome = writer_->Take(path_);
    if (!outcome) return;
    const std::uint64_t generation = outcome->ticket;
    if (outcome->ok) {
        ++fileWrites_;
        written_ = std::max(written_, generation);
        waitForRetry_ = false;
        backgroundFailureReported_ = false;
    } else if (generation == handed_) {
        // The change stays pending: handed over again once the window has passed again.
        handed_ = written_;
        waitForRetry_ = true;
        if (!backgroundFailureReported_)
            Log::Warning("cannot write the preferences to " + path_ + " (" + outcome->error +
                         "); the changes stay in memory and are tried again in " +
                         std::to_string(static_cast<int>(kCoalesceSeconds)) + " s and at the next save");
        backgroundFailureReported_ = true;
    }
    dirty_ = changes_ != written_;
}

void JsonPreferences::WaitForWriter() {
    if (!writer_) return;
    writer_->WaitIdle();
    Collect();
}

void JsonPreferences::FlushSoon(double now) {
    if (!onDisk_) {
        Flush();
        return;
    }
    Collect();
    if (changes_ == handed_) {
        pendingSince_ = -1;
        return;
    }
    if (pendingSince_ < 0) pendingSince_ = now;
    if (now - pendingSince_ < kCoalesceSeconds) return;
    pendingSince_ = -1;
    HandOver();
}

void JsonPreferences::HandOver() {
    // A folder that is no longer this game's is written through itself: it is taken again,
    // or refused and said.
    if (!writer_ || !folder_.Owned()) {
        Flush();
        return;
    }
    Collect();
    if (changes_ == handed_) return;
    writer_->Hand(path_, Encode(values_), changes_);
    handed_ = changes_;
    pendingSince_ = -1;
}

void JsonPreferences::Flush() {
    // What the background writer has in hand goes first, so that no older file lands later.
    WaitForWriter();
    if (!dirty_) return;
    // After a failure: no retry every frame while the folder still refuses writes.
    if (waitForRetry_ && !folder_.Writable()) return;
    if (folder_.WriteText(kFileName, Encode(values_))) {
        ++fileWrites_;
        written_ = handed_ = changes_;
        pendingSince_ = -1;
        dirty_ = false;
        waitForRetry_ = false;
    } else {
        // The change stays pending: a full disk must not drop it for good.
        waitForRetry_ = true;
    }
}

}  // namespace hexmire
