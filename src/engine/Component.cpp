/*
 * Ties a component to the engine that drives it: sequences and delayed calls are forwarded there
 * with the component as their owner. Forwarding throws when the component belongs to no engine,
 * while the clock falls back to `Engine::Get()`.
 */
#include "engine/Component.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/ViewObject.h"

namespace hexmire {

Component::~Component() = default;

Engine& Component::Owner() const {
    if (!engine_) throw std::logic_error("the component belongs to no engine");
    return *engine_;
}

Clock& Component::GetClock() const {
    return (engine_ ? *engine_ : Engine::Get()).GetClock();
}

double Component::GameTime() const {
    return GetClock().time;
}

float Component::DeltaTime() const {
    return static_cast<float>(GetClock().deltaTime);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is inactive only the flag changes; no callback runs.
    if (!object_ || !object_->ActiveInScene()) return;
    if (enabled) {
        Engine::Contain("OnEnable", [this] { OnEnable(); });
        // A component that has not started yet is queued for the engine; one already started is
        // not queued again.
        if (!started_) {
            if (engine_) engine_->pendingStart_.push_back(this);
        }
    } else {
        Engine::Contain("OnDisable", [this] { OnDisable(); });
    }
}

bool Component::ActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInScene();
}

SequenceId Component::StartSequence(Sequence sequence) {
    return Owner().StartSequence(this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) {
    // Id 0 marks a refused sequence, so stopping it does nothing, even without an engine.
    if (id) Owner().StopSequence(id);
}
void Component::StopAllSequences() {
    Owner().StopAllSequences(this);
}
bool Component::IsRunning(SequenceId id) const {
    return id && Owner().IsRunning(id);
}
int Component::RunningSequenceCount() const {
    return runningSequences_;
}

void Component::Invoke(const std::string& op, double delaySeconds, std::function<void()> fn) {
    Owner().AddDelayed(this, op, delaySeconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& op) {
    Owner().CancelDelayed(this, &op);
}
void Component::CancelAllInvokes() {
    // The null name stands for every operation of this component.
    Owner().CancelDelayed(this, nullptr);
}
bool Component::IsInvoking(const std::string& op) const {
    return Owner().IsInvoking(this, op);
}

}  // namespace hexmire
