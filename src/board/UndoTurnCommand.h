#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "board/Grid.h"
#include "data/Command.h"

namespace hexmire {

class HexagonController;

// A snapshot of the board's values (0 for no cell) and of the next-cell values, taken
// before a move; executing it puts both back. It keeps no reference to any cell.
class UndoTurnCommand : public Command {
  public:
    UndoTurnCommand(const Grid<HexagonController*>& cellsField,
                    const std::deque<HexagonController*>& nextField);
    void Execute() override;

    Grid<std::int32_t> currentCellsValues;
    std::vector<std::int32_t> nextCellsValues;
};

}  // namespace hexmire
