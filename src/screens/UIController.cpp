#include "screens/UIController.h"

#include <stdexcept>

#include "board/GameController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ViewObject.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"
#include "looks/tween/UITweenRectPosition.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/System.h"
#include "screens/GameOverUI.h"
#include "screens/ModeCard.h"
#include "screens/ScreenServices.h"

namespace hexmire {

UIController* UIController::instance = nullptr;

namespace {
int Pref(const char* key) {
    return Platform::Prefs().GetInt(key, 0);
}
void SetPref(const char* key, int value) {
    Platform::Prefs().SetInt(key, value);
}
}  // namespace

void UIController::Awake() {
    instance = this;
}

GameManager& UIController::Manager() const {
    if (!GameManager::instance) throw std::runtime_error("the screens have no game manager");
    return *GameManager::instance;
}

State UIController::CurrentState() const {
    return Manager().CurrentState();
}

void UIController::SetActive(ViewObject* o, bool active) {
    if (o) o->SetActive(active);
}

bool UIController::ActiveInScene(ViewObject* o) const {
    return o && o->ActiveInScene();
}

bool UIController::GameCanvasInput() const {
    return !gameCanvas || !gameCanvas->group || gameCanvas->group->interactable;
}

void UIController::SetGameCanvasInput(bool on) {
    if (gameCanvas) gameCanvas->Group().interactable = on;
}

void UIController::Start() {
    if (linkPolicy && linkPolicy->text) {
        std::string& t = linkPolicy->text->text;
        if (t.rfind("<u>", 0) != 0) t = "<u>" + t + "</u>";
    }
    GameManager& gm = Manager();
    auto& sm = gm.stateMachine;
    sm.Configure(State::MAIN_MENU).onEnter.Add(this, &UIController::ShowMainScreen);
    sm.Configure(State::TUTORIAL).onEnter.Add(this, &UIController::InTutorial);
    sm.Configure(State::IN_GAME).onEnter.Add(this, &UIController::InGame);
    sm.Configure(State::PLAY).onEnter.Add(this, &UIController::NewBoard);
    sm.Configure(State::GAME_OVER).onEnter.Add(this, &UIController::GameOver);
    sm.Configure(State::GAME_OVER).onExit.Add(this, &UIController::HideGameOver);
    _hooked = true;

    if (buttonsGrid && buttonsGridPositionOnline)
        buttonsGrid->SetWorldPosition(buttonsGridPositionOnline->WorldPosition());

    GameData::Of(*this).OnCoinsUp.Add(this, &UIController::CoinsUp);
    GameData::Of(*this).onCombo.Add(this, &UIController::Combo);
    GameData::Of(*this).OnCoinsNotEnough.Add(this, &UIController::ShowShop);
    GameData::Of(*this).onNewFieldBuying.Add(this, &UIController::ShowOpenNewField);
    GameData::Of(*this).onSuccesfulBuying.Add(this, &UIController::Hide);
    GameManager::InTutorial.Add(this, &UIController::TutorialOff);
    GameManager::InContinueForAds.Add(this, &UIController::ShowContinueForAdsWindow);
    GameData::Of(*this).focusAtBonus.Add(this, &UIController::AttractToBonus);

    if (coinsUpText && inGameUI) {
        for (std::size_t k = 0; k + 1 < coinsUp.size(); ++k) {
            // At the origin of the in-game layer, with no rotation; the board places it at a merge.
            ViewObject* copy = coinsUpText->Clone(inGameUI);
            copy->localPosition = {0, 0, 0};
            copy->localEuler = {0, 0, 0};
            copy->SetActive(false);
            coinsUp[k] = copy;
        }
    }
    ShowMainScreen();
}

void UIController::OnDestroy() {
    GameData::Of(*this).OnCoinsUp.RemoveAll(this);
    GameData::Of(*this).onCombo.RemoveAll(this);
    GameData::Of(*this).OnCoinsNotEnough.RemoveAll(this);
    GameData::Of(*this).onNewFieldBuying.RemoveAll(this);
    GameData::Of(*this).onSuccesfulBuying.RemoveAll(this);
    GameData::Of(*this).OnCoinsChange.RemoveAll(this);
    GameManager::InTutorial.RemoveAll(this);
    GameManager::InContinueForAds.RemoveAll(this);
    GameData::Of(*this).focusAtBonus.RemoveAll(this);
    if (_hooked && GameManager::instance) {
        auto& sm = GameManager::instance->stateMachine;
        for (State s : {State::MAIN_MENU, State::TUTORIAL, State::IN_GAME, State::PLAY, State::GAME_OVER}) {
            sm.Configure(s).onEnter.RemoveAll(this);
            sm.Configure(s).onExit.RemoveAll(this);
        }
    }
    if (instance == this) instance = nullptr;
}

void UIController::Update() {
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

bool UIController::Sliding() const {
    return tweenPos && tweenPos->Playing();
}

Sequence UIController::BackAfterSlide() {
    co_await WaitWhile([this] { return Sliding(); });
    --_backsWaiting;
    BackKey();
}

// ------------------------------------------------------------------ screens

void UIController::ShowMainScreen() {
    SetActive(mainScreen, true);
    SetActive(buttonsGrid, true);
    for (ViewObject* o : {tutorial_1, tutorial_2, gameOverScreen, lockImage, comboText, inGameUI, inGame})
        SetActive(o, false);
    HideBonusTip();
    // The records were just saved: the mode buttons tell the news.
    if (mainScreen) {
        std::vector<ModeCard*> cards;
        mainScreen->GetComponentsInChildren<ModeCard>(cards, true);
        for (ModeCard* c : cards) c->Refresh();
    }
    isInteractable = GameData::Of(*this).tutorialProgress() != 0;
    for (ViewObject* b : lockedInTutorial) {
        if (!b) continue;
        b->Button().interactable = isInteractable;
        // A locked button looks locked.
        b->Group().alpha = isInteractable ? 1.f : 0.45f;
    }
    // The store page exists only where the platform has one.
    const ISystem* system = Platform::Get().system;
    SetActive(btnRate, Pref(kRatedKey) == 0 && system && system->HasStorePage());
    if (Pref(kPolicyKey) != 1 && !showedOneTime) {
        showedOneTime = true;
        ShowPolicyPopup();
    }
}

void UIController::InGame() {
    SetActive(mainScreen, false);
    SetActive(gameCanvas, true);
    SetActive(inGame, true);
    SetActive(buttonsGrid, false);
    SetActive(gameOverScreen, false);
    SetActive(inGameUI, true);
    SetActive(inGameButtons, true);
    for (ViewObject* o : {tutorial_1, tutorial_2, comboText}) SetActive(o, false);
}

void UIController::NewBoard() {
    // A tip of the game left (a full board paused, then a new game) is no tip for this one.
    HideBonusTip();
    InGame();
}

void UIController::InTutorial() {
    Log::Info("In tutorial UI");
    SetActive(mainScreen, false);
    SetActive(gameCanvas, true);
    SetActive(inGame, true);
    SetActive(buttonsGrid, false);
    SetActive(gameOverScreen, false);
    SetActive(inGameUI, true);
    SetActive(inGameButtons, false);
    SetActive(tutorial_1, true);
}

void UIController::TutorialOff() {
    SetActive(tutorial_1, false);
    SetActive(tutorial_2, true);
}

void UIController::GameOver() {
    // A new game over: the screen counts up afresh even where it was shown before (the scene
    // shows it once while it is built).
    if (gameOverScreen)
        if (auto* ui = gameOverScreen->GetComponentInChildren<GameOverUI>(true)) ui->NewGameOver();
    SetActive(gameOverScreen, true);
    SetActive(lockedButton, false);
    SetActive(bonusTip, false);
}

void UIController::HideGameOver() {
    SetActive(gameOverScreen, false);
    if (gameOverScreen)
        if (auto* ui = gameOverScreen->GetComponentInChildren<GameOverUI>(true)) ui->Hide();
}

// ------------------------------------------------------------------ the sliding container

void UIController::Slide(void (UIController::*callback)(), bool in) {
    if (!tweenPos) {
        // No container in the scene: the slide ends at once.
        (this->*callback)();
        return;
    }
    tweenPos->autoClearCallbacks = false;
    tweenPos->OnFinished.Clear();
    tweenPos->OnFinished.Add(this, callback);
    if (in)
        tweenPos->PlayForward(false);
    else
        tweenPos->PlayReverse(false);
}

void UIController::Open(ViewObject* panel, void (UIController::*callback)()) {
    SetGameCanvasInput(false);
    SetActive(lockImage, true);
    Slide(callback, true);
    SetActive(panel, true);
}

void UIController::Close(void (UIController::*callback)()) {
    SetGameCanvasInput(true);
    Slide(callback, false);
}

void UIController::ShowPolicyPopup() {
    Open(policy, &UIController::StopPolicyPosAnim);
}

void UIController::ClosePolicyPopup() {
    Close(&UIController::StopPolicyPosAnim);
}

void UIController::StopPolicyPosAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopPolicyPosAnim);
    if (GameCanvasInput()) {
        SetActive(policy, false);
        SetActive(lockImage, false);
    }
}

