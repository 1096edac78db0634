#include "scene/ProcessState.h"

#include "base/Random.h"
#include "board/HexagonController.h"
#include "data/PlayerActions.h"
#include "flow/GameManager.h"
#include "services/ServiceButtons.h"
#include "services/SoundManager.h"

namespace hexmire {

void ResetProcessState() {
    // The process-wide notifications: their listeners let go when they end, but one that was
    // never destroyed (a fixture's) must not be called by the next game.
    GameManager::InTutorial.Clear();
    GameManager::InContinueForAds.Clear();
    PlayerActions::accepted.Clear();
    SoundManager::OnSoundsChange.Clear();
    SoundManager::OnMusicChange.Clear();
    ShareButton::callback = nullptr;
    HexagonController::currentI = HexagonController::currentJ = -1;
    Random::ClearForced();
}

}  // namespace hexmire
