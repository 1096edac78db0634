// The hexmire executable: the game in a window, or headless for scripts, tests and bots.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "Usage.h"
#include "base/Bytes.h"
#include "base/Log.h"
#include "headless/Commands.h"
#include "headless/Replay.h"
#include "headless/ScriptRunner.h"
#include "platform/DataFolder.h"
#include "scene/Game.h"
#include "scene/Languages.h"
#include "scene/SceneData.h"

#ifdef HEXMIRE_HAS_DESKTOP
#include "desktop/DemoAds.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopCommands.h"
#include "desktop/Offscreen.h"
#endif

namespace {

#ifdef HEXMIRE_HAS_DESKTOP
constexpr bool kHasWindow = true;
#else
constexpr bool kHasWindow = false;
#endif

// Made when it is shown, not at every start.
std::string Usage() {
    return hexmire::usage::Text();
}

struct Options {
    hexmire::GameOptions game;
    bool headless = !kHasWindow;  // a build without the window is headless without being told
    bool seedGiven = false;
    bool verbose = false;
    std::string script;
    long botGames = -1;
    std::string shape;
    bool leaveRandomly = false;
    bool check = hexmire::kBotChecksByDefault;
    bool checkGiven = false;
    std::string record, replay;
};

bool ParseUnsigned(const std::string& s, unsigned long long& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(s);
    } catch (...) {
        return false;
    }
    return true;
}

constexpr unsigned long long kMaxBotGames = 1'000'000'000;

// What an option does with its value (null for an option without one): an empty answer takes
// it, any other is the complaint.
using Apply = std::string (*)(Options&, const char* value);

struct OptionRule {
    std::string_view name;
    bool takesValue;
    Apply apply;
};

std::string NonEmpty(const char* v, std::string& into, const char* complaint) {
    if (!v || !*v) return complaint;
    into = v;
    return {};
}

// Every option the program takes; a new one is one more line.
constexpr OptionRule kRules[] = {
    {"--verbose", false,
     [](Options& o, const char*) {
         o.verbose = true;
         return std::string();
     }},
    {"--headless", false,
     [](Options& o, const char*) {
         o.headless = true;
         return std::string();
     }},
    {"--data-dir", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.game.dataDir, "--data-dir needs a folder"); }},
    {"--asset-dir", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.game.assetDir, "--asset-dir needs a folder"); }},
    {"--seed", true,
     [](Options& o, const char* v) {
         unsigned long long n = 0;
         if (!v || !ParseUnsigned(v, n)) return std::string("--seed needs a non-negative integer");
         o.game.seed = n;
         o.seedGiven = true;
         return std::string();
     }},
    {"--script", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.script, "--script needs a file or -"); }},
    {"--demo-ads", false,
     [](Options& o, const char*) {
#ifdef HEXMIRE_HAS_DESKTOP
         o.game.makeAdNetwork = [](hexmire::MainThreadQueue& queue) {
             return std::make_unique<hexmire::DemoAdNetwork>(queue);
         };
         return std::string();
#else
         (void)o;
         return std::string("this build has no demo ads");
#endif
     }},
    {"--bot", true,
     [](Options& o, const char* v) {
         unsigned long long n = 0;
         if (!v || !ParseUnsigned(v, n) || n > kMaxBotGames)
             return "--bot needs a number of games from 0 to " + std::to_string(kMaxBotGames);
         o.botGames = static_cast<long>(n);
         return std::string();
     }},
    {"--leave-randomly", false,
     [](Options& o, const char*) {
         o.leaveRandomly = true;
         return std::string();
     }},
    {"--check", false,
     [](Options& o, const char*) {
         o.check = o.checkGiven = true;
         return std::string();
     }},
    {"--shape", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.shape, "--shape needs a shape name"); }},
    {"--record", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.record, "--record needs a file"); }},
    {"--replay", true,
     [](Options& o, const char* v) { return NonEmpty(v, o.replay, "--replay needs a file"); }},
};

int Fail(const std::string& message) {
    std::cerr << "error: " << hexmire::PrintableBytes(message) << "\n" << Usage();
    return 2;
}

// Reads the command line into `opt`; an exit code when the program ends here (--help, --version,
// a bad option), none when it goes on.
std::optional<int> ParseOptions(int argc, char** argv, Options& opt) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--help" || a == "-h") {
            std::cout << Usage();
            return 0;
        }
        if (a == "--version") {
            std::cout << "hexmire " << HEXMIRE_VERSION << "\n";
            return 0;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : kRules)
            if (r.name == a) rule = &r;
        if (!rule) return Fail("unknown option '" + std::string(a) + "'");
        const char* value = nullptr;
        if (rule->takesValue && k + 1 < argc) value = argv[++k];
        if (std::string complaint = rule->apply(opt, value); !complaint.empty()) return Fail(complaint);
    }
    if (!opt.seedGiven) opt.game.seed = std::random_device{}();
    // The bot has no window: it runs headless whether told or not; so does a replay.
    if (opt.botGames >= 0 || !opt.replay.empty()) opt.headless = true;
    if (!opt.replay.empty() && (!opt.record.empty() || opt.botGames >= 0 || !opt.script.empty()))
        return Fail("--replay goes without --record, --bot and --script");
    opt.game.headless = opt.headless;
    if (opt.botGames < 0) {
        if (!opt.shape.empty()) return Fail("--shape goes with --bot");
        if (opt.leaveRandomly) return Fail("--leave-randomly goes with --bot");
        if (opt.checkGiven) return Fail("--check goes with --bot");
    }
    return std::nullopt;
}

