// The script parser: every line of the input runs as a script line on a fresh game. A line
// runs or is refused with its error; nothing crashes, hangs or throws past the runner.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "headless/Commands.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"

using namespace hexmire;

namespace {
// Long waits are legal; the fuzzer only has no time for them.
struct FrameBudget : std::runtime_error {
    FrameBudget() : std::runtime_error("frame budget spent") {}
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    GameOptions o;
    o.memoryData = true;
    o.seed = size;
    o.assetDir = fuzz::AssetDir();
    Game game(o);
    std::ostringstream out;
    long frames = 0;
    ScriptRunner runner(
        game,
        [&game, &frames] {
            if (++frames > 2000) throw FrameBudget();
            game.Frame(ScriptRunner::kStep);
        },
        out);
    RegisterCommands(runner);
    std::ostringstream errors;
    runner.SetErrorStream(errors);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        if (runner.RunLine(line) != ScriptRunner::Status::Continue) break;
        if (out.tellp() > (1 << 20)) out.str({});
        if (errors.tellp() > (1 << 20)) errors.str({});
    }
    if (!game.QuitRequested()) game.Quit();
    return 0;
}
