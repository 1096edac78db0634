/*
 * Simulates two ad SDKs in memory: each request is written to a call log, its outcome is read from
 * public settings and a fill map, and the answer is posted to a MainThreadQueue, so it arrives
 * when that queue runs. Full-screen ads and banners of the primary SDK are handles around a shared
 * state. Queued closures refer to that state weakly, and the states keep a common Core alive after
 * the SDK object has gone. The second network has no ad objects; it tracks placements by name and
 * checks a life token before it touches a listener. Both have to be given a queue that outlives
 * them.
 */
#include "platform/Ads.h"

#include <algorithm>

#include "platform/MainThreadQueue.h"

namespace hexmire {

std::string AdError::Description() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ToString(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
    // that check switches point at an enumerator added without a case.
    return "UNKNOWN";
}

std::string ToString(AdNetworkError error) {
    switch (error) {
        case AdNetworkError::Unknown:
            return "UNKNOWN";
        case AdNetworkError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdNetworkError::InitializationFailed:
            return "INITIALIZATION_FAILED";
        case AdNetworkError::NoFill:
            return "NO_FILL";
        case AdNetworkError::NotReady:
            return "NOT_READY";
        case AdNetworkError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdNetworkError::NoConnection:
            return "NO_CONNECTION";
        case AdNetworkError::Internal:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

// ---------------------------------------------------------------- headless primary SDK

namespace {

// Never names the ad unit: the text ends up in log lines.
constexpr const char* kResponseInfo = "{ \"source\": \"headless\", \"network\": \"none\" }";

struct FullScreenState;
struct BannerState;

}  // namespace

// Owned jointly by the SDK and the state of each ad it made, so an ad that outlives the SDK can
// still look at `sdk` and find it null. The links back to ads are weak: the states hold the Core
// strongly, and strong links both ways would keep both alive for good.
struct HeadlessAdSdk::Core {
    MainThreadQueue* queue = nullptr;
    HeadlessAdSdk* sdk = nullptr;  // cleared when the SDK goes; its ads then do nothing
    std::vector<Call> calls;
    std::weak_ptr<FullScreenState> onScreen;
    std::vector<std::weak_ptr<BannerState>> banners;

    void Record(std::string what, const std::string& adUnitId) {
        calls.push_back({std::move(what), adUnitId});
    }
};

namespace {

using Core = HeadlessAdSdk::Core;

// Between calls the ad handle is the only strong owner, so deleting the handle makes the weak
// pointers in the queue and in Core::onScreen expire.
struct FullScreenState {
    std::shared_ptr<Core> core;
    std::string adUnitId;
    bool rewarded = false;
    bool shown = false;
    bool destroyed = false;
    AdEvents events;
    std::function<void(const AdReward&)> onReward;
};

struct BannerState {
    std::shared_ptr<Core> core;
    std::string adUnitId;
    bool loaded = false;
    bool shown = true;  // a banner view shows as soon as it has an ad
    bool destroyed = false;
    BannerEvents events;
};

// Queues `call` for the state, dropped if the ad is gone or destroyed by then.
template <class State, class F>
void Post(const std::shared_ptr<State>& state, F call) {
    // The weak pointer keeps a queued event from prolonging the ad's life, and the three checks
    // run at delivery, not now: an ad destroyed after Show but before the queue runs gets neither
    // its opened nor its closed event. The locked `s` holds the state, and with it the handler
    // being run, even if that handler deletes the ad.
    std::weak_ptr<State> weak = state;
    state->core->queue->Post([weak, call] {
        auto s = weak.lock();
        if (!s || s->destroyed || !s->core->sdk) return;
        call(*s);
    });
}

// The reward is posted ahead of the close, which gives the order IRewardedAd promises. Its value
// is copied here, so changing `reward` on the SDK afterwards does not alter a reward already on
// its way.
void PostClose(const std::shared_ptr<FullScreenState>& state) {
    const HeadlessAdSdk* sdk = state->core->sdk;
    if (state->rewarded && sdk && sdk->earnReward) {
        const AdReward reward = sdk->reward;
        Post(state, [reward](FullScreenState& s) {
            if (s.onReward) s.onReward(reward);
        });
    }
    Post(state, [](FullScreenState& s) {
        if (s.events.onFullScreenClosed) s.events.onFullScreenClosed();
    });
}

// One attempt to show, for both kinds of ad. A scripted failToOpen wins over the other two reasons
// to fail. Showing the same ad twice with default settings posts opened, impression and closed for
// the first call, and only onFullScreenFailed with code 0 for the second.
void ShowFullScreen(const std::shared_ptr<FullScreenState>& state) {
    Core& core = *state->core;
    if (state->destroyed || !core.sdk) return;
    core.Record(state->rewarded ? "show rewarded" : "show interstitial", state->adUnitId);
    std::optional<AdError> failure = core.sdk->failToOpen;
    if (!failure && state->shown) failure = AdError{0, "The ad has already been shown."};
    if (!failure && core.onScreen.lock()) failure = AdError{0, "Another ad is on screen."};
    // Set after the checks, or the first show would count as a repeat. It is set for a failed
    // attempt too, so CanShowAd turns false and the caller has to load a new ad.
    state->shown = true;
    if (failure) {
        const AdError error = *failure;
        Post(state, [error](FullScreenState& s) {
            if (s.events.onFullScreenFailed) s.events.onFullScreenFailed(error);
        });
        return;
    }
    Post(state, [](FullScreenState& s) {
        if (s.events.onFullScreenOpened) s.events.onFullScreenOpened();
    });
    Post(state, [](FullScreenState& s) {
        if (s.events.onImpressionRecorded) s.events.onImpressionRecorded();
    });
    // With autoClose the closing events are queued right behind the opening ones and the ad is
    // never entered in onScreen, so CloseShownAd and ClickShownAd cannot reach it.
    if (core.sdk->autoClose) {
        PostClose(state);
    } else {
        core.onScreen = state;
    }
}

class HeadlessInterstitial : public IInterstitialAd {
  public:
    explicit HeadlessInterstitial(std::shared_ptr<FullScreenState> s) : state_(std::move(s)) {}
    // Marking the state matters even though the handle is about to release it: an event handler
    // that deletes its own ad runs while Post still holds the state.
    ~HeadlessInterstitial() override { state_->destroyed = true; }
    bool CanShowAd() const override { return !state_->shown && !state_->destroyed; }
    void Destroy() override { state_->destroyed = true; }
    std::string ResponseInfo() const override { return kResponseInfo; }
    AdEvents& Events() override { return state_->events; }
    void Show() override { ShowFullScreen(state_); }

  private:
    std::shared_ptr<FullScreenState> state_;
};

class HeadlessRewarded : public IRewardedAd {
  public:
    explicit HeadlessRewarded(std::shared_ptr<FullScreenState> s) : state_(std::move(s)) {}
    ~HeadlessRewarded() override { state_->destroyed = true; }
    bool CanShowAd() const override { return !state_->shown && !state_->destroyed; }
    void Destroy() override { state_->destroyed = true; }
    std::string ResponseInfo() const override { return kResponseInfo; }
    AdEvents& Events() override { return state_->events; }
    void Show(std::function<void(const AdReward&)> onReward) override {
        // A repeated Show fails, but the first one may still have its reward to come. Taking the
        // new callback then would send that reward to the wrong caller.
        if (!state_->shown) state_->onReward = std::move(onReward);
        ShowFullScreen(state_);
    }

  private:
    std::shared_ptr<FullScreenState> state_;
};

class HeadlessBanner : public IBannerView {
  public:
    explicit HeadlessBanner(std::shared_ptr<BannerState> s) : state_(std::move(s)) {}
    ~HeadlessBanner() override { state_->destroyed = true; }
    void LoadAd() override {
        Core& core = *state_->core;
        if (state_->destroyed || !core.sdk) return;
        core.Record("load banner", state_->adUnitId);
        // Nothing is posted in this case, so the caller hears neither onLoaded nor onLoadFailed.
        if (core.sdk->answerEmpty) return;
        if (core.sdk->Fills(state_->adUnitId)) {
            // `loaded` changes at delivery, so BannerShown stays false until the queue has run. A
            // failed request leaves the flag alone: an ad from an earlier load still counts.
            Post(state_, [](BannerState& s) {
                s.loaded = true;
                if (s.events.onLoaded) s.events.onLoaded();
            });
        } else {
            const AdError error = core.sdk->noFill;
            Post(state_, [error](BannerState& s) {
                if (s.events.onLoadFailed) s.events.onLoadFailed(error);
            });
        }
    }
    void Show() override { SetShown(true, "show banner"); }
    void Hide() override { SetShown(false, "hide banner"); }
    void Destroy() override {
        // Keeps a second call from adding another "destroy banner" record. Deleting the handle
        // without calling Destroy sets the flag but records nothing.
        if (state_->destroyed) return;
        if (state_->core->sdk) state_->core->Record("destroy banner", state_->adUnitId);
        state_->destroyed = true;
    }
    std::string ResponseInfo() const override { return state_->loaded ? kResponseInfo : ""; }
    BannerEvents& Events() override { return state_->events; }

  private:
    // Works before any ad has loaded: a Hide made while the load is pending keeps the banner
    // hidden when the ad arrives, until Show is called.
    void SetShown(bool shown, const char* what) {
        if (state_->destroyed || !state_->core->sdk) return;
        state_->core->Record(what, state_->adUnitId);
        state_->shown = shown;
    }
    std::shared_ptr<BannerState> state_;
};

}  // namespace

HeadlessAdSdk::HeadlessAdSdk(MainThreadQueue& queue) : core_(std::make_shared<Core>()) {
    core_->queue = &queue;
    core_->sdk = this;
}

HeadlessAdSdk::~HeadlessAdSdk() {
    // Ads may still hold the Core, and their queued events may still run. Both test this pointer
    // before they use the SDK.
    core_->sdk = nullptr;
}

void HeadlessAdSdk::SetFill(const std::string& adUnitId, bool fills) {
    fill_[adUnitId] = fills;
}

// An entry made by SetFill wins over fillAll in both directions: with fillAll true and
// SetFill("a", false), "a" gets no fill while other ids do.
bool HeadlessAdSdk::Fills(const std::string& adUnitId) const {
    auto it = fill_.find(adUnitId);
    return it == fill_.end() ? fillAll : it->second;
}

std::unique_ptr<IBannerView> HeadlessAdSdk::CreateBannerView(const std::string& adUnitId, AdSize /*size*/,
                                                             BannerPosition /*position*/) {
    core_->Record("banner", adUnitId);
    auto state = std::make_shared<BannerState>();
    state->core = core_;
    state->adUnitId = adUnitId;
    // Drops entries whose handle has been deleted, so the list does not grow with every banner
    // ever made.
    std::erase_if(core_->banners, [](const auto& w) { return w.expired(); });
    core_->banners.push_back(state);
    return std::make_unique<HeadlessBanner>(std::move(state));
}

// The outcome is fixed when the load is asked for: the settings are copied into the closure, and
// changing them before the queue runs affects later loads only. By default an id without a fill
// entry gets a null ad and error 3, "No fill.". answerEmpty is tested first and gives neither ad
// nor error, even for an id that fills.
template <class Ad, class Impl>
void HeadlessAdSdk::Load(const std::string& adUnitId, bool rewarded, LoadDone<Ad> done) {
    core_->Record(rewarded ? "load rewarded" : "load interstitial", adUnitId);
    // A load without a callback is still recorded, but no ad is made for it.
    if (!done) return;
    std::weak_ptr<Core> weak = core_;
    const bool empty = answerEmpty;
    const bool fills = Fills(adUnitId);
    const AdError error = noFill;
    core_->queue->Post([weak, done, empty, fills, error, adUnitId, rewarded] {
        auto core = weak.lock();
        if (!core || !core->sdk) return;
        if (empty) {
            done(nullptr, std::nullopt);
        } else if (!fills) {
            done(nullptr, error);
        } else {
            // The ad comes into being only at delivery and belongs to the callback; if the
            // callback lets it go, it is destroyed at once.
            auto state = std::make_shared<FullScreenState>();
            state->core = core;
            state->adUnitId = adUnitId;
            state->rewarded = rewarded;
            done(std::make_unique<Impl>(std::move(state)), std::nullopt);
        }
    });
}

void HeadlessAdSdk::LoadInterstitial(const std::string& adUnitId, LoadDone<IInterstitialAd> done) {
    Load<IInterstitialAd, HeadlessInterstitial>(adUnitId, false, std::move(done));
}

void HeadlessAdSdk::LoadRewarded(const std::string& adUnitId, LoadDone<IRewardedAd> done) {
    Load<IRewardedAd, HeadlessRewarded>(adUnitId, true, std::move(done));
}

// The ad leaves the screen now, while its reward and closed events wait in the queue. A second
// call therefore returns false, as does a call after the ad was destroyed or deleted.
bool HeadlessAdSdk::CloseShownAd() {
    auto state = core_->onScreen.lock();
    core_->onScreen.reset();
    if (!state || state->destroyed) return false;
    PostClose(state);
    return true;
}

// Leaves the ad on screen, so it can be clicked several times before it is closed.
bool HeadlessAdSdk::ClickShownAd() {
    auto state = core_->onScreen.lock();
    if (!state || state->destroyed) return false;
    Post(state, [](FullScreenState& s) {
        if (s.events.onClicked) s.events.onClicked();
    });
    return true;
}

bool HeadlessAdSdk::AdOnScreen() const {
    auto state = core_->onScreen.lock();
    return state && !state->destroyed;
}

const std::vector<HeadlessAdSdk::Call>& HeadlessAdSdk::Calls() const {
    return core_->calls;
}

int HeadlessAdSdk::CountCalls(const std::string& what) const {
    return static_cast<int>(std::count_if(core_->calls.begin(), core_->calls.end(),
                                          [&](const Call& c) { return c.what == what; }));
}

bool HeadlessAdSdk::BannerShown() const {
    for (const auto& w : core_->banners)
        if (auto b = w.lock(); b && !b->destroyed && b->loaded && b->shown) return true;
    return false;
}

// ---------------------------------------------------------------- headless second network

HeadlessAdNetwork::HeadlessAdNetwork(MainThreadQueue& queue) : queue_(queue) {}

void HeadlessAdNetwork::SetFill(const std::string& placement, bool fills) {
    fill_[placement] = fills;
}

bool HeadlessAdNetwork::Fills(const std::string& placement) const {
    auto it = fill_.find(placement);
    return it == fill_.end() ? fillAll : it->second;
}

// The listener must be alive when this is called, since its token is fetched here. At delivery the
// raw pointer is passed on only if that token still lives. The call itself runs even without a
// listener, so changes to the network's own state, such as becoming initialized, still happen. The
// `alive` test comes first because the callers' closures capture `this`.
void HeadlessAdNetwork::Later(IAdNetworkListener* listener, std::function<void(IAdNetworkListener*)> call) {
    std::weak_ptr<int> alive = alive_;
    const bool hasListener = listener != nullptr;
    std::weak_ptr<const int> token = hasListener ? listener->LifeToken() : std::weak_ptr<const int>{};
    queue_.Post([alive, token, hasListener, listener, call = std::move(call)] {
        if (alive.expired()) return;  // the network itself is gone
        call(hasListener && !token.expired() ? listener : nullptr);
    });
}

// The arguments and the call count are stored at once, but initialized_ turns true only at
// delivery. A Load made between the two is answered with NOT_INITIALIZED.
void HeadlessAdNetwork::Initialize(const std::string& id, bool test, IAdNetworkListener* listener) {
    gameId = id;
    testMode = test;
    ++initializeCalls;
    const bool fail = failInitialization;
    Later(listener, [this, fail](IAdNetworkListener* l) {
        if (fail) {
            if (l) l->OnInitializationFailed(AdNetworkError::InitializationFailed, "Initialization failed.");
            return;
        }
        initialized_ = true;
        if (l) l->OnInitializationComplete();
    });
}

void HeadlessAdNetwork::Load(const std::string& placement, IAdNetworkListener* listener) {
    loads.push_back(placement);
    if (!initialized_) {
        Later(listener, [placement](IAdNetworkListener* l) {
            if (l)
                l->OnAdFailedToLoad(placement, AdNetworkError::NotInitialized,
                                    "The network is not initialised.");
        });
        return;
    }
    const bool fills = Fills(placement);
    Later(listener, [this, placement, fills](IAdNetworkListener* l) {
        if (fills) {
            loaded_.insert(placement);
            if (l) l->OnAdLoaded(placement);
        } else {
            // A load without fill also takes away an ad loaded earlier for the placement, so a
            // Show after it fails with NOT_READY.
            loaded_.erase(placement);
            if (l) l->OnAdFailedToLoad(placement, AdNetworkError::NoFill, "No fill.");
        }
    });
}

void HeadlessAdNetwork::Show(const std::string& placement, IAdNetworkListener* listener) {
    shows.push_back(placement);
    // `fail` captures by reference but is used only inside this call. The closure it queues copies
    // placement, error and message, which would otherwise be gone by the time it runs.
    auto fail = [&](AdNetworkError error, const std::string& message) {
        Later(listener, [placement, error, message](IAdNetworkListener* l) {
            if (l) l->OnShowFailure(placement, error, message);
        });
    };
    if (!initialized_) return fail(AdNetworkError::NotInitialized, "The network is not initialised.");
    if (showing_) return fail(AdNetworkError::AlreadyShowing, "An ad is already showing.");
    if (!loaded_.count(placement)) return fail(AdNetworkError::NotReady, "The placement is not ready.");
    loaded_.erase(placement);  // a loaded ad plays once
    // Set immediately and not at delivery, so with autoFinishShows off a second Show in the same
    // frame is refused with ALREADY_SHOWING.
    showing_ = OnScreen{placement, listener};
    Later(listener, [placement](IAdNetworkListener* l) {
        if (l) l->OnShowStart(placement);
    });
    // Called after the start event is posted, so completion follows it. It also clears showing_
    // before Show returns, which leaves the next Show free to run.
    if (autoFinishShows) FinishShow(showOutcome);
}

bool HeadlessAdNetwork::FinishShow(ShowCompletionState state) {
    if (!showing_) return false;
    // A copy, because the reset on the next line destroys the original. Clearing at once makes a
    // second FinishShow return false.
    const OnScreen show = *showing_;
    showing_.reset();
    Later(show.listener, [placement = show.placement, state](IAdNetworkListener* l) {
        if (l) l->OnShowComplete(placement, state);
    });
    return true;
}

bool HeadlessAdNetwork::ClickShow() {
    if (!showing_) return false;
    Later(showing_->listener, [placement = showing_->placement](IAdNetworkListener* l) {
        if (l) l->OnShowClick(placement);
    });
    return true;
}

void HeadlessAdNetwork::LoadBanner(const std::string& placement, std::function<void()> onLoaded,
                                   std::function<void(const std::string& message)> onError) {
    loads.push_back(placement);
    const bool fills = initialized_ && Fills(placement);
    // There is no listener and so no token: the only check before the callbacks is that the
    // network lives, and a caller that can go away has to guard its own captures.
    Later(nullptr, [this, placement, fills, onLoaded, onError](IAdNetworkListener*) {
        if (fills) {
            bannerLoaded_.insert(placement);
            if (onLoaded) onLoaded();
        } else if (onError) {
            onError(initialized_ ? "No fill." : "The network is not initialised.");
        }
    });
}

// Looks at the loaded set once. If the banner has not loaded yet, bannerShown stays false and a
// load finishing later does not change it; the order is LoadBanner, let the queue run, then
// ShowBanner.
void HeadlessAdNetwork::ShowBanner(const std::string& placement) {
    bannerPlacement = placement;
    bannerShown = bannerLoaded_.count(placement) > 0;
}

}  // namespace hexmire
