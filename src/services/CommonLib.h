#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/Ads.h"

namespace hexmire {

// The advertising service: a banner, an interstitial when the player leaves a lost game and a
// rewarded video that buys a second chance, on the primary SDK with the second network as the
// fallback for the full-screen ads. Also sets the frame rate and counts app starts.
class CommonLib : public Component, public IAdNetworkListener {
  public:
    static CommonLib* _instance;
    static constexpr const char* kCountGameKey = "CountGame";
    // The error code of an SDK that has no ad network at all in this build: its load failures
    // are a setting of the build, so they are plain lines, not errors.
    static constexpr int kNoAdNetwork = -1;

    // Scene settings.
    std::string packageName = "org.hexmire.game";
    std::string bannerID;
    std::string fullID;
    std::string videoID;
    std::string gameId;  // of the second network
    std::string bannerPlacement = "Android_Banner";
    std::string fullPlacement = "Android_Interstitial";
    std::string rewardedVideoPlacement = "Android_Rewarded";
    // Hides the second network's banner while one of its full-screen ads plays.
    bool bannerSwitch = false;
    // Loads the second network's banner once it has initialised (a scene binding of LoadBannerAd).
    bool loadBannerOnInit = false;

    std::unique_ptr<IBannerView> bannerView;
    std::unique_ptr<IInterstitialAd> interstitialAd;
    std::unique_ptr<IRewardedAd> rewardedAd;

    std::int32_t countGame = 0;
    bool isReadyInstitialAd = false;
    bool isReadyRewardedAd = false;
    bool _hasReward = false;
    // Set while an interstitial is on screen; the screens wait for it before leaving.
    bool _isInterstitialopen = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowInterstitial();
    void PlayVideo();
    bool IsVideoAvailable() const;
    void ShowBanner();
    void Hidebanner();
    void LoadBannerAd();
    bool IsInternetConnection() const;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void InitializeAds();
    void LoadInerstitialAd();
    void LoadRewardedAd();
    void CompleteWatchVideo();

    // What the player sees of the ads now.
    enum class Showing { None, Interstitial, Rewarded };
    Showing NowShowing() const { return showing_; }
    bool BannerVisible() const { return primaryBannerShown_ || secondBannerShown_; }
    static const char* ToString(Showing showing);

    // The second network's reports.
    void OnInitializationComplete() override;
    void OnInitializationFailed(AdNetworkError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, AdNetworkError error,
                          const std::string& message) override;
    void OnShowStart(const std::string& placement) override;
    void OnShowClick(const std::string& placement) override;
    void OnShowComplete(const std::string& placement, ShowCompletionState state) override;
    void OnShowFailure(const std::string& placement, AdNetworkError error,
                       const std::string& message) override;

  private:
    void CreateBannerView();
    void DestroyBannerAd();
    void ListenToAdEvents();
    void DestroyInterstitialAd();
    void DestroyRewaredAd();
    void RegisterEventHandlers(IInterstitialAd& ad);
    void RegisterEventHandlers(IRewardedAd& ad);
    void ShowRewardBasedVideo();
    void OnBannerLoaded();
    void OnBannerError(const AdError& error);
    void ShowEnded();
    // Ads let go of inside one of their own callbacks are deleted a frame later.
    void Retire(std::unique_ptr<IFullScreenAd> ad);

    bool duplicate_ = false;
    Showing showing_ = Showing::None;
    bool primaryBannerShown_ = false;
    bool secondBannerShown_ = false;
    std::vector<std::unique_ptr<IFullScreenAd>> retired_;
};

}  // namespace hexmire
