#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace hexmire {

class ViewObject;

// The game-over screen: its title, the score, coins and best score counting up from 0, the
// particles, and the continue offers while the game still has second chances to give.
class GameOverUI : public Component {
  public:
    ViewObject* topText = nullptr;
    ViewObject* scoreText = nullptr;
    ViewObject* topScoreText = nullptr;
    ViewObject* coinsText = nullptr;
    ViewObject* particles = nullptr;
    ViewObject* crown = nullptr;
    ViewObject* continueForAds = nullptr;
    ViewObject* coinsButton = nullptr;
    ViewObject* movableGroup = nullptr;
    ViewObject* adsOn = nullptr;
    ViewObject* adsOff = nullptr;
    float animTime = 1;
    std::int32_t score = 0;
    std::int32_t coins = 0;
    std::int32_t topScore = 0;

    static constexpr double kCountDelay = 0.5;

    void OnEnable() override;
    void Update() override;
    void Hide();
    // Called as the game over begins, before the screen is shown: the next showing counts up.
    void NewGameOver() { shown_ = false; }

  private:
    // Set when the screen is shown; a showing while it is set (the screen hidden and shown again
    // within one game over) counts nothing up again.
    bool shown_ = false;
    Sequence After(double seconds, std::int32_t target, std::int32_t GameOverUI::*field);
};

}  // namespace hexmire
