#include "view/screens/ScreenServices.h"

#include "platform/Platform.h"
#include "platform/System.h"

namespace hexmire::screens {

// The game has no advertising service in its scene yet: no ads, nothing to wait for.
bool AdsExist() { return false; }
bool RewardedVideoAvailable() { return false; }
void PlayRewardedVideo() {}
void ShowInterstitial() {}
bool InterstitialOpen() { return false; }
std::string PackageName() { return "com.hexmire.game"; }

void OpenAddress(const std::string& url) { Platform::System().OpenURL(url); }

}  // namespace hexmire::screens
