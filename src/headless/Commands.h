#pragma once
#include <string>

#include "scene/Game.h"

namespace hexmire {

class ScriptRunner;

// Adds every module's script commands and state fields to the runner.
void RegisterCommands(ScriptRunner& runner);

// Plays `games` whole games headless through the player's taps; returns the exit code. With
// `leaveRandomly`, the app is saved and its process state built anew at random moments of the
// moves, and every resume is checked against the game that was left. With `check` (always in
// debug builds, `--check` in others) the board's invariants are checked after every settled move.
#ifdef NDEBUG
inline constexpr bool kBotChecksByDefault = false;
#else
inline constexpr bool kBotChecksByDefault = true;
#endif
// A game in which it finds an error has its replay written to `record` (numbered after the
// first), or into the data folder when that is empty.
int RunBot(const GameOptions& options, long games, const std::string& shape, bool leaveRandomly = false,
           bool check = kBotChecksByDefault, const std::string& record = {});

}  // namespace hexmire
