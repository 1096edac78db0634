#include "screens/UIController.h"

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"

namespace hexmire {

UIController* UIController::instance = nullptr;

void UIController::Awake() {
    instance = this;
}

void UIController::Start() {
    privacy.UnderlineLink();
    if (!GameManager::instance) throw std::runtime_error("the screens have no game manager");
    auto& sm = GameManager::instance->stateMachine;
    sm.Configure(State::MAIN_MENU).onEnter.Add(&menu, &MainMenuScreen::ShowMainScreen);
    sm.Configure(State::TUTORIAL).onEnter.Add(&game, &InGameScreen::InTutorial);
    sm.Configure(State::IN_GAME).onEnter.Add(&game, &InGameScreen::InGame);
    sm.Configure(State::PLAY).onEnter.Add(&game, &InGameScreen::NewBoard);
    sm.Configure(State::GAME_OVER).onEnter.Add(&gameOver, &GameOverScreen::GameOver);
    sm.Configure(State::GAME_OVER).onExit.Add(&gameOver, &GameOverScreen::HideGameOver);
    sm.onChange.Add(&scores, &HighScoresScreen::Follow);
    scores.Follow(sm.CurrentState());
    _hooked = true;
    scores.Load();

    menu.PlaceGrid();

    GameData::Of(*this).OnCoinsUp.Add(&game, &InGameScreen::CoinsUp);
    GameData::Of(*this).onCombo.Add(&game, &InGameScreen::Combo);
    GameData::Of(*this).OnCoinsNotEnough.Add(&shop, &ShopScreen::ShowShop);
    GameData::Of(*this).onNewFieldBuying.Add(&popups, &PopupWindows::ShowOpenNewField);
    GameData::Of(*this).onSuccesfulBuying.Add(&popups, &PopupWindows::Hide);
    GameManager::InTutorial.Add(&game, &InGameScreen::TutorialOff);
    GameManager::InContinueForAds.Add(&gameOver, &GameOverScreen::ShowContinueForAdsWindow);
    GameData::Of(*this).focusAtBonus.Add(&game, &InGameScreen::AttractToBonus);

    game.MakeCoinTexts();
    menu.ShowMainScreen();
}

void UIController::OnDestroy() {
    // Every subscription is a part's; the parts live inside this controller.
    const void* parts[] = {&menu, &game, &pause, &gameOver, &shop, &settings, &popups, &privacy, &scores};
    for (const void* part : parts) {
        GameData::Of(*this).OnCoinsUp.RemoveAll(part);
        GameData::Of(*this).onCombo.RemoveAll(part);
        GameData::Of(*this).OnCoinsNotEnough.RemoveAll(part);
        GameData::Of(*this).onNewFieldBuying.RemoveAll(part);
        GameData::Of(*this).onSuccesfulBuying.RemoveAll(part);
        GameData::Of(*this).OnCoinsChange.RemoveAll(part);
        GameManager::InTutorial.RemoveAll(part);
        GameManager::InContinueForAds.RemoveAll(part);
        GameData::Of(*this).focusAtBonus.RemoveAll(part);
        if (_hooked && GameManager::instance) {
            auto& sm = GameManager::instance->stateMachine;
            sm.onChange.RemoveAll(part);
            for (State s :
                 {State::MAIN_MENU, State::TUTORIAL, State::IN_GAME, State::PLAY, State::GAME_OVER}) {
                sm.Configure(s).onEnter.RemoveAll(part);
                sm.Configure(s).onExit.RemoveAll(part);
            }
        }
    }
    if (instance == this) instance = nullptr;
}

void UIController::Update() {
    scores.table.Tick();
    if (!GetEngine()->BackKeyDown()) return;
    // A slide's end decides what the screen is (the shop gives way to the bonus window it came
    // from, a closing window to the game): a key given meanwhile is answered there, in turn.
    if (_backsWaiting > 0 || Sliding()) {
        ++_backsWaiting;
        StartSequence(BackAfterSlide());
        return;
    }
    BackKey();
}

Sequence UIController::BackAfterSlide() {
    co_await WaitWhile([this] { return Sliding(); });
    --_backsWaiting;
    BackKey();
}

std::vector<std::pair<const char*, ViewObject*>> UIController::Panels() const {
    return {{"mainScreen", menu.mainScreen},
            {"inGameUI", game.inGameUI},
            {"gameOverScreen", gameOver.gameOverScreen},
            {"pauseMenu", pause.pauseMenu},
            {"newGameConfirm", pause.newGameConfirm},
            {"settingsMenu", settings.settingsMenu},
            {"shop", shop.shop},
            {"hammerBonus", popups.hammerBonus},
            {"undoBonus", popups.undoBonus},
            {"continueForAds", gameOver.continueForAds},
            {"quitRequest", popups.quitRequest},
            {"tutorial_menu", popups.tutorial_menu},
            {"help", popups.help},
            {"policy", privacy.policy},
            {"privacy", privacy.policyText},
            {"highScores", scores.highScores},
            {"tutorial_1", game.tutorial_1},
            {"tutorial_2", game.tutorial_2},
            {"bonusTip", game.bonusTip},
            {"lockImage", slide.lockImage},
            {"comboText", game.comboText}};
}

// Over the settings the rules open as the settings' own button opens them, and close back onto
// the settings. A pop-up or menu that waits for its answer (the privacy notice, a question, the
// pause menu, the shop) is left to its answer: the pop-ups share one slide, so the rules over
// them would take them away. Everywhere else (the main screen, a game, the tutorial, the
// game-over screen) they open over what is there.
void UIController::ShowHelpAnywhere() {
    const auto shown = [](const ViewObject* o) { return o && o->ActiveInScene(); };
    if (shown(popups.help) || open_popUp || shown(privacy.policy) || shown(privacy.policyText)) return;
    if (settingsActive && shown(settings.settingsMenu)) return settings.ShowHelp();
    if (open || shown(pause.pauseMenu) || shown(shop.shop)) return;
    settings.ShowHelp();
}

bool UIController::Scroll(float lines) {
    return privacy.Scroll(lines);
}

bool UIController::Drag(float units) {
    return privacy.lineHeight > 0 && privacy.Scroll(units / privacy.lineHeight);
}

// What the back key closes, first to last: the privacy policy's text, the privacy notice, a
// window opened with Show, the new-game question, the settings, the bonus tip; then what the
// state holds.
void UIController::BackKey() {
    const auto shown = [](const ViewObject* o) { return o && o->ActiveInScene(); };
    if (shown(privacy.policyText)) return privacy.ClosePolicyText();
    // The privacy notice is closed as its close button closes it: unanswered, asked again next run.
    if (shown(privacy.policy)) return privacy.ClosePolicyPopup();
    if (open_popUp) return popups.Hide();
    if (shown(pause.newGameConfirm)) return pause.KeepPlaying();
    if (settingsActive) return settings.HideSettings();
    if (shown(game.bonusTip)) return game.HideBonusTip();
    if (!GameManager::instance) return;
    switch (GameManager::instance->CurrentState()) {
        case State::MAIN_MENU:
            popups.Show(popups.quitRequest);
            break;
        case State::IN_GAME:
        case State::PLAY:
            // A bonus window sliding out: let it close; the next back key pauses.
            if (hammer_open || undo_open) return popups.Hide();
            GameManager::instance->Pause();
            pause.Pause();
            break;
        case State::PAUSED:
        case State::GAME_OVER:
            pause.ExitPauseMenu();
            break;
        case State::SHOP:
            shop.HideShop();
            break;
        case State::TUTORIAL:
            break;
    }
}

}  // namespace hexmire
