/*
 * Drives a headless ad SDK, a headless second ad network and the queue that brings their callbacks
 * to the main thread. A test scripts the outcome on the SDK or network, makes the call, pumps the
 * queue and then compares what the callbacks recorded, mostly as an ordered text log. Since
 * answers wait for a pump, anything checked between the call and the pump is state that changes at
 * once, such as whether a banner is shown. Two recurring questions are the order of events and
 * what happens to callbacks whose ad, listener or network has gone before the pump.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/Ads.h"
#include "platform/MainThreadQueue.h"

using namespace hexmire;

namespace {

// Distinctive text, so that the check on ResponseInfo can search for the whole id and be sure a
// hit is no accident.
constexpr const char* kUnit = "unit-secret-1234";

// Collects what the SDK reported, in order.
struct Events {
    std::vector<std::string> log;
    // The handlers capture this, so the Events object must stay where it is for as long as they
    // can be called. Wiring a second ad adds to the same log; tests that load twice clear it in
    // between or expect it to be empty. Of the payloads only the failure message is kept.
    void Wire(AdEvents& e) {
        e.onPaid = [this](const AdValue&) { log.push_back("paid"); };
        e.onImpressionRecorded = [this] { log.push_back("impression"); };
        e.onClicked = [this] { log.push_back("clicked"); };
        e.onFullScreenOpened = [this] { log.push_back("opened"); };
        e.onFullScreenClosed = [this] { log.push_back("closed"); };
        e.onFullScreenFailed = [this](const AdError& err) { log.push_back("failed: " + err.message); };
    }
};

// The SDK is built from the queue, so the queue has to be declared first: members are constructed
// in that order and destroyed in reverse, which leaves the queue alive until the SDK is gone.
struct PrimarySdk : ::testing::Test {
    MainThreadQueue queue;
    HeadlessAdSdk sdk{queue};
    Events events;

    // The callback writes to a local by reference, so the pump must happen before this returns.
    // Handlers can only be attached once the ad has arrived, and a load that brings no ad gives
    // null, which is why callers turn on fillAll first.
    std::unique_ptr<IInterstitialAd> LoadInterstitial() {
        std::unique_ptr<IInterstitialAd> got;
        sdk.LoadInterstitial(
            kUnit, [&](std::unique_ptr<IInterstitialAd> ad, std::optional<AdError>) { got = std::move(ad); });
        queue.Pump();
        if (got) events.Wire(got->Events());
        return got;
    }
    // Works as LoadInterstitial does, including the null result without a fill. The reward has no
    // handler here, because it goes to the callback given to Show.
    std::unique_ptr<IRewardedAd> LoadRewarded() {
        std::unique_ptr<IRewardedAd> got;
        sdk.LoadRewarded(
            kUnit, [&](std::unique_ptr<IRewardedAd> ad, std::optional<AdError>) { got = std::move(ad); });
        queue.Pump();
        if (got) events.Wire(got->Events());
        return got;
    }
};

}  // namespace

TEST_F(PrimarySdk, LoadsFailWithNoFillUnlessToldOtherwiseAndAnswerOnlyOnPump) {
    int answers = 0;
    std::optional<AdError> error;
    bool gotAd = false;
    // One callback serves all three loads: answers adds up, while gotAd and error are overwritten
    // and so describe the latest answer only.
    auto done = [&](std::unique_ptr<IInterstitialAd> ad, std::optional<AdError> e) {
        ++answers;
        gotAd = ad != nullptr;
        error = e;
    };
    sdk.LoadInterstitial(kUnit, done);
    EXPECT_EQ(answers, 0);  // never inside the call
    queue.Pump();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(gotAd);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->Description().empty());

    // Fill is set per ad unit here, whereas fillAll in the later tests covers any unit.
    sdk.SetFill(kUnit, true);
    sdk.LoadInterstitial(kUnit, done);
    queue.Pump();
    EXPECT_TRUE(gotAd);
    EXPECT_FALSE(error.has_value());

    // Scripts an answer with neither ad nor error, and it wins over the fill still set for this
    // unit. Code that receives load answers therefore cannot treat a missing error as proof of an
    // ad.
    sdk.answerEmpty = true;
    sdk.LoadInterstitial(kUnit, done);
    queue.Pump();
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(gotAd);
    EXPECT_FALSE(error.has_value());
    // The record counts requests whatever their outcome: one refused, one filled and one answered
    // empty make 3.
    EXPECT_EQ(sdk.CountCalls("load interstitial"), 3);
}

TEST_F(PrimarySdk, InterstitialShowsOnceAndClosesByItself) {
    sdk.fillAll = true;
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    // The ad is used up by the call to Show itself, before a single event has been delivered.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(events.log.empty());
    queue.Pump();
    EXPECT_EQ(events.log, (std::vector<std::string>{"opened", "impression", "closed"}));

    // Cleared so that the next check sees the second show alone. Showing a used ad is not silent:
    // it gives exactly one event, a failure.
    events.log.clear();
    ad->Show();
    queue.Pump();
    ASSERT_EQ(events.log.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test: 0
    // if the text begins with the prefix, npos otherwise. The wording after it is left open.
    EXPECT_EQ(events.log[0].rfind("failed: ", 0), 0u);
    // The response text goes into log lines: it must not carry the ad unit id.
    EXPECT_EQ(ad->ResponseInfo().find(kUnit), std::string::npos);
}

TEST_F(PrimarySdk, RewardedAdGrantsBeforeClosingAndCanBeKeptOnScreen) {
    sdk.fillAll = true;
    // Keeps the ad on screen after the pump, so that the test can click and close it by hand.
    sdk.autoClose = false;
    sdk.reward = {5, "coins"};
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    // The reward goes into the same log as the events, which is what lets the comparison below
    // prove that it comes before the close. The cast makes the amount print as 5, without
    // decimals.
    ad->Show([&](const AdReward& r) {
        events.log.push_back("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    queue.Pump();
    EXPECT_TRUE(sdk.AdOnScreen());
    EXPECT_TRUE(sdk.ClickShownAd());
    // The close takes effect on AdOnScreen at once, while the log is compared only after another
    // pump has delivered the remaining events.
    EXPECT_TRUE(sdk.CloseShownAd());
    EXPECT_FALSE(sdk.AdOnScreen());
    queue.Pump();
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"opened", "impression", "clicked", "reward 5 coins", "closed"}));

    // Closed early: no reward, still a close.
    events.log.clear();
    sdk.earnReward = false;
    auto second = LoadRewarded();
    second->Show([&](const AdReward&) { events.log.push_back("reward"); });
    // Closed before any pump, so the opening has not been reported yet. Opened and impression must
    // still arrive, and ahead of closed.
    sdk.CloseShownAd();
    queue.Pump();
    EXPECT_EQ(events.log, (std::vector<std::string>{"opened", "impression", "closed"}));
}

TEST_F(PrimarySdk, ScriptedOpenFailure) {
    sdk.fillAll = true;
    // With this set, the failure is the whole story: no opened, impression or closed event may
    // come with it, or the exact comparison below fails.
    sdk.failToOpen = AdError{1, "broken"};
    auto ad = LoadInterstitial();
    ad->Show();
    queue.Pump();
    EXPECT_EQ(events.log, (std::vector<std::string>{"failed: broken"}));
}

TEST_F(PrimarySdk, NoEventsReachADestroyedOrDeletedAd) {
    sdk.fillAll = true;
    auto ad = LoadInterstitial();
    ad->Show();
    // Destroy falls between Show and the pump, when the events of that show are still undelivered.
    // The ad object itself lives on, so silence here is due to Destroy and not to deletion.
    ad->Destroy();
    queue.Pump();
    EXPECT_TRUE(events.log.empty());

    // Second case: the object is deleted without Destroy. The log its handlers write to still
    // exists, so an event that slipped through would be seen there.
    auto other = LoadInterstitial();
    other->Show();
    other.reset();
    EXPECT_NO_THROW(queue.Pump());
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PrimarySdk, BannerLoadsShowsAndHides) {
    auto banner = sdk.CreateBannerView(kUnit, AdSize::Banner(), BannerPosition::Bottom);
    std::vector<std::string> log;
    banner->Events().onLoaded = [&] { log.push_back("loaded"); };
    banner->Events().onLoadFailed = [&](const AdError&) { log.push_back("load failed"); };
    banner->LoadAd();
    queue.Pump();
    EXPECT_EQ(log, std::vector<std::string>{"load failed"});
    EXPECT_FALSE(sdk.BannerShown());
    EXPECT_EQ(banner->ResponseInfo(), "");

    // The same view is loaded again after its failure, with the handlers set earlier still in
    // place; a retry needs no new banner.
    sdk.SetFill(kUnit, true);
    banner->LoadAd();
    queue.Pump();
    EXPECT_EQ(log.back(), "loaded");
    // A loaded banner appears without a call to Show, which is needed only after Hide.
    EXPECT_TRUE(sdk.BannerShown());
    banner->Hide();
    EXPECT_FALSE(sdk.BannerShown());
    banner->Show();
    EXPECT_TRUE(sdk.BannerShown());
    banner->Destroy();
    EXPECT_FALSE(sdk.BannerShown());
    // Counted while the banner object still exists, so the one call is the explicit Destroy above.
    EXPECT_EQ(sdk.CountCalls("destroy banner"), 1);
}

// Uses no fixture, since that would keep the SDK alive to the end of the test. Here the inner
// scope ends the SDK while its answer is still waiting in a queue that lives longer.
TEST(PrimarySdkLifetime, AnswersForAGoneSdkAreDropped) {
    MainThreadQueue queue;
    int answers = 0;
    {
        HeadlessAdSdk sdk(queue);
        sdk.LoadRewarded(kUnit, [&](std::unique_ptr<IRewardedAd>, std::optional<AdError>) { ++answers; });
    }
    queue.Pump();
    EXPECT_EQ(answers, 0);
}

// ---------------------------------------------------------------- second network

namespace {

// Turns each callback into one line made of the placement and the name of the error or state. The
// free-text messages are left out, so tests do not depend on their wording.
struct Listener : IAdNetworkListener {
    std::vector<std::string> log;
    void OnInitializationComplete() override { log.push_back("init complete"); }
    void OnInitializationFailed(AdNetworkError e, const std::string&) override {
        log.push_back("init failed " + ToString(e));
    }
    void OnAdLoaded(const std::string& p) override { log.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, AdNetworkError e, const std::string&) override {
        log.push_back("load failed " + p + " " + ToString(e));
    }
    void OnShowStart(const std::string& p) override { log.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { log.push_back("click " + p); }
    void OnShowComplete(const std::string& p, ShowCompletionState s) override {
        log.push_back("complete " + p + " " + ToString(s));
    }
    void OnShowFailure(const std::string& p, AdNetworkError e, const std::string&) override {
        log.push_back("show failed " + p + " " + ToString(e));
    }
};

struct SecondNetwork : ::testing::Test {
    MainThreadQueue queue;
    HeadlessAdNetwork net{queue};
    Listener listener;

    // Pumps so that initialisation has finished, then clears the log, so that a test's expected
    // lines start with its own calls.
    void Init() {
        net.Initialize("game-secret", false, &listener);
        queue.Pump();
        listener.log.clear();
    }
};

}  // namespace

TEST_F(SecondNetwork, InitialisesOnPumpAndFailsWhenScripted) {
    net.Initialize("game-secret", false, &listener);
    EXPECT_FALSE(net.IsInitialized());
    queue.Pump();
    EXPECT_TRUE(net.IsInitialized());
    EXPECT_EQ(listener.log, std::vector<std::string>{"init complete"});
    EXPECT_EQ(net.gameId, "game-secret");

    // A separate queue keeps this network's callbacks apart from those of the fixture.
    MainThreadQueue q2;
    HeadlessAdNetwork failing(q2);
    failing.failInitialization = true;
    Listener l2;
    failing.Initialize("id", false, &l2);
    // Asked for before the pump, when the failure is not yet known. The load must still get an
    // answer, and after the one for initialisation.
    failing.Load("Android_Rewarded", &l2);
    q2.Pump();
    EXPECT_FALSE(failing.IsInitialized());
    EXPECT_EQ(l2.log, (std::vector<std::string>{"init failed INITIALIZATION_FAILED",
                                                "load failed Android_Rewarded NOT_INITIALIZED"}));
}

TEST_F(SecondNetwork, PlacementsFailToLoadUnlessToldToFill) {
    Init();
    net.Load("Android_Interstitial", &listener);
    // Only one of the two placements is told to fill, which shows that the setting does not spread
    // to the other. The answers follow the order of the Load calls.
    net.SetFill("Android_Rewarded", true);
    net.Load("Android_Rewarded", &listener);
    queue.Pump();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"load failed Android_Interstitial NO_FILL",
                                                      "loaded Android_Rewarded"}));
    EXPECT_TRUE(net.IsLoaded("Android_Rewarded"));
    EXPECT_FALSE(net.IsLoaded("Android_Interstitial"));
}

TEST_F(SecondNetwork, ShowCompletesByItselfAndALoadedAdPlaysOnce) {
    Init();
    net.fillAll = true;
    // Skipped is scripted so that the log shows this setting reaching the listener as the
    // completion state.
    net.showOutcome = ShowCompletionState::Skipped;
    net.Load("Android_Rewarded", &listener);
    queue.Pump();
    listener.log.clear();
    net.Show("Android_Rewarded", &listener);
    // Both shows are asked for before the pump, but only one ad was loaded. The first show
    // finishes by itself, so the second is refused as NOT_READY and not as ALREADY_SHOWING.
    net.Show("Android_Rewarded", &listener);
    queue.Pump();
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"start Android_Rewarded", "complete Android_Rewarded SKIPPED",
                                        "show failed Android_Rewarded NOT_READY"}));
}

TEST_F(SecondNetwork, TestsCanHoldAShowAndFinishIt) {
    Init();
    net.fillAll = true;
    net.autoFinishShows = false;
    net.Load("Android_Interstitial", &listener);
    net.Load("Android_Rewarded", &listener);
    queue.Pump();
    listener.log.clear();
    net.Show("Android_Interstitial", &listener);
    queue.Pump();
    EXPECT_TRUE(net.Showing());
    // This placement is loaded, so the only obstacle is the show in progress. Its refusal is
    // logged before the click because it was asked for first.
    net.Show("Android_Rewarded", &listener);
    EXPECT_TRUE(net.ClickShow());
    EXPECT_TRUE(net.FinishShow(ShowCompletionState::Completed));
    // Nothing is showing any more, so a second finish reports false and adds no line to the log.
    EXPECT_FALSE(net.FinishShow(ShowCompletionState::Completed));
    queue.Pump();
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "start Android_Interstitial", "show failed Android_Rewarded ALREADY_SHOWING",
                                "click Android_Interstitial", "complete Android_Interstitial COMPLETED"}));
}

TEST_F(SecondNetwork, CallbacksForADeletedListenerOrNetworkAreDropped) {
    auto gone = std::make_unique<Listener>();
    // The network gets a raw pointer and no ownership, and the listener is deleted before the pump
    // that would have called it.
    net.Initialize("id", false, gone.get());
    gone.reset();
    EXPECT_NO_THROW(queue.Pump());
    EXPECT_TRUE(net.IsInitialized());  // the network's own state still moves on

    // The reverse case: the listener lives and the network goes. The fixture's queue outlives both
    // scopes, so the waiting callback is still there to be pumped.
    Listener kept;
    {
        HeadlessAdNetwork shortLived(queue);
        shortLived.Initialize("id", false, &kept);
    }
    queue.Pump();
    EXPECT_TRUE(kept.log.empty());
}

TEST_F(SecondNetwork, BannerShowsOnlyOnceLoaded) {
    Init();
    int loaded = 0, failed = 0;
    net.SetBannerPosition(BannerPosition::BottomCenter);
    net.LoadBanner(
        "Android_Banner", [&] { ++loaded; }, [&](const std::string&) { ++failed; });
    queue.Pump();
    EXPECT_EQ(failed, 1);
    // The load has failed, so this call must leave the banner hidden.
    net.ShowBanner("Android_Banner");
    EXPECT_FALSE(net.bannerShown);
    net.SetFill("Android_Banner", true);
    net.LoadBanner(
        "Android_Banner", [&] { ++loaded; }, [&](const std::string&) { ++failed; });
    queue.Pump();
    EXPECT_EQ(loaded, 1);
    net.ShowBanner("Android_Banner");
    EXPECT_TRUE(net.bannerShown);
    net.HideBanner();
    EXPECT_FALSE(net.bannerShown);
    // The position was set before the first load and has to survive the failed load, the show and
    // the hide.
    EXPECT_EQ(net.bannerPosition, BannerPosition::BottomCenter);
}

// ---------------------------------------------------------------- the hand-over queue

TEST(MainThreadQueue, PumpRunsWhatWasPostedBeforeAndContainsErrors) {
    MainThreadQueue q;
    std::vector<int> ran;
    q.Post([&] {
        ran.push_back(1);
        // Posting from inside a running callback has to work, so Pump cannot hold a non-recursive
        // lock on the queue while it runs callbacks. Leaving the new entry for later also keeps a
        // callback that reposts itself from making one pump endless.
        q.Post([&] { ran.push_back(3); });  // waits for the next pump
    });
    q.Post([] { throw std::runtime_error("callback failed"); });
    q.Post([&] { ran.push_back(2); });
    // Must exist before the pump, since the thrown error is visible only as a log entry.
    LogCapture log;
    // The count includes the callback that threw but not the one posted during the pump: 3 run, 1
    // still pending.
    EXPECT_EQ(q.Pump(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "callback failed"));
    EXPECT_EQ(q.Pending(), 1u);
    q.Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, PostsFromOtherThreadsRunOnThePumpingThread) {
    MainThreadQueue q;
    std::vector<std::thread::id> where;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&q, &where] {
            // The vector needs no lock: the posting threads only queue the lambdas, and the
            // push_back runs later inside Pump on this thread.
            for (int k = 0; k < 50; ++k) q.Post([&where] { where.push_back(std::this_thread::get_id()); });
        });
    for (auto& t : posters) t.join();
    // All posters have been joined, so the number is exact: 4 threads times 50 posts is 200.
    EXPECT_EQ(q.Pump(), 200);
    ASSERT_EQ(where.size(), 200u);
    for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
}
