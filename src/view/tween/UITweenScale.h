/*
 * Declares a tween of an object's local scale between two vectors, plugged into the shared tween
 * base through Init and ApplyValue.
 */
#pragma once
#include <memory>

#include "engine/Math.h"
#include "view/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// Local scale.
class UITweenScale : public UITweenBase {
public:
    bool Moves() const override { return true; }
    // Both ends default to full size, 1 on each axis.
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

    UITweenScale() = default;
    UITweenScale(const UITweenScale& other);
    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void Init() override;
    void ApplyValue() override;

private:
    ViewObject* Node();

    ViewObject* _cachedTransform = nullptr;
};

}  // namespace hexmire
