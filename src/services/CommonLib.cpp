/*
 * Loads a banner, an interstitial and a rewarded video from one ad service, and turns to a second
 * network for the full-screen ones when the first has nothing to show. Start requests the first
 * service's ads and initializes the second network, whose completion callback starts its own
 * loads. Every full-screen ending passes through ShowEnded, which resets the shared showing state
 * and the clock. A closed ad of the first service then requests its successor, and a rewarded
 * video can lead to CompleteWatchVideo, which continues a lost game.
 */
#include "services/CommonLib.h"

#include <cstdio>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/System.h"

namespace hexmire {

CommonLib* CommonLib::_instance = nullptr;

namespace {

std::string Paid(const char* who, const AdValue& v) {
    return std::string(who) + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".";
}

// The code kNoAdNetwork is logged as information, every other code as an error.
void LoadFailed(const std::string& line, const AdError& error) {
    Log::Write(error.code == CommonLib::kNoAdNetwork ? LogLevel::Info : LogLevel::Error,
               line + error.Description());
}

// %g keeps six significant digits and drops trailing zeros, so 10.0 becomes "10" where
// std::to_string would give "10.000000".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

const char* CommonLib::ToString(Showing showing) {
    switch (showing) {
        case Showing::Interstitial:
            return "interstitial";
        case Showing::Rewarded:
            return "rewarded";
        // None leaves the switch and shares the empty string below with any value outside the
        // enum.
        case Showing::None:
            break;
    }
    return "";
}

// ---------------------------------------------------------------- creation and start-up

void CommonLib::Awake() {
    if (_instance && _instance != this) {
        // One service per process: a second one removes itself and does nothing else.
        duplicate_ = true;
        GetEngine()->Destroy(Object());
        return;
    }
    IPreferences& prefs = Platform::Prefs();
    // A missing key reads as 0, so the first run counts as 1. A duplicate has returned above and
    // does not raise the count.
    countGame = prefs.GetInt(kCountGameKey, 0) + 1;
    prefs.SetInt(kCountGameKey, countGame);
    _instance = this;
}

void CommonLib::Start() {
    // Should Start still run on a copy that Awake gave up, this keeps it from requesting a second
    // set of ads.
    if (duplicate_) return;
    GetEngine()->GetClock().targetFrameRate = 60;
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
    InitializeAds();
}

void CommonLib::Update() {
    // Ads retired during earlier callbacks are freed here, when those callbacks have returned.
    if (!retired_.empty()) retired_.clear();
}

void CommonLib::OnDestroy() {
    // A duplicate going away stops here, or it would clear the pointer to the service still in
    // use.
    if (_instance != this) return;
    _instance = nullptr;
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    interstitialAd.reset();
    rewardedAd.reset();
    retired_.clear();
}

// Takes over an ad that is no longer wanted, but delays its deletion until the next Update. A
// close handler reaches this through its own ad's replacement; deleting the ad at once would
// destroy the handler while it is still running. Null is ignored.
void CommonLib::Retire(std::unique_ptr<IFullScreenAd> ad) {
    if (!ad) return;
    ad->Destroy();
    retired_.push_back(std::move(ad));
}

// ---------------------------------------------------------------- banner

void CommonLib::RequestBanner() {
    // A later request reuses the view and only loads another ad into it.
    if (!bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    bannerView->LoadAd();
}

void CommonLib::CreateBannerView() {
    Log::Info("Creating banner view.");
    if (bannerView) DestroyBannerAd();
    bannerView = Platform::Ads().CreateBannerView(bannerID, AdSize::Banner(), BannerPosition::Bottom);
    // The handlers are attached before RequestBanner calls LoadAd, so the first result already
    // finds them.
    ListenToAdEvents();
    Log::Info("Banner view created.");
}

// Needs an existing view, since bannerView is used without a test; CreateBannerView checks it
// before calling.
void CommonLib::DestroyBannerAd() {
    Log::Info("Destroying banner view.");
    bannerView->Destroy();
    bannerView.reset();
    primaryBannerShown_ = false;
}

void CommonLib::ListenToAdEvents() {
    BannerEvents& e = bannerView->Events();
    e.onLoaded = [this] { OnBannerLoaded(); };
    e.onLoadFailed = [this](const AdError& error) { OnBannerError(error); };
    e.onPaid = [](const AdValue& v) { Log::Info(Paid("Banner view", v)); };
    e.onImpressionRecorded = [] { Log::Info("Banner view recorded an impression."); };
    e.onClicked = [] { Log::Info("Banner view was clicked."); };
    e.onFullScreenOpened = [] { Log::Info("Banner view full screen content opened."); };
    e.onFullScreenClosed = [] { Log::Info("Banner view full screen content closed."); };
}

void CommonLib::OnBannerLoaded() {
    primaryBannerShown_ = true;  // a banner view shows as soon as it has an ad
    Log::Info("Banner view loaded an ad with response : " +
              (bannerView ? bannerView->ResponseInfo() : std::string()));
}

void CommonLib::OnBannerError(const AdError& error) {
    LoadFailed("Banner view failed to load an ad with error : ", error);
}

void CommonLib::ShowBanner() {
    if (bannerView) {
        bannerView->Show();
        // Showing the view does not prove that an ad is in it. An empty response counts as no ad,
        // and the flag then stays false.
        primaryBannerShown_ = !bannerView->ResponseInfo().empty();
    }
    Log::Info("Show banner");
}

void CommonLib::Hidebanner() {
    if (bannerView) {
        bannerView->Hide();
        primaryBannerShown_ = false;
    }
    Log::Info("Hide banner");
}

void CommonLib::LoadBannerAd() {
    IAdNetwork& network = Platform::AdNetwork();
    network.SetBannerPosition(BannerPosition::BottomCenter);
    // The load may finish after this object is gone. The callback holds only a weak token and must
    // test it before touching any member through `this`.
    const std::weak_ptr<const int> alive = LifeToken();
    network.LoadBanner(
        bannerPlacement,
        [this, alive] {
            if (alive.expired()) return;
            Platform::AdNetwork().ShowBanner(bannerPlacement);
            secondBannerShown_ = true;
        },
        [](const std::string&) {});
}

bool CommonLib::IsInternetConnection() const {
    return Platform::System().NetworkReachable();
}

// ---------------------------------------------------------------- interstitial

void CommonLib::RequestInterstitial() {
    // The old ad is retired before the new one is asked for. Until the load succeeds
    // interstitialAd is null, and ShowInterstitial can use only the second network.
    if (interstitialAd) DestroyInterstitialAd();
    Log::Info("Loading interstitial ad.");
    const std::weak_ptr<const int> alive = LifeToken();
    Platform::Ads().LoadInterstitial(
        fullID, [this, alive](std::unique_ptr<IInterstitialAd> ad, std::optional<AdError> error) {
            if (alive.expired()) return;
            // The error is tested before the ad, so on a failed load the member stays null and the
            // handlers are never registered.
            if (error) {
                LoadFailed("Interstitial ad failed to load an ad with error : ", *error);
                return;
            }
            if (!ad) {
                Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo());
            interstitialAd = std::move(ad);
            // After the move `ad` is null, so the handlers must be registered through the member.
            RegisterEventHandlers(*interstitialAd);
        });
}

void CommonLib::DestroyInterstitialAd() {
    Log::Info("Destroying interstitial ad.");
    Retire(std::move(interstitialAd));
}

void CommonLib::RegisterEventHandlers(IInterstitialAd& ad) {
    AdEvents& e = ad.Events();
    e.onPaid = [](const AdValue& v) { Log::Info(Paid("Interstitial ad", v)); };
    e.onImpressionRecorded = [] { Log::Info("Interstitial ad recorded an impression."); };
    e.onClicked = [] { Log::Info("Interstitial ad was clicked."); };
    e.onFullScreenOpened = [] { Log::Info("Interstitial ad full screen content opened."); };
    e.onFullScreenClosed = [this] {
        ShowEnded();
        // This retires the very ad whose handler is running; Retire keeps it alive until the next
        // Update.
        RequestInterstitial();
        Log::Info("Interstitial ad full screen content closed.");
    };
    e.onFullScreenFailed = [this](const AdError& error) {
        ShowEnded();
        Log::Error("Interstitial ad failed to open full screen content with error : " + error.Description());
    };
}

// Prefers the first service's ad and uses the second network only when that one cannot be shown.
// With neither ready, nothing happens and the flags stay as they are.
void CommonLib::ShowInterstitial() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        // The flags go up before Show, so a callback that arrives during Show can lower them
        // without their being raised again afterwards.
        showing_ = Showing::Interstitial;
        _isInterstitialopen = true;
        interstitialAd->Show();
    } else if (isReadyInstitialAd) {
        showing_ = Showing::Interstitial;
        _isInterstitialopen = true;
        // Passing `this` makes this object the listener: the outcome comes back through
        // OnShowStart, OnShowComplete or OnShowFailure.
        Platform::AdNetwork().Show(fullPlacement, this);
    }
}

// ---------------------------------------------------------------- rewarded video

void CommonLib::RequestRewardBasedVideo() {
    // Follows the same order as RequestInterstitial: retire, load, test the token, then store and
    // register.
    if (rewardedAd) DestroyRewaredAd();
    Log::Info("Loading rewarded ad.");
    const std::weak_ptr<const int> alive = LifeToken();
    Platform::Ads().LoadRewarded(
        videoID, [this, alive](std::unique_ptr<IRewardedAd> ad, std::optional<AdError> error) {
            if (alive.expired()) return;
            if (error) {
                LoadFailed("Rewarded ad failed to load an ad with error : ", *error);
                return;
            }
            if (!ad) {
                Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
            rewardedAd = std::move(ad);
            RegisterEventHandlers(*rewardedAd);
        });
}

void CommonLib::DestroyRewaredAd() {
    Log::Info("Destroying rewarded ad.");
    Retire(std::move(rewardedAd));
}

void CommonLib::RegisterEventHandlers(IRewardedAd& ad) {
    AdEvents& e = ad.Events();
    e.onPaid = [](const AdValue& v) { Log::Info(Paid("Rewarded ad", v)); };
    e.onImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
    e.onClicked = [] { Log::Info("Rewarded ad was clicked."); };
    e.onFullScreenOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
    e.onFullScreenClosed = [this] {
        // Closed early or watched to the end, the second chance is paid.
        ShowEnded();
        // CompleteWatchVideo lowers this flag again before it returns, so it is up only while the
        // reward is being handled.
        _hasReward = true;
        CompleteWatchVideo();
        RequestRewardBasedVideo();
        Log::Info("Rewarded ad full screen content closed.");
    };
    e.onFullScreenFailed = [this](const AdError& error) {
        ShowEnded();
        Log::Error("Rewarded ad failed to open full screen content with error : " + error.Description());
    };
}

// Tries the two sources in the same order as ShowInterstitial, and does nothing when neither is
// ready.
void CommonLib::PlayVideo() {
    if (rewardedAd && rewardedAd->CanShowAd()) {
        ShowRewardBasedVideo();
    } else if (isReadyRewardedAd) {
        showing_ = Showing::Rewarded;
        Platform::AdNetwork().Show(rewardedVideoPlacement, this);
    }
}

void CommonLib::ShowRewardBasedVideo() {
    // PlayVideo has made this test already; it is repeated for calls that come here directly.
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        return;
    }
    Log::Info("Showing rewarded ad.");
    showing_ = Showing::Rewarded;
    // This callback only logs the reward. The second chance comes from the close handler, so
    // granting it here too would ask for it twice.
    rewardedAd->Show([](const AdReward& reward) {
        Log::Info("Rewarded ad granted a reward: " + Number(reward.amount) + " " + reward.type);
    });
}

// Checks the same two sources as PlayVideo, so true means that PlayVideo would start one of them.
bool CommonLib::IsVideoAvailable() const {
    if (rewardedAd && rewardedAd->CanShowAd()) return true;
    return isReadyRewardedAd;
}

void CommonLib::CompleteWatchVideo() {
    GameManager* gm = GameManager::instance;
    // A reward that arrives with no lost game to continue pays nothing.
    if (gm && gm->CurrentState() == State::GAME_OVER)
        gm->SecondChance();
    else
        Log::Warning("a rewarded video ended with no game over to continue: nothing is granted");
    // Cleared even when nothing was granted, so an unused reward is not carried over to a later
    // lost game.
    _hasReward = false;
}

void CommonLib::ShowEnded() {
    showing_ = Showing::None;
    _isInterstitialopen = false;
    // OnShowStart stops the clock with a timeScale of 0. A second-network show that ended without
    // coming here would leave the game frozen.
    GetClock().timeScale = 1;
}

// ---------------------------------------------------------------- second network

void CommonLib::InitializeAds() {
    // Only the second network is initialized here. Its loads wait for OnInitializationComplete,
    // which reaches this object as the listener.
    Platform::AdNetwork().Initialize(gameId, false, this);
}

void CommonLib::LoadInerstitialAd() {
    Platform::AdNetwork().Load(fullPlacement, this);
}

void CommonLib::LoadRewardedAd() {
    Platform::AdNetwork().Load(rewardedVideoPlacement, this);
}

void CommonLib::OnInitializationComplete() {
    Log::Info(Platform::AdNetwork().Name() + " initialization complete.");
    LoadInerstitialAd();
    LoadRewardedAd();
    if (loadBannerOnInit) LoadBannerAd();
}

void CommonLib::OnInitializationFailed(AdNetworkError error, const std::string& message) {
    // ToString needs the namespace in front: inside this class the plain name finds the member
    // that takes a Showing and hides the free function.
    Log::Info(Platform::AdNetwork().Name() + " Initialization Failed: " + hexmire::ToString(error) + " - " +
              message);
}

void CommonLib::OnAdLoaded(const std::string& placement) {
    Log::Info("OnAdLoaded");
    // Each full-screen placement has its own ready flag; a name that matches neither, such as
    // another placement's, changes nothing.
    if (placement == fullPlacement)
        isReadyInstitialAd = true;
    else if (placement == rewardedVideoPlacement)
        isReadyRewardedAd = true;
}

void CommonLib::OnAdFailedToLoad(const std::string& placement, AdNetworkError error,
                                 const std::string& message) {
    Log::Info("Error showing Ad Unit " + placement + ": " + hexmire::ToString(error) + " - " + message);
    // Only the failed placement loses its flag; the other one can still be shown.
    if (placement == fullPlacement)
        isReadyInstitialAd = false;
    else if (placement == rewardedVideoPlacement)
        isReadyRewardedAd = false;
}

void CommonLib::OnShowStart(const std::string& placement) {
    (void)placement;
    Log::Info("OnShowStart");
    // With bannerSwitch on, the second network's banner makes way for the full-screen ad, and
    // OnShowComplete shows it again.
    if (bannerSwitch) {
        Platform::AdNetwork().HideBanner();
        secondBannerShown_ = false;
    }
    GetClock().timeScale = 0;
}

void CommonLib::OnShowClick(const std::string&) {
    Log::Info("OnShowClick");
}

void CommonLib::OnShowComplete(const std::string& placement, ShowCompletionState state) {
    Log::Info("OnShowComplete " + hexmire::ToString(state));
    // The clock runs and the flags are down before any reward is granted, so SecondChance does not
    // start in a stopped game.
    ShowEnded();
    // On this network a video must reach Completed to pay. One that ends in another state only
    // restores the clock and the banner, unlike the first service's close handler, which pays
    // either way.
    if (placement == rewardedVideoPlacement && state == ShowCompletionState::Completed) {
        _hasReward = true;
        CompleteWatchVideo();
    }
    if (bannerSwitch) {
        Platform::AdNetwork().ShowBanner(bannerPlacement);
        secondBannerShown_ = true;
    }
}

void CommonLib::OnShowFailure(const std::string&, AdNetworkError, const std::string&) {
    Log::Info("OnShowFailure");
    // A show that never started leaves nothing on screen to wait for.
    ShowEnded();
}

}  // namespace hexmire
