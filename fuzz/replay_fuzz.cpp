// The replay reader: every line of the input is read as a replay's line (the first as the
// header). A line reads or is refused with its reason; nothing else is thrown and nothing
// crashes. An input whose lines all read is played back, which must end with a verdict.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "headless/Replay.h"
#include "scene/Game.h"

using namespace hexmire;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    bool first = true, allRead = true;
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            (void)ParseReplayLine(line, first);
        } catch (const ReplayLineError&) {
            allRead = false;
        } catch (const std::exception& e) {
            fuzz::Fault(std::string("a replay line threw past the reader: ") + e.what());
        }
        first = false;
    }
    // Playing builds a game: only short inputs that read whole.
    if (!allRead || lines > 12) return 0;
    GameOptions o;
    o.assetDir = fuzz::AssetDir();
    std::istringstream replay(text);
    std::ostringstream out, err;
    const int code = RunReplay(o, replay, out, err);
    if (code < 0 || code > 2) fuzz::Fault("a replay ended with " + std::to_string(code));
    if (code != 0 && err.str().rfind("replay: ", 0) != 0) fuzz::Fault("a replay failed without saying why");
    return 0;
}
