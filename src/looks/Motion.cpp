/*
 * Looks the motion switches up in the preferences at each call, so a change counts from the next
 * call on.
 */
#include "looks/Motion.h"

#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire::motion {

namespace {

bool Switch(const char* key) {
    const IPreferences* prefs = Platform::Get().prefs;
    // Without preferences a switch reads as off.
    return prefs && prefs->GetInt(key, 0) == 1;
}

}  // namespace

bool FastMoves() {
    return Switch(kFastMovesKey);
}
bool ReduceMotion() {
    return Switch(kReduceMotionKey);
}
float TravelScale() {
    return FastMoves() ? 0.5f : 1.f;
}

}  // namespace hexmire::motion
