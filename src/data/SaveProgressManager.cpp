#include "data/SaveProgressManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/Log.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {
namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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
        if (!IsDigit(s[k])) return std::nullopt;
        magnitude = magnitude * 10 + (s[k] - '0');
        if (magnitude > kIntMax + 1) return std::nullopt;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < kIntMin || v > kIntMax) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// The integer a JSON number token stands for, by its value: 12 and 12.0 alike, 12.5 not.
std::optional<std::int32_t> NumberValue(std::string_view token, bool plain) {
    if (plain) {
        const bool negative = token.front() == '-';
        std::int64_t magnitude = 0;
        for (std::size_t k = negative ? 1 : 0; k < token.size(); ++k) {
            magnitude = magnitude * 10 + (token[k] - '0');
            if (magnitude > kIntMax + 1) return std::nullopt;
        }
        const std::int64_t v = negative ? -magnitude : magnitude;
        if (v < kIntMin || v > kIntMax) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    const std::string copy(token);  // strtod wants the end marked
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v) || std::floor(v) != v) return std::nullopt;
    if (v < static_cast<double>(kIntMin) || v > static_cast<double>(kIntMax)) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::uint32_t HexDigits(const char* p) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = p[k];
        v = v * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

// Where the text stops being JSON (counted from 0).
struct Damage {
    std::size_t at;
};

// One pass over a saved game's text, reading what it uses as it goes and building nothing it
// does not keep: the records go straight into the table, other values are only read past
// (or, for members this build does not know, copied as their compact text). The whole text
// is checked as JSON all the same; Damage is thrown at the first byte that is not.
class SaveReader {
  public:
    SaveReader(std::string_view text, const std::vector<std::int32_t>& cellValues, DecodeReport& report)
        : begin_(text.data()),
          p_(text.data()),
          end_(text.data() + text.size()),
          values_(cellValues),
          report_(report) {}

    // Whether the text is one JSON value and nothing else; p at its first token.
    void WholeValue() {
        Value(0, nullptr);
        End();
    }
    void End() {
        Blank();
        // The JSON library ends a text at a NUL byte; so does this reader, to judge as it does.
        if (p_ != end_ && *p_ != '\0') Fail();
    }
    char Peek() {
        Blank();
        return p_ < end_ ? *p_ : '\0';
    }
    // The root object, its records into `table`. `current` names the record being read, for
    // the caller to take out again should the text break off inside it.
    void Root(GameProperties& table, std::vector<std::string>& added, const std::string*& current) {
        ++p_;
        if (Peek() == '}') {
            ++p_;
            return;
        }
        std::string key;
        for (;;) {
            if (Peek() != '"') Fail();
            bool escaped = false;
            const std::string_view raw = RawString(escaped);
            key.clear();
            if (escaped)
                Unescape(raw, key);
            else
                key.assign(raw);
            Expect(':');
            if (table.count(key) > 0) {
                // The same key twice in one file: the later one stands, as a JSON reader takes it.
                const auto again = std::find(added.begin(), added.end(), key);
                if (again == added.end())
                    throw DuplicateModeKeyError("saved game: the mode \"" + key + "\" is loaded twice");
                table.erase(key);
                added.erase(again);
            }
            if (Peek() == '{') {
                const auto it = table.try_emplace(key).first;
                added.push_back(key);
                current = &it->first;
                Record(it->second);
                current = nullptr;
            } else {
                Problem("the record of \"" + key + "\" is not an object");
                Value(1, nullptr);
            }
            if (Separator('}')) return;
        }
    }
    bool TooDeep() const { return tooDeep_; }
    std::size_t Offset() const { return static_cast<std::size_t>(p_ - begin_); }

