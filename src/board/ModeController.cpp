#include "board/ModeController.h"

namespace hexmire {

std::vector<FieldType> ModeController::currentModefields;
Notification<const FieldType&> ModeController::onLayoutChosen;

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
        onLayoutChosen.Raise(f);
        return true;
    }
    return false;
}

}  // namespace hexmire
