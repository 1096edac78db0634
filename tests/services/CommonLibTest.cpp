/*
 * Runs the advertising service inside a whole game, with both ad sources replaced by fakes that
 * the tests script. A test sets the fill flags, launches the game, acts through the service and
 * then runs frames, because answers to ad requests arrive over later frames. Results are read from
 * the calls the fakes recorded, from the service's own flags, and from the game state, continue
 * counter and clock. The primary SDK goes first and the second network stands in when it has no
 * ad. To look at the game during an ad, a test turns off the fake's automatic ending and finishes
 * the show itself.
 */
#include "../support/FlowFixture.h"
#include "platform/Ads.h"
#include "platform/MainThreadQueue.h"
#include "services/CommonLib.h"

namespace hexmire::test {
namespace {

// The advertising service in a whole game, on the scriptable SDK fakes.
class CommonLibTest : public FlowTest {
  protected:
    // Borrowed pointers, null until the factories in Start fill them. The fakes themselves are
    // handed over as unique_ptr, so they must not be deleted here or used once the game that holds
    // them is gone.
    HeadlessAdSdk* sdk = nullptr;
    HeadlessAdNetwork* network = nullptr;
    // Set before the launch: what the fakes answer to the start-up requests.
    bool primaryFills = false;
    bool networkFills = false;
    bool networkFailsInit = false;

    // The factories read the flags while the game is being built, so changing a flag after this
    // call has no effect on the fakes.
    void Start() {
        WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});  // agreed in an earlier run
        GameOptions o;
        o.dataDir = dir.Str();
        o.seed = 3;
        o.makeAds = [this](MainThreadQueue& q) {
            auto s = std::make_unique<HeadlessAdSdk>(q);
            s->fillAll = primaryFills;
            // The address is taken before the unique_ptr is returned, as ownership leaves the
            // lambda there.
            sdk = s.get();
            return s;
        };
        o.makeAdNetwork = [this](MainThreadQueue& q) {
            auto n = std::make_unique<HeadlessAdNetwork>(q);
            n->fillAll = networkFills;
            n->failInitialization = networkFailsInit;
            network = n.get();
            return n;
        };
        game = std::make_unique<Game>(o);
        Frames(3);  // the answers to the start-up requests
    }
    CommonLib& Ads() { return *CommonLib::_instance; }
    // A lost game on the board: the state the continue-for-video button is offered in.
    void LoseAGame() {
        Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 1));
        Manager().ForceState(State::GAME_OVER);
    }
};

// With both fill flags left false every start-up request fails, which lets one launch check the
// order of the requests and the handling of the failures together.
TEST_F(CommonLibTest, StartUpCountsTheStartSetsTheFrameRateAndRequestsInOrder) {
    LogCapture log;
    Start();
    EXPECT_EQ(Ads().countGame, 1);
    EXPECT_EQ(game->Prefs().GetInt("CountGame"), 1);
    EXPECT_EQ(game->GetEngine().GetClock().targetFrameRate, 60);
    std::vector<std::string> asked;
    for (const auto& c : sdk->Calls()) asked.push_back(c.what);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"banner", "load banner", "load interstitial", "load rewarded"}));
    EXPECT_EQ(network->initializeCalls, 1);
    EXPECT_FALSE(network->testMode);
    EXPECT_EQ(network->loads,
              (std::vector<std::string>{"Android_Interstitial", "Android_Rewarded", "Android_Banner"}));
    // Failed loads are logged once each and never retried.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Interstitial ad failed to load an ad with error : "));
    EXPECT_TRUE(log.Contains("Error showing Ad Unit Android_Rewarded: NO_FILL - No fill."));
    // Thirty further frames give a retry time to show itself; the totals must stay at one
    // interstitial request on the SDK and three loads on the network.
    Frames(30);
    EXPECT_EQ(sdk->CountCalls("load interstitial"), 1);
    EXPECT_EQ(network->loads.size(), 3u);
    EXPECT_FALSE(Ads().IsVideoAvailable());

    // The second launch reads the stored count of 1 and raises it to 2, so the value has to
    // survive in the preferences and not just in the service.
    Relaunch();
    EXPECT_EQ(CommonLib::_instance->countGame, 2);
    EXPECT_EQ(game->Prefs().GetInt("CountGame"), 2);
}