void UIController::AgreePolicy() {
    SetPref(kPolicyKey, 1);
    ClosePolicyPopup();
}

void UIController::ShowPolicyLink() {
    if (policyLink.empty()) {
        Log::Info("No policy link available!");
        return;
    }
    screens::OpenAddress(policyLink);
}

void UIController::Pause() {
    // The trigger first: where the state refuses a pause, nothing of the screen has changed.
    if (CurrentState() != State::PAUSED) Manager().Pause();
    Open(pauseMenu, &UIController::StopPausePosAnim);
}

void UIController::HidePauseMenu() {
    Close(&UIController::StopPausePosAnim);
}

void UIController::StopPausePosAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopPausePosAnim);
    if (GameCanvasInput()) SetActive(pauseMenu, false);
}

void UIController::AskNewGame() {
    // One tap beside Resume must not throw away a game worth keeping.
    if (!newGameConfirm || CurrentState() != State::PAUSED || GameData::Of(*this).Score() <= 0) {
        Reset();
        return;
    }
    SetActive(pauseMenu, false);
    Open(newGameConfirm, &UIController::StopConfirmAnim);
}

void UIController::StartNewGame() {
    Close(&UIController::StopConfirmAnim);
    SetActive(lockImage, false);
    Manager().Reset();
}

