#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace hexmire {

class GameManager;
class UITweenRectPosition;
class ViewObject;
enum class State : std::int32_t;
template <class S, class T>
class StateMachine;
enum class Trigger : std::int32_t;

// The one controller of the screens: it follows the game manager's states, turns button presses
// into triggers and flow calls, answers the back key, and keeps the pop-ups in one sliding
// container whose single finish callback decides, from the flags, whether a show or a hide ended.
class UIController : public Component {
  public:
    static UIController* instance;

    static constexpr const char* kPolicyKey = "Policy";
    static constexpr const char* kRatedKey = "Rated";
    static constexpr const char* kStoreAddress = "market://details?id=";

    // --- view objects, set by the scene
    ViewObject* gameCanvas = nullptr;
    ViewObject* mainScreen = nullptr;
    ViewObject* buttonsGrid = nullptr;
    ViewObject* inGameUI = nullptr;
    ViewObject* inGame = nullptr;
    ViewObject* inGameButtons = nullptr;
    ViewObject* gameOverScreen = nullptr;
    ViewObject* pauseMenu = nullptr;
    ViewObject* newGameConfirm = nullptr;
    ViewObject* settingsMenu = nullptr;
    ViewObject* shop = nullptr;
    ViewObject* hammerBonus = nullptr;
    ViewObject* undoBonus = nullptr;
    ViewObject* continueForAds = nullptr;
    ViewObject* quitRequest = nullptr;
    ViewObject* tutorial_menu = nullptr;
    ViewObject* help = nullptr;
    ViewObject* openNewField = nullptr;  // may be absent
    ViewObject* policy = nullptr;
    ViewObject* adsButton = nullptr;
    ViewObject* coinsButton = nullptr;
    ViewObject* bonusTip = nullptr;
    ViewObject* lockedButton = nullptr;
    ViewObject* lockImage = nullptr;
    ViewObject* tutorial_1 = nullptr;
    ViewObject* tutorial_2 = nullptr;
    ViewObject* comboText = nullptr;
    ViewObject* coinsUpText = nullptr;
    ViewObject* blocked = nullptr;
    ViewObject* btnRate = nullptr;
    ViewObject* linkPolicy = nullptr;
    ViewObject* notEnoughCoins = nullptr;  // the shop's line after a refused purchase
    std::vector<ViewObject*> lockedInTutorial;
    ViewObject* buttonsGridPositionOnline = nullptr;
    UITweenRectPosition* tweenPos = nullptr;
    std::array<ViewObject*, 4> coinsUp{};
    // The privacy-policy document's address; empty: there is none to open.
    std::string policyLink;

    // --- flags
    bool settingsActive = false;
    bool open = false;
    bool open_popUp = false;
    bool hammer_open = false;
    bool undo_open = false;
    bool isInteractable = false;
    bool showedOneTime = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- screens (state actions)
    void ShowMainScreen();
    void InGame();
    // A board laid out anew: InGame, with nothing left of the game before.
    void NewBoard();
    void InTutorial();
    void TutorialOff();
    void GameOver();
    void HideGameOver();

    // --- pop-ups
    void ShowRate();
    void ShowPolicyPopup();
    void ClosePolicyPopup();
    void AgreePolicy();
    void ShowPolicyLink();
    void Pause();
    // The pause menu's new game: asks first over a game with a score, else starts at once.
    void AskNewGame();
    // The two answers: the new game, or back to the game paused.
    void StartNewGame();
    void KeepPlaying();
    void ExitPauseMenu();
    void HidePauseMenu();
    void ShowSettings();
    void HideSettings();
    void ShowTutorialMenu();
    void ShowHelp();
    // F1 and the main screen's button: the rules from wherever the player is (see the .cpp).
    void ShowHelpAnywhere();
    void ShowShop();
    void HideShop();
    void OnStartScreen();
    void Show(ViewObject* bonus);
    void Hide();
    void ShowHammerBonus();
    void ShowUndoBonus();
    void ShowOpenNewField();
    void ShowContinueForAdsWindow();
    void HideContinueForAds();
    void ShowQuitDialog();
    void AttractToBonus();
    void HideBonusTip();

    // --- game actions
    void Reset();
    void Restart();
    void RestartGameOver();
    void Home();
    void HomeGameOver();
    void ContinueForAds();
    void ContunueForCoins();
    void BuyContinue();
    void QuitGame();
    void CoinsUp();
    void Combo();
    void PathBlocked();
    // The buy buttons of the hammer and undo windows: the purchase of the command handler, and
    // the window closes when it went through.
    void BuyHammer();
    void BuyUndo();

    // The back key, as the frame delivers it.
    void BackKey();
    // The pop-ups' container is sliding in or out.
    bool Sliding() const;

    // The game canvas takes taps.
    bool GameCanvasInput() const;

  private:
    void SetGameCanvasInput(bool on);
    void SetActive(ViewObject* o, bool active);
    bool ActiveInScene(ViewObject* o) const;
    State CurrentState() const;
    GameManager& Manager() const;
    // Replaces the container's finish callback with `callback` and slides in or out.
    void Slide(void (UIController::*callback)(), bool in);
    // Game canvas input off, the blocker on, the container sliding in with the panel shown.
    void Open(ViewObject* panel, void (UIController::*callback)());
    // Game canvas input on, the container sliding out.
    void Close(void (UIController::*callback)());
    void StopPolicyPosAnim();
    void StopPausePosAnim();
    void StopConfirmAnim();
    void StopSettingsPosAnim();
    void StopShopAnim();
    void StopAnim();
    Sequence RestartSequence();
    Sequence HomeSequence();
    Sequence BackAfterSlide();

    // What is being bought while a purchase asks for coins: the shop it may open says why.
    struct Wanted {
        const char* what = nullptr;
        std::int32_t price = 0;
    };
    void Buying(const char* what, std::int32_t price, const std::function<void()>& buy);

    bool _hooked = false;
    Wanted _wanted;
    int _backsWaiting = 0;  // back keys given during a slide, answered in turn once it ends
};

}  // namespace hexmire
