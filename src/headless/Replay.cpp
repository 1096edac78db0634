/*
 * Records the actions a game accepts as lines of JSON and plays such lines back on a game of its
 * own, checking that it comes out the same. ReplayRecorder holds an action back until the board
 * rests or the next action comes, then writes it with a digest of what it led to; Finish() adds
 * the final state. RunReplay() checks the whole text first, then Player sets the clock and the
 * count of random draws for an action, performs it and compares digests. Both sides depend on the
 * same game time, draws and starting data, so a change to one usually needs the other.
 */
#include "headless/Replay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "base/Bytes.h"
#include "base/Random.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"
#include "headless/Commands.h"
#include "headless/FlowCommands.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "looks/Motion.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "scene/Game.h"
#include "screens/UIController.h"

namespace hexmire {

namespace {

using json = nlohmann::json;
using Kind = PlayerAction::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// One table serves both directions: NameOf() when recording and KindOf() when reading. An action
// kind missing here would be written as a question mark, which reading refuses.
constexpr KindName kKinds[] = {
    {Kind::Move, "move"},       {Kind::Hammer, "hammer"},
    {Kind::Undo, "undo"},       {Kind::SecondChance, "second-chance"},
    {Kind::Restart, "restart"}, {Kind::Reset, "reset"},
    {Kind::Choose, "choose"},   {Kind::Leave, "leave"},
};
// Not an action of the game's: the app built anew on its data folder.
constexpr const char* kRelaunch = "relaunch";
// Like relaunch, this name is not in the table, so it has to be handled before KindOf() is asked.
constexpr const char* kEnd = "end";
constexpr const char* kLeaves[] = {"home", "focus", "suspend", "quit"};

const char* NameOf(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// An empty result is an unknown name. CheckAction() turns it into an error, which is why Play()
// may take the value without a test.
std::optional<Kind> KindOf(const std::string& name) {
    for (const KindName& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

std::string Place(const json& p) {
    return "(" + std::to_string(p[0].get<int>()) + ", " + std::to_string(p[1].get<int>()) + ")";
}

// Expects a line that has passed CheckAction(), since the fields are read without testing for
// them. Only coins paid change the text of a second chance.
std::string DescribeAction(const json& a) {
    std::string kind = a["a"].get<std::string>();
    if (kind == "move") return "move " + Place(a["from"]) + " -> " + Place(a["to"]);
    if (kind == "choose") return "choose " + a["field"].get<std::string>();
    if (kind == "leave") return "leave (" + a["how"].get<std::string>() + ")";
    if (kind == kRelaunch) return "relaunch (seed " + std::to_string(a["seed"].get<std::uint64_t>()) + ")";
    if (kind == "second-chance" && a.value("paid", 0) > 0)
        return "second chance for " + std::to_string(a["paid"].get<int>()) + " coins";
    return kind;
}

std::string Describe(const PlayerAction& a) {
    switch (a.kind) {
        case Kind::Move:
            return "move (" + std::to_string(a.i) + ", " + std::to_string(a.j) + ") -> (" +
                   std::to_string(a.k) + ", " + std::to_string(a.l) + ")";
        case Kind::Choose:
            return "choose " + a.text;
        case Kind::Leave:
            return "leave (" + a.text + ")";
        default:
            return NameOf(a.kind);
    }
}

std::string Values(const std::vector<std::int32_t>& values) {
    std::string out = "[";
    for (std::size_t k = 0; k < values.size(); ++k) out += (k ? ", " : "") + std::to_string(values[k]);
    return out + "]";
}

// The board at rest and no hammer paid for that has still to strike.
bool SettledNow() {
    // Without a command handler or a board there is nothing to wait for, and that counts as
    // settled. The recorder and the player both use this test, so they agree on what rest means.
    if (CommandHandler::instance && CommandHandler::instance->HammerPending()) return false;
    return !GameController::instance || GameController::instance->Settled();
}

// --- reading lines

[[noreturn]] void Bad(const std::string& why) {
    // Knows nothing of the line number; RunReplay() catches the exception and puts the number
    // before the text.
    throw ReplayLineError(why);
}

// The range matters because the values are later read as 32-bit integers, which would silently cut
// a number such as 3000000000.
bool IsInt(const json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

void NeedInt(const json& line, const char* key, bool nonNegative = false) {
    // The key is looked for first, as nlohmann's operator[] on a constant object must not be given
    // a missing key.
    if (!line.contains(key) || !IsInt(line[key]) || (nonNegative && line[key].get<std::int64_t>() < 0))
        Bad(std::string("\"") + key + "\" must be " +
            (nonNegative ? "a whole number of 0 or more" : "an integer"));
}

void NeedUnsigned(const json& line, const char* key) {
    // Seeds and draw counts use the full 64 bits, so the 32-bit limit of NeedInt() would be wrong
    // for them. A negative number or one with a decimal point is refused.
    if (!line.contains(key) || !line[key].is_number_unsigned())
        Bad(std::string("\"") + key + "\" must be a whole number of 0 or more");
}

void NeedPlace(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_array() || it->size() != 2 || !IsInt((*it)[0]) || !IsInt((*it)[1]))
        Bad(std::string("\"") + key + "\" must be a place [i, j]");
}

void NeedIntList(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_array() || !std::all_of(it->begin(), it->end(), IsInt))
        Bad(std::string("\"") + key + "\" must be a list of integers");
}

// The game time at which a line was taken, on the clock of the game it was taken in.
void NeedTime(const json& line) {
    const auto t = line.find("t");
    // Bounded as well as finite, because Player runs the clock up to this time and a huge one
    // would keep it running.
    if (t == line.end() || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0 ||
        t->get<double>() > 1e9)
        Bad("\"t\" must be the game's time in seconds, 0 or more");
}

void CheckHeader(const json& h) {
    if (!h.contains("hexmire-replay"))
        Bad("the first line is no replay's header (it has no \"hexmire-replay\")");
    // Tested before the other fields, so that a recording of another format is named as such and
    // not as a list of missing fields.
    if (h["hexmire-replay"] != kReplayFormat)
        Bad("a replay of format " + h["hexmire-replay"].dump() + "; this game reads format " +
            std::to_string(kReplayFormat));
    NeedUnsigned(h, "seed");
    NeedUnsigned(h, "draws");
    if (!h.contains("field") || !h["field"].is_string()) Bad("\"field\" must be a mode key");
    if (!h.contains("prefs") || !h["prefs"].is_object()) Bad("\"prefs\" must be an object of integers");
    // The keys go straight into the preferences of the replayed game, so both the key and its
    // value are checked here.
    for (const auto& [key, value] : h["prefs"].items())
        if (!IsInt(value) || !IPreferences::ValidKey(key))
            Bad("the preference \"" + ScriptRunner::Echo(key) + "\" must be a valid key with an integer");
    if (!h.contains("games") || !(h["games"].is_string() || h["games"].is_null()))
        Bad("\"games\" must be the saved games' text or null");
}

void CheckAction(const json& a) {
    if (!a.contains("a") || !a["a"].is_string()) Bad("a line after the header needs \"a\", what it is");
    const std::string kind = a["a"].get<std::string>();
    if (kind == kEnd) {
        // The end line has no number of its own and no draws. Its four state fields are required,
        // while others, such as the key, are compared only if present.
        if (!a.contains("state") || !a["state"].is_object()) Bad("the end line needs \"state\"");
        const json& s = a["state"];
        if (!s.contains("cells") || !s["cells"].is_array()) Bad("the end state needs \"cells\"");
        for (const json& c : s["cells"])
            if (!c.is_array() || c.size() != 3 || !std::all_of(c.begin(), c.end(), IsInt))
                Bad("each cell of the end state must be [i, j, value]");
        NeedIntList(s, "next");
        NeedInt(s, "score");
        NeedInt(s, "coins");
        NeedInt(a, "actions", true);
        // The time may be missing: the recorder leaves it out when the game was gone at the end.
        if (a.contains("t")) NeedTime(a);
        return;
    }
    NeedInt(a, "n", true);
    // A relaunch brings its own seed and starts another clock, so neither a time nor a draw count
    // is asked for.
    if (kind == kRelaunch) {
        NeedUnsigned(a, "seed");
        return;
    }
    const auto k = KindOf(kind);
    if (!k) Bad("unknown action \"" + ScriptRunner::Echo(kind) + "\"");
    NeedUnsigned(a, "draws");
    switch (*k) {
        case Kind::Move:
            NeedPlace(a, "from");
            NeedPlace(a, "to");
            break;
        case Kind::Hammer:
            NeedInt(a, "count", true);
            break;
        case Kind::SecondChance:
            NeedInt(a, "paid", true);
            break;
        case Kind::Choose:
            if (!a.contains("field") || !a["field"].is_string() ||
                !ShapeFromName(a["field"].get<std::string>()))
                Bad("\"field\" must be a mode key such as \"Hexagon\"");
            break;
        case Kind::Leave: {
            const auto how = a.find("how");
            if (how == a.end() || !how->is_string() ||
                std::none_of(std::begin(kLeaves), std::end(kLeaves),
                             [&](const char* w) { return *how == w; }))
                Bad("\"how\" must be home, focus, suspend or quit");
            break;
        }
        // Undo, restart and reset have no details beyond the fields common to the actions.
        default:
            break;
    }
    // An action whose game ended before its result was known has no digest, and Play() then
    // compares nothing after it.
    if (a.contains("after")) {
        // Parsed just to find errors, so that a bad digest stops the replay before a game is
        // built. The result is dropped and read again in Play().
        try {
            (void)ReplayDigest::FromJson(a["after"]);
        } catch (const ReplayLineError& e) {
            Bad(std::string("\"after\": ") + e.what());
        }
        if (!a.contains("settled") || !a["settled"].is_boolean()) Bad("\"settled\" must be true or false");
    }
    NeedTime(a);
}

// --- the data folder a replay plays on: in memory, kept across a relaunch

class SharedFolder : public IDataFolder {
  public:
    // The game is handed a folder to own, which goes when the game does. This one only passes the
    // calls on, so the files outlive the game and the next one after a relaunch finds them.
    explicit SharedFolder(MemoryDataFolder& folder) : f_(folder) {}
    std::string Path() const override { return f_.Path(); }
    bool Exists(const std::string& name) const override { return f_.Exists(name); }
    std::optional<std::string> ReadText(const std::string& name) const override { return f_.ReadText(name); }
    std::optional<std::uintmax_t> Size(const std::string& name) const override { return f_.Size(name); }
    bool WriteText(const std::string& name, const std::string& text) override {
        return f_.WriteText(name, text);
    }
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
        return f_.WriteBytes(name, bytes);
    }
    bool Delete(const std::string& name) override { return f_.Delete(name); }
    bool Rename(const std::string& from, const std::string& to) override { return f_.Rename(from, to); }
    bool Writable() const override { return f_.Writable(); }

  private:
    // Not owned: the folder behind it must live longer than the game that uses this.
    MemoryDataFolder& f_;
};

// Thrown when the game and the recording part ways, apart from std::exception so that RunReplay()
// can report it differently from a failure.
struct Divergence {
    std::string what;
};

// Plays the lines on a game of its own.
class Player {
  public:
    // The options are kept by reference and must outlive the player, as they are copied anew for
    // each game it builds.
    explicit Player(const GameOptions& base) : base_(base) {}
    ~Player() {
        // The runner works on the game, so it goes first; Build() keeps the same order.
        runner_.reset();
        game_.reset();
    }

    // Lays out the folder before the first game is built, so that the game starts on the recorded
    // preferences and saved games.
    void Prepare(const json& header) {
        {
            // The block ends this object's life before the game opens preferences on the same
            // folder. The flush puts the values there first.
            JsonPreferences prefs(folder_);
            for (const auto& [key, value] : header["prefs"].items())
                prefs.SetInt(key, value.get<std::int32_t>());
            prefs.Flush();
        }
        // Null means the recording had no saved games to give, and the game then starts without
        // the file.
        if (header["games"].is_string())
            folder_.WriteText(SaveProgressManager::kSaveFile, header["games"].get<std::string>());
        Build(header["seed"].get<std::uint64_t>());
    }

    // Starts the first game and each one after a relaunch. The folder stays as it is; the game,
    // the runner and the seed are new.
    void Build(std::uint64_t seed) {
        runner_.reset();
        game_.reset();
        GameOptions o = base_;
        o.seed = seed;
        o.headless = true;
        o.memoryData = false;
        o.makeDataFolder = [this] { return std::make_unique<SharedFolder>(folder_); };
        // Replaces a started callback of the base options on the copy, so what the caller hooked
        // in there is not run for the replayed game.
        o.started = [this](Game&) {
            PlayerActions::accepted.Add(this, "replay", [this](const PlayerAction& a) {
                // The draw count is taken the moment the action is accepted, since what the action
                // sets off may draw more numbers before Perform() returns.
                raised_.push_back({a, Random::Draws()});
                // The state is kept now because Final() needs it as it was when the game was left,
                // without running time on.
                if (a.kind == Kind::Leave && a.text == "quit") quitState_ = ReplaySummary();
            });
        };
        game_ = std::make_unique<Game>(o);
        runner_ = std::make_unique<ScriptRunner>(
            *game_, [this] { Frame(ScriptRunner::kStep); }, scriptOut_);
        runner_->SetErrorStream(scriptErrors_);
        RegisterCommands(*runner_);
        // The notice is closed by stepping frames, so game time may already have passed when the
        // first action is played.
        ClosePolicyNotice([this] { Frame(ScriptRunner::kStep); });
        // Cleared last, so that nothing from the game before or from starting this one is taken
        // for the final state.
        quitState_.reset();
    }

    // One action line; `until` is the game time of the line after it in the same game (the
    // end of what this action may do before the next one), infinite when there is none.
    // Throws Divergence.
    void Play(const json& a, double until) {
        const std::string kind = a["a"].get<std::string>();
        if (kind == kRelaunch) {
            Build(a["seed"].get<std::uint64_t>());
            return;
        }
        // Has a value, because names outside the table were refused when the line was read.
        const Kind k = *KindOf(kind);
        // The clock stands where it stood when the action was taken, to the bit: what runs
        // after it then steps through the same times (a wait that ends between two frames
        // ends in the same frame).
        AdvanceTo(a["t"].get<double>(), false, true);
        // Draws made between the actions by whatever chose them (a bot) are not the game's.
        const auto draws = a["draws"].get<std::uint64_t>();
        // Draws can be caught up but not taken back. If the recording says 40, a game at 37
        // discards three numbers, while one at 41 has already gone another way.
        if (Random::Draws() > draws)
            throw Divergence{"the game had drawn " + std::to_string(Random::Draws()) +
                             " numbers of chance before it, the recording " + std::to_string(draws)};
        while (Random::Draws() < draws) Random::Next();

        // Emptied after the clock has run and just before the action, so that the first entry
        // below comes from this action and the messages are its own.
        raised_.clear();
        quitState_.reset();
        scriptErrors_.str("");
        Perform(k, a);
        // The script lines report trouble as text and not by a return value used here. That the
        // game raised no action is the sign of a refusal.
        if (raised_.empty()) {
            const std::string why = ScriptErrors();
            throw Divergence{"the game did not take it" + (why.empty() ? std::string() : ": " + why)};
        }
        // The first action raised is the one judged; later ones set off by the same call are not
        // looked at.
        const auto& [took, drawsThen] = raised_.front();
        if (!Matches(k, a, took)) throw Divergence{"the game took " + Describe(took) + " instead"};
        // Differs when the game drew numbers on the way to accepting the action, which the
        // recording did not do at that point.
        if (drawsThen != draws)
            throw Divergence{"it was taken after " + std::to_string(drawsThen) +
                             " numbers of chance, the recording after " + std::to_string(draws)};

        if (!a.contains("after")) return;
        // At rest after it, or caught by the next action on the way there.
        const bool settled = a["settled"].get<bool>();
        // Caught on the way, it steps frame by frame as the recording did (a script's frames,
        // a bot's leave); only a way to rest may cross waits in one frame.
        if (settled || std::isfinite(until))
            AdvanceTo(std::isfinite(until) ? until : Now() + 600, settled, settled);
        // Compared after the time has run on, since the recorder took its digest at rest or when
        // the next action cut in.
        const ReplayDigest expected = ReplayDigest::FromJson(a["after"]);
        const ReplayDigest found = ReplayDigest::Of();
        if (!(expected == found))
            throw Divergence{"expected " + expected.Describe() + "; found " + found.Describe()};
    }

    // The state to hold against the end line. After a quit it is the one kept at that moment,
    // otherwise the game runs on to the recorded time. A time of 0, used when the line has none,
    // adds nothing.
    json Final(double at) {
        if (quitState_) return *quitState_;
        AdvanceTo(at, false, false);
        return ReplaySummary();
    }
    json State() const { return runner_->State(); }

  private:
    double Now() const { return game_->GetEngine().GetClock().time; }
    void Frame(double dt) { game_->Frame(dt); }

    void Run(const std::string& line) { (void)runner_->RunLine(line); }

    // What the script lines said, without their line numbers (the replay's own, not the file's).
    std::string ScriptErrors() const {
        // Joins the messages with semicolons, so that they fit into the one line of a divergence.
        std::istringstream lines(scriptErrors_.str());
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("error: line ", 0) == 0)
                if (const auto colon = line.find(": ", 12); colon != std::string::npos)
                    line.erase(0, colon + 2);
            out += (out.empty() ? "" : "; ") + line;
        }
        return out;
    }

