// The hexmire executable: the game in a window, or headless for scripts, tests and bots.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "Usage.h"
#include "engine/Log.h"
#include "headless/Commands.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"
#include "scene/SceneData.h"

#ifdef HEXMIRE_HAS_DESKTOP
#include "desktop/DesktopApp.h"
#include "desktop/DesktopCommands.h"
#include "desktop/Offscreen.h"
#endif

namespace {

const std::string kUsage = hexmire::usage::Text();

struct Options {
    hexmire::GameOptions game;
    bool seedGiven = false;
    std::string script;
    long botGames = -1;
    std::string shape;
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

int Fail(const std::string& message) {
    std::cerr << "error: " << message << "\n" << kUsage;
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
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "hexmire " << HEXMIRE_VERSION << "\n";
            return 0;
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
        } else if (a == "--bot") {
            const char* v = value("--bot");
            unsigned long long n = 0;
            if (!v || !ParseUnsigned(v, n)) return Fail("--bot needs a number of games");
            opt.botGames = static_cast<long>(n);
        } else if (a == "--shape") {
            const char* v = value("--shape");
            if (!v || !*v) return Fail("--shape needs a shape name");
            opt.shape = v;
        } else {
            return Fail("unknown option '" + a + "'");
        }
    }
    if (!opt.seedGiven) opt.game.seed = std::random_device{}();

    bool headless = false;
    for (int k = 1; k < argc; ++k)
        if (std::string(argv[k]) == "--headless") headless = true;
    opt.game.headless = headless;

    if (opt.botGames >= 0) {
        if (!headless) return Fail("--bot runs headless only; add --headless");
        return hexmire::RunBot(opt.game, opt.botGames, opt.shape);
    }
    if (!opt.shape.empty()) return Fail("--shape goes with --bot");

    if (!headless) {
#ifdef HEXMIRE_HAS_DESKTOP
        return hexmire::RunDesktop(opt.game, opt.script);
#else
        return Fail("this build has no window; use --headless");
#endif
    }

    std::unique_ptr<hexmire::Game> started;
    try {
#ifdef HEXMIRE_HAS_DESKTOP
        // Off-screen renders draw the real scene in software, with no display.
        started = std::make_unique<hexmire::Game>(opt.game, nullptr, std::make_unique<hexmire::DesktopRenderer>());
#else
        started = std::make_unique<hexmire::Game>(opt.game);
#endif
    } catch (const hexmire::SceneDataError& e) {
        // Scene data that cannot be used: the game does not start.
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    hexmire::Game& game = *started;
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
            std::cerr << "error: cannot read script " << opt.script << "\n";
            return 2;
        }
        code = runner.Run(in);
    }
    // The end of a headless script quits the game as `quit` does.
    if (code == 0 && !runner.EndedByQuit()) game.Quit();
    return code;
}
