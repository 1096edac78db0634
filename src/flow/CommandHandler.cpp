#include "flow/CommandHandler.h"

#include <utility>

#include "board/GameController.h"
#include "data/GameData.h"
#include "data/PlayerActions.h"
#include "engine/Log.h"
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
    CancelHammerBuying();
    CancelUndoBuying();
    if (instance == this) instance = nullptr;
}

void CommandHandler::OnApplicationQuit() {
    if (!_hammerPending) return;
    _hammerPending = false;
    CancelInvoke("Hammer");
    StopAllSequences();
    GameData::coins(GameData::coins() + _hammerPaid);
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
    GameData::OnCoinsChange.Add(this, &CommandHandler::BuyHammerBonus);
    GameData::OnCoinsNotEnough.Add(this, &CommandHandler::CancelHammerBuying);
    GameData::coins(GameData::coins() - GameData::HummerPrice());
}

void CommandHandler::BuyHammerBonus() {
    // Paid: stop listening now. A balance change before the hammer strikes (a merge's
    // count-up) must not buy it a second time.
    CancelHammerBuying();
    PlayerActions::Raise(PlayerAction::Kind::Hammer, 0, 0,
                         GameManager::instance ? GameManager::instance->countToClear : 0);
    _hammerPending = true;
    _hammerPaid = GameData::HummerPrice();
    Invoke("Hammer", kHammerDelay, [this] { Hammer(); });
}

void CommandHandler::Hammer() {
    if (!BoardInPlay()) {
        // The board was left before the hammer struck: the coins go back.
        _hammerPending = false;
        GameData::coins(GameData::coins() + _hammerPaid);
        return;
    }
    if (BoardBusy()) {
        // Clearing cells that a move or merge is working on would pull them from under it.
        StartSequence(HammerAtRest());
        return;
    }
    if (clearCell) clearCell->Execute();
    GameData::HummerBonusLevel(GameData::HummerBonusLevel() + 1);
    CancelHammerBuying();
    _hammerPending = false;
}

Sequence CommandHandler::HammerAtRest() {
    co_await WaitWhile([] { return BoardBusy(); });
    Hammer();
}

void CommandHandler::CancelHammerBuying() {
    GameData::OnCoinsChange.Remove(this, &CommandHandler::BuyHammerBonus);
    GameData::OnCoinsNotEnough.Remove(this, &CommandHandler::CancelHammerBuying);
}

// ------------------------------------------------------------------ undo

void CommandHandler::UndoTurn() {
    GameController* gc = GameController::instance;
    if (!gc || gc->commands.empty() || !BoardInPlay()) return;
    // Undoing while a move travels or merges would take its cell away under it.
    if (gc->Busy()) return;
    GameData::OnCoinsChange.Add(this, &CommandHandler::BuyUndoBonus);
    GameData::OnCoinsNotEnough.Add(this, &CommandHandler::CancelUndoBuying);
    GameData::coins(GameData::coins() - GameData::UndoPrice());
}

void CommandHandler::BuyUndoBonus() {
    // Stop listening first: the undo must run once, whatever the board does meanwhile.
    CancelUndoBuying();
    GameController& gc = *GameController::instance;
    if (!gc.commands.empty()) {
        std::unique_ptr<Command> last = std::move(gc.commands.back());
        gc.commands.pop_back();
        last->Execute();
    }
    GameData::UndoBonusLevel(GameData::UndoBonusLevel() + 1);
}

void CommandHandler::CancelUndoBuying() {
    GameData::OnCoinsChange.Remove(this, &CommandHandler::BuyUndoBonus);
    GameData::OnCoinsNotEnough.Remove(this, &CommandHandler::CancelUndoBuying);
}

void CommandHandler::Reset() {
    if (resetGame) resetGame->Execute();
}

}  // namespace hexmire
