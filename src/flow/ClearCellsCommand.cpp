/*
 * Clears cells by the count read at execution; both instances must exist then.
 */
#include "flow/ClearCellsCommand.h"

#include "board/GameController.h"
#include "flow/GameManager.h"

namespace hexmire {

void ClearCellsCommand::Execute() {
    GameController::instance->ClearCell(GameManager::instance->countToClear);
}

}  // namespace hexmire
