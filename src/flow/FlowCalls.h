#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hexmire {

class ViewObject;

// The flow operations that buttons are bound to, by name ("GameManager.Pause",
// "CommandHandler.Clear"). The scene binds its buttons through this table and the script
// command `call` runs the very same entries.
struct FlowCall {
    std::string name;
    std::function<void()> run;
};

const std::vector<FlowCall>& FlowCalls();
// The entry of that name, or null.
const FlowCall* FindFlowCall(const std::string& name);
// Adds the named operation to the button's click handlers. Throws for an unknown name.
void BindFlowCall(ViewObject* button, const std::string& name);

}  // namespace hexmire
