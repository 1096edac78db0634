/*
 * Keeps a short table of the best games for each mode in memory and mirrors it to one JSON file.
 * Load fills the tables through DecodeText, which places rows with the same Place that GameOver
 * uses, so order and size limit hold for both sources. GameOver and GameLeft change a table and
 * then call Save, which encodes all tables at once and either writes directly or hands the text to
 * the background writer. Tick must keep running after a hand-over, because only there is the
 * outcome collected. The open flag links one game's successive game overs to a single row.
 */
#include "data/HighScores.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "data/SaveProgressManager.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace hexmire {

namespace {

using Json = nlohmann::ordered_json;

// Checks the shape only, not the calendar: 0000-99-99 passes. The length test comes first, so the
// fixed indexes below stay inside the string.
bool PlainDate(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (d[k] < '0' || d[k] > '9') return false;
    return true;
}

// Best first; a game that only equals one already there goes after it.
void Place(std::vector<HighScore>& table, const HighScore& entry, int* row) {
    // The table runs downwards, so this finds the first row with a smaller score: 70 into 90, 70,
    // 70, 50 gives index 3.
    const auto at =
        std::upper_bound(table.begin(), table.end(), entry,
                         [](const HighScore& a, const HighScore& b) { return a.score > b.score; });
    const auto index = at - table.begin();
    // With ten rows, a score equal to the last gives index 10 and is refused; index 9 goes in and
    // pushes the old last row out.
    if (static_cast<std::size_t>(index) >= HighScores::kKept) {
        *row = -1;
        return;
    }
    table.insert(at, entry);
    if (table.size() > HighScores::kKept) table.resize(HighScores::kKept);
    *row = static_cast<int>(index);
}

}  // namespace

const std::vector<HighScore>& HighScores::Of(const std::string& key) const {
    // Gives the returned reference something lasting to point at, and find adds no entry for an
    // unknown key.
    static const std::vector<HighScore> none;
    const auto it = tables_.find(key);
    return it == tables_.end() ? none : it->second;
}

int HighScores::OpenRow(const std::string& key) const {
    const auto& table = Of(key);
    for (std::size_t k = 0; k < table.size(); ++k)
        if (table[k].open) return static_cast<int>(k);
    return -1;
}

int HighScores::GameOver(const std::string& key, std::int32_t score, std::int32_t highest,
                         const std::string& date) {
    auto& table = tables_[key];
    if (const int open = OpenRow(key); open >= 0) {
        // The same game again after a second chance: its row moves with its new score.
        highest = std::max(highest, table[static_cast<std::size_t>(open)].highest);
        // Taking the old row out first leaves at most nine, so a continued game always finds a
        // place again.
        table.erase(table.begin() + open);
    }
    int row = -1;
    Place(table, {score, highest, date, true}, &row);
    Save();
    return row;
}

void HighScores::GameLeft(const std::string& key) {
    const int open = OpenRow(key);
    if (open < 0) return;
    // The flag plays no part in the order, so the row can stay where it is.
    tables_[key][static_cast<std::size_t>(open)].open = false;
    Save();
}

std::string HighScores::EncodeText() const {
    Json root = Json::object();
    for (const auto& [key, table] : tables_) {
        if (table.empty()) continue;
        Json rows = Json::array();
        for (const HighScore& h : table) {
            Json row = {{"score", h.score}, {"highest", h.highest}, {"date", h.date}};
            // Written only when set; DecodeText reads a missing member as closed.
            if (h.open) row["open"] = true;
            rows.push_back(std::move(row));
        }
        root[key] = std::move(rows);
    }
    return root.dump();
}

