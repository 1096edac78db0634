#pragma once
#include <cstdint>
#include <string>

#include "base/Notification.h"

namespace hexmire {

// One thing the player did that the game accepted: the board and the flow raise it at the one
// place where each kind is taken, so a recorder above hears every action once, whatever front
// end, script or bot made it.
struct PlayerAction {
    enum class Kind {
        Move,          // (i, j) to (k, l), asked of the board (refused or blocked ones too)
        Hammer,        // paid for (it strikes a little later); k: the cells it is to clear
        Undo,          // the newest snapshot is put back
        SecondChance,  // a lost game goes on
        Restart,       // a new board after a lost game
        Reset,         // a new board from the pause menu
        Choose,        // text: the mode key of the field chosen on the main screen
        Leave,         // text: "home", "focus", "suspend" or "quit"
    };
    Kind kind = Kind::Move;
    std::int32_t i = 0, j = 0, k = 0, l = 0;
    std::string text;
};

class PlayerActions {
  public:
    // Process-wide: ResetProcessState clears its listeners.
    static inline Notification<const PlayerAction&> accepted;

    static void Raise(PlayerAction::Kind kind, std::int32_t i = 0, std::int32_t j = 0, std::int32_t k = 0,
                      std::int32_t l = 0) {
        accepted.Raise(PlayerAction{kind, i, j, k, l, {}});
    }
    static void Raise(PlayerAction::Kind kind, std::string text) {
        accepted.Raise(PlayerAction{kind, 0, 0, 0, 0, std::move(text)});
    }

    PlayerActions() = delete;
};

}  // namespace hexmire
