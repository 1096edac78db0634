#include "data/SaveProgressManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/Log.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A 32-bit decimal integer with optional sign and surrounding white space, nothing else.
std::optional<std::int32_t> ParseIntText(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    bool negative = false;
    if (a < b && (s[a] == '+' || s[a] == '-')) {
        negative = s[a] == '-';
        ++a;
    }
    if (a == b) return std::nullopt;
    std::int64_t magnitude = 0;
    for (std::size_t k = a; k < b; ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (s[k] - '0');
        if (magnitude > kIntMax + 1) return std::nullopt;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < kIntMin || v > kIntMax) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// The integer a value's text form stands for. Numbers count by their value (12 and 12.0
// alike, 12.5 not), strings by their text; true, false, arrays and objects never do.
std::optional<std::int32_t> ParseInt(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer: {
            const auto v = value.get<std::int64_t>();
            if (v < kIntMin || v > kIntMax) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        case Json::value_t::number_unsigned: {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(kIntMax)) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        case Json::value_t::number_float: {
            const auto v = value.get<double>();
            if (!std::isfinite(v) || std::floor(v) != v) return std::nullopt;
            if (v < static_cast<double>(kIntMin) || v > static_cast<double>(kIntMax)) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        case Json::value_t::string:
            return ParseIntText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

void SetIfInt(const Json& value, std::int32_t& target) {
    if (auto v = ParseInt(value)) target = *v;
}

// Reads a count that must lie in [0, max]; a value outside is bounded and reported.
void SetBounded(const Json& value, std::int32_t& target, std::int32_t max, const std::string& what,
                DecodeReport& report) {
    auto v = ParseInt(value);
    if (!v) return;
    if (*v < 0 || *v > max) {
        report.problems.push_back(what + " " + std::to_string(*v) + " is out of range");
        target = *v < 0 ? 0 : max;
        return;
    }
    target = *v;
}

// Walks text[from, to) and calls `depthChanged(k, depth)` at every bracket outside a string,
// with the depth after it; the walk stops when that returns false.
template <class F>
void WalkBrackets(const std::string& text, std::size_t from, std::size_t to, F depthChanged) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t k = from; k < to; ++k) {
        const char c = text[k];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (!depthChanged(k, ++depth)) return;
        } else if (c == '}' || c == ']') {
            if (!depthChanged(k, --depth)) return;
        }
    }
}

// The longest usable part of a document cut short or damaged at byte `bad` (counted from 1):
// the text up to the end of the last record of the root object that closed before it, with
// the root closed after it. Nothing when no record closed.
std::optional<std::string> WholeRecordsBefore(const std::string& text, std::size_t bad) {
    std::size_t k = 0;
    while (k < text.size() && IsBlank(text[k])) ++k;
    if (k >= text.size() || text[k] != '{') return std::nullopt;
    const std::size_t end = std::min(text.size(), bad > 0 ? bad - 1 : 0);
    std::size_t lastRecordEnd = std::string::npos;
    WalkBrackets(text, k, end, [&](std::size_t at, int depth) {
        if (depth == 1 && text[at] != '{') lastRecordEnd = at;  // a record of the root closed
        return depth > 0;
    });
    if (lastRecordEnd == std::string::npos) return std::nullopt;
    return text.substr(0, lastRecordEnd + 1) + "}";
}

// Whether the text nests deeper than `limit` anywhere (strings skipped), in one pass.
bool NestsDeeperThan(const std::string& text, int limit) {
    bool deeper = false;
    WalkBrackets(text, 0, text.size(), [&](std::size_t, int depth) {
        deeper = depth > limit;
        return !deeper;
    });
    return deeper;
}

}  // namespace

std::string SaveProgressManager::SavePath() {
    return Platform::Data().PathOf(kSaveFile);
}

bool SaveProgressManager::Save(bool last) {
    // A save is a save point: the preferences the game changed go to the disk with it, and
    // first. The saved games are read as the preferences say (a tutorial progress of 0 reads
    // the tutorial instead, and the next save writes it over them all), so the file of
    // saved games must never be newer than the preferences, whenever a kill lands.
    if (IPreferences* prefs = Platform::Get().prefs) prefs->Flush();
    // The flush waited for the background writer too: nothing older lands after this.
    if (BackgroundWriter* writer = Platform::Get().writer) writer->WaitIdle();
    CollectBackground();
    const bool ok = Write(EncodeText(), last);
    // A failed write stays pending: Tick tries it again.
    changed_ = !ok;
    return ok;
}

