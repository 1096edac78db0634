/*
 * Takes the player out of a finished game: into a new one, home, or back into the same game for a
 * video or coins. The ways out may open an interstitial, so they run as sequences that go on once
 * it has closed.
 */
#include "screens/GameOverScreen.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "screens/GameOverUI.h"
#include "screens/ScreenServices.h"
#include "screens/UIController.h"

namespace hexmire {

void GameOverScreen::GameOver() {
    // A new game over: the screen counts up afresh even where it was shown before (the scene
    // shows it once while it is built).
    ui.scores.GameOver();
    // This must come before the screen is switched on, because its OnEnable decides there and then
    // whether to count up.
    if (gameOverScreen)
        if (auto* counter = gameOverScreen->GetComponentInChildren<GameOverUI>(true)) counter->NewGameOver();
    SetActive(gameOverScreen, true);
    ui.game.HideBonusTip();
}

void GameOverScreen::HideGameOver() {
    SetActive(gameOverScreen, false);
    if (gameOverScreen)
        if (auto* counter = gameOverScreen->GetComponentInChildren<GameOverUI>(true)) counter->Hide();
}

void GameOverScreen::Restart() {
    if (CurrentState() == State::GAME_OVER) HideGameOver();
    Manager().Restart();
}

void GameOverScreen::RestartGameOver() {
    if (screens::AdsExist()) screens::ShowInterstitial();
    ui.StartSequence(RestartSequence());
}

Sequence GameOverScreen::RestartSequence() {
    // The pause gives the interstitial time to open; without it the wait below could find none
    // open and end at once. With no advert the restart comes 0.2 seconds later.
    co_await WaitGameSeconds(0.2);
    co_await WaitWhile([] { return screens::InterstitialOpen(); });
    Restart();
}

void GameOverScreen::HomeGameOver() {
    if (screens::AdsExist()) screens::ShowInterstitial();
    ui.StartSequence(HomeSequence());
}

Sequence GameOverScreen::HomeSequence() {
    co_await WaitGameSeconds(0.2);
    co_await WaitWhile([] { return screens::InterstitialOpen(); });
    // The screen is closed before the menu takes over, as nothing else in this sequence hides it.
    HideGameOver();
    ui.menu.BackHome();
}

// The window opens with the coins offer alone, whatever the buttons showed before.
void GameOverScreen::ShowContinueForAdsWindow() {
    SetActive(adsButton, false);
    SetActive(coinsButton, true);
    ui.popups.Show(continueForAds);
}

void GameOverScreen::HideContinueForAds() {
    ui.popups.Hide();
    Manager().stateMachine.SetTrigger(Trigger::Lose);
}

// This starts the video and closes the window but grants nothing itself. Without adverts the
// window stays open.
void GameOverScreen::ContinueForAds() {
    if (!screens::AdsExist()) return;
    screens::PlayRewardedVideo();
    ui.popups.Hide();
}

void GameOverScreen::ContunueForCoins() {
    ui.shop.Buying(N_("Not enough coins: a second chance costs %d"), GameConfig::continueForCoinsPrice,
                   [this] {
                       // The price is taken at this moment, and a failed payment gives no second
                       // chance.
                       if (GameData::Of(ui).TrySpend(GameConfig::continueForCoinsPrice)) BuyContinue();
                   });
}

void GameOverScreen::BuyContinue() {
    ui.popups.Hide();
    Manager().SecondChance();
}

}  // namespace hexmire
