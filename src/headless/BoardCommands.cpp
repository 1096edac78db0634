/*
 * Lets a script play the board: it taps cells and tiles, starts a new game, waits for the board to
 * come to rest and reports the game as JSON. Everything works on the live GameController and
 * GameManager, and taps go through the engine to the object standing at a place. Commands that
 * start something lasting hand over to a waiting loop, which runs frames through a callback until
 * the board is idle or its time is up. Failures inside a command reach the script as ScriptError.
 */
#include "headless/BoardCommands.h"

#include <algorithm>
#include <stdexcept>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/GameManager.h"
#include "headless/FlowCommands.h"
#include "headless/ScriptRunner.h"

namespace hexmire {

namespace {
// Seconds of unscaled time, used wherever the script gives no limit of its own.
constexpr double kDefaultSettle = 30;

// Demands the manager as well as the board it returns, so some commands call it for the check
// alone and drop the result.
GameController& Board() {
    if (!GameController::instance || !GameManager::instance) throw ScriptError("there is no game scene");
    return *GameController::instance;
}

std::string Place(int i, int j) {
    return "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

// Steps one frame at a time and passes no jump, so no frame is skipped on the way to rest.
void Settle(ScriptRunner& runner, double seconds) {
    if (!SettleBoard([&runner] { runner.RunFrames(1); }, seconds))
        throw ScriptError("settle: the board is still busy after " + std::to_string(seconds) + " s");
#ifndef NDEBUG
    // Checked only once the board is at rest; the first fault found is the one reported.
    const auto faults = CheckBoardInvariants();
    if (!faults.empty()) throw ScriptError("settle: board invariant broken: " + faults.front());
#endif
}

void TapCell(int i, int j) {
    GameController& gc = Board();
    HexagonController* cell = gc.CellAt(i, j);
    if (!cell) throw ScriptError("cell: there is no cell at " + Place(i, j));
    if (!Engine::Get().Tap(cell->Object()))
        throw ScriptError("cell: the cell at " + Place(i, j) + " cannot be tapped now");
}

void TapTile(int i, int j) {
    GameController& gc = Board();
    ButtonController* tile = gc.TileAt(i, j);
    if (!tile) throw ScriptError("tile: there is no tile at " + Place(i, j));
    // A tap on a place with a cell reaches the cell, never the tile under it.
    if (gc.CellAt(i, j))
        throw ScriptError("tile: a cell stands at " + Place(i, j) + "; the tap reaches the cell");
    if (!Engine::Get().Tap(tile->Object()))
        throw ScriptError("tile: the tile at " + Place(i, j) + " cannot be tapped now");
}

// Gives [i, j, value] triples for the cells in the model, or [i, j] pairs for the places that have
// a tile. The caller must know that the board exists. Starting from array() keeps an empty board
// as [] instead of null.
nlohmann::json Places(bool withValues) {
    nlohmann::json list = nlohmann::json::array();
    GameController& gc = *GameController::instance;
    if (withValues) {
        for (const PlacedValue& c : gc.model.Cells()) list.push_back({c.i, c.j, c.value});
        return list;
    }
    for (int i = 0; i < gc.width; ++i)
        for (int j = 0; j < gc.height; ++j)
            if (gc.TileAt(i, j)) list.push_back({i, j});
    return list;
}
}  // namespace

// No board counts as idle, so a wait ends at once when there is no scene. A delayed call still
// pending keeps the board busy even when the controller itself is idle.
bool BoardIdle() {
    GameController* gc = GameController::instance;
    if (!gc) return true;
    return gc->Idle() && Engine::Get().PendingDelayedCallCount() == 0;
}

// Returns true once the board is idle, false when the time runs out first. With maxSeconds 0 it
// runs no frame and merely tells whether the board is idle now.
bool SettleBoard(const std::function<void()>& frame, double maxSeconds,
                 const std::function<void(double)>& jump) {
    // Real (unscaled) time: a paused game clock must not keep this waiting for ever.
    const double end = Time::unscaledTime() + maxSeconds;
    while (!BoardIdle()) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // leave the clock a hair short of the end and cost one more frame.
        if (Time::unscaledTime() >= end - 1e-9) return false;
        const auto before = Time::frameCount();
        const Engine& engine = Engine::Get();
        const double next = engine.NextTimedEventTime();
        const double now = Time::time();
        // Jumping is allowed only when nothing waits for single frames and the next timed event is
        // more than one step away. The time scale must be above zero because the jump length is
        // divided by it.
        if (jump && !engine.HasFrameWaiters() && next > now + ScriptRunner::kStep && Time::timeScale() > 0) {
            jump(std::min(next - now, end - Time::unscaledTime()) / Time::timeScale());
        } else {
            frame();
        }
        // Without this check the loop could spin for ever, since a clock that stands still never
        // reaches the end time.
        if (Time::frameCount() == before) return BoardIdle();  // the game has quit
    }
    return true;
}

// Tries the fixed shape names first, then the field names of the mode catalogue. The output is
// written only on success.
bool ShapeByName(const std::string& name, Shape& shape) {
    if (auto s = ShapeFromName(name)) {
        shape = *s;
        return true;
    }
    const Engine* engine = Engine::Current();
    const ModeController* modes = engine ? engine->Find<ModeController>() : nullptr;
    if (!modes) return false;
    for (const FieldType& f : modes->currentModefields)
        if (f.name == name) {
            shape = f.shape;
            return true;
        }
    return false;
}

// The order matters: the board comes to rest, the game returns to the menu, the old record is
// emptied, and only then is the mode chosen.
void StartNewGame(Shape shape, const std::function<void()>& frame) {
    GameManager* gm = GameManager::instance;
    GameController* gc = GameController::instance;
    if (!gm || !gc) throw std::runtime_error("there is no game scene");
    if (!SettleBoard(frame, kDefaultSettle)) throw std::runtime_error("the board does not come to rest");
    LeaveToMainMenu();
    // A new game on this shape, not its running one; the shape's best score stays. The
    // tutorial's own records are left as they are: a first run still plays the tutorial.
    if (gm->Data().tutorialProgress() != 0) {
        // Uses find, so a shape that has no record yet does not gain an empty one here.
        if (auto it = gm->Data().gameProperties.find(ShapeName(shape));
            it != gm->Data().gameProperties.end()) {
            it->second.cells.clear();
            it->second.nextCells.clear();
            it->second.score = 0;
            it->second.undoLevel = 0;
            it->second.hummerLevel = 0;
        }
    }
    ChooseMode(shape);
}

// The commands keep the runner's address, so it must stay valid for as long as they can run.
void RegisterBoardCommands(ScriptRunner& runner) {
    ScriptRunner* r = &runner;
    runner.AddCommand("new", [r](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "new SHAPE");
        Board();
        Shape shape{};
        if (!ShapeByName(a[0], shape)) throw ScriptError("new: unknown shape '" + a[0] + "'");
        try {
            StartNewGame(shape, [r] { r->RunFrames(1); });
        } catch (const ScriptError&) {
            // Passes on unchanged, without the "new: " prefix that other runtime errors get below.
            throw;
        } catch (const std::runtime_error& e) {
            throw ScriptError(std::string("new: ") + e.what());
        }
    });
    runner.AddCommand("cell", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 2, 2, "cell I J");
        TapCell(ScriptRunner::ParseInt(a[0], "I"), ScriptRunner::ParseInt(a[1], "J"));
    });
    runner.AddCommand("tile", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 2, 2, "tile I J");
        TapTile(ScriptRunner::ParseInt(a[0], "I"), ScriptRunner::ParseInt(a[1], "J"));
    });
    runner.AddCommand("move", [r](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 4, 4, "move I J K L");
        // All four numbers are parsed before the first tap, so a malformed one leaves the board
        // untouched. "move 0 0 2 1" taps the cell at (0, 0), then the tile at (2, 1), then waits.
        const int i = ScriptRunner::ParseInt(a[0], "I"), j = ScriptRunner::ParseInt(a[1], "J");
        const int k = ScriptRunner::ParseInt(a[2], "K"), l = ScriptRunner::ParseInt(a[3], "L");
        TapCell(i, j);
        TapTile(k, l);
        Settle(*r, kDefaultSettle);
    });
    runner.AddCommand("settle", [r](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 0, 1, "settle [SECONDS]");
        double seconds = kDefaultSettle;
        if (!a.empty()) {
            seconds = ScriptRunner::ParseNumber(a[0], "seconds");
            // Zero is accepted and succeeds only if the board is already at rest.
            if (seconds < 0) throw ScriptError("settle: seconds must not be negative");
        }
        Board();
        Settle(*r, seconds);
    });
    runner.AddStateField([](nlohmann::json& j) {
        // Outside a game scene the fields are left out and no error is raised.
        GameController* gc = GameController::instance;
        GameManager* gm = GameManager::instance;
        if (!gc || !gm) return;
        j["gameState"] = ToString(gm->CurrentState());
        j["key"] = gm->key;
        j["score"] = gm->Data().Score();
        j["topScore"] = gm->Data().TopScore();
        j["coins"] = gm->Data().coins();
        j["width"] = gc->width;
        j["height"] = gc->height;
        j["tiles"] = Places(false);
        j["fieldCells"] = gc->fieldCells;
        j["cellsOnField"] = gc->cellsOnField;
        j["cells"] = Places(true);
        nlohmann::json next = nlohmann::json::array();
        for (std::int32_t v : gc->model.next) next.push_back(v);
        j["next"] = next;
        j["moving"] = gc->isMoving;
        j["combining"] = gc->isCombining;
        j["spawning"] = gc->isSpawning;
        j["combo"] = gm->Data().ComboCounter();
        j["maxCellValue"] = gm->Data().MaxCellValue();
    });
}

}  // namespace hexmire
