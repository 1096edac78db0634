#include "data/SaveProgressManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace hexmire {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

}  // namespace

std::string SaveProgressManager::SavePath() { return Platform::Data().PathOf(kSaveFile); }

bool SaveProgressManager::Save() { return Write(EncodeText()); }

std::string SaveProgressManager::EncodeText() const {
    // Written straight to text, in the very bytes of a compact JSON dump with the members in
    // this order: no document is built, and the text is allocated once.
    std::size_t size = 2;
    for (std::string_view key : kModeKeys) {
        auto it = table_.find(std::string(key));
        if (it != table_.end()) size += 96 + key.size() + 32 * it->second.cells.size() + 12 * it->second.nextCells.size();
    }
    std::string out;
    out.reserve(size);
    const auto number = [&out](std::int32_t v) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out.append(buf, end);
    };
    out += '{';
    bool firstRecord = true;
    for (std::string_view key : kModeKeys) {
        auto it = table_.find(std::string(key));
        if (it == table_.end()) continue;
        const SaveProgress& p = it->second;
        if (!firstRecord) out += ',';
        firstRecord = false;
        // The mode keys are plain names: nothing in them needs escaping.
        out += '"';
        out += key;
        out += "\":{\"score\":";
        number(p.score);
        out += ",\"topScore\":";
        number(p.topScore);
        out += ",\"undo\":";
        number(p.undoLevel);
        out += ",\"hummer\":";
        number(p.hummerLevel);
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
        out += "]}";
    }
    out += '}';
    return out;
}

bool SaveProgressManager::Write(const std::string& text) {
    // The data folder replaces the file atomically: a failed or interrupted write leaves
    // the previous save whole, so the old file is not deleted first.
    if (Platform::Data().WriteText(kSaveFile, text)) return true;
    Log::Warning("could not write the saved game to " + SavePath() + "; progress stays in memory only");
    return false;
}

bool SaveProgressManager::SaveTutorial(const std::string& tutorial, const std::string& name) {
    if (Platform::Data().WriteText(name, tutorial)) return true;
    Log::Warning("could not write " + Platform::Data().PathOf(name));
    return false;
}

std::optional<std::string> SaveProgressManager::Read(const std::string& pathToRead) {
    return Platform::Data().ReadText(pathToRead);
}

void SaveProgressManager::Decode(const std::string& name) {
    if (!Platform::Data().Exists(name)) return;
    const std::optional<std::string> text = Read(name);
    if (!text) {
        Log::Warning("could not read " + Platform::Data().PathOf(name) + "; nothing is loaded from it");
        return;
    }
    DecodeText(*text);
}

void SaveProgressManager::DecodeText(const std::string& text) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    for (const auto& [key, value] : root.items()) {
        if (table_.count(key) > 0) throw DuplicateModeKeyError("saved game: the mode \"" + key + "\" is loaded twice");
        SaveProgress& record = table_[key];
        if (!value.is_object()) throw SaveFormatError("saved game: the record of \"" + key + "\" is not an object");
        ParseField(value, record);
    }
}

void SaveProgressManager::ParseField(const Json& field, SaveProgress& thisGame) {
    for (const auto& [name, value] : field.items()) {
        if (value.is_null()) throw SaveFormatError("saved game: \"" + name + "\" is null");
        if (name == "score") {
            SetIfInt(value, thisGame.score);
        } else if (name == "topScore") {
            SetIfInt(value, thisGame.topScore);
        } else if (name == "undo") {
            SetIfInt(value, thisGame.undoLevel);
        } else if (name == "hummer") {
            SetIfInt(value, thisGame.hummerLevel);
        } else if (name == "cells") {
            if (!value.is_array()) throw SaveFormatError("saved game: \"cells\" is not an array");
            thisGame.cells = ParseCell(value);
        } else if (name == "next") {
            if (!value.is_array()) throw SaveFormatError("saved game: \"next\" is not an array");
            thisGame.nextCells = ParseNextCells(value);
        }
    }
}

std::vector<CellProperties> SaveProgressManager::ParseCell(const Json& cells) {
    std::vector<CellProperties> out;
    out.reserve(cells.size());
    for (const Json& element : cells) {
        if (!element.is_object()) throw SaveFormatError("saved game: a cell is not an object");
        CellProperties cell;
        for (const auto& [name, value] : element.items()) {
            if (value.is_null()) throw SaveFormatError("saved game: a cell's \"" + name + "\" is null");
            if (name == "i") {
                SetIfInt(value, cell.i);
            } else if (name == "j") {
                SetIfInt(value, cell.j);
            } else if (name == "v") {
                SetIfInt(value, cell.value);
            }
        }
        out.push_back(cell);
    }
    return out;
}

std::vector<std::int32_t> SaveProgressManager::ParseNextCells(const Json& next) {
    std::vector<std::int32_t> out;
    out.reserve(next.size());
    for (const Json& element : next) {
        if (element.is_null()) throw SaveFormatError("saved game: a next cell is null");
        if (auto v = ParseInt(element)) out.push_back(*v);
    }
    return out;
}

}  // namespace hexmire
