/*
 * Fills the game-over screen when it is switched on. The first showing picks the title and the
 * continue offer and starts delayed count-ups; these write the number fields, which Update copies
 * to the texts. The shown_ mark tells a first showing from a repeated one, so NewGameOver has to
 * clear it before the next game over is shown.
 */
#include "screens/GameOverUI.h"

#include <string>

#include "board/GameController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "screens/ScreenServices.h"

namespace hexmire {

namespace {
void SetText(ViewObject* o, const std::string& text) {
    if (o) o->Text().text = text;
}
void Show(ViewObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void GameOverUI::OnEnable() {
    if (shown_) {
        // Shown again within the same game over (a share hides the screens while it makes its
        // picture): the numbers stand at their end, and nothing counts up or bursts again.
        score = GameData::Of(*this).Score();
        coins = GameData::Of(*this).coins();
        topScore = GameData::Of(*this).TopScore();
        // Writes the final numbers to the texts at once, without waiting for the next frame.
        Update();
        return;
    }
    shown_ = true;
    const bool best = GameData::Of(*this).IsBestScore() != 0;
    if (best) {
        SetText(topText, N_("NEW BEST!"));
        StartSequence(After(kCountDelay, GameData::Of(*this).TopScore(), &GameOverUI::topScore));
    } else {
        SetText(topText, N_("AWESOME!"));
        // An unbeaten best score stands still: it is written once here, and Update leaves it
        // alone.
        SetText(topScoreText, std::to_string(GameData::Of(*this).TopScore()));
    }
    Show(particles, true);
    if (particles && particles->particles) particles->particles->Play(GameTime());
    // With a limit of 2, counters 0 and 1 still bring an offer. It is the video when one is ready
    // and coins otherwise, never both.
    if (GameData::Of(*this).continueCounter() < GameConfig::continueForAdsCount) {
        const bool video = screens::RewardedVideoAvailable();
        Show(continueForAds, video);
        Show(coinsButton, !video);
        if (movableGroup && adsOn) movableGroup->SetWorldPosition(adsOn->WorldPosition());
    } else {
        // No chances are left, so both offers go and the group moves to its other place.
        Show(coinsButton, false);
        Show(continueForAds, false);
        if (movableGroup && adsOff) movableGroup->SetWorldPosition(adsOff->WorldPosition());
    }
    Show(movableGroup, true);
    StartSequence(After(kCountDelay, GameData::Of(*this).coins(), &GameOverUI::coins));
    StartSequence(After(kCountDelay, GameData::Of(*this).Score(), &GameOverUI::score));
}

void GameOverUI::Update() {
    SetText(scoreText, std::to_string(score));
    SetText(coinsText, std::to_string(coins));
    // Without a new best, topScore is not counted up, and writing it could replace the right
    // figure with an old one.
    if (GameData::Of(*this).IsBestScore() != 0) SetText(topScoreText, std::to_string(topScore));
}

// The member pointer lets one sequence serve score, coins and best score. With no board to animate
// the number, the target is set in one step.
Sequence GameOverUI::After(double seconds, std::int32_t target, std::int32_t GameOverUI::*field) {
    co_await WaitGameSeconds(seconds);
    auto report = [this, field](std::int32_t v) { this->*field = v; };
    // The board's count-up, run as this screen's sequence: switching the screen off ends it.
    if (GameController* board = GameController::instance)
        StartSequence(board->NumberAnim(0, target, animTime, report));
    else
        report(target);
}

void GameOverUI::Hide() {
    for (ViewObject* o : {continueForAds, crown, particles, movableGroup, coinsButton}) Show(o, false);
}

}  // namespace hexmire
