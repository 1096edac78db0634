#include "scene/ProcessState.h"

#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/Random.h"

namespace hexmire {

void ResetProcessState() {
    GameData::ResetMemory();
    HexagonController::currentI = HexagonController::currentJ = -1;
    Random::ClearForced();
}

}  // namespace hexmire
