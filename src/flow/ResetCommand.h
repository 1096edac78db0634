#pragma once
#include "data/Command.h"

namespace hexmire {

// Clears the current mode's record and empties the board.
class ResetCommand : public Command {
  public:
    void Execute() override;
};

}  // namespace hexmire
