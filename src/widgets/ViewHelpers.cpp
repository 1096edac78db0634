/*
 * Small components that act on the object they sit on or on the tree under it. Start captures what
 * the later frames need: LockPosition stores a place that Update writes back, and RotationMatrix
 * keeps its object and rebuilds its matrix in Update from the current time.
 */
#include "widgets/ViewHelpers.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/Log.h"
#include "engine/ViewObject.h"

namespace hexmire {

void LockPosition::Start() {
    startPos = Object()->WorldPosition();
}
void LockPosition::Update() {
    Object()->SetWorldPosition(startPos);
}

int LayerOrder::LayerIndex(const std::string& name) {
    if (name == "Background") return -1;
    if (name == "Effects") return 1;
    if (name == "Overlay") return 2;
    return 0;
}

void LayerOrder::Start() {
    ViewObject* o = Object();
    // Without a picture, text or particles there is nothing to order, so drawOrder stays
    // untouched.
    if (!o->picture && !o->text && !o->particles) {
        Log::Warning("No renderer on " + o->name);
        return;
    }
    DrawOrderData& d = o->drawOrder.emplace();
    d.order = sortingOrder;
    d.layer = LayerIndex(sortingLayerName);
}

namespace {
void CollectTexts(ViewObject* o, std::vector<ViewObject*>& out) {
    if (o->text) out.push_back(o);
    for (const auto& child : o->Children()) CollectTexts(child.get(), out);
}
}  // namespace

void ComponentSetup::AddShadowsToText() {
    std::vector<ViewObject*> texts;
    CollectTexts(Object(), texts);
    for (ViewObject* t : texts)
        if (t->text->shadow) t->text->shadowColor = shadowColor;
    Log::Error(std::to_string(texts.size()));
}

void RotationMatrix::Start() {
    _renderer = Object();
}

void RotationMatrix::Update() {
    rotation = Build(time * rotationSpeed, texPivot);
}

RotationMatrix::Matrix RotationMatrix::Build(float degrees, Vec2 pivot) {
    // C · B · A: to the pivot's frame, turn about z, back.
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    // The offset keeps the pivot in place. At 90 degrees about (0.5, 0.5), c = 0 and s = 1 give tx
    // = 1 and ty = 0, so Apply sends (0.5, 0.5) to itself and (1, 0.5) to (0.5, 1).
    const float tx = pivot.x - (c * pivot.x - s * pivot.y);
    const float ty = pivot.y - (s * pivot.x + c * pivot.y);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

Vec2 RotationMatrix::Apply(const Matrix& m, Vec2 p) {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

}  // namespace hexmire