void UIController::KeepPlaying() {
    Close(&UIController::StopConfirmAnim);
    SetActive(lockImage, false);
    if (CurrentState() == State::PAUSED) Manager().Resume();
}

void UIController::StopConfirmAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopConfirmAnim);
    if (GameCanvasInput()) SetActive(newGameConfirm, false);
}

void UIController::ExitPauseMenu() {
    HidePauseMenu();
    SetActive(lockImage, false);
    // Only a paused game resumes: the back key on the game-over screen ends here, with no
    // refused trigger in the log.
    if (CurrentState() == State::PAUSED) Manager().Resume();
    Log::Info(ToString(CurrentState()));
}

void UIController::ShowSettings() {
    settingsActive = true;
    open = true;
    SetGameCanvasInput(false);
    SetActive(lockImage, true);
    SetActive(pauseMenu, false);
    Slide(&UIController::StopSettingsPosAnim, true);
    SetActive(tutorial_menu, false);
    SetActive(help, false);
    SetActive(settingsMenu, true);
    Log::Info("ShowSettings");
}

void UIController::HideSettings() {
    settingsActive = false;
    open = false;
    Slide(&UIController::StopSettingsPosAnim, false);
}

void UIController::StopSettingsPosAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopSettingsPosAnim);
    if (open) return;
    SetActive(settingsMenu, false);
    if (CurrentState() == State::PAUSED) {
        SetGameCanvasInput(true);
        Manager().Resume();
    }
    SetActive(lockImage, false);
    SetGameCanvasInput(true);
}

void UIController::ShowShop() {
    // The shop opens over the main screen, a running game or the game-over screen; over the
    // shop itself it is already open, and over a pause or the tutorial it has no place.
    const State now = CurrentState();
    if (now != State::MAIN_MENU && now != State::IN_GAME && now != State::GAME_OVER && now != State::SHOP)
        return;
    open = true;
    // The bonus window it replaces comes back when the shop closes (hammer_open, undo_open);
    // until then the back key is the shop's.
    open_popUp = false;
    SetActive(lockImage, true);
    SetGameCanvasInput(false);
    SetActive(shop, true);
    if (now != State::SHOP) Manager().Shop();
    if (notEnoughCoins) {
        if (_wanted.what)
            notEnoughCoins->Text().text =
                std::string("Not enough coins: ") + _wanted.what + " costs " + std::to_string(_wanted.price);
        // Reopened by its own card, the shop has nothing to explain.
        if (now != State::SHOP || _wanted.what) SetActive(notEnoughCoins, _wanted.what != nullptr);
    }
    SetActive(hammerBonus, false);
    SetActive(undoBonus, false);
    SetActive(openNewField, false);
    Slide(&UIController::StopShopAnim, true);
}

