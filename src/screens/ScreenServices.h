#pragma once
#include <string>

namespace hexmire {

// What the screens ask of the advertising service and the platform, in one place, so that the
// screens stay the same whichever service answers.
namespace screens {

// An advertising service exists in the scene.
bool AdsExist();
// A rewarded video can be shown now.
bool RewardedVideoAvailable();
// Plays a rewarded video; its reward grants the second chance.
void PlayRewardedVideo();
void ShowInterstitial();
// A full-screen advertisement is being shown.
bool InterstitialOpen();
// The application identifier of the store address.
std::string PackageName();
// Opens an address with the platform's opener.
void OpenAddress(const std::string& url);

}  // namespace screens
}  // namespace hexmire
