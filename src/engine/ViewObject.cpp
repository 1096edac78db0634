/*
 * Implements the nodes of a scene tree in which each object owns its children and components,
 * while parent and engine pointers are plain back references. Activity is cached per object: a
 * change of flag or parent first refreshes the cached flags down the subtree, then calls the
 * component handlers, so the handlers see the new state. World positions are computed on demand by
 * climbing the parents. Cloning builds a detached copy, joins it to a tree, redirects its
 * references and only then wakes its components.
 */
#include "engine/ViewObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "base/Log.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace hexmire {

// Null means the object is not part of the copied template; Remap relies on that to leave such
// pointers alone.
ViewObject* CloneMap::Object(const ViewObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
}

Component* CloneMap::Get(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
}

ViewObject::ViewObject(std::string objectName) : name(std::move(objectName)) {}

ViewObject::~ViewObject() {
    // Children first, then own components, so a component's OnDestroy still sees its object.
    children_.clear();
    for (auto& c : components_) {
        // Components are taken off the engine's books before the first of them is freed below. One
        // that belongs to no engine has nothing to leave.
        if (c->engine_) c->engine_->Unregister(c.get());
    }
    components_.clear();
}

// An object without a parent counts as index 0; -1 means the parent does not list it.
int ViewObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t k = 0; k < parent_->children_.size(); ++k)
        if (parent_->children_[k].get() == this) return static_cast<int>(k);
    return -1;
}

// The index is the final position, counted after the object has been taken out: moving A to 2 in A
// B C D gives B C A D. Values out of range are clamped to the first or last place.
void ViewObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    // Ownership is lifted out first, so that the erase drops an empty slot and not the object
    // itself.
    auto self = std::move(sib[static_cast<std::size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

ViewObject* ViewObject::CreateChild(const std::string& childName) {
    auto child = std::make_unique<ViewObject>(childName);
    child->parent_ = this;
    child->engine_ = engine_;
    child->activeInScene_ = activeInScene_ && child->activeSelf_;
    children_.push_back(std::move(child));
    return children_.back().get();
}

bool ViewObject::IsDescendantOf(const ViewObject* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// An object without a parent cannot be moved, and a move under itself or its own descendant is
// refused, as it would cut a loop out of the tree. A null parent means the engine's root; an
// object already there just becomes its last child.
void ViewObject::SetParent(ViewObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this || !parent_) return;
    if (newParent && newParent->IsDescendantOf(this)) return;
    ViewObject* target = newParent ? newParent : RootOfEngine();
    // An object stays in the engine that runs its components.
    if (target->engine_ != engine_) return;
    // Both values depend on the parent chain, so they must be read before the move.
    const bool wasActive = ActiveInScene();
    const Vec3 world = WorldPosition();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<ViewObject> self = std::move(*it);
    sib.erase(it);
    parent_ = target;
    target->children_.push_back(std::move(self));
    RefreshActiveInScene();
    // Only the position is preserved; rotation and scale keep their local values and follow the
    // new parent.
    if (worldPositionStays) SetWorldPosition(world);
    const bool nowActive = ActiveInScene();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

// Empty parts are skipped, so "/Panel//Title" equals "Panel/Title" and an empty path yields this
// object. Each step takes the first child of that name without backtracking: if two are called
// "Panel", the second is not searched.
ViewObject* ViewObject::Find(const std::string& path) const {
    const ViewObject* cur = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const ViewObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<ViewObject*>(cur);
}

// A child is tested before its descendants, and its whole subtree before the next sibling. A
// destroyed child hides its subtree too.
ViewObject* ViewObject::FindDeep(const std::string& childName) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name == childName) return c.get();
        if (auto* f = c->FindDeep(childName)) return f;
    }
    return nullptr;
}

ViewObject* ViewObject::RootOfEngine() const {
    return engine_ ? engine_->Root() : Engine::Get().Root();
}

bool ViewObject::ActiveInScene() const {
    return activeInScene_;
}

// Works downwards from the parent's cached flag, which must already be right. It calls no
// handlers.
void ViewObject::RefreshActiveInScene() {
    activeInScene_ = activeSelf_ && (!parent_ || parent_->activeInScene_);
    for (auto& ch : children_) ch->RefreshActiveInScene();
}

void ViewObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the object's state in the scene does not change, so the flag is
    // stored but no handler runs.
    const bool parentActive = !parent_ || parent_->ActiveInScene();
    activeSelf_ = active;
    RefreshActiveInScene();
    if (parentActive) PropagateActivation(active);
}

