#pragma once
#include <string>

#include "screens/ScreenPart.h"

namespace hexmire {

// The privacy notice of a first start: shown once per run on the main screen until agreed.
class PrivacyScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    static constexpr const char* kPolicyKey = "Policy";

    ViewObject* policy = nullptr;
    ViewObject* linkPolicy = nullptr;
    // The privacy-policy document's address; empty: there is none to open.
    std::string policyLink;
    bool showedOneTime = false;

    // The link is drawn underlined.
    void UnderlineLink();
    // The main screen asks: the notice, once per run until agreed.
    void OfferOnce();
    void ShowPolicyPopup();
    void ClosePolicyPopup();
    void AgreePolicy();
    void ShowPolicyLink();

  private:
    void StopPolicyPosAnim();
};

}  // namespace hexmire
