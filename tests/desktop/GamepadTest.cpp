#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/Gamepad.h"

using namespace hexmire;

// Every script name is a button, every button acts as its key does, and SDL's buttons map to the
// same ones (B, the back key, has no key action: the window takes it).
TEST(Gamepad, NamesButtonsAndActionsAgree) {
    const struct {
        const char* name;
        int sdl;
        PadButton button;
        KeyAction action;
    } cases[] = {
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up, KeyAction::Up},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down, KeyAction::Down},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left, KeyAction::Left},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right, KeyAction::Right},
        {"a", SDL_CONTROLLER_BUTTON_A, PadButton::A, KeyAction::Press},
        {"b", SDL_CONTROLLER_BUTTON_B, PadButton::B, KeyAction::None},
        {"start", SDL_CONTROLLER_BUTTON_START, PadButton::Start, KeyAction::Pause},
        {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder, KeyAction::Hammer},
        {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder, KeyAction::Undo},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadButtonNamed(c.name), c.button) << c.name;
        EXPECT_EQ(PadButtonOf(c.sdl), c.button) << c.name;
        EXPECT_EQ(ActionForPad(c.button), c.action) << c.name;
    }
    for (const char* other : {"", "A", "x", "select", "up "}) EXPECT_FALSE(PadButtonNamed(other)) << other;
    for (const int other : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE})
        EXPECT_FALSE(PadButtonOf(other)) << other;
}

// The stick steps once when pushed, not again while held or wobbling past the threshold, and
// again after it came back to the middle; each axis on its own, the right stick not at all.
TEST(Gamepad, TheStickStepsOncePerPush) {
    StickSteps stick;
    const int x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
    const struct {
        const char* what;
        int axis, value;
        std::optional<PadButton> step;
    } moves[] = {
        {"a little right: nothing", x, 12000, std::nullopt},
        {"pushed right", x, 20000, PadButton::Right},
        {"held there", x, 32767, std::nullopt},
        {"eased to between the marks", x, 12000, std::nullopt},
        {"pushed again without coming back", x, 20000, std::nullopt},
        {"pushed down: the other axis steps", y, 30000, PadButton::Down},
        {"back to the middle", x, 2000, std::nullopt},
        {"pushed right again", x, 17000, PadButton::Right},
        {"straight over to the left", x, -20000, PadButton::Left},
        {"up, with down still held", y, -30000, PadButton::Up},
        {"the right stick", SDL_CONTROLLER_AXIS_RIGHTX, 32767, std::nullopt},
    };
    for (const auto& m : moves) EXPECT_EQ(stick.Move(m.axis, m.value), m.step) << m.what;
}
