#pragma once
#include <string>

#include "scene/Game.h"

namespace hexmire {

// Runs the game in a window until the player closes it; returns the exit code.
int RunDesktop(const GameOptions& options, const std::string& script);

}  // namespace hexmire
