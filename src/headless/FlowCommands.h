#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "board/Field.h"

namespace hexmire {

class ScriptRunner;
class ViewObject;

struct PrefKey {
    const char* key;
    std::int32_t def;
};
// Every preference the game keeps, with the value it reads when the key is absent.
std::span<const PrefKey> KnownPrefs();

// Adds choose, call and pref, and the flow's fields of `state`.
void RegisterFlowCommands(ScriptRunner& runner);

// The main-screen button of the shape, or null.
ViewObject* ModeButtonOf(Shape shape);
// Taps the mode button of the shape, as the player does. Throws std::runtime_error when
// the button is not there or cannot be tapped now.
void ChooseMode(Shape shape);
// Leaves the game on the board for the main menu the way the player does: through the
// pause menu, the game-over screen or by closing the shop. Throws during the tutorial,
// which can only be left by its guided move.
void LeaveToMainMenu();

}  // namespace hexmire
