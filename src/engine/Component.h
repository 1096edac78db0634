#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Sequence.h"

namespace hexmire {

class CloneMap;
class Engine;
struct Clock;
class ViewObject;

using SequenceId = std::uint64_t;

// Behaviour attached to a view object. The engine calls the life-cycle operations:
// Awake when created, OnEnable/OnDisable when it becomes active/inactive in the scene,
// Start before its first Update, Update every frame, OnDestroy when it goes away, and the
// application focus, pause and quit events.
class Component {
  public:
    virtual ~Component();

    ViewObject* Object() const { return object_; }
    // The engine of the object this component was added to (null before it is added).
    Engine* GetEngine() const { return engine_; }
    // The clock of that engine (the newest engine's while the component belongs to none): what
    // its timing reads, so that two engines in one process each keep their own time.
    Clock& GetClock() const;
    double GameTime() const;  // scaled game seconds
    float DeltaTime() const;  // scaled step of this frame
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool ActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Timed sequences. The first step runs inside this call. Refused (returns 0) when the
    // object is not active in the scene. Deactivating the object ends them silently.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    bool IsRunning(SequenceId id) const;
    int RunningSequenceCount() const;

    // Delayed calls of a named operation on the scaled game clock.
    void Invoke(const std::string& op, double delaySeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& op);
    void CancelAllInvokes();
    bool IsInvoking(const std::string& op) const;

    // Copies of templates. Components that can be copied derive from Cloneable<T>;
    // Remap lets a copy point at the copies of the template's objects and components.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    virtual void Remap(const CloneMap& /*map*/) {}

  protected:
    Component() = default;
    // A copy belongs to no object yet and has not started.
    Component(const Component& other)
        : enabled_(other.enabled_),
          receivesUpdate_(other.receivesUpdate_),
          receivesFixedUpdate_(other.receivesFixedUpdate_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class Engine;
    friend class ViewObject;
    // The engine that runs this component's calls, sequences and delayed calls; throws when
    // the component belongs to none.
    Engine& Owner() const;
    ViewObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    // Whether the type has an Update / FixedUpdate of its own: the frame loop visits only
    // those (most components of a scene, pooled objects' above all, have neither).
    bool receivesUpdate_ = true;
    bool receivesFixedUpdate_ = true;
    // Sequences of this component that have neither finished nor been stopped.
    int runningSequences_ = 0;

    template <class T>
    void MarkFrameCalls() {
        receivesUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        receivesFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    }
};

// Derived's copy constructor as the copy of a template: `class X : public Cloneable<X>`, or
// `Cloneable<X, SomeBase>` for a component whose base (itself a Component) holds shared behaviour.
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
    static_assert(std::is_base_of_v<Component, Base>, "a Cloneable's base is a Component");
};

}  // namespace hexmire
