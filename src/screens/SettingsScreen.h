#pragma once
#include "screens/ScreenPart.h"

namespace hexmire {

// The settings card, and the help and tutorial windows it opens in its place (closing them
// slides the settings back in).
class SettingsScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* settingsMenu = nullptr;

    void ShowSettings();
    void HideSettings();
    void ShowTutorialMenu();
    void ShowHelp();

  private:
    void StopSettingsPosAnim();
};

}  // namespace hexmire
