#pragma once
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "flow/ClearCellsCommand.h"
#include "flow/ResetCommand.h"

namespace hexmire {

// Sells the two bonuses of a running game for coins: the hammer and the undo. Each use
// raises the bonus's level, and with it the price of the next use in the same game.
class CommandHandler : public Component {
  public:
    static CommandHandler* instance;

    std::unique_ptr<ClearCellsCommand> clearCell;
    std::unique_ptr<ResetCommand> resetGame;

    static constexpr double kHammerDelay = 0.6;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The app closes with a hammer paid for that has not struck: it never will, and the
    // saved game does not have it, so the coins go back.
    void OnApplicationQuit() override;

    // Buys a hammer; it strikes 0.6 s after the coins were taken. Short of coins, nothing
    // happens here: the refusal's notification opens the shop.
    void Clear();
    void Hammer();
    // Buys an undo; with enough coins the last move is undone at once.
    void UndoTurn();
    void Reset();

    // A hammer is paid for and has not struck yet.
    bool HammerPending() const { return _hammerPending; }

  private:
    Sequence HammerAtRest();
    void Refund();  // the hammer paid for will not strike
    bool _hammerPending = false;
    std::int32_t _hammerPaid = 0;
};

}  // namespace hexmire