TEST_F(CommonLibTest, ASecondServiceRemovesItselfAndLeavesTheCountAlone) {
    Start();
    CommonLib* first = &Ads();
    ViewObject* extra = Engine::Get().CreateObject("Another");
    extra->AddComponent<CommonLib>();
    // The added component needs frames to start, find the existing instance and have its object
    // removed. The count staying at 1 and the single initialisation show that it left before doing
    // any start-up work.
    Frames(2);
    EXPECT_EQ(CommonLib::_instance, first);
    EXPECT_EQ(Engine::Get().Root()->FindDeep("Another"), nullptr);
    EXPECT_EQ(game->Prefs().GetInt("CountGame"), 1);
    EXPECT_EQ(network->initializeCalls, 1);
}

// Both sources have an ad here, so the empty show list of the network proves the order of choice.
// Without a fill on both sides the test would pass for the wrong reason.
TEST_F(CommonLibTest, ThePrimaryRewardedAdWinsAndClosingItEarlyStillPays) {
    primaryFills = true;
    networkFills = true;
    Start();
    ASSERT_TRUE(Ads().rewardedAd);
    ASSERT_TRUE(Ads().isReadyRewardedAd);
    LoseAGame();
    const int continues = Data().continueCounter();
    // Keeping the ad open separates showing from paying: the game must still be over while the ad
    // is up, and go on only after the close.
    sdk->autoClose = false;
    sdk->earnReward = false;  // closed before the reward was earned
    Ads().PlayVideo();
    EXPECT_EQ(Ads().NowShowing(), CommonLib::Showing::Rewarded);
    EXPECT_TRUE(network->shows.empty());
    Frames(2);
    EXPECT_EQ(Now(), State::GAME_OVER);
    ASSERT_TRUE(sdk->CloseShownAd());
    Frames(2);
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_EQ(Data().continueCounter(), continues + 1);
    // One load at launch plus one after the close makes two.
    EXPECT_EQ(sdk->CountCalls("load rewarded"), 2) << "the next rewarded ad is loaded";
    EXPECT_EQ(Ads().NowShowing(), CommonLib::Showing::None);
    Frames(2);
    EXPECT_TRUE(Ads().IsVideoAvailable());
}

// Only the second network fills, so PlayVideo has to use it. Each case differs only in the
// completion state reported at the end of the show.
TEST_F(CommonLibTest, TheSecondNetworkPaysOnlyACompletedShowAndTimeRunsAgainEitherWay) {
    networkFills = true;
    Start();
    ASSERT_FALSE(Ads().rewardedAd);
    ASSERT_TRUE(Ads().IsVideoAvailable());
    network->autoFinishShows = false;
    struct Case {
        ShowCompletionState state;
        bool pays;
    };
    for (const Case c : {Case{ShowCompletionState::Skipped, false}, Case{ShowCompletionState::Unknown, false},
                         Case{ShowCompletionState::Completed, true}}) {
        SCOPED_TRACE(hexmire::ToString(c.state));
        // Every round needs a fresh lost game, so a round that starts in a game or on its game
        // over screen first goes back to the menu. The first round is already there and skips
        // this.
        if (GameController::instance && Now() != State::MAIN_MENU) LeaveToMainMenu();
        LoseAGame();
        network->SetFill("Android_Rewarded", true);
        network->Load("Android_Rewarded", nullptr);  // the fake plays a loaded placement once
        Frames(1);
        const int continues = Data().continueCounter();
        Ads().PlayVideo();
        Frames(1);
        EXPECT_EQ(game->GetEngine().GetClock().timeScale, 0) << "game time stands still while the ad plays";
        // The clock is compared for exact equality, which works because a time scale of 0 adds
        // nothing over the ten frames.
        const double before = game->GetEngine().GetClock().time;
        Frames(10);
        EXPECT_EQ(game->GetEngine().GetClock().time, before);
        ASSERT_TRUE(network->FinishShow(c.state));
        Frames(1);
        EXPECT_EQ(game->GetEngine().GetClock().timeScale, 1);
        EXPECT_EQ(Now(), c.pays ? State::IN_GAME : State::GAME_OVER);
        // A completed show moves the counter from n to n + 1, while a skipped or unknown one
        // leaves it at n.
        EXPECT_EQ(Data().continueCounter(), continues + (c.pays ? 1 : 0));
        EXPECT_FALSE(Ads()._hasReward);
        EXPECT_TRUE(Ads().isReadyRewardedAd) << "the flag is cleared only by a failed load";
    }
}

