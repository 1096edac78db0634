#pragma once
#include "screens/ScreenPart.h"

namespace hexmire {

// The pause menu and the question before a new game throws the running one away.
class PauseScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* pauseMenu = nullptr;
    ViewObject* newGameConfirm = nullptr;

    void Pause();
    void HidePauseMenu();
    void ExitPauseMenu();
    // The pause menu's new game: asks first over a game with a score, else starts at once.
    void AskNewGame();
    // The two answers: the new game, or back to the game paused.
    void StartNewGame();
    void KeepPlaying();
    void Reset();
    void Home();

  private:
    void StopPausePosAnim();
    void StopConfirmAnim();
};

}  // namespace hexmire
