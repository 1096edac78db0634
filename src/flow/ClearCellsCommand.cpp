#include "flow/ClearCellsCommand.h"

#include "board/GameController.h"
#include "data/PlayerActions.h"
#include "flow/GameManager.h"

namespace hexmire {

void ClearCellsCommand::Execute() {
    PlayerActions::Raise(PlayerAction::Kind::Hammer, 0, 0, GameManager::instance->countToClear);
    GameController::instance->ClearCell(GameManager::instance->countToClear);
}

}  // namespace hexmire