TEST_F(CommonLibTest, AVideoIsPaidOnceEvenWhenItsEndIsReportedTwice) {
    primaryFills = true;
    Start();
    LoseAGame();
    const int continues = Data().continueCounter();
    Ads().PlayVideo();  // the fake earns the reward, then closes
    Frames(3);
    ASSERT_EQ(Now(), State::IN_GAME);
    // A second network reporting a completed show late, after the primary ad has paid.
    Ads().OnShowComplete(Ads().rewardedVideoPlacement, ShowCompletionState::Completed);
    // Frames run after the late report so that a payment put off to a later frame would be caught
    // as well. The counter must stand at one above its starting value, not two.
    Frames(2);
    EXPECT_EQ(Data().continueCounter(), continues + 1);
    EXPECT_EQ(Now(), State::IN_GAME);
}

// The ad plays and earns its reward during a running game, where there is nothing to continue. The
// reward is then dropped with a warning, and the state, the counter and the number of cells stay
// as they were.
TEST_F(CommonLibTest, ARewardWithNoGameOverToContinueGrantsNothing) {
    primaryFills = true;
    Start();
    Choose(Shape::Hexagon);
    ASSERT_EQ(Now(), State::IN_GAME);
    const int continues = Data().continueCounter();
    const auto cells = CellsOnBoard();
    LogCapture log;
    Ads().PlayVideo();
    Frames(3);
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_EQ(Data().continueCounter(), continues);
    EXPECT_EQ(CellsOnBoard().size(), cells.size());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing is granted"));
}

TEST_F(CommonLibTest, AnInterstitialIsOpenUntilItClosesAndTheNextOneLoads) {
    primaryFills = true;
    Start();
    // With automatic closing on, the ad could end within the five frames below and the open flag
    // could not be observed.
    sdk->autoClose = false;
    Ads().ShowInterstitial();
    EXPECT_TRUE(Ads()._isInterstitialopen);
    EXPECT_EQ(Ads().NowShowing(), CommonLib::Showing::Interstitial);
    Frames(5);
    EXPECT_TRUE(Ads()._isInterstitialopen);
    sdk->CloseShownAd();
    Frames(1);
    EXPECT_FALSE(Ads()._isInterstitialopen);
    // The close itself triggers the next request, the second after the one at launch. Its answer
    // needs one more frame, hence the separate step before the new ad is checked.
    EXPECT_EQ(sdk->CountCalls("load interstitial"), 2);
    Frames(1);
    ASSERT_TRUE(Ads().interstitialAd);
    EXPECT_TRUE(Ads().interstitialAd->CanShowAd());
}

TEST_F(CommonLibTest, WithoutAnyAdTheShowsDoNothingAndSayNothing) {
    Start();
    // The capture begins after the launch, since the failed start-up loads write errors that would
    // spoil the check for an empty log.
    LogCapture log;
    Ads().ShowInterstitial();
    Ads().PlayVideo();
    Frames(2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Ads()._isInterstitialopen);
    EXPECT_EQ(Ads().NowShowing(), CommonLib::Showing::None);
    EXPECT_TRUE(network->shows.empty());
    EXPECT_EQ(sdk->CountCalls("show interstitial") + sdk->CountCalls("show rewarded"), 0);
}

