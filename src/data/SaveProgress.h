#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/Command.h"

namespace hexmire {

// One saved cell.
struct CellProperties {
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t value = 0;
    CellProperties() = default;
    CellProperties(std::int32_t i_, std::int32_t j_, std::int32_t value_) : i(i_), j(j_), value(value_) {}
    friend bool operator==(const CellProperties&, const CellProperties&) = default;
};

// The saved state of one field mode.
class SaveProgress : public Command {
  public:
    void Execute() override {}

    std::vector<CellProperties> cells;
    std::vector<std::int32_t> nextCells;  // front of the queue first
    std::int32_t score = 0;
    std::int32_t topScore = 0;
    std::int32_t undoLevel = 0;
    std::int32_t hummerLevel = 0;
    // Members this build does not know (a newer build's), as compact JSON `"name":value`
    // pairs joined by commas: written back as they came, so no build destroys another's data.
    std::string unknownMembers;
};

// The saved-game records of every field mode, keyed by mode key (the shape's name).
using GameProperties = std::map<std::string, SaveProgress>;

}  // namespace hexmire
