/*
 * Flips a stored preference between 0 and 1, then redraws from the stored value; a missing key
 * reads as off.
 */
#include "widgets/PrefSwitch.h"

#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {

bool PrefSwitch::GetValue() const {
    return Platform::Prefs().GetInt(key, 0) == 1;
}

void PrefSwitch::Click() {
    Platform::Prefs().SetInt(key, GetValue() ? 0 : 1);
    UpdateGraphics();
}

}  // namespace hexmire
