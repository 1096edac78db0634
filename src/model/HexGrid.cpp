/*
 * Refuses grid sizes that the fixed search storage cannot hold.
 */
#include "model/HexGrid.h"

#include <stdexcept>
#include <string>

namespace hexmire::HexGrid {

void CheckSize(std::int32_t width, std::int32_t height) {
    // Widened before multiplying: 100000 x 100000 would overflow 32 bits.
    if (width < 0 || height < 0 || static_cast<std::int64_t>(width) * height > kMaxPlaces)
        throw std::length_error("a board of " + std::to_string(width) + " x " + std::to_string(height) +
                                " places is larger than the " + std::to_string(kMaxPlaces) +
                                " the grid searches hold");
}

}  // namespace hexmire::HexGrid
