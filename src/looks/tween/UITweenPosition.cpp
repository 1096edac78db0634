/*
 * Moves an object between two world positions, swapping the ends for a reverse play.
 */
#include "looks/tween/UITweenPosition.h"

#include "engine/ViewObject.h"

namespace hexmire {

UITweenPosition::UITweenPosition(const UITweenPosition& other)
    : Cloneable(other), local(other.local), from(other.from), to(other.to) {}

ViewObject* UITweenPosition::Node() {
    if (!_cachedTransform) _cachedTransform = Object();
    return _cachedTransform;
}

void UITweenPosition::Init() {
    UITweenBase::Init();
    _startPos = Node()->WorldPosition();
}

void UITweenPosition::Play(bool playForward, bool immd) {
    // Runs before the base play so that _startPos is fresh by the time values are applied; a stale
    // one would shift the offsets of a local tween.
    Init();
    UITweenBase::Play(playForward, immd);
}

void UITweenPosition::ApplyValue() {
    const Vec3 a = _playForward ? from : to;
    const Vec3 b = _playForward ? to : from;
    Vec3 p = Vec3::Lerp(a, b, Clamp01(_value));
    if (local) p = p + _startPos;
    Node()->SetWorldPosition(p);
}

}  // namespace hexmire
