/*
 * Gives the screens their common way to the shared slide, the game manager and its state. The
 * slide belongs to the UI controller, so the screens work on the same one.
 */
#include "screens/ScreenPart.h"

#include <stdexcept>

#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "screens/UIController.h"

namespace hexmire {

bool PopupSlide::CanvasInput() const {
    // A canvas that is absent or has no group counts as taking input.
    return !gameCanvas || !gameCanvas->group || gameCanvas->group->interactable;
}

void PopupSlide::SetCanvasInput(bool on) {
    if (gameCanvas) gameCanvas->Group().interactable = on;
}

void PopupSlide::Show(ViewObject* o, bool active) {
    if (o) o->SetActive(active);
}

PopupSlide& ScreenPart::Slider() const {
    return ui.slide;
}

GameManager& ScreenPart::Manager() const {
    // CurrentState goes through here too, so asking for the state without a manager also throws.
    if (!GameManager::instance) throw std::runtime_error("the screens have no game manager");
    return *GameManager::instance;
}

State ScreenPart::CurrentState() const {
    return Manager().CurrentState();
}

bool ScreenPart::ActiveInScene(const ViewObject* o) {
    return o && o->ActiveInScene();
}

}  // namespace hexmire
