#pragma once

namespace hexmire {

class ScriptRunner;

// Adds `share` and `mute`, and the "ads", "audio" and "share" fields of `state`.
void RegisterServiceCommands(ScriptRunner& runner);

}  // namespace hexmire