void SaveProgressManager::Tick(double now) {
    CollectBackground();
    if (!changed_ || keepFile_ || now - lastHanded_ < kSaveEverySeconds) return;
    changed_ = false;
    lastHanded_ = now;
    // The preferences go first, so the saved games are never newer than the coins and the
    // tutorial's progress they go with.
    if (IPreferences* prefs = Platform::Get().prefs) prefs->HandOver();
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer || !Platform::Data().Owned()) {
        // A folder without a writer (in memory, the browser's storage) takes it at once; so
        // does one that is no longer this game's, which takes itself again or refuses.
        if (!Platform::Data().WriteText(kSaveFile, EncodeText())) changed_ = true;
        return;
    }
    inFlight_ = ++ticket_;
    writer->Hand(SavePath(), EncodeText(), inFlight_);
}

double SaveProgressManager::NextSaveTime() const {
    if (!changed_ || keepFile_) return -1;
    return lastHanded_ + kSaveEverySeconds;
}

void SaveProgressManager::CollectBackground() {
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer || inFlight_ == 0) return;
    const auto outcome = writer->Take(SavePath());
    if (!outcome) return;
    if (outcome->ok) {
        backgroundFailureReported_ = false;
    } else {
        // Nothing newer is on its way: the change stays pending for the next window.
        if (outcome->ticket == ticket_) changed_ = true;
        if (!backgroundFailureReported_)
            Log::Warning("cannot write the saved games to " + SavePath() + " (" + outcome->error +
                         "); the game goes on, and they are tried again in " +
                         std::to_string(static_cast<int>(kSaveEverySeconds)) +
                         " s and at the next save point");
        backgroundFailureReported_ = true;
    }
    if (outcome->ticket == inFlight_) inFlight_ = 0;
}

std::string SaveProgressManager::EncodeText() const {
    // Written straight to text, in the very bytes of a compact JSON dump with the members in
    // this order: no document is built, and the text is allocated once.
    std::size_t size = 2;
    for (const auto& [key, p] : table_)
        size += 96 + key.size() + 32 * p.cells.size() + 12 * p.nextCells.size() + p.unknownMembers.size();
    std::string out;
    out.reserve(size);
    const auto number = [&out](std::int32_t v) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out.append(buf, end);
    };
    // What is written must read back unchanged: counts go out within the bounds they are
    // read with.
    const auto bounded = [&number](std::int32_t v, std::int32_t max) { number(std::clamp(v, 0, max)); };
    out += '{';
    bool firstRecord = true;
    const auto record = [&](const std::string& quotedKey, const SaveProgress& p) {
        if (!firstRecord) out += ',';
        firstRecord = false;
        out += quotedKey;
        out += ":{\"score\":";
        bounded(p.score, kMaxScore);
        out += ",\"topScore\":";
        bounded(p.topScore, kMaxScore);
        out += ",\"undo\":";
        bounded(p.undoLevel, kMaxBonusLevel);
        out += ",\"hummer\":";
        bounded(p.hummerLevel, kMaxBonusLevel);
        out += ",\"cells\":[";
        for (std::size_t k = 0; k < p.cells.size(); ++k) {
            const CellProperties& c = p.cells[k];
            out += k == 0 ? "{\"i\":" : ",{\"i\":";
            number(c.i);
            out += ",\"j\":";
            number(c.j);
            out += ",\"v\":";
            number(c.value);
            out += '}';
        }
        out += "],\"next\":[";
        for (std::size_t k = 0; k < p.nextCells.size(); ++k) {
            if (k > 0) out += ',';
            number(p.nextCells[k]);
        }
        out += ']';
        if (!p.unknownMembers.empty()) {
            out += ',';
            out += p.unknownMembers;
        }
        out += '}';
    };
    for (std::string_view key : kModeKeys) {
        auto it = table_.find(std::string(key));
        if (it == table_.end()) continue;
        // The mode keys are plain names: nothing in them needs escaping.
        record("\"" + std::string(key) + "\"", it->second);
    }
    // Modes this build does not know (a newer build's, or made by hand) go back too, after ours.
    for (const auto& [key, p] : table_) {
        if (IsModeKey(key)) continue;
        record(Json(key).dump(-1, ' ', false, Json::error_handler_t::replace), p);
    }
    out += '}';
    return out;
}

