#include "flow/GameManager.h"

#include <array>
#include <utility>

#include "base/Log.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "data/PlayerActions.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "flow/ResetCommand.h"
#include "looks/SoundCues.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {

GameManager* GameManager::instance = nullptr;
Notification<> GameManager::InTutorial;
Notification<> GameManager::InContinueForAds;

GameData& GameManager::Data() const {
    return GameData::Of(*this);
}

std::string ToString(State state) {
    static constexpr std::array<const char*, 7> names{"MAIN_MENU", "IN_GAME", "PLAY",    "PAUSED",
                                                      "GAME_OVER", "SHOP",    "TUTORIAL"};
    const auto k = static_cast<std::size_t>(state);
    return k < names.size() ? names[k] : std::to_string(k);
}

std::string ToString(Trigger trigger) {
    static constexpr std::array<const char*, 11> names{"PlayButtonPressed",
                                                       "BackToMainMenu",
                                                       "PauseButtonPressed",
                                                       "InGame",
                                                       "Resume",
                                                       "GoHome",
                                                       "Lose",
                                                       "Reset",
                                                       "Restart",
                                                       "Shop",
                                                       "Tutorial"};
    const auto k = static_cast<std::size_t>(trigger);
    return k < names.size() ? names[k] : std::to_string(k);
}

GameManager::GameManager() {
    BuildTransitionTable();
    stateMachine.onChange.Add(this, &GameManager::OnStateChanged);
}

GameController& GameManager::Board() {
    if (!GameController::instance) throw std::runtime_error("the game has no board");
    Listen();
    HandDown(*GameController::instance);
    return *GameController::instance;
}

void GameManager::HandDown(GameController& board) const {
    board.generateField.currentField = currentField;
    board.countToSpawn = countToSpawn;
    board.tutorial = CurrentState() == State::TUTORIAL;
}

void GameManager::OnStateChanged(State state) {
    if (instance == this && GameController::instance)
        GameController::instance->tutorial = state == State::TUTORIAL;
}

void GameManager::OnBoardFull() {
    if (instance == this) GameOver();
}

void GameManager::OnTutorialPassed() {
    if (instance == this) Play();
}

void GameManager::OnLayoutChosen(const FieldType& field) {
    if (instance != this) return;
    countToClear = field.cellsToSpawn;
    countToSpawn = field.cellsToSpawn;
    SetUpField(field);
}

void GameManager::BuildTransitionTable() {
    using S = State;
    using T = Trigger;
    stateMachine.Configure(S::MAIN_MENU)
        .AddTransition(T::PlayButtonPressed, S::PLAY)
        .AddTransition(T::Tutorial, S::TUTORIAL)
        .AddTransition(T::Shop, S::SHOP);
    stateMachine.Configure(S::TUTORIAL).AddTransition(T::PlayButtonPressed, S::PLAY);
    stateMachine.Configure(S::PLAY).AddTransition(T::InGame, S::IN_GAME);
    stateMachine.Configure(S::IN_GAME)
        .AddTransition(T::PauseButtonPressed, S::PAUSED)
        .AddTransition(T::Lose, S::GAME_OVER)
        .AddTransition(T::Shop, S::SHOP);
    stateMachine.Configure(S::PAUSED)
        .AddTransition(T::GoHome, S::MAIN_MENU)
        .AddTransition(T::Resume, S::IN_GAME)
        .AddTransition(T::Reset, S::PLAY);
    stateMachine.Configure(S::GAME_OVER)
        .AddTransition(T::GoHome, S::MAIN_MENU)
        .AddTransition(T::Restart, S::PLAY)
        .AddTransition(T::InGame, S::IN_GAME)
        .AddTransition(T::Shop, S::SHOP);
    stateMachine.Configure(S::SHOP)
        .AddTransition(T::InGame, S::IN_GAME)
        .AddTransition(T::BackToMainMenu, S::MAIN_MENU)
        .AddTransition(T::Lose, S::GAME_OVER);

    // The manager's own actions come first; the screens add theirs when they start.
    stateMachine.Configure(S::MAIN_MENU).onEnter.Add(this, &GameManager::OnEnter);
    stateMachine.Configure(S::PLAY).onEnter.Add(this, &GameManager::StartGame);
    stateMachine.Configure(S::GAME_OVER).onExit.Add(this, &GameManager::LeaveGameOver);
}

void GameManager::Awake() {
    instance = this;
    Listen();
    if (GameController::instance) HandDown(*GameController::instance);
}

