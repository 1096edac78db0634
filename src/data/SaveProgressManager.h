#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameConfig.h"
#include "data/SaveProgress.h"

namespace hexmire {

// Decoding met a mode key that the table already holds.
class DuplicateModeKeyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What decoding a file met that it could not use. Empty when the file was read whole.
struct DecodeReport {
    std::vector<std::string> problems;
    // False when the text is no JSON document (cut short, damaged, empty).
    bool wellFormed = true;
    bool Whole() const { return problems.empty(); }
};

// Converts between the saved-game file and the table of saved-game records. Files live in
// the platform's data folder and are named by plain file names.
class SaveProgressManager {
  public:
    // A real saved game is a few tens of kilobytes; a larger file is not read.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;
    // Read values beyond these are bounded, so the sums and prices made from them stay in range.
    static constexpr std::int32_t kMaxScore = 1'000'000'000;
    static constexpr std::int32_t kMaxBonusLevel = 10'000;
    // A saved game nests four levels deep (root, record, cells, cell).
    static constexpr int kMaxDepth = 16;
    // Places of the largest board (GameConfig::maxWidth * maxHeight).
    static constexpr std::size_t kMaxPlaces = GameConfig::maxWidth * GameConfig::maxHeight;

    static constexpr const char* kSaveFile = "jsonData.txt";
    static constexpr const char* kTutorialFile = "tutorial.txt";
    // The mode keys that are written, in this order: the field shapes' names.
    static constexpr std::array<std::string_view, 11> kModeKeys{
        "Hexagon",       "Rectangle",     "Square",        "Triangle",      "Cross",        "CustomField_1",
        "CustomField_2", "CustomField_3", "CustomField_4", "CustomField_5", "CustomField_6"};

    explicit SaveProgressManager(GameProperties& table) : table_(table) {}

    // Writes every record to the saved-game file, the mode keys' first. The old file is
    // replaced only once the new one is complete, and not at all when it holds the same text.
    // Where the platform has a background writer, the text is handed to it and Save returns
    // at once (a failure is told when it is taken in, and tried again); the caller that may be
    // stopped next waits for the writer. Returns false (after a warning line) when the file
    // could not be written, or when a damaged saved game could not be moved aside (writing
    // would destroy it); the records stay in memory either way.
    // `last`: the game ends after it. Save then waits for the write, and a failure is said to
    // lose the play since the last save that reached the disk.
    bool Save(bool last = false);
    // The running game changed: its records are written in the background (through the
    // platform's writer, after the preferences), at most once every kSaveEverySeconds of real
    // time, so that a kill loses at most that much play and no frame waits for the disk.
    static constexpr double kSaveEverySeconds = 2.0;
    void Changed() { changed_ = true; }
    // Called every frame with the real time in seconds: hands the records over when due, and
    // takes in how the last background write went.
    void Tick(double now);
    // When Tick next has something to do; negative when nothing waits.
    double NextSaveTime() const;
    // The text Save writes: compact JSON, the records in the order of kModeKeys, the members
    // of each in the order of the file's description.
    std::string EncodeText() const;
    // Adds one record per member of the file's root object; a missing file loads nothing.
    // Whatever can be used is kept: the whole records of a document cut short or damaged
    // part way, and in a record every member that reads (a null or wrongly typed member is
    // left at its default, a bad cell or next value is left out). A saved-game file that
    // could not be read whole is moved aside (KeepAside) and reported in one warning line.
    // Throws DuplicateModeKeyError when the table already holds a key of the file.
    DecodeReport Decode(const std::string& name);
    // The same for a text in this format that is already in memory; reports, moves nothing.
    DecodeReport DecodeText(const std::string& text);
    // The cell values a board can show (the scene's value list). Once set, a saved cell or
    // next value outside it is left out as damaged.
    void SetCellValues(std::vector<std::int32_t> values) { cellValues_ = std::move(values); }
    // What a saved-game file holds, judged without changing anything: no file, nothing but
    // empty records or the tutorial's own ones (a player who left during the tutorial), a game
    // of the player's, or damage that leaves none of those readable.
    enum class Holding { Nothing, TutorialOnly, PlayersGames, Unreadable };
    Holding Inspect(const std::string& name, const std::string& tutorialText) const;
    // Writes the text to the named file, replacing it. False (after a warning) on failure.
    bool SaveTutorial(const std::string& tutorial, const std::string& name);

    static bool IsModeKey(std::string_view key);

    // Full path of the saved-game file, for messages.
    static std::string SavePath();

  private:
    bool Write(const std::string& text, bool last = false);
    std::optional<std::string> Read(const std::string& pathToRead);

    GameProperties& table_;
    std::vector<std::int32_t> cellValues_;
    // A damaged saved game that could not be moved aside: saving would overwrite it.
    bool keepFile_ = false;
    bool keepFileReported_ = false;
    // The background save: the table changed since it was last handed over, when that was,
    // and the ticket of the write in flight.
    bool changed_ = false;
    double lastHanded_ = -1e9, lastTick_ = -1e9;
    std::uint64_t ticket_ = 0, inFlight_ = 0;
    bool backgroundFailureReported_ = false;
    bool writeFailureReported_ = false;
    bool folderFailureReported_ = false;
    // What the last write made here (not through the writer) put in the file: a save of the
    // same text writes nothing.
    std::optional<std::string> lastWritten_;
    void CollectBackground();
};

}  // namespace hexmire
