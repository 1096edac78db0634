#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hexmire {

class ScriptRunner;
class ViewObject;

// Which of the given buttons a tap in the middle of each would reach now: the hit test of the
// front end, with its blockers. The desktop front end installs the one its window uses; without
// it, a button is reached when it is tappable.
using ReachFn = std::function<std::vector<ViewObject*>(const std::vector<ViewObject*>& buttons)>;
void SetReachTest(ReachFn reach);
std::vector<ViewObject*> Reachable(const std::vector<ViewObject*>& buttons);

// The object of that name that carries a button, the one shown first; null when no object of
// the scene has that name.
ViewObject* FindButton(const std::string& name);
// Taps the named button as the player does. False when it cannot be reached now (hidden, not
// interactable, covered). Throws std::invalid_argument for a name no object has.
bool PressButton(const std::string& name);
// The names of the screen buttons a tap would reach now (cells and tiles left out).
std::vector<std::string> TappableButtons();

// Adds press, back, and the screens' fields of `state`.
void RegisterScreenCommands(ScriptRunner& runner);

}  // namespace hexmire
