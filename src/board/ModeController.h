#pragma once
#include <vector>

#include "base/Notification.h"
#include "board/Field.h"
#include "engine/Component.h"

namespace hexmire {

// The catalogue of field layouts and the choice of a layout for a shape. Its engine finds it
// (Engine::Find) for the mode buttons: each game its own catalogue.
class ModeController : public Component {
  public:
    Field fields;
    // Every layout of the scene's catalogue, in catalogue order, once the catalogue started.
    std::vector<FieldType> currentModefields;

    explicit ModeController(Field catalogue = {}) : fields(std::move(catalogue)) {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first layout of the shape is chosen: onLayoutChosen tells the flow (the game manager
    // makes it its field); nothing happens when the catalogue has none. Returns whether a
    // layout was found.
    bool GetCurrentShape(Shape shape);
    Notification<const FieldType&> onLayoutChosen;
};

}  // namespace hexmire
