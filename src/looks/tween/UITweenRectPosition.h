#pragma once
#include <memory>

#include "base/Math.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// Anchored position of an interface rectangle (x and y of `from` and `to`). Not clamped:
// a curve that overshoots carries the rectangle beyond `to`, which the shakes and bounces use.
class UITweenRectPosition : public Cloneable<UITweenRectPosition, UITweenBase> {
  public:
    bool Moves() const override { return true; }
    bool local = true;
    Vec3 from;
    Vec3 to;

    UITweenRectPosition() = default;
    UITweenRectPosition(const UITweenRectPosition& other);

    void Play(bool playForward, bool immd) override;

  protected:
    void Init() override;
    void ApplyValue() override;

  private:
    ViewObject* Rect();

    Vec3 _startPos;
    ViewObject* _cachedRect = nullptr;
};

}  // namespace hexmire
