#pragma once
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hexmire {

class Game;

// A malformed or impossible script line; the runner reports it with its line number.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs scripts: one command per line, '#' starts a comment. Each line runs as soon as it is
// read; `state` prints one JSON object on one line to stdout and flushes, so another
// program can drive the game through a pipe. Modules add their own commands and state fields.
class ScriptRunner {
  public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(const Args&)>;
    using StateField = std::function<void(nlohmann::json&)>;
    // Runs one frame of the fixed script step (headless, or the window's loop).
    using FrameFn = std::function<void()>;

    ScriptRunner(Game& game, FrameFn frame, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    // Where error lines go (standard error unless set).
    void SetErrorStream(std::ostream& errors) { err_ = &errors; }
    void AddStateField(StateField field);

    enum class Status { Continue, Quit, Error };
    // Runs one line; sets the exit code on Quit or Error.
    Status RunLine(const std::string& line);
    // Runs a whole stream; returns the exit code (0 at the end or on quit, 2 on an error).
    int Run(std::istream& in);
    bool EndedByQuit() const { return quit_; }
    int ExitCode() const { return exitCode_; }

    nlohmann::json State() const;
    void RunFrames(long n);
    Game& GetGame() { return game_; }
    int LineNumber() const { return lineNo_; }

    static constexpr double kStep = 1.0 / 60.0;
    // The longest wait a script may ask for: a day of game time.
    static constexpr double kMaxWaitSeconds = 86400.0;
    // The most of a script line an error message repeats.
    static constexpr std::size_t kMaxEcho = 80;

    // Asks every runner to stop at the next frame or line (from a signal handler: it only
    // stores the signal's number). The front end then quits the game, which saves.
    static void RequestStop(int signal);
    static int StopSignal();
    // A line's text as an error message may repeat it: cut to `limit` bytes.
    static std::string Echo(const std::string& text, std::size_t limit = kMaxEcho);
    static int ParseInt(const std::string& text, const char* what);
    static double ParseNumber(const std::string& text, const char* what);
    static void ExpectArgs(const Args& args, std::size_t min, std::size_t max, const char* usage);

  private:
    Game& game_;
    FrameFn frame_;
    std::ostream& out_;
    std::ostream* err_;
    std::map<std::string, Command> commands_;
    std::vector<StateField> stateFields_;
    int lineNo_ = 0;
    int exitCode_ = 0;
    bool quit_ = false;
};

}  // namespace hexmire