  private:
    [[noreturn]] void Fail() { throw Damage{Offset()}; }
    void Blank() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    void Expect(char c) {
        if (Peek() != c) Fail();
        ++p_;
    }
    // After a member or an element: true at the container's end, false at a comma.
    bool Separator(char close) {
        const char c = Peek();
        if (c == ',') {
            ++p_;
            return false;
        }
        if (c != close) Fail();
        ++p_;
        return true;
    }
    void Problem(std::string what) { report_.problems.push_back(std::move(what)); }
    void Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            Fail();
        p_ += word.size();
    }

    // A string, p at its opening quote: what stands between the quotes, checked (escapes,
    // surrogate pairs, UTF-8, no control characters). `escaped` tells whether it needs Unescape.
    std::string_view RawString(bool& escaped) {
        ++p_;
        const char* from = p_;
        escaped = false;
        for (;;) {
            if (p_ >= end_) Fail();
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                const std::string_view raw(from, static_cast<std::size_t>(p_ - from));
                ++p_;
                return raw;
            }
            if (c == '\\') {
                escaped = true;
                Escape();
            } else if (c < 0x20) {
                Fail();
            } else if (c < 0x80) {
                ++p_;
            } else {
                MultiByte();
            }
        }
    }
    void Escape() {
        ++p_;
        if (p_ >= end_) Fail();
        switch (*p_) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                ++p_;
                return;
            case 'u':
                break;
            default:
                Fail();
        }
        ++p_;
        const std::uint32_t u = Hex();
        if (u >= 0xDC00 && u <= 0xDFFF) Fail();  // a low half without its high one
        if (u < 0xD800 || u > 0xDBFF) return;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') Fail();
        p_ += 2;
        const std::uint32_t low = Hex();
        if (low < 0xDC00 || low > 0xDFFF) Fail();
    }
    std::uint32_t Hex() {
        if (end_ - p_ < 4) Fail();
        for (int k = 0; k < 4; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(p_[k]))) Fail();
        const std::uint32_t v = HexDigits(p_);
        p_ += 4;
        return v;
    }
    // One UTF-8 sequence of two to four bytes, as the standard allows them (no overlong
    // forms, no surrogates, nothing past U+10FFFF).
    void MultiByte() {
        const auto c = static_cast<unsigned char>(*p_);
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            Fail();
        }
        ++p_;
        for (int k = 0; k < more; ++k) {
            if (p_ >= end_) Fail();
            const auto d = static_cast<unsigned char>(*p_);
            if (d < low || d > high) Fail();
            low = 0x80;
            high = 0xBF;
            ++p_;
        }
    }
    // The text a checked raw string stands for.
    static void Unescape(std::string_view raw, std::string& out) {
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '\\') {
                out += raw[k];
                continue;
            }
            const char e = raw[++k];
            switch (e) {
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = HexDigits(raw.data() + k + 1);
                    k += 4;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (HexDigits(raw.data() + k + 3) - 0xDC00);
                        k += 6;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:  // " \ /
                    out += e;
            }
        }
    }
    // A number, p at its first character. `plain`: an integer, with no fraction or exponent.
    std::string_view Number(bool& plain) {
        const char* from = p_;
        if (*p_ == '-') ++p_;
        if (p_ >= end_ || !IsDigit(*p_)) Fail();
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        plain = true;
        if (p_ < end_ && *p_ == '.') {
            plain = false;
            ++p_;
            if (p_ >= end_ || !IsDigit(*p_)) Fail();
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            plain = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ >= end_ || !IsDigit(*p_)) Fail();
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        const std::string_view token(from, static_cast<std::size_t>(p_ - from));
        // A number beyond the range of a double is no number a JSON reader takes.
        if ((!plain || token.size() > 300) &&
            !std::isfinite(std::strtod(std::string(token).c_str(), nullptr)))
            Fail();
        return token;
    }

    // Any value, inside `depth` containers, read without recursion; its compact text (the
    // tokens as they stand, nothing between them) goes to `out` when one is given. True when
    // it nests deeper than a saved game may.
    bool Value(int depth, std::string* out) {
        std::string& open = open_;  // the closing brackets still due, innermost last
        open.clear();
        bool deep = false;
        const auto emit = [out](std::string_view s) {
            if (out) out->append(s);
        };
        for (;;) {
            // A value starts here.
            const char c = Peek();
            if (c == '{' || c == '[') {
                open += c == '{' ? '}' : ']';
                if (depth + static_cast<int>(open.size()) > SaveProgressManager::kMaxDepth)
                    deep = tooDeep_ = true;
                emit(std::string_view(p_, 1));
                ++p_;
                const char d = Peek();
                if (d == open.back()) {
                    emit(std::string_view(p_, 1));
                    ++p_;
                    open.pop_back();
                } else {
                    if (open.back() == '}') Key(emit);
                    continue;
                }
            } else if (c == '"') {
                bool escaped = false;
                const char* from = p_;
                RawString(escaped);
                emit(std::string_view(from, static_cast<std::size_t>(p_ - from)));
            } else if (c == '-' || IsDigit(c)) {
                bool plain = false;
                emit(Number(plain));
            } else if (c == 't') {
                Literal("true");
                emit("true");
            } else if (c == 'f') {
                Literal("false");
                emit("false");
            } else if (c == 'n') {
                Literal("null");
                emit("null");
            } else {
                Fail();
            }
            // The value ended: close what ends with it, up to the next element or member.
            for (;;) {
                if (open.empty()) return deep;
                const char d = Peek();
                if (d == ',') {
                    emit(",");
                    ++p_;
                    if (open.back() == '}') Key(emit);
                    break;
                }
                if (d != open.back()) Fail();
                emit(std::string_view(p_, 1));
                ++p_;
                open.pop_back();
            }
        }
    }
    template <class Emit>
    void Key(const Emit& emit) {
        if (Peek() != '"') Fail();
        bool escaped = false;
        const char* from = p_;
        RawString(escaped);
        emit(std::string_view(from, static_cast<std::size_t>(p_ - from)));
        Expect(':');
        emit(":");
    }

    // A value the game reads an integer from: a number by its value, a string by its text;
    // anything else is read past and gives none. A null is told apart.
    std::optional<std::int32_t> Int(int depth, bool& null) {
        null = false;
        const char c = Peek();
        if (c == '-' || IsDigit(c)) {
            bool plain = false;
            const std::string_view token = Number(plain);
            return NumberValue(token, plain);
        }
        if (c == '"') {
            bool escaped = false;
            const std::string_view raw = RawString(escaped);
            if (!escaped) return ParseIntText(raw);
            text_.clear();
            Unescape(raw, text_);
            return ParseIntText(text_);
        }
        if (c == 'n') {
            Literal("null");
            null = true;
            return std::nullopt;
        }
        Value(depth, nullptr);
        return std::nullopt;
    }
    // A member's name, p at its quote: the text, in `buffer` when it had escapes.
    std::string_view Name(std::string& buffer) {
        if (Peek() != '"') Fail();
        bool escaped = false;
        const std::string_view raw = RawString(escaped);
        Expect(':');
        if (!escaped) return raw;
        buffer.clear();
        Unescape(raw, buffer);
        return buffer;
    }
    bool Known(std::int32_t v) const {
        return values_.empty() || std::find(values_.begin(), values_.end(), v) != values_.end();
    }
    // A count that must lie in [0, max]; a value outside is bounded and reported.
    void Bounded(std::int32_t& target, std::int32_t max, const char* what) {
        bool null = false;
        const auto v = Int(2, null);
        if (!v) return;
        if (*v < 0 || *v > max) {
            Problem(std::string(what) + " " + std::to_string(*v) + " is out of range");
            target = *v < 0 ? 0 : max;
            return;
        }
        target = *v;
    }

    // A mode record, p at its brace.
    void Record(SaveProgress& r) {
        ++p_;
        if (Peek() == '}') {
            ++p_;
            return;
        }
        std::string buffer;
        for (;;) {
            Blank();
            const char* nameFrom = p_;
            const std::string_view name = Name(buffer);
            const char* nameTo = p_;
            const char c = Peek();
            if (c == 'n') {
                Literal("null");
                Problem("\"" + std::string(name) + "\" is null");
            } else if (name == "score") {
                Bounded(r.score, SaveProgressManager::kMaxScore, "the score");
            } else if (name == "topScore") {
                Bounded(r.topScore, SaveProgressManager::kMaxScore, "the best score");
            } else if (name == "undo") {
                Bounded(r.undoLevel, SaveProgressManager::kMaxBonusLevel, "the undo level");
            } else if (name == "hummer") {
                Bounded(r.hummerLevel, SaveProgressManager::kMaxBonusLevel, "the hammer level");
            } else if (name == "cells" || name == "next") {
                const bool cells = name == "cells";
                if (c != '[') {
                    Problem(cells ? "\"cells\" is not an array" : "\"next\" is not an array");
                    Value(2, nullptr);
                } else if (cells) {
                    Cells(r.cells);
                } else {
                    Next(r.nextCells);
                }
            } else {
                Unknown(nameFrom, nameTo, r);
            }
            if (Separator('}')) return;
        }
    }
    // A member this build does not know, kept as its compact text: its name as it came, then
    // the value. One that nests too deep is left out.
    void Unknown(const char* nameFrom, const char* nameTo, SaveProgress& r) {
        member_.clear();
        // The name's quotes and text as they stand, and the colon (blanks before it dropped).
        const char* quoteEnd = nameTo - 1;
        while (*quoteEnd != '"') --quoteEnd;
        member_.append(nameFrom, static_cast<std::size_t>(quoteEnd + 1 - nameFrom));
        member_ += ':';
        if (Value(2, &member_)) return;
        if (!r.unknownMembers.empty()) r.unknownMembers += ',';
        r.unknownMembers += member_;
    }

    // The places a record's cells took, for the largest board at once and any other in a list.
    struct Places {
        std::array<bool, SaveProgressManager::kMaxPlaces> onBoard{};
        std::vector<std::uint64_t> elsewhere;
        bool Take(std::int32_t i, std::int32_t j) {
            if (i >= 0 && i < GameConfig::maxWidth && j >= 0 && j < GameConfig::maxHeight) {
                bool& taken = onBoard[static_cast<std::size_t>(i * GameConfig::maxHeight + j)];
                if (taken) return false;
                taken = true;
                return true;
            }
            const std::uint64_t place = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) |
                                        static_cast<std::uint32_t>(j);
            if (std::find(elsewhere.begin(), elsewhere.end(), place) != elsewhere.end()) return false;
            elsewhere.push_back(place);
            return true;
        }
    };

    void Cells(std::vector<CellProperties>& out) {
        out.clear();
        ++p_;
        if (Peek() == ']') {
            ++p_;
            return;
        }
        // A record never holds more cells than the largest board has places, nor two on one
        // place: neither came from a save of ours, and each extra one cost the start a warning.
        Places places;
        std::size_t dropped = 0;
        std::string buffer;
        for (;;) {
            if (Peek() != '{') {
                Problem("a cell is not an object");
                Value(3, nullptr);
            } else {
                CellProperties cell;
                if (Cell(cell, buffer)) {
                    if (out.size() >= SaveProgressManager::kMaxPlaces || !places.Take(cell.i, cell.j))
                        ++dropped;
                    else
                        out.push_back(cell);
                }
            }
            if (Separator(']')) break;
        }
        if (dropped > 0)
            Problem(std::to_string(dropped) + " cells repeat a place or are more than " +
                    std::to_string(SaveProgressManager::kMaxPlaces) +
                    " (the largest board); they are left out");
    }
    // One cell object, p at its brace; false when it cannot be used.
    bool Cell(CellProperties& cell, std::string& buffer) {
        ++p_;
        bool usable = true;
        if (Peek() == '}') {
            ++p_;
        } else {
            for (;;) {
                const std::string_view name = Name(buffer);
                std::int32_t* target = nullptr;
                if (name.size() == 1) {
                    if (name[0] == 'i') target = &cell.i;
                    if (name[0] == 'j') target = &cell.j;
                    if (name[0] == 'v') target = &cell.value;
                }
                if (!usable || !target) {
                    if (usable && Peek() == 'n') {
                        Problem("a cell's \"" + std::string(name) + "\" is null");
                        usable = false;
                    }
                    Value(4, nullptr);
                } else {
                    bool null = false;
                    if (const auto v = Int(4, null)) *target = *v;
                    if (null) {
                        Problem("a cell's \"" + std::string(name) + "\" is null");
                        usable = false;
                    }
                }
                if (Separator('}')) break;
            }
        }
        if (usable && !Known(cell.value)) {
            Problem("a cell's value " + std::to_string(cell.value) + " is not a cell value");
            usable = false;
        }
        return usable;
    }
    void Next(std::vector<std::int32_t>& out) {
        out.clear();
        ++p_;
        if (Peek() == ']') {
            ++p_;
            return;
        }
        for (;;) {
            bool null = false;
            const auto v = Int(3, null);
            if (null) {
                Problem("a next cell is null");
            } else if (v) {
                if (Known(*v))
                    out.push_back(*v);
                else
                    Problem("a next cell's value " + std::to_string(*v) + " is not a cell value");
            }
            if (Separator(']')) break;
        }
    }

    const char* const begin_;
    const char* p_;
    const char* const end_;
    const std::vector<std::int32_t>& values_;
    DecodeReport& report_;
    bool tooDeep_ = false;
    std::string open_, text_, member_;
};
}  // namespace

