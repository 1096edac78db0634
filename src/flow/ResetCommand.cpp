/*
 * Resets the board's cells under the manager's key; both must exist.
 */
#include "flow/ResetCommand.h"

#include "board/GameController.h"
#include "flow/GameManager.h"

namespace hexmire {

void ResetCommand::Execute() {
    GameController::instance->ResetCells(GameManager::instance->key);
}

}  // namespace hexmire
