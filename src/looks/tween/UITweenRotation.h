/*
 * Declares a tween that turns its object between two orientations.
 */
#pragma once
#include <memory>

#include "base/Math.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// World rotation from Euler angles in degrees.
class UITweenRotation : public Cloneable<UITweenRotation, UITweenBase> {
  public:
    bool Moves() const override { return true; }
    Vec3 from;
    Vec3 to;

    UITweenRotation() = default;
    UITweenRotation(const UITweenRotation& other);

  protected:
    void Init() override;
    void ApplyValue() override;

  private:
    ViewObject* Node();

    // Filled by Node on first use; the copy constructor leaves it null, so a copy looks up its own
    // object.
    ViewObject* _cachedTransform = nullptr;
};

}  // namespace hexmire
