#pragma once
#include <string>

#include "engine/Component.h"

namespace hexmire {

class ViewObject;

// What a mode button of the main screen tells about its mode each time it is shown: the best
// score of its saved game and a mark when a game the player has scored in is in progress.
class ModeCard : public Component {
  public:
    std::string key;  // the mode key
    ViewObject* best = nullptr;
    ViewObject* inProgress = nullptr;

    void OnEnable() override;
    void Refresh();
};

}  // namespace hexmire