bool SaveProgressManager::IsModeKey(std::string_view key) {
    return std::find(kModeKeys.begin(), kModeKeys.end(), key) != kModeKeys.end();
}

bool SaveProgressManager::Write(const std::string& text, bool last) {
    if (keepFile_) {
        // The damaged file could not be moved aside: writing would destroy what it holds.
        if (!keepFileReported_)
            Log::Warning("the saved games are not written while the damaged " + SavePath() +
                         " cannot be moved aside; progress stays in memory only");
        keepFileReported_ = true;
        return false;
    }
    // The data folder replaces the file atomically: a failed or interrupted write leaves
    // the previous save whole, so the old file is not deleted first.
    if (Platform::Data().WriteText(kSaveFile, text)) {
        writeFailureReported_ = false;
        return true;
    }
    // Said once a failure episode (the folder names the cause), and always at the end.
    if (writeFailureReported_ && !last) return false;
    writeFailureReported_ = true;
    Log::Warning(
        "could not write the saved game to " + SavePath() + "; " +
        (last ? std::string("the game ends without it, so the play since the last save that reached the "
                            "disk is lost")
              : "progress stays in memory only and is tried again in " +
                    std::to_string(static_cast<int>(kSaveEverySeconds)) + " s"));
    return false;
}

bool SaveProgressManager::SaveTutorial(const std::string& tutorial, const std::string& name) {
    IDataFolder& folder = Platform::Data();
    // Every start copies the same text: a file that holds it already is left as it is, which
    // spares the start the syncs of a replace.
    if (const auto size = folder.Size(name); size && *size == tutorial.size())
        if (const auto current = folder.ReadText(name); current && *current == tutorial) return true;
    if (folder.WriteText(name, tutorial)) return true;
    Log::Warning("could not write " + Platform::Data().PathOf(name));
    return false;
}

std::optional<std::string> SaveProgressManager::Read(const std::string& pathToRead) {
    return Platform::Data().ReadText(pathToRead);
}

DecodeReport SaveProgressManager::Decode(const std::string& name) {
    IDataFolder& folder = Platform::Data();
    if (!folder.Exists(name)) {
        // A folder, a fifo, a device or a dangling link under the name: nothing can be read,
        // and the player is told rather than finding every game gone without a word.
        if (folder.Present(name))
            Log::Warning(
                folder.PathOf(name) + " is not a plain file, so no saved game can be read from it; " +
                "it is left as it is, every mode starts anew, and saving there fails until it is removed");
        return {};
    }
    DecodeReport report;
    const auto size = folder.Size(name);
    if (size && *size > kMaxFileSize) {
        report.problems.push_back("it is " + std::to_string(*size / (1u << 20)) +
                                  " MB, more than a saved game can be");
    } else if (const std::optional<std::string> text = Read(name); !text) {
        report.problems.push_back("it cannot be read");
    } else {
        report = DecodeText(*text);
    }
    if (report.Whole()) return report;
    std::string what = report.problems.front();
    if (report.problems.size() > 1) what += ", and " + std::to_string(report.problems.size() - 1) + " more";
    if (name != kSaveFile) {
        Log::Warning(folder.PathOf(name) + " is damaged (" + what + "); what could be read is used");
        return report;
    }
    // Kept aside before anything can write the saved game again.
    const auto aside = folder.KeepAside(name);
    if (!aside) keepFile_ = true;
    // What could be read goes back at once: a kill before the next save must not leave the
    // next start with no saved games at all (it does not read the file kept aside).
    const bool writtenBack = aside && !table_.empty() && folder.WriteText(kSaveFile, EncodeText());
    Log::Warning("the saved games in " + folder.PathOf(name) + " are damaged (" + what + "); " +
                 (aside ? "the file is kept as " + folder.PathOf(*aside)
                        : std::string("the file cannot be moved aside, so it is not written over this run")) +
                 "; " + std::to_string(table_.size()) + " saved games could be read from it" +
                 (writtenBack ? " and are written back" : ""));
    return report;
}

