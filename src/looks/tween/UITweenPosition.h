#pragma once
#include <memory>

#include "base/Math.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// World position. With `local` the values are offsets from where the object stands when a
// play starts.
class UITweenPosition : public Cloneable<UITweenPosition, UITweenBase> {
  public:
    bool Moves() const override { return true; }
    bool local = true;
    Vec3 from;
    Vec3 to;

    UITweenPosition() = default;
    UITweenPosition(const UITweenPosition& other);

    void Play(bool playForward, bool immd) override;

  protected:
    void Init() override;
    void ApplyValue() override;

  private:
    ViewObject* Node();

    Vec3 _startPos;
    ViewObject* _cachedTransform = nullptr;
};

}  // namespace hexmire