std::vector<std::string> HighScores::DecodeText(const std::string& text) {
    std::vector<std::string> problems;
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.emplace_back(doc.is_discarded() ? "it is not well-formed JSON"
                                                 : "its root is not an object");
        return problems;
    }
    for (const auto& [key, rows] : doc.items()) {
        if (!SaveProgressManager::IsModeKey(key) || !rows.is_array()) {
            problems.push_back("the entry '" + key + "' is no table of a mode");
            continue;
        }
        auto& table = tables_[key];
        bool openSeen = false;
        for (const Json& r : rows) {
            // Compared as 64-bit before the narrowing to 32 bits below, so a large number is
            // refused instead of wrapping. 12.0 is refused too, being no integer token.
            const auto number = [&r](const char* name) {
                const auto it = r.find(name);
                return it != r.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
                       it->get<std::int64_t>() <= SaveProgressManager::kMaxScore;
            };
            // The order matters: members are looked up only once the row is known to be an object,
            // and the date is indexed only after contains has found it.
            if (!r.is_object() || !number("score") || !number("highest") || !r.contains("date") ||
                !r["date"].is_string() || !PlainDate(r["date"].get<std::string>())) {
                problems.push_back("a row of '" + key + "' does not read");
                continue;
            }
            HighScore h{r["score"].get<std::int32_t>(), r["highest"].get<std::int32_t>(),
                        r["date"].get<std::string>(), false};
            // One open game a mode at most: a second one would be a second running game.
            const auto open = r.find("open");
            h.open = open != r.end() && open->is_boolean() && open->get<bool>() && !openSeen;
            openSeen = openSeen || h.open;
            int row = -1;
            Place(table, h, &row);
        }
        // Place has already dropped the surplus; naming it as a problem makes Load keep the
        // original file aside.
        if (rows.size() > kKept) problems.push_back("the table of '" + key + "' holds more than ten games");
    }
    return problems;
}

void HighScores::Load() {
    IDataFolder& folder = Platform::Data();
    if (!folder.Exists(kFile)) return;
    std::vector<std::string> problems;
    const auto size = folder.Size(kFile);
    if (size && *size > kMaxFileSize) {
        problems.emplace_back("it is larger than a table can be");
    } else if (const auto text = folder.ReadText(kFile); !text) {
        problems.emplace_back("it cannot be read");
    } else {
        problems = DecodeText(*text);
    }
    if (problems.empty()) return;
    // Kept aside before anything can write the tables again, and what read goes back at once.
    const auto aside = folder.KeepAside(kFile);
    // From here on Save returns at once, so changes stay in memory for the rest of the run.
    if (!aside) keepFile_ = true;
    // Rows that all failed to read leave an empty table under their key, so the rows are tested
    // and not the map.
    const bool anything =
        std::any_of(tables_.begin(), tables_.end(), [](const auto& t) { return !t.second.empty(); });
    const bool writtenBack = aside && anything && folder.WriteText(kFile, EncodeText());
    Log::Warning("the best games in " + folder.PathOf(kFile) + " are damaged (" + problems.front() + "); " +
                 (aside ? "the file is kept as " + folder.PathOf(*aside)
                        : std::string("the file cannot be moved aside, so it is not written over this run")) +
                 (writtenBack ? "; what could be read is written back" : ""));
}

void HighScores::Save() {
    if (keepFile_) return;
    IDataFolder& folder = Platform::Data();
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer || !folder.Owned()) {
        // A folder without a writer (in memory, the browser's storage) takes it at once.
        if (!folder.WriteText(kFile, EncodeText()) && !failureReported_) {
            Log::Warning("cannot write the best games to " + folder.PathOf(kFile) + "; they stay in memory");
            failureReported_ = true;
        }
        return;
    }
    // Zero means no write is awaited, so tickets start at 1.
    inFlight_ = ++ticket_;
    writer->Hand(folder.PathOf(kFile), EncodeText(), inFlight_);
}

void HighScores::Tick() {
    BackgroundWriter* writer = Platform::Get().writer;
    if (!writer || inFlight_ == 0) return;
    const auto outcome = writer->Take(Platform::Data().PathOf(kFile));
    if (!outcome) return;
    // Nothing is handed over again here; the next Save carries the whole tables anyway.
    if (!outcome->ok && !failureReported_) {
        Log::Warning("cannot write the best games to " + Platform::Data().PathOf(kFile) + " (" +
                     outcome->error + "); they stay in memory and are written with the next game over");
        failureReported_ = true;
    }
    if (outcome->ok) failureReported_ = false;
    // If ticket 1 comes back while 2 is awaited, inFlight_ stays 2 and later ticks go on asking.
    if (outcome->ticket == inFlight_) inFlight_ = 0;
}

std::string HighScores::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Ten characters and the closing NUL fit, in the form PlainDate accepts.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

}  // namespace hexmire