namespace {
bool SameGame(const SaveProgress& a, const SaveProgress& b) {
    return a.cells == b.cells && a.nextCells == b.nextCells && a.score == b.score &&
           a.topScore == b.topScore && a.undoLevel == b.undoLevel && a.hummerLevel == b.hummerLevel &&
           a.unknownMembers == b.unknownMembers;
}
bool Empty(const SaveProgress& p) {
    return p.cells.empty() && p.nextCells.empty() && p.score == 0 && p.topScore == 0 &&
           p.unknownMembers.empty();
}
}  // namespace

SaveProgressManager::Holding SaveProgressManager::Inspect(const std::string& name,
                                                          const std::string& tutorialText) const {
    IDataFolder& folder = Platform::Data();
    if (!folder.Exists(name)) return Holding::Nothing;
    const auto size = folder.Size(name);
    std::optional<std::string> text;
    if (!size || *size <= kMaxFileSize) text = folder.ReadText(name);
    if (!text) return Holding::Unreadable;
    GameProperties found, tutorial;
    SaveProgressManager reader(found), tutorialReader(tutorial);
    reader.cellValues_ = tutorialReader.cellValues_ = cellValues_;
    bool whole = false;
    try {
        whole = reader.DecodeText(*text).Whole();
        (void)tutorialReader.DecodeText(tutorialText);
    } catch (const DuplicateModeKeyError&) {
        return Holding::Unreadable;
    }
    for (const auto& [key, record] : found) {
        if (Empty(record)) continue;
        const auto same = tutorial.find(key);
        if (same == tutorial.end() || !SameGame(record, same->second)) return Holding::PlayersGames;
    }
    if (!whole) return Holding::Unreadable;
    return found.empty() ? Holding::Nothing : Holding::TutorialOnly;
}

DecodeReport SaveProgressManager::DecodeText(const std::string& text) {
    DecodeReport report;
    // Values nested deeper than a saved game ever is are left out while parsing: copying a
    // deep tree (as a growing record table does) would recurse once per level.
    bool tooDeep = false;
    const Json::parser_callback_t shallow = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    };
    // The callback parse that leaves deep values out rescans an array after each object in
    // it (quadratic in the cells of a record), so only a text that needs it gets it.
    const bool deep = NestsDeeperThan(text, kMaxDepth);
    Json root;
    try {
        root = deep ? Json::parse(text, shallow) : Json::parse(text);
    } catch (const Json::parse_error& e) {
        report.problems.push_back(text.empty()
                                      ? std::string("it is empty")
                                      : "it is cut short or damaged at byte " + std::to_string(e.byte));
        if (auto whole = WholeRecordsBefore(text, e.byte))
            root = deep ? Json::parse(*whole, shallow, false) : Json::parse(*whole, nullptr, false);
        if (tooDeep)
            report.problems.push_back("it nests deeper than " + std::to_string(kMaxDepth) + " levels");
        if (root.is_discarded() || !root.is_object()) return report;
    } catch (const Json::exception& e) {
        report.problems.push_back(std::string("it is not a readable document: ") + e.what());
        return report;
    }
    if (tooDeep && report.Whole())
        report.problems.push_back("it nests deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!root.is_object()) {
        report.problems.push_back("its root is not an object");
        return report;
    }
    for (const auto& [key, value] : root.items()) {
        if (table_.count(key) > 0)
            throw DuplicateModeKeyError("saved game: the mode \"" + key + "\" is loaded twice");
        if (!value.is_object()) {
            report.problems.push_back("the record of \"" + key + "\" is not an object");
            continue;
        }
        ParseField(value, table_[key], report);
    }
    return report;
}

bool SaveProgressManager::KnownValue(std::int32_t v) const {
    if (cellValues_.empty()) return true;
    return std::find(cellValues_.begin(), cellValues_.end(), v) != cellValues_.end();
}