    // Carries out one action, mostly by lines given to the script runner. Whether the game took it
    // is not known here; Play() sees that from what was raised.
    void Perform(Kind k, const json& a) {
        // Reset and going home are given from the pause, so a game in play is paused first. In
        // another state the call goes ahead as it is.
        const auto pauseFirst = [this] {
            if (GameManager::instance && GameManager::instance->CurrentState() == State::IN_GAME)
                Run("call GameManager.Pause");
        };
        switch (k) {
            case Kind::Move:
                // A move takes two steps, first the cell and then the tile it goes to; the order
                // is part of the move.
                Run("cell " + std::to_string(a["from"][0].get<int>()) + " " +
                    std::to_string(a["from"][1].get<int>()));
                Run("tile " + std::to_string(a["to"][0].get<int>()) + " " +
                    std::to_string(a["to"][1].get<int>()));
                break;
            case Kind::Hammer:
                Run("call CommandHandler.Clear");
                break;
            case Kind::Undo:
                Run("call CommandHandler.UndoTurn");
                break;
            case Kind::SecondChance:
                // Bought with coins on the continue window; otherwise a video or the flow itself.
                if (a["paid"].get<int>() >= GameConfig::continueForCoinsPrice && UIController::instance)
                    Engine::Contain("replay: a second chance for coins",
                                    [] { UIController::instance->gameOver.ContunueForCoins(); });
                else
                    Run("call GameManager.SecondChance");
                break;
            case Kind::Restart:
                Run("call GameManager.Restart");
                break;
            case Kind::Reset:
                pauseFirst();
                Run("call GameManager.Reset");
                break;
            case Kind::Choose:
                Run("choose " + a["field"].get<std::string>());
                break;
            case Kind::Leave: {
                const std::string how = a["how"].get<std::string>();
                if (how == "home") {
                    pauseFirst();
                    Run("call GameManager.GoHome");
                } else if (how == "focus") {
                    Run("focus 0");
                } else if (how == "suspend") {
                    Run("suspend");
                } else {
                    // The last of the four ways to leave; reading has refused other words, so this
                    // can only be quit.
                    game_->Quit();
                }
                break;
            }
        }
    }