void UIController::HideShop() {
    open = false;
    SetGameCanvasInput(true);
    Slide(&UIController::StopShopAnim, false);
}

void UIController::StopShopAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopShopAnim);
    if (open) return;
    SetActive(shop, false);
    if (ActiveInScene(mainScreen))
        Manager().HideShop();
    else if (ActiveInScene(inGameUI))
        Manager().HideShopInGame();
    else if (ActiveInScene(gameOverScreen))
        Manager().HideShopOnGameOver();
    if (hammer_open)
        Show(hammerBonus);
    else if (undo_open)
        ShowUndoBonus();
    else
        SetActive(lockImage, false);
}

void UIController::OnStartScreen() {
    Manager().BackToMainMenu();
}

void UIController::Show(ViewObject* bonus) {
    for (ViewObject* o : {policy, hammerBonus, undoBonus, continueForAds, quitRequest, tutorial_menu, help})
        SetActive(o, false);
    open_popUp = true;
    SetGameCanvasInput(false);
    SetActive(lockImage, true);
    Slide(&UIController::StopAnim, true);
    SetActive(bonus, true);
}

void UIController::Hide() {
    open_popUp = false;
    if (open) SetActive(lockImage, true);
    if (CurrentState() == State::SHOP) return;
    SetGameCanvasInput(true);
    Slide(&UIController::StopAnim, false);
}

void UIController::StopAnim() {
    if (tweenPos) tweenPos->OnFinished.Remove(this, &UIController::StopAnim);
    if (open_popUp) return;
    undo_open = false;
    hammer_open = false;
    for (ViewObject* o :
         {hammerBonus, undoBonus, continueForAds, quitRequest, tutorial_menu, help, openNewField})
        SetActive(o, false);
    if (open)
        ShowSettings();
    else
        SetActive(lockImage, false);
}

void UIController::ShowHammerBonus() {
    hammer_open = true;
    Show(hammerBonus);
}

void UIController::ShowUndoBonus() {
    GameController* board = GameController::instance;
    if (!board || board->commands.empty()) return;
    undo_open = true;
    Show(undoBonus);
}

void UIController::ShowOpenNewField() {
    if (openNewField) Show(openNewField);
}

void UIController::ShowContinueForAdsWindow() {
    SetActive(adsButton, false);
    SetActive(coinsButton, true);
    Show(continueForAds);
}

void UIController::ShowTutorialMenu() {
    Show(tutorial_menu);
    SetActive(settingsMenu, false);
}

void UIController::ShowHelp() {
    Show(help);
    SetActive(settingsMenu, false);
}

// Over the settings the rules open as the settings' own button opens them, and close back onto
// the settings. A pop-up or menu that waits for its answer (the privacy notice, a question, the
// pause menu, the shop) is left to its answer: the pop-ups share one slide, so the rules over
// them would take them away. Everywhere else (the main screen, a game, the tutorial, the
// game-over screen) they open over what is there.
void UIController::ShowHelpAnywhere() {
    if (ActiveInScene(help) || open_popUp || ActiveInScene(policy)) return;
    if (settingsActive && ActiveInScene(settingsMenu)) return ShowHelp();
    if (open || ActiveInScene(pauseMenu) || ActiveInScene(shop)) return;
    ShowHelp();
}

void UIController::ShowQuitDialog() {
    Show(quitRequest);
}

void UIController::HideContinueForAds() {
    Hide();
    Manager().stateMachine.SetTrigger(Trigger::Lose);
}

void UIController::AttractToBonus() {
    if (ActiveInScene(continueForAds)) return;
    SetActive(lockedButton, true);
    SetActive(bonusTip, true);
}

void UIController::HideBonusTip() {
    SetActive(bonusTip, false);
    SetActive(lockedButton, false);
}

// ------------------------------------------------------------------ game actions

void UIController::ShowRate() {
    screens::OpenAddress(std::string(kStoreAddress) + screens::PackageName());
    SetPref(kRatedKey, 1);
    SetActive(btnRate, false);
}

void UIController::Reset() {
    HidePauseMenu();
    SetActive(lockImage, false);
    Manager().Reset();
}

void UIController::Restart() {
    if (CurrentState() == State::GAME_OVER) HideGameOver();
    Manager().Restart();
}

