#pragma once
#include "data/Command.h"

namespace hexmire {

// The hammer: clears the game manager's countToClear random cells.
class ClearCellsCommand : public Command {
  public:
    void Execute() override;
};

}  // namespace hexmire
