#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Notification.h"

namespace hexmire {

// Fired trigger that the current state has no transition for.
class UndefinedTriggerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A configured state names a target that has no configuration of its own.
class UnconfiguredStateError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

template <class T, class U>
struct Transition {
    Transition(U trigger_, T state_) : trigger(trigger_), state(state_) {}
    const U trigger;
    const T state;  // the target
};

namespace detail {
template <class U>
concept HasToString = requires(U u) {
    { ToString(u) } -> std::convertible_to<std::string>;
};

template <class U>
std::string DefaultTriggerName(U trigger) {
    if constexpr (HasToString<U>) {
        return ToString(trigger);
    } else if constexpr (std::is_enum_v<U>) {
        return std::to_string(static_cast<std::underlying_type_t<U>>(trigger));
    } else {
        return std::to_string(trigger);
    }
}
}  // namespace detail

// A finite-state machine over states T and triggers U. Error messages need the trigger's
// name: pass a name function, or provide `std::string ToString(U)` next to the enum.
template <class T, class U>
class StateMachine {
  public:
    using TriggerName = std::function<std::string(U)>;

    class StateConfig {
      public:
        explicit StateConfig(std::shared_ptr<const TriggerName> name) : name_(std::move(name)) {}

        // Run in the order added, each time the state is entered / left.
        Notification<> onEnter;
        Notification<> onExit;
        // Searched in insertion order; only the first transition of a trigger is ever taken.
        std::vector<Transition<T, U>> transitions;

        StateConfig& AddTransition(U trigger, T state) {
            transitions.emplace_back(trigger, state);
            return *this;
        }

        // The target of `trigger`; throws when this state defines none. Changes nothing.
        T SetTrigger(U trigger) const {
            for (const auto& t : transitions)
                if (t.trigger == trigger) return t.state;
            throw UndefinedTriggerError("No " + (*name_)(trigger) + " trigger!");
        }

        void Enter() const { onEnter.Raise(); }
        void Exit() const { onExit.Raise(); }

      private:
        std::shared_ptr<const TriggerName> name_;
    };

    explicit StateMachine(T state, TriggerName triggerName = {})
        : currentState_(state),
          triggerName_(std::make_shared<const TriggerName>(
              triggerName ? std::move(triggerName) : TriggerName(&detail::DefaultTriggerName<U>))) {}

    // A copy would drop every registered action (notifications copy empty), so there is none.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    StateMachine(StateMachine&&) noexcept = default;
    StateMachine& operator=(StateMachine&&) noexcept = default;

    // Creates the state's configuration on first use; later calls return the same one.
    StateConfig& Configure(T state) {
        auto it = statesConfig.find(state);
        if (it == statesConfig.end()) it = statesConfig.emplace(state, StateConfig(triggerName_)).first;
        return it->second;
    }

    // Moves to the target of the trigger's first transition: exit actions of the old state,
    // then the enter actions of the new one. A transition to the current state does nothing.
    // Actions may fire triggers themselves; such a nested transition runs to its end before
    // the rest of the outer action list.
    void SetTrigger(U trigger) {
        const StateConfig& current = Lookup(currentState_);
        const T target = current.SetTrigger(trigger);
        if (target == currentState_) return;
        current.Exit();
        currentState_ = target;
        onChange.Raise(target);
        Lookup(target).Enter();
    }

    T CurrentState() const { return currentState_; }
    // Puts the machine into a state without running any action or looking at transitions:
    // for tests and tools that lay out a board directly (onChange is told).
    void ForceState(T state) {
        currentState_ = state;
        onChange.Raise(state);
    }

    // Raised with the new state as soon as it is current: after the old state's exit actions,
    // before the new one's enter actions. For those that keep a copy of it, not for actions.
    Notification<T> onChange;

    // Never shrinks: configurations live as long as the machine, so references stay valid.
    std::map<T, StateConfig> statesConfig;

  private:
    const StateConfig& Lookup(T state) const {
        auto it = statesConfig.find(state);
        if (it == statesConfig.end())
            throw UnconfiguredStateError("the state machine has no configuration for a state");
        return it->second;
    }

    T currentState_;
    std::shared_ptr<const TriggerName> triggerName_;
};

}  // namespace hexmire
