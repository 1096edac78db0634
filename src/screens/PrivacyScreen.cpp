#include "screens/PrivacyScreen.h"

#include "engine/Log.h"
#include "engine/ViewObject.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "screens/ScreenServices.h"
#include "screens/UIController.h"

namespace hexmire {

void PrivacyScreen::UnderlineLink() {
    if (!linkPolicy || !linkPolicy->text) return;
    std::string& t = linkPolicy->text->text;
    if (t.rfind("<u>", 0) != 0) t = "<u>" + t + "</u>";
}

void PrivacyScreen::OfferOnce() {
    if (Platform::Prefs().GetInt(kPolicyKey, 0) == 1 || showedOneTime) return;
    showedOneTime = true;
    ShowPolicyPopup();
}

void PrivacyScreen::ShowPolicyPopup() {
    Slider().Open(policy, this, &PrivacyScreen::StopPolicyPosAnim);
}

void PrivacyScreen::ClosePolicyPopup() {
    Slider().Close(this, &PrivacyScreen::StopPolicyPosAnim);
}

void PrivacyScreen::StopPolicyPosAnim() {
    Slider().Finished(this, &PrivacyScreen::StopPolicyPosAnim);
    if (Slider().CanvasInput()) {
        SetActive(policy, false);
        Slider().SetLock(false);
    }
}

void PrivacyScreen::AgreePolicy() {
    Platform::Prefs().SetInt(kPolicyKey, 1);
    ClosePolicyPopup();
}

void PrivacyScreen::ShowPolicyLink() {
    if (policyLink.empty()) {
        Log::Info("No policy link available!");
        return;
    }
    screens::OpenAddress(policyLink);
}

}  // namespace hexmire
