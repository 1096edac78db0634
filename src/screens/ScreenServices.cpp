/*
 * Forwards the screens' advertising requests to the one CommonLib instance and addresses to the
 * platform; while there is no instance, questions answer false or an empty string and requests do
 * nothing.
 */
#include "screens/ScreenServices.h"

#include "platform/Platform.h"
#include "platform/System.h"
#include "services/CommonLib.h"

namespace hexmire::screens {

bool AdsExist() {
    return CommonLib::_instance != nullptr;
}
bool RewardedVideoAvailable() {
    // The pointer is tested first, so a missing service short-circuits to false.
    return CommonLib::_instance && CommonLib::_instance->IsVideoAvailable();
}

void PlayRewardedVideo() {
    if (CommonLib::_instance) CommonLib::_instance->PlayVideo();
}

void ShowInterstitial() {
    if (CommonLib::_instance) CommonLib::_instance->ShowInterstitial();
}

bool InterstitialOpen() {
    return CommonLib::_instance && CommonLib::_instance->_isInterstitialopen;
}

std::string PackageName() {
    return CommonLib::_instance ? CommonLib::_instance->packageName : std::string();
}

void OpenAddress(const std::string& url) {
    Platform::System().OpenURL(url);
}

}  // namespace hexmire::screens
