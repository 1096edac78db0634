/*
 * Registers the layout catalogue with its engine, copies its entries on start, and announces the
 * first one that matches a requested shape.
 */
#include "board/ModeController.h"

#include "engine/Engine.h"

namespace hexmire {

void ModeController::Awake() {
    if (Engine* engine = GetEngine()) engine->Provide(this);
}

void ModeController::Start() {
    for (const FieldType& f : fields.fields) currentModefields.push_back(f);
}

void ModeController::OnDestroy() {
    Engine* engine = GetEngine();
    // Withdraws only its own registration; another catalogue provided since then stays in place.
    if (engine && engine->Find<ModeController>() == this) engine->Provide<ModeController>(nullptr);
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
