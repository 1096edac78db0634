/*
 * Slides the settings card through the shared container and swaps it for the tutorial, help and
 * policy windows. One finish callback serves both directions and reads ui.open to tell them apart,
 * so that flag is set before the slide starts.
 */
#include "screens/SettingsScreen.h"

#include "base/Log.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "screens/UIController.h"

namespace hexmire {

void SettingsScreen::ShowSettings() {
    ui.settingsActive = true;
    ui.open = true;
    Slider().SetCanvasInput(false);
    Slider().SetLock(true);
    SetActive(ui.pause.pauseMenu, false);
    Slider().Slide(this, &SettingsScreen::StopSettingsPosAnim, true);
    SetActive(ui.popups.tutorial_menu, false);
    SetActive(ui.popups.help, false);
    SetActive(ui.privacy.policyText, false);
    SetActive(settingsMenu, true);
    Log::Info("ShowSettings");
}

void SettingsScreen::HideSettings() {
    ui.settingsActive = false;
    ui.open = false;
    Slider().Slide(this, &SettingsScreen::StopSettingsPosAnim, false);
}

void SettingsScreen::StopSettingsPosAnim() {
    Slider().Finished(this, &SettingsScreen::StopSettingsPosAnim);
    // A slide-in ends here; only a slide-out goes on to hide the card and free the canvas.
    if (ui.open) return;
    SetActive(settingsMenu, false);
    // ShowSettings has already hidden the pause menu, so closing the settings over a paused game
    // resumes it.
    if (CurrentState() == State::PAUSED) {
        Slider().SetCanvasInput(true);
        Manager().Resume();
    }
    Slider().SetLock(false);
    Slider().SetCanvasInput(true);
}

void SettingsScreen::ShowTutorialMenu() {
    ui.popups.Show(ui.popups.tutorial_menu);
    SetActive(settingsMenu, false);
}

void SettingsScreen::ShowHelp() {
    ui.popups.Show(ui.popups.help);
    SetActive(settingsMenu, false);
}

void SettingsScreen::ShowPrivacy() {
    SetActive(settingsMenu, false);
    ui.privacy.ShowPolicyLink();
}

}  // namespace hexmire
