// Board load: a decoded saved game laid out on the real board and played on for a moment.
// Whatever the file holds, the board keeps its invariants, prices stay sane and nothing
// overflows (the sanitizers watch the arithmetic).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "base/Log.h"
#include "board/GameController.h"
#include "data/GameData.h"
#include "data/SaveProgressManager.h"
#include "flow/GameManager.h"
#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "scene/Game.h"

using namespace hexmire;

namespace {
std::unique_ptr<Game> game;
std::string folder;
long laidOut = 0;

void Frame() {
    game->Frame(1.0 / 60.0);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // A data folder past the tutorial and the privacy notice, as a returning player's.
    std::string pattern = (std::filesystem::temp_directory_path() / "hexmire-board-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fuzz::Fault("no temporary folder");
    folder = pattern;
    std::ofstream(folder + "/prefs.json") << R"({"tutorialProgress": 1, "Policy": 1, "coins": 100000})";
    GameOptions o;
    o.dataDir = folder;
    o.seed = 1;
    o.assetDir = fuzz::AssetDir();
    game = std::make_unique<Game>(o);
    // Before the library's own statics go, which the game still uses as it ends.
    std::atexit([] {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    Frame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        SettleBoard(Frame, 5);
        LeaveToMainMenu();
    } catch (const std::exception&) {
        return 0;
    }
    GameData::Of(Engine::Get()).gameProperties.clear();
    SaveProgressManager manager(GameData::Of(Engine::Get()).gameProperties);
    manager.SetCellValues(GameController::instance->values);
    manager.DecodeText(text);
    const int errorsBefore = Log::ErrorCount();
    int played = 0;
    for (std::string_view key : SaveProgressManager::kModeKeys) {
        if (GameData::Of(Engine::Get()).gameProperties.count(std::string(key)) == 0 || played == 2) continue;
        Shape shape{};
        if (!ShapeByName(std::string(key), shape)) continue;
        ++played;
        try {
            if (GameManager::instance->CurrentState() != State::MAIN_MENU) LeaveToMainMenu();
            ChooseMode(shape);
            for (int k = 0; k < 20; ++k) Frame();
            SettleBoard(Frame, 5);
        } catch (const std::exception&) {
            continue;
        }
        ++laidOut;
        if (GameData::Of(Engine::Get()).HummerPrice() < 0 || GameData::Of(Engine::Get()).UndoPrice() < 0)
            fuzz::Fault("a negative price");
        GameController& board = *GameController::instance;
        if (board.cellsOnField < 0 || board.cellsOnField > board.fieldCells)
            fuzz::Fault("the cell count is off");
    }
    if (Log::ErrorCount() != errorsBefore) fuzz::Fault("an error line while laying out a saved game");
    if (std::getenv("HEXMIRE_FUZZ_REPORT")) std::fprintf(stderr, "boards laid out: %ld\n", laidOut);
    return 0;
}
