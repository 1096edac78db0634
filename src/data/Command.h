#pragma once

namespace hexmire {

// A board action stored for later: the undo history is a stack of these.
class Command {
  public:
    virtual ~Command() = default;
    virtual void Execute() = 0;
};

}  // namespace hexmire
