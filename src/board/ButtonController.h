#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace hexmire {

// A place of the field: its tile. A tap asks for a move of the selected cell to here.
class ButtonController : public Cloneable<ButtonController> {
  public:
    std::int32_t i = 0;
    std::int32_t j = 0;

    void Awake() override;
    void OnDestroy() override;
    // The tap handler of the tile.
    void TileTapped();

    void SetTappable(bool tappable);
};

}  // namespace hexmire
