/*
 * Slides a rectangle by its anchored position, taking a new starting point at the beginning of
 * each play.
 */
#include "looks/tween/UITweenRectPosition.h"

#include "engine/ViewObject.h"

namespace hexmire {

UITweenRectPosition::UITweenRectPosition(const UITweenRectPosition& other)
    : Cloneable(other), local(other.local), from(other.from), to(other.to) {}

ViewObject* UITweenRectPosition::Rect() {
    if (!_cachedRect) _cachedRect = Object();
    return _cachedRect;
}

void UITweenRectPosition::Init() {
    UITweenBase::Init();
    const Vec2 p = Rect()->AnchoredPosition();
    _startPos = {p.x, p.y, 0};
}

void UITweenRectPosition::Play(bool playForward, bool immd) {
    Init();
    UITweenBase::Play(playForward, immd);
}

void UITweenRectPosition::ApplyValue() {
    const Vec3 a = _playForward ? from : to;
    const Vec3 b = _playForward ? to : from;
    // Written out by hand because _value may leave [0, 1]: from 0 to 10, a value of 1.2 gives 0 *
    // -0.2 + 10 * 1.2 = 12.
    Vec2 p{a.x * (1 - _value) + b.x * _value, a.y * (1 - _value) + b.y * _value};
    if (local) p = p + Vec2{_startPos.x, _startPos.y};
    Rect()->SetAnchoredPosition(p);
}

}  // namespace hexmire
