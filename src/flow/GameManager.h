#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/Notification.h"
#include "board/Field.h"
#include "data/SaveProgressManager.h"
#include "engine/Component.h"
#include "flow/StateMachine.h"

namespace hexmire {

class GameController;
class ViewObject;

enum class State : std::int32_t {
    MAIN_MENU = 0,
    IN_GAME = 1,
    PLAY = 2,
    PAUSED = 3,
    GAME_OVER = 4,
    SHOP = 5,
    TUTORIAL = 6
};

enum class Trigger : std::int32_t {
    PlayButtonPressed = 0,
    BackToMainMenu = 1,
    PauseButtonPressed = 2,
    InGame = 3,
    Resume = 4,
    GoHome = 5,
    Lose = 6,
    Reset = 7,
    Restart = 8,
    Shop = 9,
    Tutorial = 10
};

std::string ToString(State state);
std::string ToString(Trigger trigger);

// The game's flow: the state machine with the whole transition table, launch, the chosen
// field and its mode key, the flow operations the screens and buttons call, and the save
// points.
class GameData;

class GameManager : public Component {
  public:
    static GameManager* instance;

    StateMachine<State, Trigger> stateMachine{State::MAIN_MENU};
    std::unique_ptr<SaveProgressManager> saveManager;
    FieldType currentField;
    std::string key;  // mode key of the current game; empty until a field is chosen
    std::int32_t countToClear = 0;
    std::int32_t countToSpawn = 0;
    std::string buttonSfx, gameOver;  // sound clips
    ViewObject* OnFieldHolders = nullptr;
    std::string tutorial;  // the tutorial game, in the saved-game format

    static Notification<> InTutorial;  // a cell was tapped while the tutorial runs
    static Notification<> InContinueForAds;

    static constexpr double kLoseDelay = 1.6;

    // The player data of this manager's game.
    GameData& Data() const;

    GameManager();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    State CurrentState() const { return stateMachine.CurrentState(); }
    // Fires a trigger; one the current state does not define throws "No <trigger> trigger!"
    // and changes nothing.
    void Fire(Trigger trigger) { stateMachine.SetTrigger(trigger); }
    // Puts the game straight into a state, running no action (tests that lay out a board
    // directly).
    void ForceState(State state) { stateMachine.ForceState(state); }

    void Play();
    void BackToMainMenu();
    void Pause();
    void Resume();
    void Shop();
    void HideShop();
    void HideShopInGame();
    void HideShopOnGameOver();
    void Lose();
    void SetUpField(const FieldType& field);
    void Tutorial();
    void StartGame();
    // The board is full: its record is copied and the game is lost 1.6 s later.
    void GameOver();
    void GoHome();
    void Restart();
    void Reset();
    void SecondChance();
    void ButtonsSfx();
    void MusicPlay();
    void OnEnter();

    // A game over is waiting for the player to leave the pause menu.
    bool LosePending() const { return _losePending; }
    // The board filled and the game-over state has not come yet (its timer runs, or it
    // waits for the pause menu to close).
    bool GameOverComing() const;
    // A game is laid out on the board for a bonus to act on.
    bool BoardInPlay() const;
    // The state the shop was opened over.
    State ShopOver() const { return _shopOver; }
    // At the end of every frame: copies a board that changed into its record once it is
    // settled, and lets the saved games go to the disk in the background.
    void SaveWhenSettled();
    // The real time at which the running game's background save wants a frame: now when the
    // board changed since its last copy, negative when nothing waits.
    double NextSaveTime() const;

  private:
    void BuildTransitionTable();
    // The board, told first what the flow has chosen for it (HandDown).
    GameController& Board();
    // The layout, the cells each spawning places and whether the tutorial runs, copied to the
    // board, which reads them from there.
    void HandDown(GameController& board) const;
    void OnStateChanged(State state);
    // What the board and the mode catalogue raise (only the live manager answers them).
    void OnBoardFull();
    void OnTutorialPassed();
    void OnTappedInTutorial();
    // Listens to the live board (found as the manager wakes, or as it starts when the board
    // woke later); stops listening to it.
    void Listen();
    void Unlisten();
    GameController* listened_ = nullptr;
    void OnLayoutChosen(const FieldType& field);
    void Launch();
    bool SaveGameProgress();  // true when the file was written
    // Throws the machine's own error when the current state does not define `trigger`, so
    // that an operation can refuse before it has changed anything.
    void RequireTrigger(Trigger trigger) const;
    void LoseTimer();
    void CancelLose();
    // The music the board's fill stopped plays again, once.
    void MusicBack();
    void LeaveGameOver();
    void AfterResume();
    bool BoardHoldsGame() const;

    bool BoardChangedSinceCopy() const;

    bool _losePending = false;
    std::uint64_t _copiedChanges = 0;    // the board's change count at its last copy
    bool _musicStopped = false;          // by a full board, until the lost game is left or goes on
    bool _openingShop = false;           // the shop trigger is being fired
    State _shopOver = State::MAIN_MENU;  // the state the shop was opened from
};

}  // namespace hexmire
