#pragma once
#include <optional>
#include <string_view>

#include "desktop/Keyboard.h"

namespace hexmire {

// The buttons of a game controller the game uses, by SDL's standard layout: the d-pad (or the
// left stick) moves the focus ring as the arrows do, A taps, B is the back key, Start pauses, the
// shoulder buttons open the hammer (left) and the undo (right).
enum class PadButton { Up, Down, Left, Right, A, B, Start, LeftShoulder, RightShoulder };

// The script's names: up, down, left, right, a, b, start, lb, rb.
std::optional<PadButton> PadButtonNamed(std::string_view name);

// What a button does as a key would; B is the back key, which the window handles (None here).
KeyAction ActionForPad(PadButton button);

// An SDL_GameControllerButton, when it is one of the game's.
std::optional<PadButton> PadButtonOf(int sdlButton);

// The left stick as four more d-pad buttons: pushed past the threshold it steps once, and it
// steps again only after it came back near the middle.
class StickSteps {
  public:
    // `axis` an SDL_GameControllerAxis, `value` its position (-32768..32767).
    std::optional<PadButton> Move(int axis, int value);

  private:
    int x_ = 0, y_ = 0;  // -1, 0 or 1: where each axis last stepped
};

}  // namespace hexmire