void GameManager::Listen() {
    GameController* board = GameController::instance;
    if (!board || board == listened_) return;
    Unlisten();
    board->onBoardFull.Add(this, &GameManager::OnBoardFull);
    board->onTutorialPassed.Add(this, &GameManager::OnTutorialPassed);
    board->onTappedInTutorial.Add(this, &GameManager::OnTappedInTutorial);
    listened_ = board;
}

void GameManager::Unlisten() {
    // A board that has ended took its notifications with it.
    if (listened_ && listened_ == GameController::instance) {
        listened_->onBoardFull.RemoveAll(this);
        listened_->onTutorialPassed.RemoveAll(this);
        listened_->onTappedInTutorial.RemoveAll(this);
    }
    listened_ = nullptr;
}

void GameManager::OnTappedInTutorial() {
    InTutorial.Raise();
}

void GameManager::Start() {
    Listen();
    // The catalogue of this manager's game; every object of the scene is awake by now.
    if (ModeController* modes = GetEngine()->Find<ModeController>())
        modes->onLayoutChosen.Add(this, &GameManager::OnLayoutChosen);
    Launch();
}

void GameManager::OnDestroy() {
    Unlisten();
    if (ModeController* modes = GetEngine() ? GetEngine()->Find<ModeController>() : nullptr)
        modes->onLayoutChosen.RemoveAll(this);
    if (instance != this) return;
    instance = nullptr;
    // No manager, no tutorial running.
    if (GameController::instance) GameController::instance->tutorial = false;
}

void GameManager::Launch() {
    saveManager = std::make_unique<SaveProgressManager>(Data().gameProperties);
    // Saved cells must be values the board can show.
    if (GameController::instance) saveManager->SetCellValues(GameController::instance->values);
    const bool copied = saveManager->SaveTutorial(tutorial, SaveProgressManager::kTutorialFile);
    IDataFolder& folder = Platform::Data();
    const bool savedGames = folder.Exists(SaveProgressManager::kSaveFile);
    // The tutorial's records are written over every saved game, so a tutorial progress of 0
    // alone is no proof of a first run (a lost, damaged or bounded preference reads as 0): the
    // saved games decide. Holding a game of the player's, they are kept and the tutorial
    // counts as passed; holding only the tutorial's own records (left during it), the
    // tutorial plays again.
    if (Data().tutorialProgress() == 0 && savedGames) {
        using Holding = SaveProgressManager::Holding;
        const Holding holding = saveManager->Inspect(SaveProgressManager::kSaveFile, tutorial);
        if (holding == Holding::PlayersGames) {
            const auto copy = folder.CopyAside(SaveProgressManager::kSaveFile, "bak");
            Log::Warning("the preferences say the tutorial is not passed, but " +
                         SaveProgressManager::SavePath() + " holds saved games: they are kept" +
                         (copy ? " (a copy is in " + folder.PathOf(*copy) + ")" : std::string()) +
                         ", and the tutorial counts as passed");
            Data().tutorialProgress(1);
        } else if (holding == Holding::Unreadable) {
            // Nothing of it reads, but it is kept aside before the tutorial's records are saved.
            saveManager->Decode(SaveProgressManager::kSaveFile);
            Data().gameProperties.clear();
        }
    }
    if (Data().tutorialProgress() == 0) {
        // A data folder that cannot be written still gets its tutorial: from the asset itself.
        if (copied)
            saveManager->Decode(SaveProgressManager::kTutorialFile);
        else
            saveManager->DecodeText(tutorial);
        Data().coins(50);
    } else if (folder.Present(SaveProgressManager::kSaveFile)) {
        // Decode says so when what stands there is no file it can read.
        saveManager->Decode(SaveProgressManager::kSaveFile);
    }
}

void GameManager::RequireTrigger(Trigger trigger) const {
    const auto it = stateMachine.statesConfig.find(CurrentState());
    if (it != stateMachine.statesConfig.end()) (void)it->second.SetTrigger(trigger);
}

// ------------------------------------------------------------------ simple operations

void GameManager::Play() {
    Fire(Trigger::PlayButtonPressed);
}
void GameManager::BackToMainMenu() {
    Fire(Trigger::BackToMainMenu);
}
void GameManager::Pause() {
    Fire(Trigger::PauseButtonPressed);
}

void GameManager::Resume() {
    Fire(Trigger::Resume);
    AfterResume();
}

