/*
 * Declares a tween that turns an object between two sets of Euler angles, plugged into the shared
 * tween base through Init and ApplyValue.
 */
#pragma once
#include <memory>

#include "engine/Math.h"
#include "view/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// World rotation from Euler angles in degrees.
class UITweenRotation : public UITweenBase {
public:
    bool Moves() const override { return true; }
    Vec3 from;
    Vec3 to;

    // Spelled out because the declared copy constructor suppresses the implicit default one.
    UITweenRotation() = default;
    UITweenRotation(const UITweenRotation& other);
    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void Init() override;
    void ApplyValue() override;

private:
    ViewObject* Node();

    ViewObject* _cachedTransform = nullptr;
};

}  // namespace hexmire
