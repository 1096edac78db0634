#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PlayerActions.h"

namespace hexmire {

class Engine;
class Game;
struct GameOptions;

// A replay line that cannot be read: the reason, for a message with its line number.
struct ReplayLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A replay is one line of JSON per line of text: first the header (the seed, the version, the
// field, the player's data the game started from and how far the source of chance had gone),
// then one line per action the game accepted (what identifies it, the position in the source
// of chance when it was taken, and what the board came to after it), and last the final state.
// Chance is drawn only by the game's rules, so the same actions on the same data from the same
// seed give the same game.
inline constexpr int kReplayFormat = 1;

// What a replay checks after each action: the board's places (as a digest), the next row,
// the score and the coins.
struct ReplayDigest {
    std::string board;  // 16 hex digits over the grid's size and every place's value
    std::int32_t cells = 0;
    std::vector<std::int32_t> next;
    std::int32_t score = 0, coins = 0;

    static ReplayDigest Of();  // the running game's (an empty one without a board)
    nlohmann::json ToJson() const;
    static ReplayDigest FromJson(const nlohmann::json& j);  // throws on a malformed one
    std::string Describe() const;
    bool operator==(const ReplayDigest&) const = default;
};

// Writes the actions of a game as the player makes them: one line per action, each written
// once what it did is known (the board at rest after it, or the next action came first). With
// no stream the lines are kept (the bot writes a game's lines only when it went wrong). It must
// outlive the games it records; it listens to each from `Begin` or `Relaunch` on.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(std::ostream* out = nullptr);
    explicit ReplayRecorder(std::unique_ptr<std::ostream> file);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A new recording on this game: the header is taken at the first action.
    void Begin(Game& game);
    // The app was built anew on the same data folder (a leave that ended the process): the
    // recording goes on in the new game.
    void Relaunch(Game& game);
    // The last action's line and the final state; nothing is heard after it.
    void Finish();

    const std::vector<std::string>& Lines() const { return lines_; }
    long Actions() const { return actions_; }

  private:
    void OnAction(const PlayerAction& action);
    void OnEndOfFrame();
    void Listen(Game& game);
    void Stop();
    // The game it listens to is still there (a front end may end it before Finish).
    bool Live() const;
    void WriteHeader(const PlayerAction& first);
    // The pending action's line, with what the board came to (none when its game is gone).
    void Close(std::optional<ReplayDigest> after, bool settled);
    void Emit(const nlohmann::json& line);

    std::unique_ptr<std::ostream> file_;
    std::ostream* out_;
    std::vector<std::string> lines_;
    Game* game_ = nullptr;
    const Engine* engine_ = nullptr;
    bool listening_ = false;
    bool headerDone_ = false;
    long actions_ = 0;
    std::optional<nlohmann::json> pending_;
    bool pendingDigest_ = false;  // its board came to rest: the digest is in it
    std::int32_t restCoins_ = 0;  // the coins when the board was last at rest
    std::optional<nlohmann::json> quitState_;
};

// The final state line of a replay: the mode key, every cell, the next row, score and coins.
nlohmann::json ReplaySummary();

// Plays a replay back from the same seed and data through the script's entry points, with
// virtual time advanced between the actions as they were. Prints the final `state` line and
// "replay: identical after N actions" to `out` (0); on a divergence, says at which action and
// what was expected and found (1); a line that is not a replay's, its number and why (2).
int RunReplay(const GameOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

// --replay FILE: plays the file back on the program's streams.
int ReplayFile(const GameOptions& options, const std::string& path);
// --record FILE: a recorder writing to the file, begun on each game `options` makes from now
// on; nothing, with `error` saying why, when the file cannot be written.
std::unique_ptr<ReplayRecorder> RecordTo(const std::string& path, GameOptions& options, std::string& error);

// Reads a replay line without playing it (`first`: the header); throws ReplayLineError.
nlohmann::json ParseReplayLine(const std::string& text, bool first);

}  // namespace hexmire
