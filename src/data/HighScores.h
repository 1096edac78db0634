#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hexmire {

// One finished game in a mode's table.
struct HighScore {
    std::int32_t score = 0;
    std::int32_t highest = 0;  // the highest cell value the board reached
    std::string date;          // the day of its game over, YYYY-MM-DD
    // A game over that a second chance may still take further: its row follows the game (a later
    // game over of the same game raises it instead of adding one) until the game is left.
    bool open = false;
    friend bool operator==(const HighScore&, const HighScore&) = default;
};

// The ten best finished games of every mode, kept in a file of their own in the data folder,
// written whole like the saved games (atomically, through the background writer where the
// folder has one), and a damaged file is kept aside, what of it reads written back.
class HighScores {
  public:
    static constexpr const char* kFile = "highScores.json";
    static constexpr std::size_t kKept = 10;
    // A real table is a few kilobytes; a larger file is not read.
    static constexpr std::uintmax_t kMaxFileSize = 1u << 20;

    // The table of a mode, best first (ties: the earlier game first).
    const std::vector<HighScore>& Of(const std::string& key) const;
    // A game over of the mode: the mode's open row becomes this game's score (a second chance
    // went on), or the game takes its place among the ten as an open row. Returns its row
    // (0 is the best), or -1 when ten games at least as good stand. Written at once.
    int GameOver(const std::string& key, std::int32_t score, std::int32_t highest, const std::string& date);
    // The mode's game was left (a new game, or home from its game over): its row is closed.
    void GameLeft(const std::string& key);
    // The row of the mode's open game, -1 when none.
    int OpenRow(const std::string& key) const;

    // Reads the file of the data folder; a missing file is empty tables.
    void Load();
    // Takes in how the last write in the background went (every frame).
    void Tick();

    std::string EncodeText() const;
    // Reads a text of this format into the tables; what does not read is left out and named.
    std::vector<std::string> DecodeText(const std::string& text);

    // Today's date on this machine, YYYY-MM-DD.
    static std::string Today();

  private:
    void Save();

    std::map<std::string, std::vector<HighScore>> tables_;
    // A damaged file that could not be moved aside: writing would destroy it.
    bool keepFile_ = false;
    std::uint64_t ticket_ = 0, inFlight_ = 0;
    bool failureReported_ = false;
};

}  // namespace hexmire
