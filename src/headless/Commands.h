#pragma once
#include <string>

#include "scene/Game.h"

namespace hexmire {

class ScriptRunner;

// Adds every module's script commands and state fields to the runner.
void RegisterCommands(ScriptRunner& runner);

// Plays `games` whole games headless through the player's taps; returns the exit code.
int RunBot(const GameOptions& options, long games, const std::string& shape);

}  // namespace hexmire