std::string SaveProgressManager::SavePath() {
    return Platform::Data().PathOf(kSaveFile);
}

bool SaveProgressManager::Save(bool last) {
    // A save is a save point: the preferences the game changed go to the disk with it, and
    // first. The saved games are read as the preferences say (a tutorial progress of 0 reads
    // the tutorial instead, and the next save writes it over them all), so the file of
    // saved games must never be newer than the preferences, whenever a kill lands.
    IPreferences* prefs = Platform::Get().prefs;
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer || !Platform::Data().Owned()) {
        // Written here and now: a folder without a writer (in memory, the browser's storage)
        // takes it at once; so does one that is no longer this game's, which takes itself
        // again or refuses. The flush waits for the writer too: nothing older lands after this.
        if (prefs) prefs->Flush();
        if (writer) writer->WaitIdle();
        CollectBackground();
        const std::string text = EncodeText();
        // The same text as the last write, in a file still of its size: nothing to write.
        if (!keepFile_ && lastWritten_ == text && Platform::Data().Size(kSaveFile) == text.size()) {
            changed_ = false;
            return true;
        }
        const bool ok = Write(text, last);
        if (ok) lastWritten_ = text;
        // A failed write stays pending: Tick tries it again.
        changed_ = !ok;
        return ok;
    }
    if (keepFile_) return Write({}, last);
    // No frame waits for the disk: the bytes go to the writer, behind the preferences, with a
    // folder sync after both, so that the save point survives a machine stop too once they
    // are written. A file already holding them is left alone. Whoever may be stopped next
    // (the platform's suspend, the game's end) waits for the writer.
    if (prefs) prefs->HandOver();
    CollectBackground();
    inFlight_ = ++ticket_;
    lastWritten_.reset();  // the writer knows what the file holds now
    writer->Hand(SavePath(), EncodeText(), inFlight_);
    writer->HandSync();
    changed_ = false;
    // It counts as a hand-over of the save window: a failure is tried again a window later.
    lastHanded_ = lastTick_;
    if (!last) return true;
    // The game ends after this save: what is said of it is what happened.
    writer->WaitIdle();
    const auto outcome = writer->Take(SavePath());
    inFlight_ = 0;
    CollectBackground();
    if (!outcome || outcome->ok) return true;
    Log::Warning(
        "could not write the saved game to " + SavePath() + " (" + outcome->error +
        "); the game ends without it, so the play since the last save that reached the disk is lost");
    return false;
}

