#pragma once
#include "engine/Component.h"

namespace hexmire {

class UITweenRectPosition;
class ViewObject;

// One explosion effect: a shake, then the particles, then the effect removes itself.
class CellExplosionAnimation : public Cloneable<CellExplosionAnimation> {
  public:
    ViewObject* particles = nullptr;
    UITweenRectPosition* trembling = nullptr;
    ViewObject* FX = nullptr;

    void Remap(const CloneMap& map) override;
    void Awake() override;

  private:
    void OnTrembled();
};

}  // namespace hexmire
