#include "flow/ResetCommand.h"

#include "board/GameController.h"

namespace hexmire {

void ResetCommand::Execute() {
    GameController::instance->ResetCells();
}

}  // namespace hexmire
