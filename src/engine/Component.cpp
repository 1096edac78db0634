#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/ViewObject.h"

namespace hexmire {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->ActiveInScene()) return;
    if (enabled) {
        Engine::Contain("OnEnable", [this] { OnEnable(); });
        if (!started_) {
            if (auto* e = Engine::Current()) e->pendingStart_.push_back(this);
        }
    } else {
        Engine::Contain("OnDisable", [this] { OnDisable(); });
    }
}

bool Component::ActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInScene();
}

SequenceId Component::StartSequence(Sequence sequence) {
    return Engine::Get().StartSequence(this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) {
    if (id) Engine::Get().StopSequence(id);
}
void Component::StopAllSequences() {
    Engine::Get().StopAllSequences(this);
}
bool Component::IsRunning(SequenceId id) const {
    return id && Engine::Get().IsRunning(id);
}
int Component::RunningSequenceCount() const {
    return runningSequences_;
}

void Component::Invoke(const std::string& op, double delaySeconds, std::function<void()> fn) {
    Engine::Get().AddDelayed(this, op, delaySeconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& op) {
    Engine::Get().CancelDelayed(this, &op);
}
void Component::CancelAllInvokes() {
    Engine::Get().CancelDelayed(this, nullptr);
}
bool Component::IsInvoking(const std::string& op) const {
    return Engine::Get().IsInvoking(this, op);
}

}  // namespace hexmire
