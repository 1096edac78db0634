/*
 * Declares a tween that resizes its object relative to its parent.
 */
#pragma once
#include <memory>

#include "base/Math.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// Local scale.
class UITweenScale : public Cloneable<UITweenScale, UITweenBase> {
  public:
    bool Moves() const override { return true; }
    // With both ends at one, a tween left unconfigured sets the object to its unscaled size.
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

    UITweenScale() = default;
    UITweenScale(const UITweenScale& other);

  protected:
    void Init() override;
    void ApplyValue() override;

  private:
    ViewObject* Node();

    ViewObject* _cachedTransform = nullptr;
};

}  // namespace hexmire