    // Guards against the game accepting something else than was asked for, such as another target.
    // The kind is compared first, as the meaning of the other fields depends on it.
    static bool Matches(Kind k, const json& a, const PlayerAction& took) {
        if (took.kind != k) return false;
        switch (k) {
            case Kind::Move:
                return a["from"][0] == took.i && a["from"][1] == took.j && a["to"][0] == took.k &&
                       a["to"][1] == took.l;
            case Kind::Choose:
                return a["field"] == took.text;
            case Kind::Leave:
                return a["how"] == took.text;
            case Kind::Hammer:
                return a["count"] == took.k;
            // Undo, second chance, restart and reset have nothing here to compare but the kind. A
            // wrong price shows in the coins of the digest.
            default:
                return true;
        }
    }

    // Game time runs on to `target` exactly (the last frame takes what is left of a step). With
    // `rest`, it stops once the board is at rest instead, and goes on past `target` until then:
    // frames cut at other times may bring the rest a frame later than the recording had it.
    // With `jump`, stretches in which nothing waits for a frame are crossed in one, as the
    // script's settle and the bot's do.
    void AdvanceTo(double target, bool rest, bool jump) {
        Engine& engine = game_->GetEngine();
        constexpr double kStep = ScriptRunner::kStep;
        // Limits the wait for a board that does not come to rest. Giving up raises no error here:
        // the comparison of digests that follows shows the difference.
        const double giveUp = target + 60;
        while (!game_->QuitRequested()) {
            const double now = Now();
            // With rest the target does not end the loop, a settled board does, even at once.
            // Without it time alone decides, and a target already passed runs no frame.
            if (rest ? SettledNow() || now >= giveUp : now >= target) return;
            const double next = engine.NextTimedEventTime();
            const double scale = engine.GetClock().timeScale;
            // Past the target, which happens only with rest, frames are measured against the time
            // of giving up.
            const double end = now < target ? target : giveUp;
            // Something that waits for a frame would see one frame where the recording had many,
            // so then time goes on in single steps.
            const bool idle = jump && !engine.HasFrameWaiters();
            // An advertisement holds the game's time still: real frames until it ends.
            double dt = kStep;
            // Game time moves by the frame's length times the scale, so lengths in game time are
            // divided by it: one second left at a scale of 2 is a frame of 0.5. A scale of 0 would
            // divide by zero and keeps the plain step.
            if (scale > 0) {
                // The small allowance takes a rest that rounding made a hair longer than a step in
                // one frame, not in a step and a sliver.
                if (end - now <= kStep * (1 + 1e-9) || (idle && next < 0 && SettledNow()))
                    dt = (end - now) / scale;  // the rest of the way (at rest, nothing due: at once)
                else if (idle && next > now + kStep)
                    dt = (std::min(next, end) - now) / scale;  // to the next timed event
            }
            Frame(dt);
        }
    }

