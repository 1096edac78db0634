/*
 * Switches the layers of the game view on and off and hands out the floating coins texts. InGame
 * and InTutorial set the same layers and differ in the buttons and the hints, so a change to one
 * needs a look at the other. CoinsUp has texts to show only after MakeCoinTexts has filled the
 * pool. A null object is passed over in the pool's methods.
 */
#include "screens/InGameScreen.h"

#include "base/Log.h"
#include "board/GameController.h"
#include "engine/ViewObject.h"
#include "screens/UIController.h"

namespace hexmire {

void InGameScreen::MakeCoinTexts() {
    if (!coinsUpText || !inGameUI) return;
    // With four slots this fills 0, 1 and 2 and leaves the last one null. CoinsUp walks the same
    // range, so the two bounds must change together.
    for (std::size_t k = 0; k + 1 < coinsUp.size(); ++k) {
        // At the origin of the in-game layer, with no rotation; the board places it at a merge.
        ViewObject* copy = coinsUpText->Clone(inGameUI);
        copy->localPosition = {0, 0, 0};
        copy->localEuler = {0, 0, 0};
        copy->SetActive(false);
        coinsUp[k] = copy;
    }
}

void InGameScreen::InGame() {
    SetActive(ui.menu.mainScreen, false);
    SetActive(Slider().gameCanvas, true);
    SetActive(inGame, true);
    SetActive(ui.menu.buttonsGrid, false);
    SetActive(ui.gameOver.gameOverScreen, false);
    SetActive(inGameUI, true);
    SetActive(inGameButtons, true);
    for (ViewObject* o : {tutorial_1, tutorial_2, comboText}) SetActive(o, false);
}

void InGameScreen::NewBoard() {
    // A tip of the game left (a full board paused, then a new game) is no tip for this one.
    HideBonusTip();
    InGame();
}

void InGameScreen::InTutorial() {
    Log::Info("In tutorial UI");
    SetActive(ui.menu.mainScreen, false);
    SetActive(Slider().gameCanvas, true);
    SetActive(inGame, true);
    SetActive(ui.menu.buttonsGrid, false);
    SetActive(ui.gameOver.gameOverScreen, false);
    SetActive(inGameUI, true);
    SetActive(inGameButtons, false);
    SetActive(tutorial_1, true);
}

void InGameScreen::TutorialOff() {
    SetActive(tutorial_1, false);
    SetActive(tutorial_2, true);
}

void InGameScreen::AttractToBonus() {
    // While continueForAds is shown, the tip and lockedButton stay as they are.
    if (ActiveInScene(ui.gameOver.continueForAds)) return;
    SetActive(lockedButton, true);
    SetActive(bonusTip, true);
}

void InGameScreen::HideBonusTip() {
    SetActive(bonusTip, false);
    SetActive(lockedButton, false);
}

void InGameScreen::CoinsUp() {
    for (std::size_t k = 0; k + 1 < coinsUp.size(); ++k) {
        ViewObject* text = coinsUp[k];
        // An active text is still in use; with the three of them busy, the call shows nothing.
        if (!text || text->ActiveSelf()) continue;
        if (GameController::instance) GameController::instance->CoinsUpAnim(text);
        text->SetActive(true);
        return;
    }
}

void InGameScreen::Combo() {
    SetActive(comboText, true);
}

void InGameScreen::PathBlocked() {
    SetActive(blocked, true);
}

}  // namespace hexmire