void ViewObject::CollectComponents(std::vector<Component*>& out) {
    for (auto& c : components_) out.push_back(c.get());
}

void ViewObject::PropagateActivation(bool nowActive) {
    Engine* engine = engine_;
    std::vector<Component*> comps;
    // The loop runs over a copy because a handler may attach components and make the vector
    // reallocate. Attach enables such newcomers itself.
    CollectComponents(comps);
    for (Component* c : comps) {
        if (nowActive) {
            if (c->enabled_) Engine::Contain("OnEnable", [c] { c->OnEnable(); });
            // Disabled components are queued as well; only OnEnable depends on the enabled flag.
            if (!c->started_ && engine) engine->pendingStart_.push_back(c);
        } else {
            if (engine) {
                engine->StopAllSequences(c);
            }
            if (c->enabled_) Engine::Contain("OnDisable", [c] { c->OnDisable(); });
        }
        // A handler may have switched the object again; then the rest follows that call.
        if (ActiveInScene() != nowActive) return;
    }
    std::vector<ViewObject*> kids;
    for (auto& ch : children_) kids.push_back(ch.get());
    // Only children whose own flag is set change their state in the scene.
    for (ViewObject* ch : kids)
        if (ch->activeSelf_ && ch->parent_ == this) ch->PropagateActivation(nowActive);
}

namespace {
Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0.f) return v;
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
float SafeDiv(float a, float b) {
    // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the positions.
    return b == 0.f ? 0.f : a / b;
}
}  // namespace

// Scales, rotates about z, then translates, and hands the result to the parent. With scale 2,
// angle 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 ViewObject::LocalToWorld(Vec3 local) const {
    Vec3 v = RotateZ(Vec3::Scale(local, localScale), localEuler.z) + localPosition;
    return parent_ ? parent_->LocalToWorld(v) : v;
}

// Undoes LocalToWorld in reverse order, starting from the topmost parent: (10, 2) in the example
// there goes to (0, 2), (2, 0) and back to (1, 0).
Vec3 ViewObject::WorldToLocal(Vec3 world) const {
    Vec3 w = parent_ ? parent_->WorldToLocal(world) : world;
    Vec3 v = RotateZ(w - localPosition, -localEuler.z);
    return {SafeDiv(v.x, localScale.x), SafeDiv(v.y, localScale.y), SafeDiv(v.z, localScale.z)};
}

Vec3 ViewObject::WorldPosition() const {
    // localPosition is already in the parent's space, so the object's own rotation and scale play
    // no part.
    return parent_ ? parent_->LocalToWorld(localPosition) : localPosition;
}

void ViewObject::SetWorldPosition(Vec3 world) {
    localPosition = parent_ ? parent_->WorldToLocal(world) : world;
}

// Angles are added per axis and not wrapped: 270 under 180 gives 450.
Vec3 ViewObject::WorldEuler() const {
    Vec3 e = localEuler;
    for (auto* p = parent_; p; p = p->parent_) e = e + p->localEuler;
    return e;
}

void ViewObject::SetWorldEuler(Vec3 euler) {
    localEuler = parent_ ? euler - parent_->WorldEuler() : euler;
}