void SaveProgressManager::Tick(double now) {
    lastTick_ = now;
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
        std::string text = EncodeText();
        if (Platform::Data().WriteText(kSaveFile, text))
            lastWritten_ = std::move(text);
        else
            changed_ = true;
        return;
    }
    inFlight_ = ++ticket_;
    lastWritten_.reset();
    writer->Hand(SavePath(), EncodeText(), inFlight_);
}

double SaveProgressManager::NextSaveTime() const {
    if (!changed_ || keepFile_) return -1;
    return lastHanded_ + kSaveEverySeconds;
}

void SaveProgressManager::CollectBackground() {
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer) return;
    // A save point's folder sync that failed: the files are written, but not yet for good.
    if (const auto folder = writer->Take(Platform::Data().Path()); folder && !folder->ok) {
        if (!folderFailureReported_)
            Log::Warning("saved the games, but " + folder->error +
                         ": should the machine stop now, the previous saved games may come back");
        folderFailureReported_ = true;
    }
    if (inFlight_ == 0) return;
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
        record(nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), p);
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
    bool writtenBack = false;
    if (aside && !table_.empty()) {
        std::string text = EncodeText();
        writtenBack = folder.WriteText(kSaveFile, text);
        if (writtenBack) lastWritten_ = std::move(text);
    }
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
    // A byte-order mark before the document is no part of it.
    const std::string_view body =
        text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? std::string_view(text).substr(3) : std::string_view(text);
    SaveReader reader(body, cellValues_, report);
    // The records this text added; the one being read when the text breaks off is taken out
    // again, so that only whole records are kept of a document cut short or damaged part way.
    std::vector<std::string> added;
    const std::string* current = nullptr;
    try {
        if (reader.Peek() != '{') {
            reader.WholeValue();
            // What follows a root of another kind is damage too, as after an object.
            reader.End();
            report.problems.push_back("its root is not an object");
        } else {
            reader.Root(table_, added, current);
            reader.End();
        }
    } catch (const Damage& damage) {
        if (current) table_.erase(*current);
        report.wellFormed = false;
        report.problems.push_back(text.empty()
                                      ? std::string("it is empty")
                                      : "it is cut short or damaged at byte " +
                                            std::to_string(damage.at + 1 + (text.size() - body.size())));
    }
    if (reader.TooDeep())
        report.problems.push_back("it nests deeper than " + std::to_string(kMaxDepth) + " levels");
    return report;
}

}  // namespace hexmire
