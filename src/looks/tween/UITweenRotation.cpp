/*
 * Turns an object between two sets of world angles.
 */
#include "looks/tween/UITweenRotation.h"

#include "engine/ViewObject.h"

namespace hexmire {

UITweenRotation::UITweenRotation(const UITweenRotation& other)
    : Cloneable(other), from(other.from), to(other.to) {}

ViewObject* UITweenRotation::Node() {
    if (!_cachedTransform) _cachedTransform = Object();
    return _cachedTransform;
}

void UITweenRotation::Init() {
    UITweenBase::Init();
}

void UITweenRotation::ApplyValue() {
    const Vec3 a = _playForward ? from : to;
    const Vec3 b = _playForward ? to : from;
    // The angles blend one by one, not along the shortest turn: 350 to 10 passes through 180
    // halfway.
    Node()->SetWorldEuler(Vec3::Lerp(a, b, Clamp01(_value)));
}

}  // namespace hexmire