    const GameOptions& base_;
    // Declared before the game, so that it is also destroyed after it; the game's folder refers to
    // this one.
    MemoryDataFolder folder_{"/replay"};
    std::unique_ptr<Game> game_;
    std::unique_ptr<ScriptRunner> runner_;
    std::ostringstream scriptOut_, scriptErrors_;
    // The actions accepted since the last one was performed, each with the number of draws at that
    // moment.
    std::vector<std::pair<PlayerAction, std::uint64_t>> raised_;
    std::optional<json> quitState_;
};

// Looks at the recorded keys alone: a key the game adds is ignored, and one it lacks counts as
// null. An empty text means the states agree.
std::string Differences(const json& expected, const json& found) {
    std::string out;
    for (const auto& [key, value] : expected.items()) {
        const json got = found.contains(key) ? found[key] : json();
        if (got == value) continue;
        out += (out.empty() ? "" : "; ") + key + ": expected " + ScriptRunner::Echo(value.dump()) +
               ", found " + ScriptRunner::Echo(got.dump());
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------------ digest

ReplayDigest ReplayDigest::Of() {
    // A short fingerprint of the moment, cheap enough to write with each action. The board becomes
    // one hash, while the next row, score and coins stay readable so that a divergence can be told
    // in words. A current engine is required, a board is not: without one there are no cells and
    // no next row.
    ReplayDigest d;
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::int32_t v) {
        for (int b = 0; b < 4; ++b) {
            // Takes the four bytes lowest first by shifting, so the result is the same whatever
            // the machine's byte order.
            h ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b));
            h *= 0x100000001b3ull;
        }
    };
    if (const GameController* gc = GameController::instance) {
        // The size goes in first, as the same run of values can belong to boards of different
        // shapes.
        mix(gc->width);
        mix(gc->height);
        for (std::int32_t i = 0; i < gc->width; ++i)
            for (std::int32_t j = 0; j < gc->height; ++j) {
                const std::int32_t v = gc->ValueAt(i, j);
                // Empty places are mixed in as well, so that moving a cell to another place
                // changes the hash although the values are the same.
                mix(v);
                if (v) ++d.cells;
            }
        for (const HexagonController* c : gc->nextCells) d.next.push_back(c->CellValue());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    d.board.resize(16);
    // Written from the last digit back, so the highest comes first and leading zeros stay; the
    // text is 16 digits long in each case, as FromJson() demands.
    for (int k = 15; k >= 0; --k, h >>= 4) d.board[static_cast<std::size_t>(k)] = kHex[h & 15];
    const GameData& data = GameData::Of(*Engine::Current());
    d.score = data.Score();
    d.coins = data.coins();
    return d;
}

json ReplayDigest::ToJson() const {
    return json{{"board", board}, {"cells", cells}, {"next", next}, {"score", score}, {"coins", coins}};
}

// Serves both as the check of a line and as its reader, and throws with the reason when a field is
// wrong. Its field names must match those of ToJson().
ReplayDigest ReplayDigest::FromJson(const json& j) {
    if (!j.is_object()) Bad("must be an object");
    const auto board = j.find("board");
    // Capital letters are refused: the hash is kept as text, and the recorder writes small ones.
    if (board == j.end() || !board->is_string() || board->get<std::string>().size() != 16 ||
        board->get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos)
        Bad("\"board\" must be 16 hex digits");
    NeedInt(j, "cells", true);
    NeedIntList(j, "next");
    NeedInt(j, "score");
    NeedInt(j, "coins");
    ReplayDigest d;
    d.board = board->get<std::string>();
    d.cells = j["cells"].get<std::int32_t>();
    d.next = j["next"].get<std::vector<std::int32_t>>();
    d.score = j["score"].get<std::int32_t>();
    d.coins = j["coins"].get<std::int32_t>();
    return d;
}

std::string ReplayDigest::Describe() const {
    return "board #" + board + " (" + std::to_string(cells) + " cells), next " + Values(next) + ", score " +
           std::to_string(score) + ", coins " + std::to_string(coins);
}

// The full state for the end line, with each cell named where the digest has just a hash.
// Recording and playing back both call it, so the cells come in the same order and the lists can
// be compared directly.
json ReplaySummary() {
    json cells = json::array();
    json next = json::array();
    std::string key;
    if (const GameController* gc = GameController::instance) {
        for (std::int32_t i = 0; i < gc->width; ++i)
            for (std::int32_t j = 0; j < gc->height; ++j)
                if (const std::int32_t v = gc->ValueAt(i, j)) cells.push_back({i, j, v});
        for (const HexagonController* c : gc->nextCells) next.push_back(c->CellValue());
    }
    // Stays an empty text when there is no game manager.
    if (GameManager::instance) key = GameManager::instance->key;
    const GameData& data = GameData::Of(*Engine::Current());
    return json{
        {"key", key}, {"cells", cells}, {"next", next}, {"score", data.Score()}, {"coins", data.coins()}};
}

// ------------------------------------------------------------------ recording

ReplayRecorder::ReplayRecorder(std::ostream* out) : out_(out) {}
// The stream pointer is read from the member and not from the parameter, which has been moved from
// by then. This needs file_ to be declared before out_.
ReplayRecorder::ReplayRecorder(std::unique_ptr<std::ostream> file)
    : file_(std::move(file)), out_(file_.get()) {}

// Lets go of the signals without writing. The action still held back and the end line come from
// Finish(), which has to be called while the game is there to ask.
ReplayRecorder::~ReplayRecorder() {
    Stop();
}

// Starts a new recording and forgets the last one. No header is written yet; the first action
// brings it, so a game without actions leaves no lines.
void ReplayRecorder::Begin(Game& game) {
    Stop();
    lines_.clear();
    headerDone_ = false;
    actions_ = 0;
    pending_.reset();
    quitState_.reset();
    Listen(game);
}

// Goes on with the same recording on a new game. Called after the old game is gone, hence no
// digest is taken for the action held back; it keeps one it was given at rest.
void ReplayRecorder::Relaunch(Game& game) {
    // The action before it acted on a game that is gone: what it came to is unknown here.
    game_ = nullptr;
    // Cleared before Stop(), which would otherwise ask whether the old engine is live and might
    // reach into a game that has ended.
    engine_ = nullptr;
    if (pending_) {
        json line = std::move(*pending_);
        pending_.reset();
        Emit(line);
    }
    Stop();
    quitState_.reset();
    // Before the header there is nothing to relaunch in the recording: the header will take the
    // seed of the new game. The relaunch uses up a number like other actions.
    if (headerDone_) Emit(json{{"n", ++actions_}, {"a", kRelaunch}, {"seed", game.Options().seed}});
    Listen(game);
}

// Writes what is still open and then the final state. A second call does nothing, because Stop()
// has ended the listening.
void ReplayRecorder::Finish() {
    if (!listening_) return;
    if (pending_ && Live()) {
        // A digest taken at rest is already in the line and is kept. Otherwise the present moment
        // is recorded as not settled, and the time of the end line tells the player how far to
        // run.
        Close(pendingDigest_ ? std::nullopt : std::optional(ReplayDigest::Of()), pendingDigest_);
    } else if (pending_) {
        json line = std::move(*pending_);
        pending_.reset();
        Emit(line);
    }
    // With its game gone before it quit, a recording has no final state to give.
    if (headerDone_ && (quitState_ || Live())) {
        // After a quit the state kept at that moment is used, even if the game still stands.
        json end{{"a", kEnd}, {"actions", actions_}, {"state", quitState_ ? *quitState_ : ReplaySummary()}};
        if (Live()) end["t"] = game_->GetEngine().GetClock().time;
        Emit(end);
    }
    Stop();
}

// Tells whether the game listened to is the one running. The kept engine pointer is only compared
// here and not followed, so the question can be asked after its game has gone.
bool ReplayRecorder::Live() const {
    return engine_ && GameManager::instance && GameManager::instance->GetEngine() == engine_;
}

void ReplayRecorder::Listen(Game& game) {
    game_ = &game;
    engine_ = &game.GetEngine();
    listening_ = true;
    // Accepted actions come from a signal shared by the games, the end of a frame from this game's
    // engine. Stop() has to treat the two differently.
    PlayerActions::accepted.Add(this, "record", [this](const PlayerAction& a) { OnAction(a); });
    game.GetEngine().onEndOfFrame.Add(this, "record", [this] { OnEndOfFrame(); });
    // The first mark to measure a payment from, until a frame ends with the board at rest.
    restCoins_ = game_->PlayerData().coins();
}

void ReplayRecorder::Stop() {
    // This signal does not belong to a game and can be left at any time.
    PlayerActions::accepted.RemoveAll(this);
    // The engine of a game that has ended has gone with it; a live one lets go here.
    if (listening_ && Live()) game_->GetEngine().onEndOfFrame.RemoveAll(this);
    listening_ = false;
}

// Writes down what a new game needs to begin the same way. It is called from the first action,
// before that action's own line, since reading takes the first line for the header.
void ReplayRecorder::WriteHeader(const PlayerAction& first) {
    json prefs = json::object();
    // The value in force is written, the default where nothing was stored, so the replay does not
    // rely on defaults staying the same.
    for (const PrefKey& p : KnownPrefs()) prefs[p.key] = Platform::Prefs().GetInt(p.key, p.def);
    // Fast moves change how long a move takes, and so where a leave in its middle finds it.
    for (const char* key : {motion::kFastMovesKey, motion::kReduceMotionKey})
        prefs[key] = Platform::Prefs().GetInt(key, 0);
    json games = nullptr;
    // Before the tutorial is passed a start lays out the tutorial's own records.
    if (game_->PlayerData().tutorialProgress() != 0 && GameManager::instance &&
        GameManager::instance->saveManager)
        games = GameManager::instance->saveManager->EncodeText();
    std::string field = GameManager::instance ? GameManager::instance->key : std::string();
    // A first action that chooses a mode names it itself, and that name goes before the manager's
    // key.
    if (first.kind == Kind::Choose) field = first.text;
    Emit(json{{"hexmire-replay", kReplayFormat},
              {"version", HEXMIRE_VERSION},
              {"seed", game_->Options().seed},
              {"draws", Random::Draws()},
              {"field", field},
              {"prefs", prefs},
              {"games", games}});
    headerDone_ = true;
}

// Closes the line of the action before and opens one for this action. The line is not written yet,
// as its result is still to come.
void ReplayRecorder::OnAction(const PlayerAction& a) {
    if (!listening_) return;
    if (!headerDone_) WriteHeader(a);
    // A purchase is raised once it is paid for: the action before it came to the coins before.
    std::int32_t paid = 0;
    if (a.kind == Kind::Hammer) paid = game_->PlayerData().HummerPrice();
    if (a.kind == Kind::Undo) paid = game_->PlayerData().UndoPrice();
    // No price is asked for here; the fall since the last rest tells it. From 200 coins to 150
    // gives 50, and coins that rose give 0.
    if (a.kind == Kind::SecondChance) paid = std::max(0, restCoins_ - game_->PlayerData().coins());
    if (pending_ && !pendingDigest_) {
        ReplayDigest before = ReplayDigest::Of();
        // If 100 coins became 70 by this purchase, the action before still ended with 100, so the
        // 30 are put back for its digest.
        before.coins += paid;
        Close(before, false);
    } else if (pending_) {
        // The line already holds the digest of the board at rest. A new one would show this
        // action's effects.
        Close(std::nullopt, true);
    }
    // Numbers start at 1 and run on over relaunches; RunReplay() refuses a gap.
    json line{{"n", ++actions_}, {"a", NameOf(a.kind)}};
    switch (a.kind) {
        case Kind::Move:
            line["from"] = {a.i, a.j};
            line["to"] = {a.k, a.l};
            if (GameManager::instance && GameManager::instance->CurrentState() == State::TUTORIAL)
                line["tutorial"] = true;
            break;
        case Kind::Hammer:
            line["count"] = a.k;
            break;
        case Kind::SecondChance:
            // Paid for just before, on the board at rest: what the coins fell by since.
            line["paid"] = paid;
            break;
        case Kind::Choose:
            line["field"] = a.text;
            break;
        case Kind::Leave:
            line["how"] = a.text;
            break;
        default:
            break;
    }
    // Read as the action is accepted, the same moment at which the player notes its own count, so
    // the two can be compared exactly.
    line["draws"] = Random::Draws();
    line["t"] = game_->GetEngine().GetClock().time;
    // From now on the digest belongs to the new line, and the next frame that ends at rest will
    // fill it.
    pendingDigest_ = false;
    pending_ = std::move(line);
    // A state kept from an earlier quit no longer describes the end once another action follows.
    quitState_.reset();
    if (a.kind == Kind::Leave && a.text == "quit") quitState_ = ReplaySummary();
}

// Takes the digest at the first end of a frame with the board at rest. Later frames leave it
// alone, so changes after that moment are not put down to the action.
void ReplayRecorder::OnEndOfFrame() {
    if (!listening_ || !SettledNow()) return;
    // Renewed on each such frame, so that a payment is measured from the coins just before it.
    restCoins_ = game_->PlayerData().coins();
    if (pending_ && !pendingDigest_) {
        (*pending_)["after"] = ReplayDigest::Of().ToJson();
        (*pending_)["settled"] = true;
        pendingDigest_ = true;
    }
}

// There must be a line held back. Without a digest given, one already stored in the line stays as
// it is.
void ReplayRecorder::Close(std::optional<ReplayDigest> after, bool settled) {
    json line = std::move(*pending_);
    // Emptied before writing, so the line cannot go out a second time from Finish() or Relaunch().
    pending_.reset();
    if (after) line["after"] = after->ToJson();
    line["settled"] = settled;
    Emit(line);
}

void ReplayRecorder::Emit(const json& line) {
    // An indent of -1 keeps the object on one line, as reading goes line by line. Text that is not
    // valid UTF-8 gets replacement characters, where the default would throw.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    if (out_) {
        *out_ << text << "\n";
        // Flushed line by line, so that a game that stops suddenly leaves the actions written so
        // far; such a recording can still be played without its end line.
        out_->flush();
    }
    // The text is moved away here, so writing to the stream has to come before.
    lines_.push_back(std::move(text));
}

