#include "looks/tween/UITweenGroupAlpha.h"

#include "engine/ViewObject.h"

namespace hexmire {

UITweenGroupAlpha::UITweenGroupAlpha(const UITweenGroupAlpha& other)
    : Cloneable(other), from(other.from), to(other.to), disableOnHide(other.disableOnHide) {}

ViewGroupData* UITweenGroupAlpha::_group() {
    auto& group = Object()->group;
    // The group can be taken off the object; never hand out the old one then.
    if (!group) return _cahcedGroup = nullptr;
    if (!_cahcedGroup) _cahcedGroup = &*group;
    return _cahcedGroup;
}

bool UITweenGroupAlpha::interactable() {
    auto* g = _group();
    return g && g->interactable;
}

void UITweenGroupAlpha::interactable(bool value) {
    if (auto* g = _group()) g->interactable = value;
}

void UITweenGroupAlpha::Init() {
    UITweenBase::Init();
    if (!_group() && Enabled()) SetEnabled(false);
}

void UITweenGroupAlpha::Play(bool playForward, bool immd) {
    Init();
    // Jump to the start of the previous direction before the new play takes over.
    _value = 0;
    ApplyValue();
    // An object cannot be switched back on from inside its own deactivation.
    if (!Deactivating()) Object()->SetActive(true);
    interactable(false);
    // Only the end action of the latest play stays: one left behind by an interrupted or
    // immediate play would otherwise run at the end of a later one (a show ending hidden).
    while (OnFinished.Contains(this, &UITweenGroupAlpha::OnShowFinished))
        OnFinished.Remove(this, &UITweenGroupAlpha::OnShowFinished);
    while (OnFinished.Contains(this, &UITweenGroupAlpha::OnHideFinished))
        OnFinished.Remove(this, &UITweenGroupAlpha::OnHideFinished);
    if (playForward) {
        OnFinished.Add(this, &UITweenGroupAlpha::OnShowFinished);
    } else if (disableOnHide) {
        OnFinished.Add(this, &UITweenGroupAlpha::OnHideFinished);
    }
    UITweenBase::Play(playForward, immd);
}

void UITweenGroupAlpha::ApplyValue() {
    auto* g = _group();
    if (!g) return;
    const float a = _playForward ? from : to;
    const float b = _playForward ? to : from;
    g->alpha = a + (b - a) * Clamp01(_value);
}

void UITweenGroupAlpha::OnShowFinished() {
    interactable(true);
}

void UITweenGroupAlpha::OnHideFinished() {
    Object()->SetActive(false);
}

}  // namespace hexmire
