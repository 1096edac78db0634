#pragma once
#include <nlohmann/json_fwd.hpp>

namespace hexmire {

class UITweenBase;

// Applies the settings of one tween from scene data: a JSON object with the keys
//   "playMode" ("ONCE", "LOOP", "PING_PONG"), "beginPlay" ("ON_CALL", "ON_ENABLE_FORWARD",
//   "ON_ENABLE_REVERSE"), "onDisableAction" ("NONE", "RESET_TO_BEGINNING", "RESET_TO_END"),
//   "delay" (seconds, not negative), "duration" (seconds, positive), "autoClearCallbacks",
//   "curve" (array of [time, value, inTangent, outTangent], at least one key),
// and by the tween's class
//   "from"/"to": [r, g, b, a] (colour), a number (group alpha), [x, y, z] (the others);
//   "local" (position and rectangle position), "disableOnHide" (group alpha),
//   "sprites" (array of picture ids, "" or null for none).
// Any other key is an error. On an error throws std::runtime_error whose message names
// the offending key, and the tween is left unchanged.
void ApplyTweenSettings(UITweenBase& tween, const nlohmann::json& settings);

}  // namespace hexmire