void GameManager::AfterResume() {
    // The board filled up while the pause menu was open: its game over comes now.
    if (!_losePending) return;
    _losePending = false;
    if (CurrentState() == State::IN_GAME && Board().CheckIfGameOver()) Lose();
}

void GameManager::Shop() {
    const State from = CurrentState();
    RequireTrigger(Trigger::Shop);
    _openingShop = true;
    try {
        Fire(Trigger::Shop);
    } catch (...) {
        _openingShop = false;
        throw;
    }
    _openingShop = false;
    _shopOver = from;
}

void GameManager::HideShop() {
    Fire(Trigger::BackToMainMenu);
}

void GameManager::HideShopInGame() {
    GameController& board = Board();
    if (board.cellsOnField < board.fieldCells) {
        Fire(Trigger::InGame);
        // Over a lost game the shop kept the music stopped; the board has room again.
        if (!GameOverComing()) MusicBack();
    } else {
        Fire(Trigger::Lose);
    }
}

void GameManager::HideShopOnGameOver() {
    Fire(Trigger::Lose);
}

void GameManager::Lose() {
    Fire(Trigger::Lose);
}

void GameManager::LoseTimer() {
    switch (CurrentState()) {
        case State::IN_GAME:
        case State::SHOP:
            // A hammer or an undo bought since the board filled has freed places: the game
            // goes on.
            if (GameController::instance && !Board().CheckIfGameOver()) {
                MusicBack();
                break;
            }
            Lose();
            break;
        case State::PAUSED:
            // Never lost, never an error: it happens when the player leaves the pause.
            _losePending = true;
            break;
        default:
            // Already over, or the board was left meanwhile.
            break;
    }
}

void GameManager::CancelLose() {
    const bool coming = GameOverComing();
    CancelInvoke("Lose");
    _losePending = false;
    // The game over that stopped the music will not come: home, a new game or a second chance.
    if (coming) MusicBack();
}

void GameManager::MusicBack() {
    if (!_musicStopped) return;
    _musicStopped = false;
    MusicPlay();
}

void GameManager::LeaveGameOver() {
    // The shop over the game-over screen is still the lost game: no music there.
    if (!_openingShop) MusicBack();
}

// ------------------------------------------------------------------ choosing a field

void GameManager::SetUpField(const FieldType& field) {
    // Refuse before anything changes: a mode chosen over a running game would point the
    // mode key at a record the board does not hold.
    RequireTrigger(Data().tutorialProgress() != 0 ? Trigger::PlayButtonPressed : Trigger::Tutorial);
    PlayerActions::Raise(PlayerAction::Kind::Choose, ShapeName(field.shape));
    currentField = field;
    if (OnFieldHolders) OnFieldHolders->localScale = field.scale;
    key = ShapeName(field.shape);
    if (GameController::instance) HandDown(*GameController::instance);
    if (Data().tutorialProgress() != 0) {
        Play();
        return;
    }
    Log::Info(ToString(CurrentState()));
    Fire(Trigger::Tutorial);
    Tutorial();
}

void GameManager::Tutorial() {
    GameController& board = Board();
    board.InGameContinue(key);
    board.Tutorial(1, 1, 1, 4);
}

void GameManager::StartGame() {
    Fire(Trigger::InGame);
    GameController& board = Board();
    if (Data().tutorialProgress() != 0) {
        if (Data().gameProperties.count(key) > 0) {
            Log::Info("InGameContinue");
            board.InGameContinue(key);
        } else {
            Data().gameProperties.emplace(key, SaveProgress{});
            Data().topScore = 0;
            board.InNewGame();
        }
        return;
    }
    // The tutorial's guided move has merged: its board goes on as an ordinary game.
    board.StartSequence(board.SpawningCells());
    Data().tutorialProgress(Data().tutorialProgress() + 1);
}

// ------------------------------------------------------------------ game over and leaving

void GameManager::GameOver() {
    SoundCues::MusicStop(*this);
    _musicStopped = true;
    Board().SaveGameProgress(key);
    SoundCues::Sfx(*this, gameOver);
    Invoke("Lose", kLoseDelay, [this] { LoseTimer(); });
}

void GameManager::GoHome() {
    RequireTrigger(Trigger::GoHome);
    PlayerActions::Raise(PlayerAction::Kind::Leave, "home");
    CancelLose();
    GameController& board = Board();
    board.SaveGameProgress(key);
    SaveGameProgress();
    if (CurrentState() == State::GAME_OVER) {
        Data().ResetOnStart();
        board.ResetCells(key);
    }
    board.Exit();
    Fire(Trigger::GoHome);
}

