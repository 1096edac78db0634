/*
 * Lays out the main menu and takes the game's layers off the screen. ShowMainScreen reads the
 * saved data afresh on each entry: the cards, the tutorial lock and the rate button follow from
 * it. Leaving a game goes through BackHome, which swaps the layers itself before the game manager
 * is told to go home.
 */
#include "screens/MainMenuScreen.h"

#include <string>

#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/System.h"
#include "screens/ModeCard.h"
#include "screens/ScreenServices.h"
#include "screens/UIController.h"

namespace hexmire {

void MainMenuScreen::PlaceGrid() {
    if (buttonsGrid && buttonsGridPositionOnline)
        buttonsGrid->SetWorldPosition(buttonsGridPositionOnline->WorldPosition());
}

void MainMenuScreen::ShowMainScreen() {
    SetActive(mainScreen, true);
    SetActive(buttonsGrid, true);
    InGameScreen& game = ui.game;
    for (ViewObject* o : {game.tutorial_1, game.tutorial_2, ui.gameOver.gameOverScreen, Slider().lockImage,
                          game.comboText, game.inGameUI, game.inGame})
        SetActive(o, false);
    game.HideBonusTip();
    // The records were just saved: the mode buttons tell the news.
    if (mainScreen) {
        std::vector<ModeCard*> cards;
        mainScreen->GetComponentsInChildren<ModeCard>(cards, true);
        for (ModeCard* c : cards) c->Refresh();
    }
    // Progress 0 means the tutorial is not done, and the listed buttons neither react nor look
    // ready.
    isInteractable = GameData::Of(ui).tutorialProgress() != 0;
    for (ViewObject* b : lockedInTutorial) {
        if (!b) continue;
        b->Button().interactable = isInteractable;
        // A locked button looks locked.
        b->Group().alpha = isInteractable ? 1.f : 0.45f;
    }
    // The store page exists only where the platform has one.
    const ISystem* system = Platform::Get().system;
    // An unwritten key reads as 0, so the button keeps its place until ShowRate writes 1.
    SetActive(btnRate, Platform::Prefs().GetInt(kRatedKey, 0) == 0 && system && system->HasStorePage());
    // Comes last, so the notice opens over a menu already laid out.
    ui.privacy.OfferOnce();
}

void MainMenuScreen::ShowRate() {
    screens::OpenAddress(std::string(kStoreAddress) + screens::PackageName());
    // Opening the address is what counts as rated; nothing comes back from the store.
    Platform::Prefs().SetInt(kRatedKey, 1);
    SetActive(btnRate, false);
}

void MainMenuScreen::OnStartScreen() {
    Manager().BackToMainMenu();
}

void MainMenuScreen::BackHome() {
    SetActive(ui.game.inGameUI, false);
    SetActive(mainScreen, true);
    Manager().GoHome();
}

}  // namespace hexmire
