#pragma once
#include <cstdint>
#include <functional>

#include "board/Field.h"
#include "data/GameConfig.h"
#include "engine/Component.h"

namespace hexmire {

class ViewObject;

// A main-screen button that starts the game of one field shape.
class ModeButton : public Component {
  public:
    Shape thisShape = Shape::Hexagon;

    explicit ModeButton(Shape shape = Shape::Hexagon) : thisShape(shape) {}
    void Awake() override;
    void OnDestroy() override;

  private:
    void ChooseField();
};

// The price label beside the mode buttons. Modes cost nothing, so it shows 0.
class ModePriceText : public Component {
  public:
    ViewObject* price = nullptr;
    std::int32_t Price() const { return _price; }
    void OnEnable() override;

  private:
    const std::int32_t _price = 0;
};

// The offer to open a new field: runs its handler once per setting of the handler.
class NewField : public Component {
  public:
    bool open = false;
    std::function<void(bool)> onClicked;

    void OpenPop_up();
};

// The price label of the new-field offer.
class NewFieldPriceText : public Component {
  public:
    ViewObject* price = nullptr;
    std::int32_t Price() const { return _price; }
    void OnEnable() override;

  private:
    const std::int32_t _price = GameConfig::openNewFieldPrice;
};

}  // namespace hexmire
