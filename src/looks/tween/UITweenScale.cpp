/*
 * Resizes an object by writing an interpolated scale straight into its localScale.
 */
#include "looks/tween/UITweenScale.h"

#include "engine/ViewObject.h"

namespace hexmire {

UITweenScale::UITweenScale(const UITweenScale& other) : Cloneable(other), from(other.from), to(other.to) {}

ViewObject* UITweenScale::Node() {
    if (!_cachedTransform) _cachedTransform = Object();
    return _cachedTransform;
}

void UITweenScale::Init() {
    UITweenBase::Init();
}

void UITweenScale::ApplyValue() {
    // A reverse play swaps the ends, so _value still runs from start to finish.
    const Vec3 a = _playForward ? from : to;
    const Vec3 b = _playForward ? to : from;
    Node()->localScale = Vec3::Lerp(a, b, Clamp01(_value));
}

}  // namespace hexmire
