#pragma once
// The screens a player meets, in one run, for the tests that hold every shown text to something
// (its catalogue, its box): the tree is checked whole at each stop, the screens not shown yet
// included, so what is set only while a screen shows (the privacy policy's lines, the shop's
// reason with its price, the game-over title, the window's demonstration ad) is checked where it
// shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/FlowFixture.h"
#include "data/GameData.h"
#include "headless/ScreenCommands.h"
#include "screens/UIController.h"
#if defined(HEXMIRE_HAS_DESKTOP)
#include "desktop/DemoAds.h"
#include "platform/MainThreadQueue.h"
#endif

namespace hexmire::test {

class ScreenTour : public FlowTest {
  protected:
    using Check = std::function<void(const std::string& where)>;

    void Tour(const Check& check) {
        agreedToPolicy = false;
        WritePrefs({{GameData::coinsKey, 0}, {GameData::tutorialProgressKey, 1}});
        Launch();
        Wait(0.5);
        check("the privacy notice");
        PrivacyScreen& privacy = UIController::instance->privacy;
        privacy.ShowPolicyLink();
        Wait(0.5);
        ASSERT_GT(privacy.LineCount(), 0) << "no privacy policy to show";
        const int page = static_cast<int>(privacy.lines.size());
        for (int top = 0;; top += page) {
            check("the privacy policy from line " + std::to_string(privacy.TopLine() + 1));
            if (top + page >= privacy.LineCount()) break;
            ASSERT_TRUE(privacy.Scroll(static_cast<float>(page)));
        }
        privacy.ClosePolicyText();
        Wait(0.5);
        privacy.AgreePolicy();
        Wait(0.5);
        check("the main screen");
        Choose(Shape::Hexagon);
        check("a game");
        ASSERT_TRUE(PressButton("Pause"));
        Wait(0.5);
        check("the pause menu");
        ASSERT_TRUE(PressButton("Resume"));
        Wait(0.5);
        // Too poor for the hammer: the shop says why, with the price in the sentence.
        ASSERT_TRUE(PressButton("Hammer"));
        Wait(0.5);
        ASSERT_TRUE(PressButton("BuyHammer"));
        Wait(0.5);
        ASSERT_TRUE(UIController::instance->shop.notEnoughCoins->ActiveInScene());
        check("the shop");
        // A full board: the game is over, with a new best.
        Relaunch();
        Wait(0.5);
        Data().gameProperties[ShapeName(Shape::Square)] = CrowdedRecord(Shape::Square, 0);
        ASSERT_TRUE(PressButton("Mode_Square"));
        Data().IsBestScore(1);
        for (int k = 0; k < 300 && Now() != State::GAME_OVER; ++k) Frames(1);
        ASSERT_EQ(Now(), State::GAME_OVER);
        Wait(2);
        check("the game over");
#if defined(HEXMIRE_HAS_DESKTOP)
        // The window's demonstration ads: a rewarded video's card and the banner.
        MainThreadQueue queue;
        DemoAdNetwork ads(queue);
        ads.Show("Rewarded_Android", nullptr);
        ads.ShowBanner("Banner_Android");
        Wait(DemoAdNetwork::kSkipAfter + 0.5);  // its skip button shows
        ASSERT_NE(ads.Card(), nullptr);
        check("a demonstration ad");
        ads.Finish(ShowCompletionState::Skipped);
        queue.Pump();
#endif
    }
};

}  // namespace hexmire::test
