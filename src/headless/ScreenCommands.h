#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hexmire {

class ScriptRunner;
class ViewObject;

// Which of the given buttons a tap in the middle of each would reach now: the window's own hit
// test (`ReachableByTap`), with its blockers, in every build.
std::vector<ViewObject*> Reachable(const std::vector<ViewObject*>& buttons);
// Why a tap in the middle of the button does not reach it now ("it is hidden", "it is covered by
// ..."); empty when it does.
std::string WhyNotReached(const ViewObject& button);

// The object of that name that carries a button, the one shown first; null when no object of
// the scene has that name.
ViewObject* FindButton(const std::string& name);
// Taps the named button as the player does. False when it cannot be reached now (hidden, not
// interactable, covered), with the reason in `why` when given. Throws std::invalid_argument for a
// name no object has.
bool PressButton(const std::string& name, std::string* why = nullptr);
// The names of the screen buttons a tap would reach now (cells and tiles left out).
std::vector<std::string> TappableButtons();

// As a player closes the privacy notice, when it is shown: once it has slid in, a tap on its
// agree button, then the frames until it has slid away. Throws std::runtime_error when it stays.
void ClosePolicyNotice(const std::function<void()>& frame);

// Adds press, back, and the screens' fields of `state`.
void RegisterScreenCommands(ScriptRunner& runner);

}  // namespace hexmire
