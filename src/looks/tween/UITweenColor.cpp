/*
 * Drives one shared colour over a whole object tree. Init rebuilds the target lists by walking
 * down from the object, and ApplyValue then writes a single interpolated colour to them.
 */
#include "looks/tween/UITweenColor.h"

#include "engine/ViewObject.h"

namespace hexmire {

// The target lists are left out, since they point into the source's tree.
UITweenColor::UITweenColor(const UITweenColor& other) : Cloneable(other), from(other.from), to(other.to) {}

void UITweenColor::Init() {
    UITweenBase::Init();
    _sprites.clear();
    _images.clear();
    _texts.clear();
    Collect(Object());
}

void UITweenColor::Collect(ViewObject* obj) {
    if (obj->picture) (obj->picture->worldSprite ? _sprites : _images).push_back(obj);
    if (obj->text) _texts.push_back(obj);
    // A skipped child takes its whole subtree with it.
    for (const auto& child : obj->Children())
        if (child->ActiveSelf() && !child->Destroyed()) Collect(child.get());
}

void UITweenColor::ApplyValue() {
    const Color a = _playForward ? from : to;
    const Color b = _playForward ? to : from;
    const Color c = Color::Lerp(a, b, Clamp01(_value));
    for (ViewObject* o : _sprites)
        if (o->picture) o->picture->color = c;
    for (ViewObject* o : _images)
        if (o->picture) o->picture->color = c;
    for (ViewObject* o : _texts)
        if (o->text) o->text->color = c;
}

}  // namespace hexmire