// The network's fake ends its shows by itself here, so three frames cover the whole show. The flag
// and the time scale must both be back to normal at the end.
TEST_F(CommonLibTest, TheInterstitialFallsBackToTheSecondNetwork) {
    networkFills = true;
    Start();
    Ads().ShowInterstitial();
    EXPECT_TRUE(Ads()._isInterstitialopen);
    Frames(3);
    EXPECT_EQ(network->shows, std::vector<std::string>{"Android_Interstitial"});
    EXPECT_FALSE(Ads()._isInterstitialopen);
    EXPECT_EQ(game->GetEngine().GetClock().timeScale, 1);
}

TEST_F(CommonLibTest, AFailedInitialisationLeavesBothFlagsDown) {
    networkFills = true;
    networkFailsInit = true;
    // The failure is reported during the launch, so the capture has to exist before Start.
    LogCapture log;
    Start();
    EXPECT_FALSE(Ads().isReadyInstitialAd);
    EXPECT_FALSE(Ads().isReadyRewardedAd);
    EXPECT_TRUE(log.Contains(
        "Headless ad network Initialization Failed: INITIALIZATION_FAILED - Initialization failed."));
}

// Each banner call writes its own line, with a banner or without one (the primary SDK gave none),
// and only the calls with a banner reach the SDK.
TEST_F(CommonLibTest, BannerCallsLogWhetherOrNotThereIsABanner) {
    primaryFills = true;
    Start();
    ASSERT_TRUE(sdk->BannerShown());
    struct Step {
        const char* what;
        // A member pointer lets one loop drive both banner calls through the same checks.
        void (CommonLib::*call)();
        bool dropBanner;
        bool sdkShows;  // a banner of the SDK shows afterwards
        const char* line;
    };
    const Step steps[] = {
        {"hide", &CommonLib::Hidebanner, false, false, "Hide banner"},
        {"show", &CommonLib::ShowBanner, false, true, "Show banner"},
        {"hide with no banner", &CommonLib::Hidebanner, true, false, "Hide banner"},
        {"show with no banner", &CommonLib::ShowBanner, true, false, "Show banner"},
    };
    // The steps share one service and depend on their order: the second shows the banner the first
    // one hid, and once the third has dropped the banner the fourth runs without it too.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.dropBanner) Ads().bannerView.reset();
        // A new capture for each step, opened after the banner is dropped, makes the count of
        // exactly one line belong to the call alone.
        LogCapture log;
        (Ads().*step.call)();
        EXPECT_EQ(sdk->BannerShown(), step.sdkShows);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text, step.line);
    }
    EXPECT_FALSE(Ads().bannerView) << "no banner came back by itself";
}

TEST_F(CommonLibTest, TheSecondNetworksBannerSwitchHidesItDuringAShow) {
    networkFills = true;
    Start();
    Ads().LoadBannerAd();
    Frames(1);
    EXPECT_TRUE(network->bannerShown);
    EXPECT_EQ(network->bannerPosition, BannerPosition::BottomCenter);
    // The switch is turned on only after the banner is up, and the show is held open so that the
    // hidden banner can be seen before the finish brings it back.
    Ads().bannerSwitch = true;
    network->autoFinishShows = false;
    Ads().ShowInterstitial();
    Frames(1);
    EXPECT_FALSE(network->bannerShown);
    network->FinishShow(ShowCompletionState::Completed);
    Frames(1);
    EXPECT_TRUE(network->bannerShown);
    EXPECT_TRUE(Ads().BannerVisible());
}

// No frame runs between changing the state and asking, so the service must read the system at each
// call instead of keeping an earlier answer.
TEST_F(CommonLibTest, InternetConnectionFollowsTheNetworkState) {
    Start();
    auto& system = static_cast<HeadlessSystem&>(game->System());
    system.networkReachable = false;
    EXPECT_FALSE(Ads().IsInternetConnection());
    system.networkReachable = true;
    EXPECT_TRUE(Ads().IsInternetConnection());
}

}  // namespace
}  // namespace hexmire::test
