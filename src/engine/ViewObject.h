#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Math.h"
#include "engine/ViewData.h"

namespace hexmire {

class Component;
class Engine;
class ViewObject;

// Maps the objects and components of a template to those of its copy.
class CloneMap {
  public:
    ViewObject* Object(const ViewObject* original) const;
    Component* Get(const Component* original) const;
    template <class T>
    T* As(const T* original) const {
        return static_cast<T*>(Get(original));
    }
    // Remaps a pointer that points into the template; pointers outside it stay as they are.
    template <class T>
    void Remap(T*& ptr) const {
        if (!ptr) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* c = Get(ptr)) ptr = static_cast<T*>(c);
        } else {
            if (auto* o = Object(ptr)) ptr = o;
        }
    }

  private:
    friend class ViewObject;
    std::unordered_map<const ViewObject*, ViewObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

// One node of the scene: a name, an active flag, a transform, optional view data and components.
class ViewObject {
  public:
    explicit ViewObject(std::string name = "object");
    ~ViewObject();
    ViewObject(const ViewObject&) = delete;
    ViewObject& operator=(const ViewObject&) = delete;

    std::string name;

    // --- tree
    ViewObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<ViewObject>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    ViewObject* Child(std::size_t index) const { return children_.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    ViewObject* CreateChild(const std::string& childName);
    // Moves this object under `newParent` (appended last). With worldPositionStays the
    // world position is kept, otherwise the local one.
    void SetParent(ViewObject* newParent, bool worldPositionStays = false);
    // Finds a descendant by a slash-separated path of names ("Panel/Title"), inactive ones included.
    ViewObject* Find(const std::string& path) const;
    // Depth-first search by name among all descendants.
    ViewObject* FindDeep(const std::string& childName) const;
    bool IsDescendantOf(const ViewObject* ancestor) const;
    // The engine whose tree holds this object (null for an object made outside any engine).
    Engine* GetEngine() const { return engine_; }

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInScene() const;
    void SetActive(bool active);
    bool Destroyed() const { return destroyed_; }

    // --- transform
    Vec3 localPosition;
    Vec3 localEuler;  // degrees
    Vec3 localScale{1, 1, 1};
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec3 WorldEuler() const;
    void SetWorldEuler(Vec3 euler);
    Vec3 WorldScale() const;
    // World position of a point given in this object's local space.
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;

    // --- interface rectangle
    std::optional<RectData> rect;
    RectData& Rect();  // creates one on first use
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 Size() const { return rect ? rect->size : Vec2{0, 0}; }

    // --- view data
    std::optional<PictureData> picture;
    std::optional<TextData> text;
    std::optional<ViewGroupData> group;
    std::optional<ButtonData> button;
    std::optional<ParticleData> particles;
    std::optional<DrawOrderData> drawOrder;
    PictureData& Picture();
    TextData& Text();
    ViewGroupData& Group();
    ButtonData& Button();
    ParticleData& Particles();

    // Taps reach this object's button: it is active, interactable, and no group above forbids it.
    bool Tappable() const;
    // Product of the view-group alphas from here up to the root.
    float EffectiveAlpha() const;

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->template MarkFrameCalls<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // A copy of this object (the template) and its subtree with their components, under `parent`.
    ViewObject* Clone(ViewObject* parent) const;

  private:
    friend class Engine;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    std::unique_ptr<ViewObject> CloneTree(CloneMap& map) const;
    void PropagateActivation(bool nowActive);
    void CollectComponents(std::vector<Component*>& out);
    // The root of this object's engine: where an object without a parent goes.
    ViewObject* RootOfEngine() const;

    ViewObject* parent_ = nullptr;
    // Set from the parent when the object joins a tree, so that two engines in one process
    // each keep their own objects and components.
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<ViewObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Kept equal to "this and every parent are active" whenever a flag or a parent changes,
    // so that the per-frame walks over all components need not climb the tree.
    bool activeInScene_ = true;
    void RefreshActiveInScene();
    bool destroyed_ = false;
};

}  // namespace hexmire
