#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hexmire {

class MainThreadQueue;

// Advertising goes through two SDKs: a primary one (banner, interstitial and rewarded ads by
// ad unit id) and a second network (placements by id after initialising with a game id).
// Every callback of either reaches the game on its main thread, through the frame loop,
// and never inside the call that asked for it. Ad unit ids and game ids are settings that
// are never written to the log in the clear.

enum class BannerPosition { Top, Bottom, TopCenter, BottomCenter };

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }  // the standard banner
};

// ---------------------------------------------------------------- primary SDK

struct AdError {
    int code = 0;
    std::string message;
    // The printable form the log lines use.
    std::string Description() const;
};

struct AdValue {
    std::int64_t value = 0;  // as the SDK reports it (micros of the currency)
    std::string currencyCode;
};

struct AdReward {
    double amount = 0;
    std::string type;
};

// Events of one ad; each may be left empty.
struct AdEvents {
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onClicked;
    std::function<void()> onFullScreenOpened;
    std::function<void()> onFullScreenClosed;
    std::function<void(const AdError&)> onFullScreenFailed;
};

struct BannerEvents : AdEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
};

class IBannerView {
  public:
    virtual ~IBannerView() = default;
    // Loads an ad with a new request; answers through onLoaded or onLoadFailed.
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner; no event of it is delivered afterwards.
    virtual void Destroy() = 0;
    // Printable response information of the loaded ad, "" when there is none.
    virtual std::string ResponseInfo() const = 0;
    virtual BannerEvents& Events() = 0;
};

// A loaded full-screen ad. It can be shown once.
class IFullScreenAd {
  public:
    virtual ~IFullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // Releases the ad; no event of it is delivered afterwards (also when it is deleted).
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
    virtual AdEvents& Events() = 0;
};

class IInterstitialAd : public IFullScreenAd {
  public:
    virtual void Show() = 0;
};

class IRewardedAd : public IFullScreenAd {
  public:
    // `onReward` is called when the player has earned the reward, before the ad closes.
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
};

class IAdSdk {
  public:
    // Exactly one of the two is set when the SDK behaves; callers must cope with neither.
    template <class Ad>
    using LoadDone = std::function<void(std::unique_ptr<Ad> ad, std::optional<AdError> error)>;

    virtual ~IAdSdk() = default;
    virtual std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          BannerPosition position) = 0;
    // Each load is a new request. The answer may come in any later frame; a caller that can
    // go away before it guards its callback.
    virtual void LoadInterstitial(const std::string& adUnitId, LoadDone<IInterstitialAd> done) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, LoadDone<IRewardedAd> done) = 0;
};

// ---------------------------------------------------------------- second network

enum class ShowCompletionState { Skipped, Completed, Unknown };

enum class AdNetworkError {
    Unknown,
    NotInitialized,
    InitializationFailed,
    NoFill,
    NotReady,
    AlreadyShowing,
    NoConnection,
    Internal
};

std::string ToString(ShowCompletionState state);
std::string ToString(AdNetworkError error);

// What the second network reports. Callbacks queued for a listener that has been deleted
// are dropped.
class IAdNetworkListener {
  public:
    IAdNetworkListener() = default;
    IAdNetworkListener(const IAdNetworkListener&) : IAdNetworkListener() {}
    // Keeps its own token and copies nothing, so assigning to itself is harmless too.
    IAdNetworkListener& operator=(const IAdNetworkListener&) {  // NOLINT(bugprone-unhandled-self-assignment)
        return *this;
    }
    virtual ~IAdNetworkListener() = default;

    virtual void OnInitializationComplete() {}
    virtual void OnInitializationFailed(AdNetworkError /*error*/, const std::string& /*message*/) {}
    virtual void OnAdLoaded(const std::string& /*placement*/) {}
    virtual void OnAdFailedToLoad(const std::string& /*placement*/, AdNetworkError /*error*/,
                                  const std::string& /*message*/) {}
    virtual void OnShowStart(const std::string& /*placement*/) {}
    virtual void OnShowClick(const std::string& /*placement*/) {}
    virtual void OnShowComplete(const std::string& /*placement*/, ShowCompletionState /*state*/) {}
    virtual void OnShowFailure(const std::string& /*placement*/, AdNetworkError /*error*/,
                               const std::string& /*message*/) {}

    std::weak_ptr<const int> LifeToken() const { return token_; }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    virtual std::string Name() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, IAdNetworkListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placement, IAdNetworkListener* listener) = 0;
    virtual void Show(const std::string& placement, IAdNetworkListener* listener) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& placement, std::function<void()> onLoaded,
                            std::function<void(const std::string& message)> onError) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
};

