#include "flow/GameManager.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/GameController.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/ViewObject.h"

namespace hexmire {

GameManager* GameManager::instance = nullptr;
Notification<> GameManager::InTutorial;
Notification<> GameManager::focusAtBonus;
Notification<> GameManager::InContinueForAds;

std::string ToString(State state) {
    static constexpr std::array<const char*, 7> names{"MAIN_MENU", "IN_GAME",   "PLAY",    "PAUSED",
                                                      "GAME_OVER", "SHOP",      "TUTORIAL"};
    const auto k = static_cast<std::size_t>(state);
    return k < names.size() ? names[k] : std::to_string(k);
}

std::string ToString(Trigger trigger) {
    static constexpr std::array<const char*, 11> names{"PlayButtonPressed", "BackToMainMenu", "PauseButtonPressed",
                                                       "InGame",            "Resume",         "GoHome",
                                                       "Lose",              "Reset",          "Restart",
                                                       "Shop",              "Tutorial"};
    const auto k = static_cast<std::size_t>(trigger);
    return k < names.size() ? names[k] : std::to_string(k);
}

namespace {
struct Transition {
    State from;
    Trigger trigger;
    State to;
};
// In the order they are added; the first match wins.
constexpr Transition kTable[] = {
    {State::MAIN_MENU, Trigger::PlayButtonPressed, State::PLAY},
    {State::MAIN_MENU, Trigger::Tutorial, State::TUTORIAL},
    {State::MAIN_MENU, Trigger::Shop, State::SHOP},
    {State::TUTORIAL, Trigger::PlayButtonPressed, State::PLAY},
    {State::PLAY, Trigger::InGame, State::IN_GAME},
    {State::IN_GAME, Trigger::PauseButtonPressed, State::PAUSED},
    {State::IN_GAME, Trigger::Lose, State::GAME_OVER},
    {State::IN_GAME, Trigger::Shop, State::SHOP},
    {State::PAUSED, Trigger::GoHome, State::MAIN_MENU},
    {State::PAUSED, Trigger::Resume, State::IN_GAME},
    {State::PAUSED, Trigger::Reset, State::PLAY},
    {State::GAME_OVER, Trigger::GoHome, State::MAIN_MENU},
    {State::GAME_OVER, Trigger::Restart, State::PLAY},
    {State::GAME_OVER, Trigger::InGame, State::IN_GAME},
    {State::GAME_OVER, Trigger::Shop, State::SHOP},
    {State::SHOP, Trigger::InGame, State::IN_GAME},
    {State::SHOP, Trigger::BackToMainMenu, State::MAIN_MENU},
    {State::SHOP, Trigger::Lose, State::GAME_OVER},
};
}  // namespace

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Fire(Trigger trigger) {
    const Transition* found = nullptr;
    for (const Transition& t : kTable) {
        if (t.from == _state && t.trigger == trigger) {
            found = &t;
            break;
        }
    }
    if (!found) throw std::runtime_error("No " + ToString(trigger) + " trigger!");
    if (found->to == _state) return;
    ExitActions(_state);
    _state = found->to;
    EnterActions(_state);
}

void GameManager::EnterActions(State state) {
    switch (state) {
        case State::MAIN_MENU:
            OnEnter();
            break;
        case State::PLAY:
            StartGame();
            break;
        default:
            break;
    }
}

void GameManager::ExitActions(State state) {
    if (state == State::GAME_OVER) MusicPlay();
}

void GameManager::Play() { Fire(Trigger::PlayButtonPressed); }
void GameManager::Lose() { Fire(Trigger::Lose); }

void GameManager::SetUpField(const FieldType& field) {
    currentField = field;
    if (OnFieldHolders) OnFieldHolders->localScale = field.scale;
    key = ShapeName(field.shape);
    if (GameData::tutorialProgress() != 0) {
        Play();
        return;
    }
    Log::Info(ToString(_state));
    Fire(Trigger::Tutorial);
    Tutorial();
}

void GameManager::Tutorial() {
    GameController::instance->InGameContinue(key);
    GameController::instance->Tutorial(1, 1, 1, 4);
}

void GameManager::StartGame() {
    Fire(Trigger::InGame);
    GameController* board = GameController::instance;
    if (GameData::tutorialProgress() != 0) {
        if (GameData::gameProperties.count(key) > 0) {
            Log::Info("InGameContinue");
            board->InGameContinue(key);
        } else {
            GameData::gameProperties.emplace(key, SaveProgress{});
            GameData::topScore = 0;
            board->InNewGame();
        }
        return;
    }
    // The tutorial's guided move has merged: its board goes on as an ordinary game.
    board->StartSequence(board->SpawningCells());
    GameData::tutorialProgress(GameData::tutorialProgress() + 1);
}

void GameManager::GameOver() {
    // Music stops here once the game has a sound manager.
    GameController::instance->SaveGameProgress(key);
    Invoke("Lose", 1.6, [this] { Lose(); });
}

// Music starts again here once the game has a sound manager.
void GameManager::MusicPlay() {}

void GameManager::OnEnter() { Log::Info(ToString(_state)); }

}  // namespace hexmire