// A desktop game is quiet: informational lines only when asked for.
void ChooseLogLevel(Options& opt) {
    if (const char* level = std::getenv("HEXMIRE_LOG"); level && std::string(level) == "info")
        opt.verbose = true;
    hexmire::Log::SetQuietInfo(!opt.verbose);
}

// One data folder, one game: a second game on the same folder would write over the first one's
// progress, so it says so and ends, and so does a game that cannot take the lock. A bot without
// a folder uses none. Null with `refused` set when the folder is not this game's.
std::unique_ptr<hexmire::DataFolderLock> LockDataFolder(Options& opt, bool& refused) {
    refused = false;
    if (opt.game.memoryData || (opt.botGames >= 0 && opt.game.dataDir.empty())) return nullptr;
    const std::string folder =
        opt.game.dataDir.empty() ? hexmire::FileDataFolder::DefaultPath() : opt.game.dataDir;
    std::string why;
    auto lock = hexmire::DataFolderLock::Acquire(folder, &why);
    if (!lock) {
        why = hexmire::PrintableBytes(why);  // it names the folder
        std::cerr << "error: " << why << "\n";
#ifdef HEXMIRE_HAS_DESKTOP
        if (!opt.headless && opt.script.empty()) hexmire::ShowStartError("Hexmire cannot start:\n" + why);
#endif
        refused = true;
        return nullptr;
    }
    if (!lock->Unsaved().empty()) std::cerr << "warning: " << lock->Unsaved() << "\n";
    // The game's folder checks the lock before each write: see FileDataFolder.
    opt.game.makeDataFolder = [folder, held = lock.get()] {
        return std::make_unique<hexmire::FileDataFolder>(folder, held);
    };
    return lock;
}

// A stop asked by a signal: the runner stops at the next frame and the game quits, which saves.
void StopOnSignal(int signal) {
    hexmire::ScriptRunner::RequestStop(signal);
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read of the script returns at once
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

#ifdef HEXMIRE_HAS_DESKTOP
// The window turns SIGTERM and SIGINT into its own close, which saves; a hang-up goes the same way.
void HangUpClosesTheWindow(int) {
    std::raise(SIGTERM);
}

int RunWindow(const Options& opt) {
    std::signal(SIGHUP, HangUpClosesTheWindow);
    return hexmire::RunDesktop(opt.game, opt.script);
}
#endif

// The game without a window: the script, if any, then quit as `quit` does.
int RunHeadless(const Options& opt) {
    std::unique_ptr<hexmire::Game> started;
    try {
#ifdef HEXMIRE_HAS_DESKTOP
        // Off-screen renders draw the real scene in software, with no display.
        started =
            std::make_unique<hexmire::Game>(opt.game, nullptr, std::make_unique<hexmire::DesktopRenderer>());
#else
        started = std::make_unique<hexmire::Game>(opt.game);
#endif
    } catch (const hexmire::SceneDataError& e) {
        // Scene data that cannot be used: the game does not start.
        std::cerr << "error: " << hexmire::PrintableBytes(e.what()) << "\n";
        return 1;
    }
    hexmire::Game& game = *started;
    CatchStopSignals();
    hexmire::ScriptRunner runner(
        game, [&game] { game.Frame(hexmire::ScriptRunner::kStep); }, std::cout);
    hexmire::RegisterCommands(runner);
#ifdef HEXMIRE_HAS_DESKTOP
    hexmire::RegisterOffscreenCommands(runner);
#endif
    int code = 0;
    if (opt.script == "-") {
        code = runner.Run(std::cin);
    } else if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) {
            std::cerr << "error: cannot read script " << hexmire::PrintableBytes(opt.script) << "\n";
            return 2;
        }
        code = runner.Run(in);
    }
    if (const int signal = hexmire::ScriptRunner::StopSignal()) {
        // Stopped from outside: the game quits as a closed window does, and saves.
        game.Quit();
        std::cerr << "stopped by signal " << signal << "\n";
        return 128 + signal;
    }
    // The end of a headless script quits the game as `quit` does.
    if (code == 0 && !runner.EndedByQuit()) game.Quit();
    return code;
}

// The bot, the window or the headless game, as the options ask.
int Run(const Options& opt) {
    if (opt.botGames >= 0)
        return hexmire::RunBot(opt.game, opt.botGames, opt.shape, opt.leaveRandomly, opt.check, opt.record);
#ifdef HEXMIRE_HAS_DESKTOP
    if (!opt.headless) return RunWindow(opt);
#endif
    return RunHeadless(opt);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (const auto code = ParseOptions(argc, argv, opt)) return *code;
    ChooseLogLevel(opt);
    // Every text the game shows (and `state` reports) in the language the environment asks for.
    hexmire::UseLanguageOfEnvironment();
    // A replay plays on a data folder of its own, in memory.
    if (!opt.replay.empty()) return hexmire::ReplayFile(opt.game, opt.replay);
    bool refused = false;
    const auto lock = LockDataFolder(opt, refused);
    if (refused) return 1;
    // --record: every action of the game written as it is taken (the bot writes only the games
    // that went wrong). The recorder outlives the game, and ends with its final state.
    std::unique_ptr<hexmire::ReplayRecorder> recorder;
    if (!opt.record.empty() && opt.botGames < 0) {
        std::string error;
        recorder = hexmire::RecordTo(opt.record, opt.game, error);
        if (!recorder) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
    }
    const int code = Run(opt);
    if (recorder) recorder->Finish();
    return code;
}