void SaveProgressManager::ParseField(const Json& field, SaveProgress& thisGame, DecodeReport& report) {
    for (const auto& [name, value] : field.items()) {
        if (value.is_null()) {
            report.problems.push_back("\"" + name + "\" is null");
            continue;
        }
        if (name == "score") {
            SetBounded(value, thisGame.score, kMaxScore, "the score", report);
        } else if (name == "topScore") {
            SetBounded(value, thisGame.topScore, kMaxScore, "the best score", report);
        } else if (name == "undo") {
            SetBounded(value, thisGame.undoLevel, kMaxBonusLevel, "the undo level", report);
        } else if (name == "hummer") {
            SetBounded(value, thisGame.hummerLevel, kMaxBonusLevel, "the hammer level", report);
        } else if (name == "cells") {
            if (!value.is_array()) {
                report.problems.push_back("\"cells\" is not an array");
                continue;
            }
            thisGame.cells = ParseCell(value, report);
        } else if (name == "next") {
            if (!value.is_array()) {
                report.problems.push_back("\"next\" is not an array");
                continue;
            }
            thisGame.nextCells = ParseNextCells(value, report);
        } else {
            KeepUnknown(name, value, thisGame, report);
        }
    }
}

void SaveProgressManager::KeepUnknown(const std::string& name, const Json& value, SaveProgress& thisGame,
                                      DecodeReport& report) {
    // Kept as the text it came in, as long as that text reads back to the same value (a
    // number too large for a double would come back as null).
    const auto text = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string member = text(Json(name)) + ":" + text(value);
    const Json back = Json::parse(member.substr(member.find(':') + 1), nullptr, false);
    if (back.is_discarded() || back != value) {
        report.problems.push_back("the member \"" + name.substr(0, 40) + "\" cannot be kept as it is");
        return;
    }
    if (!thisGame.unknownMembers.empty()) thisGame.unknownMembers += ',';
    thisGame.unknownMembers += member;
}

std::vector<CellProperties> SaveProgressManager::ParseCell(const Json& cells, DecodeReport& report) {
    std::vector<CellProperties> out;
    out.reserve(std::min<std::size_t>(cells.size(), kMaxPlaces));
    // A record never holds more cells than the largest board has places, nor two on one
    // place: neither came from a save of ours, and each extra one cost the start a warning.
    std::unordered_set<std::uint64_t> taken;
    std::size_t dropped = 0;
    for (const Json& element : cells) {
        if (!element.is_object()) {
            report.problems.push_back("a cell is not an object");
            continue;
        }
        CellProperties cell;
        bool usable = true;
        for (const auto& [name, value] : element.items()) {
            if (value.is_null()) {
                report.problems.push_back("a cell's \"" + name + "\" is null");
                usable = false;
                break;
            }
            if (name == "i") {
                SetIfInt(value, cell.i);
            } else if (name == "j") {
                SetIfInt(value, cell.j);
            } else if (name == "v") {
                SetIfInt(value, cell.value);
            }
        }
        if (usable && !KnownValue(cell.value)) {
            report.problems.push_back("a cell's value " + std::to_string(cell.value) +
                                      " is not a cell value");
            usable = false;
        }
        if (!usable) continue;
        const std::uint64_t place = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.i)) << 32) |
                                    static_cast<std::uint32_t>(cell.j);
        if (out.size() >= kMaxPlaces || !taken.insert(place).second) {
            ++dropped;
            continue;
        }
        out.push_back(cell);
    }
    if (dropped > 0)
        report.problems.push_back(std::to_string(dropped) + " cells repeat a place or are more than " +
                                  std::to_string(kMaxPlaces) + " (the largest board); they are left out");
    return out;
}

std::vector<std::int32_t> SaveProgressManager::ParseNextCells(const Json& next, DecodeReport& report) {
    std::vector<std::int32_t> out;
    out.reserve(std::min<std::size_t>(next.size(), 1024));
    for (const Json& element : next) {
        if (element.is_null()) {
            report.problems.push_back("a next cell is null");
            continue;
        }
        auto v = ParseInt(element);
        if (!v) continue;
        if (!KnownValue(*v)) {
            report.problems.push_back("a next cell's value " + std::to_string(*v) + " is not a cell value");
            continue;
        }
        out.push_back(*v);
    }
    return out;
}

}  // namespace hexmire