// ---------------------------------------------------------------- headless

// The primary SDK without a network: loads fail with "no fill" unless an ad unit is told to
// fill; shown ads open and close by themselves unless a test keeps them on screen.
class HeadlessAdSdk : public IAdSdk {
  public:
    explicit HeadlessAdSdk(MainThreadQueue& queue);
    ~HeadlessAdSdk() override;
    HeadlessAdSdk(const HeadlessAdSdk&) = delete;
    HeadlessAdSdk& operator=(const HeadlessAdSdk&) = delete;

    std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  BannerPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, LoadDone<IInterstitialAd> done) override;
    void LoadRewarded(const std::string& adUnitId, LoadDone<IRewardedAd> done) override;

    // --- scripted outcomes
    void SetFill(const std::string& adUnitId, bool fills);
    bool fillAll = false;
    AdError noFill{3, "No fill."};
    // A load answered with neither an ad nor an error (a misbehaving SDK).
    bool answerEmpty = false;
    // Shown ads close on their own; when false they stay until CloseShownAd.
    bool autoClose = true;
    bool earnReward = true;
    AdReward reward{1, "Reward"};
    // Set: the next shows fail to open with this error.
    std::optional<AdError> failToOpen;

    // --- driving an ad on screen
    bool CloseShownAd();
    bool ClickShownAd();
    bool AdOnScreen() const;

    // --- what was asked
    struct Call {
        std::string what;  // "banner", "load banner", "show banner", "hide banner", "destroy banner",
                           // "load interstitial", "load rewarded", "show interstitial", "show rewarded"
        std::string adUnitId;
    };
    const std::vector<Call>& Calls() const;
    int CountCalls(const std::string& what) const;
    bool BannerShown() const;  // a live banner is loaded and shown
    bool Fills(const std::string& adUnitId) const;

    struct Core;

  private:
    template <class Ad, class Impl>
    void Load(const std::string& adUnitId, bool rewarded, LoadDone<Ad> done);

    std::shared_ptr<Core> core_;
    std::map<std::string, bool> fill_;
};

// The second network without a network: initialisation succeeds unless told to fail,
// placements fail to load unless told to fill, and a show completes by itself with
// `showOutcome` unless a test finishes it.
class HeadlessAdNetwork : public IAdNetwork {
  public:
    explicit HeadlessAdNetwork(MainThreadQueue& queue);
    HeadlessAdNetwork(const HeadlessAdNetwork&) = delete;
    HeadlessAdNetwork& operator=(const HeadlessAdNetwork&) = delete;

    std::string Name() const override { return "Headless ad network"; }
    void Initialize(const std::string& gameId, bool testMode, IAdNetworkListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placement, IAdNetworkListener* listener) override;
    void Show(const std::string& placement, IAdNetworkListener* listener) override;
    void SetBannerPosition(BannerPosition position) override { bannerPosition = position; }
    void LoadBanner(const std::string& placement, std::function<void()> onLoaded,
                    std::function<void(const std::string& message)> onError) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override { bannerShown = false; }

    // --- scripted outcomes
    bool failInitialization = false;
    void SetFill(const std::string& placement, bool fills);
    bool fillAll = false;
    bool autoFinishShows = true;
    ShowCompletionState showOutcome = ShowCompletionState::Completed;
    // Ends the show on screen with `state`; false when none is.
    bool FinishShow(ShowCompletionState state);
    bool ClickShow();
    bool Showing() const { return showing_.has_value(); }

    // --- what was asked
    std::string gameId;  // kept for tests; never logged
    bool testMode = false;
    int initializeCalls = 0;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    bool bannerShown = false;
    std::string bannerPlacement;
    bool IsLoaded(const std::string& placement) const { return loaded_.count(placement) > 0; }

  private:
    bool Fills(const std::string& placement) const;
    // Queues `call` for the next pump; it gets the listener, or null when that has gone.
    void Later(IAdNetworkListener* listener, std::function<void(IAdNetworkListener*)> call);

    MainThreadQueue& queue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::map<std::string, bool> fill_;
    std::set<std::string> loaded_;
    std::set<std::string> bannerLoaded_;
    bool initialized_ = false;
    struct OnScreen {
        std::string placement;
        IAdNetworkListener* listener = nullptr;
    };
    std::optional<OnScreen> showing_;
};

}  // namespace hexmire
