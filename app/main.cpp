// The hexmire executable: the game in a window, or headless for scripts, tests and bots.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "Usage.h"
#include "engine/Bytes.h"
#include "engine/Log.h"
#include "headless/Commands.h"
#include "headless/Replay.h"
#include "headless/ScriptRunner.h"
#include "platform/DataFolder.h"
#include "scene/Game.h"
#include "scene/SceneData.h"

#ifdef HEXMIRE_HAS_DESKTOP
#include "desktop/DemoAds.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopCommands.h"
#include "desktop/Offscreen.h"
#endif

namespace {

// Made when it is shown, not at every start.
std::string Usage() {
    return hexmire::usage::Text();
}

struct Options {
    hexmire::GameOptions game;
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
#endif

int Fail(const std::string& message) {
    std::cerr << "error: " << hexmire::PrintableBytes(message) << "\n" << Usage();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        auto value = [&](const char* name) -> const char* {
            if (k + 1 >= argc) return nullptr;
            (void)name;
            return argv[++k];
        };
        if (a == "--help" || a == "-h") {
            std::cout << Usage();
            return 0;
        } else if (a == "--version") {
            std::cout << "hexmire " << HEXMIRE_VERSION << "\n";
            return 0;
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else if (a == "--headless") {
            opt.game.headless = true;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v || !*v) return Fail("--data-dir needs a folder");
            opt.game.dataDir = v;
        } else if (a == "--asset-dir") {
            const char* v = value("--asset-dir");
            if (!v || !*v) return Fail("--asset-dir needs a folder");
            opt.game.assetDir = v;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            unsigned long long n = 0;
            if (!v || !ParseUnsigned(v, n)) return Fail("--seed needs a non-negative integer");
            opt.game.seed = n;
            opt.seedGiven = true;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v || !*v) return Fail("--script needs a file or -");
            opt.script = v;
        } else if (a == "--demo-ads") {
#ifdef HEXMIRE_HAS_DESKTOP
            opt.game.makeAdNetwork = [](hexmire::MainThreadQueue& queue) {
                return std::make_unique<hexmire::DemoAdNetwork>(queue);
            };
#else
            return Fail("this build has no demo ads");
#endif
        } else if (a == "--bot") {
            const char* v = value("--bot");
            unsigned long long n = 0;
            if (!v || !ParseUnsigned(v, n) || n > kMaxBotGames)
                return Fail("--bot needs a number of games from 0 to " + std::to_string(kMaxBotGames));
            opt.botGames = static_cast<long>(n);
        } else if (a == "--leave-randomly") {
            opt.leaveRandomly = true;
        } else if (a == "--check") {
            opt.check = opt.checkGiven = true;
        } else if (a == "--record" || a == "--replay") {
            const char* v = value(a.c_str());
            if (!v || !*v) return Fail(a + " needs a file");
            (a == "--record" ? opt.record : opt.replay) = v;
        } else if (a == "--shape") {
            const char* v = value("--shape");
            if (!v || !*v) return Fail("--shape needs a shape name");
            opt.shape = v;
        } else {
            return Fail("unknown option '" + a + "'");
        }
    }
    if (!opt.seedGiven) opt.game.seed = std::random_device{}();
    // A desktop game is quiet: informational lines only when asked for.
    if (const char* level = std::getenv("HEXMIRE_LOG"); level && std::string(level) == "info")
        opt.verbose = true;
    hexmire::Log::SetQuietInfo(!opt.verbose);

    bool headless = false;
    for (int k = 1; k < argc; ++k)
        if (std::string(argv[k]) == "--headless") headless = true;
    opt.game.headless = headless;

    // Replays: one played back on a data folder of its own in memory, or every action of the
    // game written as it is taken (the bot writes only the games that went wrong).
    std::unique_ptr<hexmire::ReplayRecorder> recorder;
    if (!opt.replay.empty()) {
        if (!headless) return Fail("--replay runs headless only; add --headless");
        if (!opt.record.empty() || opt.botGames >= 0 || !opt.script.empty())
            return Fail("--replay goes without --record, --bot and --script");
        return hexmire::ReplayFile(opt.game, opt.replay);
    }
    if (!opt.record.empty() && opt.botGames < 0) {
        std::string error;
        recorder = hexmire::RecordTo(opt.record, opt.game, error);
        if (!recorder) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
    }

    // One data folder, one game: a second game on the same folder would write over the
    // first one's progress, so it says so and ends, and so does a game that cannot take the
    // lock. A bot without a folder uses none.
    std::unique_ptr<hexmire::DataFolderLock> lock;
    if (!opt.game.memoryData && (opt.botGames < 0 || !opt.game.dataDir.empty())) {
        const std::string folder =
            opt.game.dataDir.empty() ? hexmire::FileDataFolder::DefaultPath() : opt.game.dataDir;
        std::string refused;
        lock = hexmire::DataFolderLock::Acquire(folder, &refused);
        if (!lock) {
            refused = hexmire::PrintableBytes(refused);  // it names the folder
            std::cerr << "error: " << refused << "\n";
#ifdef HEXMIRE_HAS_DESKTOP
            if (!headless && opt.script.empty()) hexmire::ShowStartError("Hexmire cannot start:\n" + refused);
#endif
            return 1;
        }
        if (!lock->Unsaved().empty()) std::cerr << "warning: " << lock->Unsaved() << "\n";
        // The game's folder checks the lock before each write: see FileDataFolder.
        opt.game.makeDataFolder = [folder, held = lock.get()] {
            return std::make_unique<hexmire::FileDataFolder>(folder, held);
        };
    }

    if (opt.botGames >= 0) {
        if (!headless) return Fail("--bot runs headless only; add --headless");
        return hexmire::RunBot(opt.game, opt.botGames, opt.shape, opt.leaveRandomly, opt.check, opt.record);
    }
    if (!opt.shape.empty()) return Fail("--shape goes with --bot");
    if (opt.leaveRandomly) return Fail("--leave-randomly goes with --bot");
    if (opt.checkGiven) return Fail("--check goes with --bot");

    if (!headless) {
#ifdef HEXMIRE_HAS_DESKTOP
        std::signal(SIGHUP, HangUpClosesTheWindow);
        const int code = hexmire::RunDesktop(opt.game, opt.script);
        if (recorder) recorder->Finish();
        return code;
#else
        return Fail("this build has no window; use --headless");
#endif
    }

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
    if (recorder) recorder->Finish();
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
