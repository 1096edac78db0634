#include "board/UndoTurnCommand.h"

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/PlayerActions.h"

namespace hexmire {

UndoTurnCommand::UndoTurnCommand(const Grid<HexagonController*>& cellsField,
                                 const std::deque<HexagonController*>& nextField)
    : currentCellsValues(cellsField.Width(), cellsField.Height(), 0) {
    for (std::int32_t i = 0; i < cellsField.Width(); ++i)
        for (std::int32_t j = 0; j < cellsField.Height(); ++j)
            if (HexagonController* c = cellsField(i, j)) currentCellsValues(i, j) = c->CellValue();
    for (HexagonController* c : nextField) nextCellsValues.push_back(c->CellValue());
}

void UndoTurnCommand::Execute() {
    PlayerActions::Raise(PlayerAction::Kind::Undo);
    GameController::instance->UndoField(currentCellsValues);
    GameController::instance->UndoNextField(nextCellsValues);
}

}  // namespace hexmire