void UIController::RestartGameOver() {
    if (screens::AdsExist()) screens::ShowInterstitial();
    StartSequence(RestartSequence());
}

Sequence UIController::RestartSequence() {
    co_await WaitGameSeconds(0.2);
    co_await WaitWhile([] { return screens::InterstitialOpen(); });
    if (CurrentState() == State::GAME_OVER) HideGameOver();
    Manager().Restart();
}

void UIController::Home() {
    if (CurrentState() == State::PAUSED) {
        SetActive(gameCanvas, false);
        HidePauseMenu();
        SetActive(lockImage, false);
    }
    if (CurrentState() == State::GAME_OVER) HideGameOver();
    SetActive(inGameUI, false);
    SetActive(mainScreen, true);
    Manager().GoHome();
}

void UIController::HomeGameOver() {
    if (screens::AdsExist()) screens::ShowInterstitial();
    StartSequence(HomeSequence());
}

Sequence UIController::HomeSequence() {
    co_await WaitGameSeconds(0.2);
    co_await WaitWhile([] { return screens::InterstitialOpen(); });
    HideGameOver();
    SetActive(inGameUI, false);
    SetActive(mainScreen, true);
    Manager().GoHome();
}

void UIController::ContinueForAds() {
    if (!screens::AdsExist()) return;
    screens::PlayRewardedVideo();
    Hide();
}

void UIController::Buying(const char* what, std::int32_t price, const std::function<void()>& buy) {
    _wanted = {what, price};
    struct Done {
        Wanted& wanted;
        ~Done() { wanted = {}; }
    } done{_wanted};
    buy();
}

void UIController::ContunueForCoins() {
    Buying("a second chance", GameConfig::continueForCoinsPrice, [this] {
        if (GameData::Of(*this).TrySpend(GameConfig::continueForCoinsPrice)) BuyContinue();
    });
}

void UIController::BuyContinue() {
    Hide();
    Manager().SecondChance();
}

void UIController::QuitGame() {
    Platform::System().Quit();
}

void UIController::CoinsUp() {
    for (std::size_t k = 0; k + 1 < coinsUp.size(); ++k) {
        ViewObject* text = coinsUp[k];
        if (!text || text->ActiveSelf()) continue;
        if (GameController::instance) GameController::instance->CoinsUpAnim(text);
        text->SetActive(true);
        return;
    }
}

void UIController::Combo() {
    SetActive(comboText, true);
}

void UIController::PathBlocked() {
    SetActive(blocked, true);
}

void UIController::BuyHammer() {
    CommandHandler* handler = CommandHandler::instance;
    if (!handler) return;
    const bool before = handler->HammerPending();
    Buying("the hammer", GameData::Of(*this).HummerPrice(), [handler] { handler->Clear(); });
    if (!before && handler->HammerPending()) GameData::Of(*this).onSuccesfulBuying.Raise();
}

void UIController::BuyUndo() {
    CommandHandler* handler = CommandHandler::instance;
    if (!handler) return;
    const std::int32_t level = GameData::Of(*this).UndoBonusLevel();
    Buying("the undo", GameData::Of(*this).UndoPrice(), [handler] { handler->UndoTurn(); });
    if (GameData::Of(*this).UndoBonusLevel() != level) GameData::Of(*this).onSuccesfulBuying.Raise();
}

// ------------------------------------------------------------------ the back key

void UIController::BackKey() {
    // The privacy notice is closed as its close button closes it: unanswered, asked again next run.
    if (ActiveInScene(policy)) {
        ClosePolicyPopup();
        return;
    }
    if (open_popUp) {
        Hide();
        return;
    }
    if (ActiveInScene(newGameConfirm)) {
        KeepPlaying();
        return;
    }
    if (settingsActive) {
        HideSettings();
        return;
    }
    if (ActiveInScene(bonusTip)) {
        HideBonusTip();
        return;
    }
    switch (CurrentState()) {
        case State::MAIN_MENU:
            Show(quitRequest);
            break;
        case State::IN_GAME:
        case State::PLAY:
            if (hammer_open || undo_open) {
                // The bonus window is sliding out: let it close; the next back key pauses.
                Hide();
                break;
            }
            Manager().Pause();
            Pause();
            break;
        case State::PAUSED:
        case State::GAME_OVER:
            ExitPauseMenu();
            break;
        case State::SHOP:
            HideShop();
            break;
        case State::TUTORIAL:
            break;
    }
}

}  // namespace hexmire
