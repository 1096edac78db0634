/*
 * Undoes a turn by restoring the board first, then the next-cell row.
 */
#include "board/UndoTurnCommand.h"

#include "board/GameController.h"

namespace hexmire {

void UndoTurnCommand::Execute() {
    GameController::instance->UndoField(currentCellsValues);
    GameController::instance->UndoNextField(nextCellsValues);
}

}  // namespace hexmire
