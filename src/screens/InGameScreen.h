#pragma once
#include <array>

#include "screens/ScreenPart.h"

namespace hexmire {

// The in-game screen: the board, the heads-up layer and its buttons, the tutorial's hints, the
// combo banner, the floating coins texts and the bonus tip.
class InGameScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* inGameUI = nullptr;
    ViewObject* inGame = nullptr;
    ViewObject* inGameButtons = nullptr;
    ViewObject* tutorial_1 = nullptr;
    ViewObject* tutorial_2 = nullptr;
    ViewObject* comboText = nullptr;
    ViewObject* coinsUpText = nullptr;
    ViewObject* blocked = nullptr;
    ViewObject* bonusTip = nullptr;
    ViewObject* lockedButton = nullptr;
    std::array<ViewObject*, 4> coinsUp{};

    // Fills the floating coins texts' pool from the template.
    void MakeCoinTexts();
    // The enter actions of IN_GAME, PLAY and TUTORIAL.
    void InGame();
    // A board laid out anew: InGame, with nothing left of the game before.
    void NewBoard();
    void InTutorial();
    void TutorialOff();
    void AttractToBonus();
    void HideBonusTip();
    void CoinsUp();
    void Combo();
    void PathBlocked();
};

}  // namespace hexmire
