#include "screens/PauseScreen.h"

#include "base/Log.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "screens/UIController.h"

namespace hexmire {

void PauseScreen::Pause() {
    // The trigger first: where the state refuses a pause, nothing of the screen has changed.
    if (CurrentState() != State::PAUSED) Manager().Pause();
    Slider().Open(pauseMenu, this, &PauseScreen::StopPausePosAnim);
}

void PauseScreen::HidePauseMenu() {
    Slider().Close(this, &PauseScreen::StopPausePosAnim);
}

void PauseScreen::StopPausePosAnim() {
    Slider().Finished(this, &PauseScreen::StopPausePosAnim);
    if (Slider().CanvasInput()) SetActive(pauseMenu, false);
}

void PauseScreen::AskNewGame() {
    // One tap beside Resume must not throw away a game worth keeping.
    if (!newGameConfirm || CurrentState() != State::PAUSED || GameData::Of(ui).Score() <= 0) {
        Reset();
        return;
    }
    SetActive(pauseMenu, false);
    Slider().Open(newGameConfirm, this, &PauseScreen::StopConfirmAnim);
}

void PauseScreen::StartNewGame() {
    Slider().Close(this, &PauseScreen::StopConfirmAnim);
    Slider().SetLock(false);
    Manager().Reset();
}

void PauseScreen::KeepPlaying() {
    Slider().Close(this, &PauseScreen::StopConfirmAnim);
    Slider().SetLock(false);
    if (CurrentState() == State::PAUSED) Manager().Resume();
}

void PauseScreen::StopConfirmAnim() {
    Slider().Finished(this, &PauseScreen::StopConfirmAnim);
    if (Slider().CanvasInput()) SetActive(newGameConfirm, false);
}

void PauseScreen::ExitPauseMenu() {
    HidePauseMenu();
    Slider().SetLock(false);
    // Only a paused game resumes: the back key on the game-over screen ends here, with no
    // refused trigger in the log.
    if (CurrentState() == State::PAUSED) Manager().Resume();
    Log::Info(ToString(CurrentState()));
}

void PauseScreen::Reset() {
    HidePauseMenu();
    Slider().SetLock(false);
    Manager().Reset();
}

void PauseScreen::Home() {
    if (CurrentState() == State::PAUSED) {
        SetActive(Slider().gameCanvas, false);
        HidePauseMenu();
        Slider().SetLock(false);
    }
    if (CurrentState() == State::GAME_OVER) ui.gameOver.HideGameOver();
    ui.menu.BackHome();
}

}  // namespace hexmire
