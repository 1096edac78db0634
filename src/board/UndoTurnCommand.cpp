#include "board/UndoTurnCommand.h"

#include "board/GameController.h"
#include "data/PlayerActions.h"

namespace hexmire {

void UndoTurnCommand::Execute() {
    PlayerActions::Raise(PlayerAction::Kind::Undo);
    GameController::instance->UndoField(currentCellsValues);
    GameController::instance->UndoNextField(nextCellsValues);
}

}  // namespace hexmire