// ------------------------------------------------------------------ playing back

json ParseReplayLine(const std::string& text, bool first) {
    // Throws ReplayLineError for text that is not JSON, is no object or lacks a field. What it
    // returns can be read without further tests for required fields.
    json line;
    try {
        line = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string why = e.what();
        // nlohmann's own prefix says nothing to the player.
        if (const auto at = why.find("parse error"); at != std::string::npos) why = why.substr(at);
        Bad("not a line of JSON (" + ScriptRunner::Echo(why, 160) + ")");
    }
    if (!line.is_object()) Bad("a line must be one JSON object");
    if (first)
        CheckHeader(line);
    else
        CheckAction(line);
    return line;
}

// Returns 0 when the game came out as recorded, 1 when it diverged or failed, and 2 when the text
// is no usable replay. The lines are read and checked before a game is built, so a bad last line
// is found without playing the rest.
int RunReplay(const GameOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<std::pair<int, json>> lines;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Blank lines are counted too, so the number in a message matches the one an editor shows.
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            // The first line that is not blank is taken as the header.
            lines.emplace_back(number, ParseReplayLine(text, lines.empty()));
        } catch (const ReplayLineError& e) {
            err << "replay: line " << number << ": " << PrintableBytes(e.what()) << "\n";
            return 2;
        }
    }
    if (lines.empty()) {
        err << "replay: the file holds no replay\n";
        return 2;
    }
    // The actions in order, the end line last.
    long expectedN = 1;
    const json* end = nullptr;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto& [at, line] = lines[k];
        if (end) {
            err << "replay: line " << at << ": nothing may follow the end line\n";
            return 2;
        }
        if (line["a"] == kEnd) {
            // Points into the list, which stays valid because no line is added after this.
            end = &line;
            continue;
        }
        // A missing or doubled line would show later as a confusing divergence; here it is named.
        // Relaunches are counted, the end line is not.
        if (line["n"].get<long>() != expectedN) {
            err << "replay: line " << at << ": action " << line["n"].get<long>() << " where " << expectedN
                << " was due\n";
            return 2;
        }
        ++expectedN;
    }

    Player player(options);
    const json& header = lines.front().second;
    try {
        player.Prepare(header);
    } catch (const std::exception& e) {
        err << "replay: the game does not start: " << PrintableBytes(e.what()) << "\n";
        return 1;
    }
    long played = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto& [at, a] = lines[k];
        if (a["a"] == kEnd) break;
        // The next line's time bounds this action's, unless a relaunch starts another clock.
        double until = std::numeric_limits<double>::infinity();
        // If this action was taken at 12.0 and the next at 13.5, it may run up to 13.5. The end
        // line counts as a next line when it has a time.
        if (k + 1 < lines.size() && lines[k + 1].second["a"] != kRelaunch &&
            lines[k + 1].second.contains("t"))
            until = lines[k + 1].second["t"].get<double>();
        try {
            player.Play(a, until);
        } catch (const Divergence& d) {
            err << "replay: diverged at action " << a["n"].get<long>() << " (line " << at << ", "
                << DescribeAction(a) << "): " << d.what << "\n";
            // The state is given out on a divergence as well, so that the board can be looked at
            // where the two parted.
            out << player.State().dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
            return 1;
        } catch (const std::exception& e) {
            err << "replay: action " << a["n"].get<long>() << " (line " << at << ") failed: " << e.what()
                << "\n";
            return 1;
        }
        ++played;
    }
    // Printed before Final(), which may still run the game on to the time of the end line.
    out << player.State().dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    // Each action played has matched, so a recording cut short counts as a success; the message
    // says what was not compared.
    if (!end) {
        out << "replay: identical for " << played
            << " actions; the recording has no end line (it was cut short), so the final state is not "
               "checked\n";
        return 0;
    }
    const json found = player.Final(end->value("t", 0.0));
    const std::string diff = Differences((*end)["state"], found);
    if (!diff.empty()) {
        err << "replay: diverged at the end (line " << lines.back().first << ", after " << played
            << " actions): " << diff << "\n";
        return 1;
    }
    out << "replay: identical after " << played << " actions\n";
    return 0;
}

// A file that cannot be opened gives 2, the same as one that holds no replay.
int ReplayFile(const GameOptions& options, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "error: cannot read the replay " << PrintableBytes(path) << "\n";
        return 2;
    }
    return RunReplay(options, in, std::cout, std::cerr);
}

std::unique_ptr<ReplayRecorder> RecordTo(const std::string& path, GameOptions& options, std::string& error) {
    // Opening empties an existing file at once, before a game starts or an action is recorded.
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) {
        error = "cannot write the replay " + PrintableBytes(path);
        return nullptr;
    }
    auto recorder = std::make_unique<ReplayRecorder>(std::move(file));
    // The callback holds a plain pointer: the recorder returned must be kept alive until the game
    // has started, and while it listens. It replaces a callback already set in the options.
    options.started = [r = recorder.get()](Game& game) { r->Begin(game); };
    return recorder;
}

}  // namespace hexmire
