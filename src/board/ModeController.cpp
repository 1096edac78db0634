#include "board/ModeController.h"

#include "flow/GameManager.h"

namespace hexmire {

std::vector<FieldType> ModeController::currentModefields;

void ModeController::Start() {
    for (const FieldType& f : fields.fields) currentModefields.push_back(f);
}

void ModeController::OnDestroy() {
    // The list is the scene's catalogue; a later scene brings its own.
    currentModefields.clear();
}

bool ModeController::GetCurrentShape(Shape shape) {
    for (const FieldType& f : currentModefields) {
        if (f.shape != shape) continue;
        GameManager* gm = GameManager::instance;
        gm->countToClear = f.cellsToSpawn;
        gm->countToSpawn = f.cellsToSpawn;
        gm->SetUpField(f);
        return true;
    }
    return false;
}

}  // namespace hexmire
