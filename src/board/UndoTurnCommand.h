#pragma once
#include <cstdint>
#include <vector>

#include "data/Command.h"
#include "model/BoardModel.h"

namespace hexmire {

// A snapshot of the board's values (0 for no cell) and of the next-cell values, as the model
// took it before a move; executing it has the model put both back. It keeps no reference to
// any cell.
class UndoTurnCommand : public Command {
  public:
    explicit UndoTurnCommand(const BoardSnapshot& before)
        : currentCellsValues(before.values), nextCellsValues(before.next) {}
    void Execute() override;

    Grid<std::int32_t> currentCellsValues;
    std::vector<std::int32_t> nextCellsValues;
};

}  // namespace hexmire