Vec3 ViewObject::WorldScale() const {
    Vec3 s = localScale;
    for (auto* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
    return s;
}

RectData& ViewObject::Rect() {
    if (!rect) rect.emplace();
    return *rect;
}

// The offset from the anchor's point in the parent's rectangle. For a parent of size (200, 100)
// with pivot (0.5, 0.5), an anchor of (1, 0) lies at (100, -50), so a local position of (80, -50)
// reads as (-20, 0). Unless both objects have a rectangle, this is the plain local position.
Vec2 ViewObject::AnchoredPosition() const {
    Vec2 ref{0, 0};
    if (parent_ && parent_->rect && rect) {
        const auto& pr = *parent_->rect;
        ref = {(rect->anchor.x - pr.pivot.x) * pr.size.x, (rect->anchor.y - pr.pivot.y) * pr.size.y};
    }
    return {localPosition.x - ref.x, localPosition.y - ref.y};
}

void ViewObject::SetAnchoredPosition(Vec2 p) {
    Vec2 ref{0, 0};
    if (parent_ && parent_->rect && rect) {
        const auto& pr = *parent_->rect;
        ref = {(rect->anchor.x - pr.pivot.x) * pr.size.x, (rect->anchor.y - pr.pivot.y) * pr.size.y};
    }
    localPosition.x = p.x + ref.x;
    localPosition.y = p.y + ref.y;
}

// This accessor and the four below create the data when it is absent, so to test for presence read
// the optional member instead.
PictureData& ViewObject::Picture() {
    if (!picture) picture.emplace();
    return *picture;
}
TextData& ViewObject::Text() {
    if (!text) text.emplace();
    return *text;
}
ViewGroupData& ViewObject::Group() {
    if (!group) group.emplace();
    return *group;
}
ButtonData& ViewObject::Button() {
    if (!button) button.emplace();
    return *button;
}
ParticleData& ViewObject::Particles() {
    if (!particles) particles.emplace();
    return *particles;
}

bool ViewObject::Tappable() const {
    if (destroyed_ || !button || !button->interactable || !ActiveInScene()) return false;
    // The walk starts at the object itself, so a group on the button's own object can block it
    // too.
    for (const ViewObject* o = this; o; o = o->parent_)
        if (o->group && !o->group->interactable) return false;
    return true;
}

float ViewObject::EffectiveAlpha() const {
    float a = 1;
    for (const ViewObject* o = this; o; o = o->parent_)
        if (o->group) a *= o->group->alpha;
    return a;
}

void ViewObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->engine_ = engine_;
    // Stored and linked before any handler runs, so that Awake can already reach its object, its
    // engine and its sibling components.
    components_.push_back(std::move(c));
    Engine* engine = engine_;
    if (engine) engine->Register(raw);
    // Awake runs even on an inactive object; OnEnable and the queueing for Start wait until it is
    // active.
    Engine::Contain("Awake", [raw] { raw->Awake(); });
    if (ActiveInScene()) {
        if (raw->enabled_) Engine::Contain("OnEnable", [raw] { raw->OnEnable(); });
        if (engine && !raw->started_) engine->pendingStart_.push_back(raw);
    }
}

// Builds the copy without engine or outer parent and runs no handlers; Clone does the rest. Each
// pair of original and copy is recorded in the map for the later remapping.
std::unique_ptr<ViewObject> ViewObject::CloneTree(CloneMap& map) const {
    auto copy = std::make_unique<ViewObject>(name);
    map.objects_[this] = copy.get();
    copy->activeSelf_ = activeSelf_;
    copy->localPosition = localPosition;
    copy->localEuler = localEuler;
    copy->localScale = localScale;
    copy->rect = rect;
    copy->picture = picture;
    copy->text = text;
    copy->group = group;
    copy->button = button;
    copy->particles = particles;
    copy->drawOrder = drawOrder;
    for (auto& c : components_) {
        auto cc = c->CloneComponent();
        if (!cc) {
            Log::Error("Cannot copy a component of '" + name + "': it is not copyable");
            continue;
        }
        map.components_[c.get()] = cc.get();
        cc->object_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        auto cch = ch->CloneTree(map);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

ViewObject* ViewObject::Clone(ViewObject* parent) const {
    CloneMap map;
    auto copy = CloneTree(map);
    ViewObject* target = parent ? parent : RootOfEngine();
    copy->parent_ = target;
    ViewObject* raw = copy.get();
    target->children_.push_back(std::move(copy));
    // Needs the new parent to be set, since the copy's state in the scene depends on it.
    raw->RefreshActiveInScene();

    std::vector<Component*> comps;
    std::vector<ViewObject*> stack{raw};
    std::vector<ViewObject*> order;
    while (!stack.empty()) {
        ViewObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so that the stack yields parents first and children in sibling order:
        // A with children B and C, and D under B, gives A, B, D, C.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // The copy belongs to the engine of the tree it joins.
    Engine* engine = target->engine_;
    for (ViewObject* o : order) {
        o->engine_ = engine;
        o->CollectComponents(comps);
    }
    // Every reference is redirected before the first Awake, because an Awake may follow a pointer
    // to any other component of the copy.
    for (Component* c : comps) {
        c->engine_ = engine;
        c->Remap(map);
        if (engine) engine->Register(c);
    }
    for (Component* c : comps) Engine::Contain("Awake", [c] { c->Awake(); });
    for (ViewObject* o : order) {
        // Read only after the Awake calls, as one of them may have switched objects off.
        if (!o->ActiveInScene()) continue;
        for (auto& c : o->components_) {
            Component* cp = c.get();
            if (cp->enabled_) Engine::Contain("OnEnable", [cp] { cp->OnEnable(); });
            if (engine) engine->pendingStart_.push_back(cp);
        }
    }
    return raw;
}

}  // namespace hexmire
