#pragma once
#include <cstdint>
#include <string>

#include "board/Field.h"
#include "engine/Component.h"
#include "engine/Notification.h"

namespace hexmire {

class ViewObject;

enum class State : std::int32_t { MAIN_MENU = 0, IN_GAME = 1, PLAY = 2, PAUSED = 3, GAME_OVER = 4, SHOP = 5, TUTORIAL = 6 };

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

// The game's flow: the current state, the chosen field and its mode key, game over.
class GameManager : public Component {
public:
    static GameManager* instance;

    FieldType currentField;
    std::string key;  // mode key of the current game; empty until a field is chosen
    std::int32_t countToClear = 0;
    std::int32_t countToSpawn = 0;
    ViewObject* OnFieldHolders = nullptr;
    std::string buttonSfx, gameOver;  // sound clips

    static Notification<> InTutorial;
    static Notification<> focusAtBonus;
    static Notification<> InContinueForAds;

    void Awake() override;
    void OnDestroy() override;

    // The state of the game. Triggers move it along the transition table; an undefined
    // trigger throws "No <trigger> trigger!" and changes nothing.
    State CurrentState() const { return _state; }
    void Fire(Trigger trigger);
    // Puts the game straight into a state, running no action (the headless front end
    // leaves a game this way until the screens exist).
    void ForceState(State state) { _state = state; }

    void Play();
    void Lose();
    void SetUpField(const FieldType& field);
    void Tutorial();
    void StartGame();
    // The board is full: its record is copied and `Lose` follows 1.6 s later.
    void GameOver();
    void MusicPlay();
    void OnEnter();

private:
    void EnterActions(State state);
    void ExitActions(State state);

    State _state = State::MAIN_MENU;
};

}  // namespace hexmire
