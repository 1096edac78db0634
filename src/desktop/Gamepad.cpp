/*
 * Translates controller input into the game's own buttons and those into the actions the keyboard
 * uses. SDL buttons go through PadButtonOf, script names through PadButtonNamed, and the left
 * stick through StickSteps, whose results are d-pad buttons; ActionForPad then serves all three.
 * Only the stick keeps state, one remembered side for each axis.
 */
#include "desktop/Gamepad.h"

#include <SDL.h>

namespace hexmire {

namespace {

// Past about half way the stick steps; under a quarter it is back in the middle.
constexpr int kPushed = 16000, kReleased = 8000;

}  // namespace

std::optional<PadButton> PadButtonNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        PadButton button;
    };
    static constexpr Named kNames[] = {{"up", PadButton::Up},
                                       {"down", PadButton::Down},
                                       {"left", PadButton::Left},
                                       {"right", PadButton::Right},
                                       {"a", PadButton::A},
                                       {"b", PadButton::B},
                                       {"start", PadButton::Start},
                                       {"lb", PadButton::LeftShoulder},
                                       {"rb", PadButton::RightShoulder}};
    // The match is exact, so "A" or "Up" finds nothing.
    for (const Named& n : kNames)
        if (n.name == name) return n.button;
    return std::nullopt;
}

KeyAction ActionForPad(PadButton button) {
    switch (button) {
        case PadButton::Up:
            return KeyAction::Up;
        case PadButton::Down:
            return KeyAction::Down;
        case PadButton::Left:
            return KeyAction::Left;
        case PadButton::Right:
            return KeyAction::Right;
        case PadButton::A:
            return KeyAction::Press;
        case PadButton::Start:
            return KeyAction::Pause;
        case PadButton::LeftShoulder:
            return KeyAction::Hammer;
        case PadButton::RightShoulder:
            return KeyAction::Undo;
        // Listing every button without a default lets the compiler point out a new one that has no
        // case yet.
        case PadButton::B:
            break;
    }
    return KeyAction::None;
}

std::optional<PadButton> PadButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        default:
            return std::nullopt;
    }
}

// On the x axis the positions 17000, 12000, 17000, 5000, 17000 give Right, nothing, nothing,
// nothing, Right: only the 5000 lies in the released range and arms the axis again.
std::optional<PadButton> StickSteps::Move(int axis, int value) {
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
    // Each axis remembers its own side, so a diagonal push can step once on both.
    int& held = horizontal ? x_ : y_;
    if (value > -kReleased && value < kReleased) {
        held = 0;
        return std::nullopt;
    }
    // Between the two thresholds the side is 0 and held stays as it is, so a stick trembling
    // around 16000 does not step repeatedly. A jump from one side straight to the other does step,
    // because the new side differs from the held one.
    const int side = value >= kPushed ? 1 : value <= -kPushed ? -1 : 0;
    if (side == 0 || side == held) return std::nullopt;
    held = side;
    // SDL's y axis is positive downwards.
    if (horizontal) return side > 0 ? PadButton::Right : PadButton::Left;
    return side > 0 ? PadButton::Down : PadButton::Up;
}

}  // namespace hexmire
