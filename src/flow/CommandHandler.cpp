#include "flow/CommandHandler.h"

#include <utility>

#include "base/Log.h"
#include "board/GameController.h"
#include "data/GameData.h"
#include "data/PlayerActions.h"
#include "flow/GameManager.h"

namespace hexmire {

CommandHandler* CommandHandler::instance = nullptr;

namespace {
// A move, a merge or a spawning is under way: the cells they work on must stay put.
bool BoardBusy() {
    const GameController* gc = GameController::instance;
    return gc && gc->Busy();
}

// A bonus acts on a game laid out on the board; with none (the main menu, the shop over it)
// it is not sold.
bool BoardInPlay() {
    return GameManager::instance && GameManager::instance->BoardInPlay();
}
}  // namespace

void CommandHandler::Awake() {
    instance = this;
}

void CommandHandler::Start() {
    clearCell = std::make_unique<ClearCellsCommand>();
    resetGame = std::make_unique<ResetCommand>();
}

void CommandHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CommandHandler::OnApplicationQuit() {
    if (!_hammerPending) return;
    _hammerPending = false;
    CancelInvoke("Hammer");
    StopAllSequences();
    Refund();
}

// ------------------------------------------------------------------ hammer

void CommandHandler::Clear() {
    // One hammer at a time: a second purchase before the first strikes would be charged
    // the same price, since the level rises only when the hammer strikes.
    if (_hammerPending) return;
    if (!BoardInPlay()) {
        Log::Warning("the hammer has no board to act on; nothing is charged");
        return;
    }
    GameData& data = GameData::Of(*this);
    const std::int32_t price = data.HummerPrice();
    if (!data.TrySpend(price)) return;
    // Paid: the hammer is the player's action from here on.
    PlayerActions::Raise(PlayerAction::Kind::Hammer, 0, 0,
                         GameManager::instance ? GameManager::instance->countToClear : 0);
    _hammerPending = true;
    _hammerPaid = price;
    Invoke("Hammer", kHammerDelay, [this] { Hammer(); });
}

void CommandHandler::Hammer() {
    if (!BoardInPlay()) {
        // The board was left before the hammer struck: the coins go back.
        _hammerPending = false;
        Refund();
        return;
    }
    if (BoardBusy()) {
        // Clearing cells that a move or merge is working on would pull them from under it.
        StartSequence(HammerAtRest());
        return;
    }
    if (clearCell) clearCell->Execute();
    GameData& data = GameData::Of(*this);
    data.HummerBonusLevel(data.HummerBonusLevel() + 1);
    _hammerPending = false;
}

void CommandHandler::Refund() {
    GameData& data = GameData::Of(*this);
    data.coins(data.coins() + _hammerPaid);
}

Sequence CommandHandler::HammerAtRest() {
    co_await WaitWhile([] { return BoardBusy(); });
    Hammer();
}

// ------------------------------------------------------------------ undo

void CommandHandler::UndoTurn() {
    GameController* gc = GameController::instance;
    if (!gc || gc->commands.empty() || !BoardInPlay()) return;
    // Undoing while a move travels or merges would take its cell away under it.
    if (gc->Busy()) return;
    GameData& data = GameData::Of(*this);
    if (!data.TrySpend(data.UndoPrice())) return;
    if (!gc->commands.empty()) {  // the balance's listeners ran in between
        std::unique_ptr<Command> last = std::move(gc->commands.back());
        gc->commands.pop_back();
        last->Execute();
    }
    data.UndoBonusLevel(data.UndoBonusLevel() + 1);
}

void CommandHandler::Reset() {
    if (resetGame) resetGame->Execute();
}

}  // namespace hexmire