void GameManager::Restart() {
    RequireTrigger(Trigger::Restart);
    PlayerActions::Raise(PlayerAction::Kind::Restart);
    CancelLose();
    Data().ResetOnStart();
    Board().ResetCells(key);
    Fire(Trigger::Restart);
}

void GameManager::Reset() {
    RequireTrigger(Trigger::Reset);
    PlayerActions::Raise(PlayerAction::Kind::Reset);
    CancelLose();
    ResetCommand().Execute();
    Data().ResetOnStart();
    Fire(Trigger::Reset);
}

bool GameManager::GameOverComing() const {
    return _losePending || IsInvoking("Lose");
}

void GameManager::SecondChance() {
    // Only a lost game can be continued; a late reward (a video ad ending after the player
    // went home) must not put cells on a board that is not there.
    if (CurrentState() != State::GAME_OVER && !GameOverComing()) {
        Log::Warning("a second chance was asked for in " + ToString(CurrentState()) +
                     ", with no game lost; nothing changes");
        return;
    }
    PlayerActions::Raise(PlayerAction::Kind::SecondChance);
    // A second chance granted before the game-over timer ran: the board is no longer full.
    CancelLose();
    if (CurrentState() == State::GAME_OVER) Fire(Trigger::InGame);
    Board().SecondChance();
    Data().continueCounter(Data().continueCounter() + 1);
}

void GameManager::ButtonsSfx() {
    SoundCues::Sfx(*this, buttonSfx);
}

void GameManager::MusicPlay() {
    SoundCues::MusicStart(*this);
}

void GameManager::OnEnter() {
    Log::Info(ToString(CurrentState()));
}

// ------------------------------------------------------------------ saving

bool GameManager::BoardInPlay() const {
    const State s = CurrentState();
    return GameController::instance != nullptr &&
           (s == State::IN_GAME || s == State::PAUSED || (s == State::SHOP && _shopOver == State::IN_GAME));
}

bool GameManager::BoardHoldsGame() const {
    const State s = CurrentState();
    if (s == State::MAIN_MENU || s == State::TUTORIAL || key.empty()) return false;
    // The shop over the main screen has no board under it: copying the emptied board would
    // wipe the record of the last mode played.
    if (s == State::SHOP && _shopOver == State::MAIN_MENU) return false;
    return GameController::instance != nullptr;
}

bool GameManager::BoardChangedSinceCopy() const {
    // Wherever a game is on the board (in play, paused while a move ends, lost, the shop over
    // it); the tutorial is not saved.
    return GameController::instance && GameController::instance->changes != _copiedChanges &&
           BoardHoldsGame();
}

void GameManager::SaveWhenSettled() {
    if (!saveManager) return;
    if (BoardChangedSinceCopy()) {
        GameController& board = Board();
        // A settled board is a whole game: copying it touches nothing of the live game.
        if (board.Settled()) {
            _copiedChanges = board.changes;
            board.SaveGameProgress(key);
            saveManager->Changed();
        }
    }
    saveManager->Tick(GetClock().unscaledTime);
}

double GameManager::NextSaveTime() const {
    if (BoardChangedSinceCopy() && GameController::instance->Settled()) return 0;
    return saveManager ? saveManager->NextSaveTime() : -1;
}

bool GameManager::SaveGameProgress() {
    if (BoardHoldsGame()) {
        GameController& board = Board();
        board.SaveGameProgress(key);
        _copiedChanges = board.changes;
    }
    return saveManager && saveManager->Save();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    PlayerActions::Raise(PlayerAction::Kind::Leave, "focus");
    SaveGameProgress();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    PlayerActions::Raise(PlayerAction::Kind::Leave, "suspend");
    SaveGameProgress();
}

void GameManager::OnApplicationQuit() {
    // A desktop window can close without the app being paused first: copy the board too,
    // or the moves since the last save point would be lost.
    // Only a save that went through is reported as one; a failed one has said why.
    PlayerActions::Raise(PlayerAction::Kind::Leave, "quit");
    if (BoardHoldsGame()) Board().SaveGameProgress(key);
    if (saveManager && saveManager->Save(true))
        Log::Info("Progress saved to " + SaveProgressManager::SavePath());
}

}  // namespace hexmire
