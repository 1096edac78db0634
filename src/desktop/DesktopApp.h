#pragma once
#include <functional>
#include <string>

#include "scene/Game.h"

namespace hexmire {

// Runs the game in a window until the player closes it; returns the exit code. With a script, the
// script runs first at the fixed step (each frame drawn), then the window stays open for play
// unless the script quits. `started` sees the game once it is built, before its first frame (the
// page's own services hook in there). In the browser the game is built once `ready` says so (it
// is asked once a browser frame; none: at once), while the page fetches what the game needs.
int RunDesktop(const GameOptions& options, const std::string& script,
               const std::function<void(Game&)>& started = {}, const std::function<bool()>& ready = {});

// A reason the game cannot start, in a message box for a player who started it from a menu.
void ShowStartError(const std::string& text);

// How the window draws. Auto takes the accelerated renderer where a real GPU is present and SDL's
// software renderer otherwise; HEXMIRE_RENDERER=software|accelerated forces one.
enum class RendererChoice { Auto, Software, Accelerated };
RendererChoice RendererChoiceFrom(const char* setting);

// The game-time steps of the loop turn that follows `gap` seconds of real time. After the window
// slept (nothing moved, no timed event fell due) the slept time is crossed first in a frame that
// takes no input; the frame with the input then steps at most one frame, as a busy loop does,
// so that what the input starts (a move, the blocked-path marker) begins on a normal step.
struct FrameSteps {
    double catchUp = 0;  // a frame of this length first, without input (0: none)
    double step = 0;     // then the frame with the input
};
inline constexpr double kFrameBudget = 1.0 / 60.0;
FrameSteps StepsAfter(double gap, bool wasBusy);

// The window size: HEXMIRE_WINDOW=WIDTHxHEIGHT, else 540 × 960 shrunk to fit the display.
bool ParseWindowSize(const char* setting, int& width, int& height);

}  // namespace hexmire
