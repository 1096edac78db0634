#pragma once
#include "engine/Sequence.h"
#include "screens/ScreenPart.h"

namespace hexmire {

// The game-over screen's buttons and the continue window: play again, home, and the second
// chance for a video or for coins. The numbers it counts up are GameOverUI's.
class GameOverScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* gameOverScreen = nullptr;
    ViewObject* continueForAds = nullptr;  // the continue window
    ViewObject* adsButton = nullptr;
    ViewObject* coinsButton = nullptr;

    // The enter and exit actions of GAME_OVER.
    void GameOver();
    void HideGameOver();
    void Restart();
    void RestartGameOver();
    void HomeGameOver();
    void ShowContinueForAdsWindow();
    void HideContinueForAds();
    void ContinueForAds();
    void ContunueForCoins();
    void BuyContinue();

  private:
    Sequence RestartSequence();
    Sequence HomeSequence();
};

}  // namespace hexmire
