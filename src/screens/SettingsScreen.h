#pragma once
#include "screens/ScreenPart.h"

namespace hexmire {

// The settings card, and the help, tutorial and privacy policy windows it opens in its place
// (closing them slides the settings back in).
class SettingsScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* settingsMenu = nullptr;

    void ShowSettings();
    void HideSettings();
    void ShowTutorialMenu();
    void ShowHelp();
    // The privacy policy's window in the settings' place.
    void ShowPrivacy();

  private:
    void StopSettingsPosAnim();
};

}  // namespace hexmire
